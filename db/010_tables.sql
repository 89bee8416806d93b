-- Kalvendora database: the tables.
--
-- The scripts of this folder set up an empty database when loaded in file-name order,
-- with the mariadb client (mariadb --default-character-set=utf8mb4 DBNAME < file) or
-- statement by statement by the script runner of the program. Loading them again is harmless:
-- tables are created only when missing, routines, views and triggers are replaced, and
-- reference rows are added only when missing (values an administrator changed stay).
--
-- Server settings:
--   * No SUPER right is needed on a server without binary logging.
--   * Where binary logging is on, an account without SUPER can only create the stored
--     functions and the triggers of these scripts when the server runs with
--     log_bin_trust_function_creators=1 (errors 1418 and 1419 otherwise).
--   * The database should be created with CHARACTER SET utf8mb4 COLLATE
--     utf8mb4_unicode_ci. The statement below makes it so for the routines created later.
--
-- Conventions of the tables:
--   * Every id is an auto-increment key. Journal headers, journal lines and accounts
--     have 64-bit ids. All other ids are 32-bit.
--   * Money is DOUBLE. Account codes are CHAR(7) of digits and unit codes are three
--     characters.
--   * Columns the program reads but does not always write have defaults, so an insert
--     that leaves them out stores empty text or 0. Text columns are NOT NULL: an empty
--     value is written as empty text, never as NULL.
--   * Table comments are Indonesian: the account usage check shows them to the user.

ALTER DATABASE CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci;

SET NAMES utf8mb4 COLLATE utf8mb4_unicode_ci;

-- ---------------------------------------------------------------------------------------
-- Work units, users and their access
-- ---------------------------------------------------------------------------------------

CREATE TABLE IF NOT EXISTS sys_unit (
    kode        CHAR(3)      NOT NULL,
    nama        VARCHAR(150) NOT NULL DEFAULT '',
    kota        VARCHAR(75)  NOT NULL DEFAULT '',
    alamat      VARCHAR(200) NOT NULL DEFAULT '',
    email       VARCHAR(75)  NOT NULL DEFAULT '',
    telepon     VARCHAR(15)  NOT NULL DEFAULT '',
    telepon2    VARCHAR(45)  NOT NULL DEFAULT '',
    fax         VARCHAR(45)  NOT NULL DEFAULT '',
    tagline     TEXT         NULL,
    logo        MEDIUMBLOB   NULL,
    prefix      CHAR(2)      NOT NULL DEFAULT '',
    mobile1     VARCHAR(45)  NOT NULL DEFAULT '',
    mobile2     VARCHAR(45)  NOT NULL DEFAULT '',
    PRIMARY KEY (kode)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
  COMMENT='Unit kerja (cabang)';

-- Users (uc_type_rec U) and user profiles (P) of the login, with the default work unit
-- and the consolidated-data right. pwd holds md5() of the password as 32 hex digits.
-- an empty pwd matches no password, so such a login cannot be used until it is set.
CREATE TABLE IF NOT EXISTS sys_user (
    id          INT          NOT NULL AUTO_INCREMENT,
    nama_depan  VARCHAR(45)  NOT NULL DEFAULT '',
    uid         VARCHAR(30)  NOT NULL DEFAULT '',
    pwd         VARCHAR(32)  NOT NULL DEFAULT '',
    email       VARCHAR(150) NOT NULL DEFAULT '',
    uc_priv     INT          NOT NULL DEFAULT 0,
    uc_type_rec CHAR(1)      NOT NULL DEFAULT 'U',
    uc_profile  INT          NOT NULL DEFAULT 0,
    uc_key      VARCHAR(255) NOT NULL DEFAULT '',
    unit        VARCHAR(3)   NOT NULL DEFAULT '',
    kons_akses  CHAR(1)      NOT NULL DEFAULT 'N',
    PRIMARY KEY (id),
    KEY ix_sys_user_uid (uid)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
  COMMENT='Pengguna dan profil pengguna';

-- Rights of users and profiles on menu items and actions of the application.
CREATE TABLE IF NOT EXISTS UCTabRights (
    UCIdUser    INT          NOT NULL,
    UCModule    VARCHAR(50)  NOT NULL,
    UCCompName  VARCHAR(100) NOT NULL,
    UCKey       VARCHAR(255) NOT NULL DEFAULT '',
    PRIMARY KEY (UCIdUser, UCModule, UCCompName)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
  COMMENT='Hak akses menu';

-- Rights on components of a named window.
CREATE TABLE IF NOT EXISTS UCTabRightsEx (
    UCIdUser    INT          NOT NULL,
    UCModule    VARCHAR(50)  NOT NULL,
    UCCompName  VARCHAR(100) NOT NULL,
    UCFormName  VARCHAR(100) NOT NULL,
    UCKey       VARCHAR(255) NOT NULL DEFAULT '',
    PRIMARY KEY (UCIdUser, UCModule, UCCompName, UCFormName)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
  COMMENT='Hak akses komponen form';

-- Activity log of the login. Kept for completeness: logging is off.
CREATE TABLE IF NOT EXISTS UCLog (
    id          INT          NOT NULL AUTO_INCREMENT,
    UCIdUser    INT          NOT NULL DEFAULT 0,
    UCModule    VARCHAR(50)  NOT NULL DEFAULT '',
    waktu       DATETIME     NULL,
    pesan       VARCHAR(255) NOT NULL DEFAULT '',
    PRIMARY KEY (id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
  COMMENT='Log aktivitas login';

-- Further work units a login may open. Equal rows are allowed.
CREATE TABLE IF NOT EXISTS ref_unit_user (
    id          INT          NOT NULL AUTO_INCREMENT,
    uid         VARCHAR(30)  NOT NULL DEFAULT '',
    unit        VARCHAR(3)   NOT NULL DEFAULT '',
    PRIMARY KEY (id),
    KEY ix_ref_unit_user_uid (uid)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
  COMMENT='Unit kerja yang dapat dibuka pengguna';

-- ---------------------------------------------------------------------------------------
-- Settings kept by the database
-- ---------------------------------------------------------------------------------------

-- Named options behind get_option/set_option. Names compare without regard to case.
CREATE TABLE IF NOT EXISTS sys_option (
    nama        VARCHAR(100) NOT NULL,
    nilai       TEXT         NULL,
    PRIMARY KEY (nama)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
  COMMENT='Opsi database';

-- Counters of the document numbers made by gen_trans_num: one row per unit, series
-- prefix and day (the day is part of the number, so every day starts at 1).
CREATE TABLE IF NOT EXISTS sys_trans_counter (
    unit        VARCHAR(3)   NOT NULL,
    prefix      VARCHAR(3)   NOT NULL,
    tanggal     DATE         NOT NULL,
    nama        VARCHAR(40)  NOT NULL DEFAULT '',
    nomor       INT UNSIGNED NOT NULL DEFAULT 0,
    PRIMARY KEY (unit, prefix, tanggal)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
  COMMENT='Penghitung nomor dokumen';

-- One row per save of the program, written in the save's own transaction: when the
-- connection drops while the COMMIT is on its way, the program looks its token up once
-- connected again to learn whether the save was written. Rows older than a day are
-- removed at login.
CREATE TABLE IF NOT EXISTS sys_save_token (
    token       BIGINT       NOT NULL,
    dibuat      TIMESTAMP    NOT NULL DEFAULT CURRENT_TIMESTAMP,
    PRIMARY KEY (token),
    KEY ix_sys_save_token_dibuat (dibuat)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
  COMMENT='Tanda penyimpanan';

-- The restores of the whole database, as every workstation sees them (one row, id 1):
-- generation counts the replays that ended (a backup restored, or the safety backup put
-- back), dipulihkan is when the last one ended, status how the last replay stands
-- ('berjalan' from its start until its last statement marks it 'direstore', or
-- 'dikembalikan' when the safety backup was replayed instead), workstation and
-- file_pengaman the restoring workstation and its safety backup. Every transaction of the
-- program reads the row with a shared lock first; a restore waits on it for the saves
-- already running, and while it runs (its program holds the server's named lock of the
-- database, the replay's session a named lock of its own) or stands cut short, the saves
-- of the other workstations are refused. A backup leaves this table out, so no restore
-- ever replaces or drops it.
CREATE TABLE IF NOT EXISTS sys_restore (
    id            TINYINT      NOT NULL,
    generation    BIGINT       NOT NULL DEFAULT 0,
    dipulihkan    DATETIME     NULL,
    status        VARCHAR(12)  NOT NULL DEFAULT '',
    workstation   VARCHAR(64)  NOT NULL DEFAULT '',
    file_pengaman TEXT         NULL,
    PRIMARY KEY (id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
  COMMENT='Restore database';

-- Value lists by kind.
CREATE TABLE IF NOT EXISTS sys_variables (
    tipe        VARCHAR(50)  NOT NULL,
    nama        VARCHAR(150) NOT NULL,
    PRIMARY KEY (tipe, nama)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
  COMMENT='Daftar nilai variabel sistem';

-- ---------------------------------------------------------------------------------------
-- Reference lists
-- ---------------------------------------------------------------------------------------

CREATE TABLE IF NOT EXISTS sys_airport (
    id           INT         NOT NULL AUTO_INCREMENT,
    nama         VARCHAR(75) NOT NULL DEFAULT '',
    iata         VARCHAR(4)  NOT NULL DEFAULT '',
    country_iso2 CHAR(2)     NOT NULL DEFAULT '',
    PRIMARY KEY (id),
    KEY ix_sys_airport_iata (iata)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
  COMMENT='Bandara';

CREATE TABLE IF NOT EXISTS sys_maskapai (
    id          INT          NOT NULL AUTO_INCREMENT,
    nama        VARCHAR(150) NOT NULL DEFAULT '',
    callsign    VARCHAR(75)  NOT NULL DEFAULT '',
    iata        VARCHAR(4)   NOT NULL DEFAULT '',
    icao        VARCHAR(4)   NOT NULL DEFAULT '',
    PRIMARY KEY (id),
    KEY ix_sys_maskapai_nama (nama)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
  COMMENT='Maskapai';

CREATE TABLE IF NOT EXISTS sys_kota (
    kota        VARCHAR(100) NOT NULL,
    PRIMARY KEY (kota)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
  COMMENT='Kota';

-- ---------------------------------------------------------------------------------------
-- Chart of accounts and journals
-- ---------------------------------------------------------------------------------------

-- Accounts: seven-digit codes in five levels owning the first 1, 2, 3, 5 and 7 digits.
-- prefix is the class: AS, LI, EQ (balance sheet), SL, IC (revenue), PY, PC, EX (costs),
-- NN none. tipe is the normal side, D or K. Only level-5 accounts take journal lines.
CREATE TABLE IF NOT EXISTS sys_akun (
    id          BIGINT       NOT NULL AUTO_INCREMENT,
    kode        CHAR(7)      NOT NULL,
    rekening    VARCHAR(150) NOT NULL DEFAULT '',
    keterangan  VARCHAR(255) NOT NULL DEFAULT '',
    level       INT          NOT NULL DEFAULT 0,
    tipe        CHAR(1)      NOT NULL DEFAULT 'D',
    grup        VARCHAR(100) NOT NULL DEFAULT '',
    no_urut     INT          NOT NULL DEFAULT 0,
    active      CHAR(1)      NOT NULL DEFAULT 'Y',
    prefix      CHAR(2)      NOT NULL DEFAULT 'NN',
    sub_grup    VARCHAR(100) NOT NULL DEFAULT '',
    used_on     CHAR(2)      NOT NULL DEFAULT '',
    parent_id   INT          NOT NULL DEFAULT 0,
    custom_kode VARCHAR(20)  NOT NULL DEFAULT '',
    PRIMARY KEY (id),
    UNIQUE KEY ux_sys_akun_kode (kode),
    KEY ix_sys_akun_level (level)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
  COMMENT='Daftar perkiraan';

-- Named account groups: every account whose code begins with akun belongs to the group.
CREATE TABLE IF NOT EXISTS ref_general_account_akun_prefix (
    nama        VARCHAR(50)  NOT NULL,
    akun        VARCHAR(7)   NOT NULL DEFAULT '',
    PRIMARY KEY (nama)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
  COMMENT='Kelompok perkiraan umum';

-- Journal headers. det_table and det_id name the row the journal belongs to: empty and 0,
-- tran_rutin_lta, ref_customer, trans_issued (the sale journal, kind KJO, and the
-- cancellation journals), trans_issued_bayar (ticket payments).
CREATE TABLE IF NOT EXISTS acc_jurnal (
    id          BIGINT       NOT NULL AUTO_INCREMENT,
    tgl_buku    DATE         NOT NULL,
    tgl_bukti   DATE         NOT NULL,
    bukti       VARCHAR(30)  NOT NULL DEFAULT '',
    jenis       VARCHAR(3)   NOT NULL DEFAULT '',
    `user`      VARCHAR(30)  NOT NULL DEFAULT '',
    unit        VARCHAR(3)   NOT NULL DEFAULT '',
    det_table   VARCHAR(50)  NOT NULL DEFAULT '',
    det_id      INT          NOT NULL DEFAULT 0,
    keterangan  TEXT         NULL,
    crosscheks  VARCHAR(100) NOT NULL DEFAULT '',
    PRIMARY KEY (id),
    KEY ix_acc_jurnal_unit_tgl (unit, tgl_buku),
    KEY ix_acc_jurnal_det (det_table, det_id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
  COMMENT='Jurnal';

-- Journal lines. Lines go with their header (deleted and renumbered with it) and name an
-- account of the chart. An account that has lines cannot be deleted.
--
-- unit and tgl_buku repeat the header's, so that balances and statements read one index
-- in order instead of joining a million lines to their headers: the triggers of
-- acc_jurnal_detail copy them from the header on every insert and update of a line, and
-- those of acc_jurnal copy a header's change to its lines (040_triggers.sql). A change of
-- a header's id moves its lines by the cascade, which keeps them as they are. Nothing
-- else writes them.
--   ix_acc_jurnal_detail_jurnal   the lines of a journal with their amounts (covering)
--   ix_acc_jurnal_detail_books    a unit's lines per account in date order (covering):
--                                 sums stream in account order, one account's lines of a
--                                 period are one range
CREATE TABLE IF NOT EXISTS acc_jurnal_detail (
    id          BIGINT       NOT NULL AUTO_INCREMENT,
    kode_jurnal BIGINT       NOT NULL,
    rekening    CHAR(7)      NOT NULL,
    detail      BIGINT       NOT NULL DEFAULT 0,
    uraian      VARCHAR(200) NOT NULL DEFAULT '',
    debet       DOUBLE       NOT NULL DEFAULT 0,
    kredit      DOUBLE       NOT NULL DEFAULT 0,
    unit        VARCHAR(3)   NOT NULL DEFAULT '',
    tgl_buku    DATE         NULL,
    PRIMARY KEY (id),
    KEY ix_acc_jurnal_detail_jurnal (kode_jurnal, rekening, debet, kredit),
    KEY ix_acc_jurnal_detail_books (unit, rekening, tgl_buku, debet, kredit),
    KEY ix_acc_jurnal_detail_rekening (rekening),
    KEY ix_acc_jurnal_detail_detail (detail),
    CONSTRAINT fk_acc_jurnal_detail_jurnal FOREIGN KEY (kode_jurnal)
        REFERENCES acc_jurnal (id) ON DELETE CASCADE ON UPDATE CASCADE,
    CONSTRAINT fk_acc_jurnal_detail_akun FOREIGN KEY (rekening)
        REFERENCES sys_akun (kode)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
  COMMENT='Detail jurnal';

-- The change mark of each unit's lines: every insert, update and delete of a line, and the
-- delete of a journal with its lines, gives a row of the line's unit (of both units when a
-- line changes unit) a new number, in the same transaction (040_triggers.sql). The unit's
-- mark is the sum of its rows. A reader that finds the sum it saw at its last read knows
-- that the unit's lines are as they were then, and need not read them again (the summary
-- beside the work area). The number is UUID_SHORT(): it rises across restarts, so every
-- write makes the sum larger, and a sum read back from a backup never equals one made
-- since. No row: no line of the unit was written since the table came.
--
-- A unit has a row per slot, the writing connection's id modulo 1024: a writer locks only
-- the row of its own slot until it commits, so the unit's other writers do not wait for
-- it, and a unit never has more than 1024 rows to add up.
CREATE TABLE IF NOT EXISTS acc_jurnal_versi (
    unit        VARCHAR(3)        NOT NULL,
    slot        SMALLINT UNSIGNED NOT NULL DEFAULT 0,
    versi       BIGINT UNSIGNED   NOT NULL,
    PRIMARY KEY (unit, slot)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
  COMMENT='Tanda perubahan baris jurnal per unit';

-- Scratch journal lines: the same columns, without ties to headers or accounts.
CREATE TABLE IF NOT EXISTS acc_jurnal_detail_tmp (
    id          BIGINT       NOT NULL AUTO_INCREMENT,
    kode_jurnal BIGINT       NOT NULL DEFAULT 0,
    rekening    CHAR(7)      NOT NULL DEFAULT '',
    detail      BIGINT       NOT NULL DEFAULT 0,
    uraian      VARCHAR(200) NOT NULL DEFAULT '',
    debet       DOUBLE       NOT NULL DEFAULT 0,
    kredit      DOUBLE       NOT NULL DEFAULT 0,
    PRIMARY KEY (id),
    KEY ix_acc_jurnal_detail_tmp_jurnal (kode_jurnal)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
  COMMENT='Detail jurnal sementara';

-- Journal types: ref is the kind written to acc_jurnal.jenis. internal Y marks a built-in
-- type that the program does not delete.
CREATE TABLE IF NOT EXISTS ref_jenis_jurnal (
    id          INT          NOT NULL AUTO_INCREMENT,
    ref         VARCHAR(3)   NOT NULL DEFAULT '',
    jenis       VARCHAR(200) NOT NULL DEFAULT '',
    keterangan  TEXT         NULL,
    internal    CHAR(1)      NOT NULL DEFAULT 'N',
    PRIMARY KEY (id),
    -- The ledger joins journals to their type by this code: one type per code.
    UNIQUE KEY ux_ref_jenis_jurnal_ref (ref)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
  COMMENT='Jenis jurnal';

-- Template lines of a journal type: account and side (D debit, K credit).
CREATE TABLE IF NOT EXISTS ref_jenis_jurnal_rek (
    id           INT         NOT NULL AUTO_INCREMENT,
    jenis_jurnal INT         NOT NULL DEFAULT 0,
    rek          CHAR(7)     NOT NULL DEFAULT '',
    posisi       CHAR(1)     NOT NULL DEFAULT 'D',
    PRIMARY KEY (id),
    KEY ix_ref_jenis_jurnal_rek_jenis (jenis_jurnal),
    -- A deleted type takes its template lines with it.
    CONSTRAINT fk_ref_jenis_jurnal_rek_jenis FOREIGN KEY (jenis_jurnal)
        REFERENCES ref_jenis_jurnal (id) ON DELETE CASCADE
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
  COMMENT='Perkiraan jenis jurnal';

-- Routine-expense payments behind routine-expense journals.
CREATE TABLE IF NOT EXISTS tran_rutin_lta (
    id           INT          NOT NULL AUTO_INCREMENT,
    tanggal      DATE         NULL,
    bulan_1      INT          NOT NULL DEFAULT 0,
    bulan_2      INT          NOT NULL DEFAULT 0,
    penerima     VARCHAR(100) NOT NULL DEFAULT '',
    cara_bayar   VARCHAR(20)  NOT NULL DEFAULT '',
    jumlah_pokok DOUBLE       NOT NULL DEFAULT 0,
    jumlah_denda DOUBLE       NOT NULL DEFAULT 0,
    bukti        VARCHAR(30)  NOT NULL DEFAULT '',
    PRIMARY KEY (id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
  COMMENT='Pembayaran biaya rutin';

-- ---------------------------------------------------------------------------------------
-- Trading partners and banks
-- ---------------------------------------------------------------------------------------

-- Suppliers (airline agents) with their six role accounts.
CREATE TABLE IF NOT EXISTS ref_agen_supplier (
    id             INT          NOT NULL AUTO_INCREMENT,
    tipe           CHAR(1)      NOT NULL DEFAULT 'S',
    akun           CHAR(7)      NOT NULL DEFAULT '0000000',
    nama           VARCHAR(150) NOT NULL DEFAULT '',
    alamat         VARCHAR(255) NOT NULL DEFAULT '',
    kota           VARCHAR(100) NOT NULL DEFAULT '',
    negara         CHAR(2)      NOT NULL DEFAULT 'ID',
    telepon_1      VARCHAR(15)  NOT NULL DEFAULT '',
    telepon_2      VARCHAR(15)  NOT NULL DEFAULT '',
    fax            VARCHAR(15)  NOT NULL DEFAULT '',
    email          VARCHAR(75)  NOT NULL DEFAULT '',
    website        VARCHAR(75)  NOT NULL DEFAULT '',
    bank_nama      VARCHAR(150) NOT NULL DEFAULT '',
    bank_atas_nama VARCHAR(100) NOT NULL DEFAULT '',
    bank_rekening  VARCHAR(75)  NOT NULL DEFAULT '',
    akun_deposit   CHAR(7)      NOT NULL DEFAULT '',
    akun_transaksi CHAR(7)      NOT NULL DEFAULT '',
    akun_penjualan CHAR(7)      NOT NULL DEFAULT '',
    akun_piutang   CHAR(7)      NOT NULL DEFAULT '',
    akun_hutang    CHAR(7)      NOT NULL DEFAULT '',
    akun_bank      CHAR(7)      NOT NULL DEFAULT '',
    id_maskapai    INT          NOT NULL DEFAULT 0,
    PRIMARY KEY (id),
    KEY ix_ref_agen_supplier_nama (nama)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
  COMMENT='Supplier (agen maskapai)';

CREATE TABLE IF NOT EXISTS ref_category_customer (
    id          INT          NOT NULL AUTO_INCREMENT,
    kategori    VARCHAR(200) NOT NULL DEFAULT '',
    PRIMARY KEY (id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
  COMMENT='Kategori customer';

-- Customers (sub-agents and the general customer) with their three accounts.
CREATE TABLE IF NOT EXISTS ref_customer (
    id           INT          NOT NULL AUTO_INCREMENT,
    category_id  INT          NOT NULL DEFAULT 0,
    nama         VARCHAR(150) NOT NULL DEFAULT '',
    alamat       VARCHAR(255) NOT NULL DEFAULT '',
    telepon_1    VARCHAR(45)  NOT NULL DEFAULT '',
    telepon_2    VARCHAR(45)  NOT NULL DEFAULT '',
    fax          VARCHAR(45)  NOT NULL DEFAULT '',
    email        VARCHAR(75)  NOT NULL DEFAULT '',
    akun_piutang CHAR(7)      NOT NULL DEFAULT '',
    akun_hutang  CHAR(7)      NOT NULL DEFAULT '',
    akun_deposit CHAR(7)      NOT NULL DEFAULT '',
    PRIMARY KEY (id),
    KEY ix_ref_customer_category (category_id),
    KEY ix_ref_customer_nama (nama)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
  COMMENT='Customer';

CREATE TABLE IF NOT EXISTS ref_bank (
    id          INT          NOT NULL AUTO_INCREMENT,
    kode        VARCHAR(10)  NOT NULL DEFAULT '',
    nama        VARCHAR(150) NOT NULL DEFAULT '',
    alamat      VARCHAR(255) NOT NULL DEFAULT '',
    telepon1    VARCHAR(15)  NOT NULL DEFAULT '',
    telepon2    VARCHAR(15)  NOT NULL DEFAULT '',
    fax         VARCHAR(15)  NOT NULL DEFAULT '',
    email       VARCHAR(100) NOT NULL DEFAULT '',
    website     VARCHAR(150) NOT NULL DEFAULT '',
    PRIMARY KEY (id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
  COMMENT='Bank';

-- Bank accounts. master_table own marks the own accounts of the firm. opt_inv other than 0
-- prints the account on invoices. akun is the level-5 account that books it.
CREATE TABLE IF NOT EXISTS ref_bank_account (
    id           INT          NOT NULL AUTO_INCREMENT,
    master_table VARCHAR(50)  NOT NULL DEFAULT 'own',
    master_id    INT          NOT NULL DEFAULT 0,
    bank_id      INT          NOT NULL DEFAULT 0,
    no_rek       VARCHAR(75)  NOT NULL DEFAULT '',
    nama         VARCHAR(100) NOT NULL DEFAULT '',
    akun         CHAR(7)      NOT NULL,
    opt_inv      INT          NOT NULL DEFAULT 0,
    PRIMARY KEY (id),
    KEY ix_ref_bank_account_bank (bank_id),
    KEY ix_ref_bank_account_akun (akun),
    CONSTRAINT fk_ref_bank_account_akun FOREIGN KEY (akun)
        REFERENCES sys_akun (kode)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
  COMMENT='Rekening bank';

-- ---------------------------------------------------------------------------------------
-- Tickets
-- ---------------------------------------------------------------------------------------

-- Bookings: one per issue of tickets. kode_jurnal is the id of the booking's sale journal
-- (kept by the triggers of 040_triggers.sql; 0 while it has none), so that saving a ticket
-- finds its journal by key: looking it up by its source took locks on the range where
-- other bookings' journals are added, and two bookings saved at once waited for each
-- other.
CREATE TABLE IF NOT EXISTS trans_issued (
    id              INT          NOT NULL AUTO_INCREMENT,
    no_po           VARCHAR(30)  NOT NULL DEFAULT '',
    nama            VARCHAR(100) NOT NULL DEFAULT '',
    kontak          VARCHAR(45)  NOT NULL DEFAULT '',
    tanggal         DATE         NOT NULL,
    kode_booking    VARCHAR(30)  NOT NULL DEFAULT '',
    departure_id    INT          NOT NULL DEFAULT 0,
    arrival_id      INT          NOT NULL DEFAULT 0,
    transit_ids     VARCHAR(100) NOT NULL DEFAULT '',
    airline_id      INT          NOT NULL DEFAULT 0,
    id_supp         INT          NOT NULL DEFAULT 0,
    id_cust         INT          NOT NULL DEFAULT 0,
    flight_no       VARCHAR(20)  NOT NULL DEFAULT '',
    flight_date     DATE         NULL,
    flight_time     TIME         NULL,
    arrival_date    DATE         NULL,
    arrival_time    TIME         NULL,
    status          VARCHAR(75)  NOT NULL DEFAULT '',
    keterangan      TEXT         NULL,
    payment_type    VARCHAR(20)  NOT NULL DEFAULT '',
    payment_bank_id INT          NOT NULL DEFAULT 0,
    payment_date    DATE         NULL,
    user_id         VARCHAR(30)  NOT NULL DEFAULT '',
    unit            VARCHAR(3)   NOT NULL DEFAULT '',
    diskon          DOUBLE       NOT NULL DEFAULT 0,
    kode_jurnal     BIGINT       NOT NULL DEFAULT 0,
    -- The order number as the unique key holds it: an empty one is no number.
    no_po_unik      VARCHAR(30)  AS (NULLIF(no_po, '')) VIRTUAL,
    PRIMARY KEY (id),
    UNIQUE KEY uq_trans_issued_no_po (no_po_unik),
    KEY ix_trans_issued_unit_tanggal (unit, tanggal),
    KEY ix_trans_issued_supp (id_supp),
    KEY ix_trans_issued_cust (id_cust)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
  COMMENT='Transaksi tiket issued';

-- Tickets: one per passenger of a booking. paid is what was paid at issue plus every
-- payment of trans_issued_bayar (the payment triggers keep it so).
CREATE TABLE IF NOT EXISTS trans_issued_detail (
    id              INT          NOT NULL AUTO_INCREMENT,
    issue_id        INT          NOT NULL,
    pass_salutation VARCHAR(10)  NOT NULL DEFAULT '',
    pass_name       VARCHAR(75)  NOT NULL DEFAULT '',
    sex             VARCHAR(20)  NOT NULL DEFAULT '',
    age             INT          NOT NULL DEFAULT 0,
    no_tiket        VARCHAR(30)  NOT NULL DEFAULT '',
    nta             DOUBLE       NOT NULL DEFAULT 0,
    ntc             DOUBLE       NOT NULL DEFAULT 0,
    paid            DOUBLE       NOT NULL DEFAULT 0,
    status_tiket    VARCHAR(20)  NOT NULL DEFAULT 'issued',
    retur_supp      DOUBLE       NOT NULL DEFAULT 0,
    retur_cust      DOUBLE       NOT NULL DEFAULT 0,
    retur_adm       DOUBLE       NOT NULL DEFAULT 0,
    -- The ticket number as the unique key holds it: a ticket not yet numbered has none.
    no_tiket_unik   VARCHAR(30)  AS (NULLIF(no_tiket, '')) VIRTUAL,
    PRIMARY KEY (id),
    UNIQUE KEY uq_trans_issued_detail_no_tiket (no_tiket_unik),
    KEY ix_trans_issued_detail_issue (issue_id),
    KEY ix_trans_issued_detail_pass_name (pass_name),  -- the past-passenger lookup reads names in order
    CONSTRAINT fk_trans_issued_detail_issue FOREIGN KEY (issue_id)
        REFERENCES trans_issued (id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
  COMMENT='Tiket per penumpang';

-- Ticket payments after issue. Each has its own journal (written by the database).
CREATE TABLE IF NOT EXISTS trans_issued_bayar (
    id          INT          NOT NULL AUTO_INCREMENT,
    tanggal     DATE         NOT NULL,
    id_tiket    INT          NOT NULL,
    paid        DOUBLE       NOT NULL DEFAULT 0,
    akun_bayar  CHAR(7)      NOT NULL,
    user_id     VARCHAR(30)  NOT NULL DEFAULT '',
    PRIMARY KEY (id),
    KEY ix_trans_issued_bayar_tiket (id_tiket),
    KEY ix_trans_issued_bayar_akun (akun_bayar),
    CONSTRAINT fk_trans_issued_bayar_tiket FOREIGN KEY (id_tiket)
        REFERENCES trans_issued_detail (id) ON DELETE CASCADE,
    CONSTRAINT fk_trans_issued_bayar_akun FOREIGN KEY (akun_bayar)
        REFERENCES sys_akun (kode)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
  COMMENT='Pembayaran tiket';
