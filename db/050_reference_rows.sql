-- Kalvendora database: the rows the program cannot work without.
--
-- Every row is added only when it is missing, so loading this script again keeps what an
-- administrator changed since. Demo rows (customers, suppliers, banks, bookings) are not
-- here but in demo/.
--
-- The chart of accounts: five levels, seven-digit codes. The class (prefix) of an account
-- is the class of its whole level-1 group:
--   1 Aktiva              AS  normal side D  (accumulated depreciation: K)
--   2 Kewajiban           LI  K
--   3 Modal               EQ  K  (prive: D)
--   4 Pendapatan          SL  K  (sales returns: D)
--   5 Harga Pokok         PC  D  (purchase returns: K)
--   6 Beban Operasional   EX  D
--   7 Beban Lain-lain     EX  D  (723: bank charges, the top-up window looks there)
--   8 Pendapatan Lain     IC  K
-- Groups 1 to 3 are shown on the balance sheet (used_on BS), 4 to 8 on the profit and
-- loss statement (used_on IC).

SET NAMES utf8mb4 COLLATE utf8mb4_unicode_ci;

-- The restores of the database: none yet (see sys_restore in 010_tables.sql).
INSERT IGNORE INTO sys_restore (id, generation) VALUES (1, 0);

-- ---------------------------------------------------------------------------------------
-- Work unit and administrator
-- ---------------------------------------------------------------------------------------

-- The head office. Its name, address and telephones are set in the system variables.
INSERT INTO sys_unit (kode, nama, kota, prefix, tagline)
VALUES ('001', 'Kantor Pusat', '', 'KP', '')
ON DUPLICATE KEY UPDATE kode = kode;

-- The administrator login, without a password: pwd holds no md5 value, so the login
-- cannot be used until the program sets the initial password from its setting.
INSERT INTO sys_user (nama_depan, uid, pwd, uc_priv, uc_type_rec, uc_profile, unit, kons_akses)
SELECT 'Administrator', 'Admin', '', 1, 'U', 0, '001', 'Y'
FROM DUAL
WHERE NOT EXISTS (SELECT 1 FROM sys_user WHERE uid = 'Admin');

-- ---------------------------------------------------------------------------------------
-- Chart of accounts
-- ---------------------------------------------------------------------------------------

CREATE TEMPORARY TABLE seed_akun (
    urut     INT          NOT NULL AUTO_INCREMENT,
    kode     CHAR(7)      NOT NULL,
    rekening VARCHAR(150) NOT NULL,
    tipe     CHAR(1)      NOT NULL,
    PRIMARY KEY (urut)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

INSERT INTO seed_akun (kode, rekening, tipe) VALUES
    ('1000000', 'Aktiva', 'D'),
    ('1100000', 'Aktiva Lancar', 'D'),
    ('1110000', 'Kas', 'D'),
    ('1110100', 'Kas Kantor', 'D'),
    ('1110101', 'Kas Besar', 'D'),
    ('1110102', 'Kas Kecil', 'D'),
    ('1110103', 'Kas Penjualan Tiket', 'D'),
    ('1120000', 'Bank', 'D'),
    ('1120100', 'Rekening Bank', 'D'),
    ('1120101', 'Bank BCA', 'D'),
    ('1120102', 'Bank Mandiri', 'D'),
    ('1120103', 'Bank BNI', 'D'),
    ('1120104', 'Bank BRI', 'D'),
    ('1130000', 'Piutang Usaha', 'D'),
    ('1130100', 'Piutang Customer', 'D'),
    ('1130101', 'Piutang Penjualan Tiket', 'D'),
    ('1130102', 'Piutang Sub Agen', 'D'),
    ('1130200', 'Piutang Agen', 'D'),
    ('1130201', 'Piutang Agen Tiket', 'D'),
    ('1140000', 'Jaminan Pembelian', 'D'),
    ('1140100', 'Deposit Maskapai', 'D'),
    ('1140101', 'Deposit Garuda Indonesia', 'D'),
    ('1140102', 'Deposit Lion Group', 'D'),
    ('1140103', 'Deposit Citilink', 'D'),
    ('1140104', 'Deposit Sriwijaya Air', 'D'),
    ('1140105', 'Deposit AirAsia', 'D'),
    ('1150000', 'Persediaan', 'D'),
    ('1150100', 'Persediaan Kantor', 'D'),
    ('1150101', 'Persediaan ATK', 'D'),
    ('1160000', 'Biaya Dibayar Dimuka', 'D'),
    ('1160100', 'Biaya Dibayar Dimuka', 'D'),
    ('1160101', 'Sewa Dibayar Dimuka', 'D'),
    ('1160102', 'Pajak Dibayar Dimuka', 'D'),
    ('1200000', 'Aktiva Tetap', 'D'),
    ('1210000', 'Harta Tetap', 'D'),
    ('1210100', 'Harta Tetap Berwujud', 'D'),
    ('1210101', 'Tanah', 'D'),
    ('1210102', 'Bangunan', 'D'),
    ('1210103', 'Kendaraan', 'D'),
    ('1210104', 'Peralatan Kantor', 'D'),
    ('1220000', 'Akumulasi Penyusutan', 'K'),
    ('1220100', 'Akumulasi Penyusutan Harta Tetap', 'K'),
    ('1220101', 'Akumulasi Penyusutan Bangunan', 'K'),
    ('1220102', 'Akumulasi Penyusutan Kendaraan', 'K'),
    ('1220103', 'Akumulasi Penyusutan Peralatan Kantor', 'K'),
    ('2000000', 'Kewajiban', 'K'),
    ('2100000', 'Kewajiban Lancar', 'K'),
    ('2110000', 'Hutang Usaha', 'K'),
    ('2110100', 'Hutang Supplier', 'K'),
    ('2110101', 'Hutang Agen Tiket', 'K'),
    ('2110200', 'Hutang Customer', 'K'),
    ('2110201', 'Hutang Customer', 'K'),
    ('2120000', 'Jaminan Penjualan', 'K'),
    ('2120100', 'Deposit Customer', 'K'),
    ('2120101', 'Deposit Customer', 'K'),
    ('2130000', 'Hutang Pajak', 'K'),
    ('2130100', 'Hutang Pajak', 'K'),
    ('2130101', 'Hutang PPh Pasal 21', 'K'),
    ('2130102', 'Hutang PPh Pasal 23', 'K'),
    ('2130103', 'Hutang PPN', 'K'),
    ('2140000', 'Hutang Lain-lain', 'K'),
    ('2140100', 'Hutang Biaya', 'K'),
    ('2140101', 'Hutang Gaji', 'K'),
    ('2200000', 'Kewajiban Jangka Panjang', 'K'),
    ('2210000', 'Hutang Bank', 'K'),
    ('2210100', 'Hutang Bank Jangka Panjang', 'K'),
    ('2210101', 'Kredit Investasi Bank', 'K'),
    ('3000000', 'Modal', 'K'),
    ('3100000', 'Modal Pemilik', 'K'),
    ('3110000', 'Modal Disetor', 'K'),
    ('3110100', 'Modal Disetor', 'K'),
    ('3110101', 'Modal Pemilik', 'K'),
    ('3120000', 'Prive', 'D'),
    ('3120100', 'Prive', 'D'),
    ('3120101', 'Prive Pemilik', 'D'),
    ('3200000', 'Laba', 'K'),
    ('3210000', 'Laba Ditahan', 'K'),
    ('3210100', 'Laba Ditahan', 'K'),
    ('3210101', 'Laba Ditahan', 'K'),
    ('3220000', 'Laba Tahun Berjalan', 'K'),
    ('3220100', 'Laba Tahun Berjalan', 'K'),
    ('3220101', 'Laba Tahun Berjalan', 'K'),
    ('4000000', 'Pendapatan', 'K'),
    ('4100000', 'Pendapatan Usaha', 'K'),
    ('4110000', 'Penjualan Tiket', 'K'),
    ('4110100', 'Penjualan Tiket Pesawat', 'K'),
    ('4110101', 'Penjualan Tiket Domestik', 'K'),
    ('4110102', 'Penjualan Tiket Internasional', 'K'),
    ('4120000', 'Retur Penjualan', 'D'),
    ('4120100', 'Retur Penjualan Tiket', 'D'),
    ('4120101', 'Retur Penjualan Tiket', 'D'),
    ('4130000', 'Pendapatan Administrasi', 'K'),
    ('4130100', 'Pendapatan Administrasi', 'K'),
    ('4130101', 'Pendapatan Administrasi Refund', 'K'),
    ('5000000', 'Harga Pokok Penjualan', 'D'),
    ('5100000', 'Harga Pokok Tiket', 'D'),
    ('5110000', 'Pembelian Tiket', 'D'),
    ('5110100', 'Pembelian Tiket Pesawat', 'D'),
    ('5110101', 'Pembelian Tiket Domestik', 'D'),
    ('5110102', 'Pembelian Tiket Internasional', 'D'),
    ('5120000', 'Retur Pembelian', 'K'),
    ('5120100', 'Retur Pembelian Tiket', 'K'),
    ('5120101', 'Retur Pembelian Tiket', 'K'),
    ('6000000', 'Beban Operasional', 'D'),
    ('6100000', 'Beban Umum dan Administrasi', 'D'),
    ('6110000', 'Beban Pegawai', 'D'),
    ('6110100', 'Beban Pegawai', 'D'),
    ('6110101', 'Beban Gaji', 'D'),
    ('6110102', 'Beban Tunjangan', 'D'),
    ('6120000', 'Beban Kantor', 'D'),
    ('6120100', 'Beban Listrik, Air dan Telepon', 'D'),
    ('6120101', 'Beban Listrik', 'D'),
    ('6120102', 'Beban Air (PDAM)', 'D'),
    ('6120103', 'Beban Telepon dan Internet', 'D'),
    ('6120200', 'Beban Perlengkapan dan Sewa', 'D'),
    ('6120201', 'Beban ATK dan Persediaan Kantor', 'D'),
    ('6120202', 'Beban Sewa Kantor', 'D'),
    ('6130000', 'Beban Penyusutan', 'D'),
    ('6130100', 'Beban Penyusutan Harta Tetap', 'D'),
    ('6130101', 'Beban Penyusutan Bangunan', 'D'),
    ('6130102', 'Beban Penyusutan Kendaraan', 'D'),
    ('6130103', 'Beban Penyusutan Peralatan Kantor', 'D'),
    ('6140000', 'Beban Pajak', 'D'),
    ('6140100', 'Beban Pajak', 'D'),
    ('6140101', 'Beban Pajak dan Retribusi', 'D'),
    ('7000000', 'Beban Lain-lain', 'D'),
    ('7100000', 'Beban Di Luar Usaha', 'D'),
    ('7110000', 'Beban Lain-lain', 'D'),
    ('7110100', 'Beban Lain-lain', 'D'),
    ('7110101', 'Beban Lain-lain', 'D'),
    ('7200000', 'Beban Keuangan', 'D'),
    ('7210000', 'Beban Bunga', 'D'),
    ('7210100', 'Beban Bunga', 'D'),
    ('7210101', 'Beban Bunga Bank', 'D'),
    ('7230000', 'Biaya Administrasi Bank', 'D'),
    ('7230100', 'Biaya Administrasi Bank', 'D'),
    ('7230101', 'Biaya Administrasi Bank', 'D'),
    ('7230102', 'Biaya Transfer Antar Bank', 'D'),
    ('8000000', 'Pendapatan Lain-lain', 'K'),
    ('8100000', 'Pendapatan Di Luar Usaha', 'K'),
    ('8110000', 'Pendapatan Bunga', 'K'),
    ('8110100', 'Pendapatan Bunga', 'K'),
    ('8110101', 'Pendapatan Jasa Giro', 'K'),
    ('8120000', 'Pendapatan Lain-lain', 'K'),
    ('8120100', 'Pendapatan Lain-lain', 'K'),
    ('8120101', 'Pendapatan Lain-lain', 'K');

INSERT INTO sys_akun (kode, rekening, keterangan, level, tipe, grup, no_urut, active, prefix,
                      sub_grup, used_on, parent_id, custom_kode)
SELECT s.kode, s.rekening, '', level_akun(s.kode), s.tipe, '', s.urut * 10, 'Y',
       ELT(CAST(LEFT(s.kode, 1) AS UNSIGNED), 'AS', 'LI', 'EQ', 'SL', 'PC', 'EX', 'EX', 'IC'),
       '',
       IF(LEFT(s.kode, 1) IN ('1', '2', '3'), 'BS', 'IC'),
       0, format_akun(s.kode)
FROM seed_akun s
WHERE NOT EXISTS (SELECT 1 FROM sys_akun a WHERE a.kode = s.kode)
ORDER BY s.urut;

-- Group and sub-group texts of the accounts above: the names of their level-1 and
-- level-2 accounts. And the parent of every account below level 1.
UPDATE sys_akun a
JOIN seed_akun s ON s.kode = a.kode
JOIN sys_akun g ON g.kode = RPAD(LEFT(a.kode, 1), 7, '0')
SET a.grup = g.rekening
WHERE a.grup = '';

UPDATE sys_akun a
JOIN seed_akun s ON s.kode = a.kode
JOIN sys_akun g ON g.kode = RPAD(LEFT(a.kode, 2), 7, '0')
SET a.sub_grup = g.rekening
WHERE a.sub_grup = '' AND a.level >= 2;

UPDATE sys_akun a
JOIN seed_akun s ON s.kode = a.kode
JOIN sys_akun p ON p.kode = induk_akun(a.kode)
SET a.parent_id = p.id
WHERE a.parent_id = 0 AND a.level > 1;

DROP TEMPORARY TABLE seed_akun;

-- Named account groups: the code prefixes the pickers and balances look under.
INSERT INTO ref_general_account_akun_prefix (nama, akun) VALUES
    ('PREFIX_KAS', '111'),
    ('PREFIX_BANK', '112'),
    ('PREFIX_PIUTANG_CUSTOMER', '11301'),
    ('PREFIX_PIUTANG_USAHA', '11302'),
    ('PREFIX_JAMINAN_PEMBELIAN', '114'),
    ('PREFIX_HUTANG_USAHA_SUPPLIER', '21101'),
    ('PREFIX_HUTANG_USAHA_CUSTOMER', '21102'),
    ('PREFIX_JAMINAN_PENJUALAN', '212'),
    ('PREFIX_PENJUALAN_TIKET', '411'),
    ('PREFIX_RETUR_TIKET', '412'),
    ('PREFIX_PENDAPATAN_ADMINISTRASI', '413'),
    ('PREFIX_PEMBELIAN', '511'),
    ('PREFIX_RETUR_AGEN', '512')
ON DUPLICATE KEY UPDATE akun = akun;

-- ---------------------------------------------------------------------------------------
-- Options
-- ---------------------------------------------------------------------------------------

INSERT INTO sys_option (nama, nilai) VALUES
    -- accounts with a fixed role in ticketing (the sale and payment journals need the
    -- first two)
    ('COMMON_TICKETING_CASH', '1110103'),
    ('COMMON_TICKETING_PIUTANG', '1130101'),
    ('COMMON_RETURN_CASH', '1110103'),
    ('COMMON_RETUR_BELI', '5120101'),
    ('COMMON_RETUR_JUAL', '4120101'),
    ('COMMON_PENDAPATAN_ADMN_RETUR_JUAL', '4130101'),
    -- refund rules, at the values the system variables dialog shows by default
    ('RefundCustomerValue', '40'),
    ('RefundCustomerPotongan', '50000'),
    -- default days until a purchase and a sale fall due
    ('default_due_date_b', '3'),
    ('default_due_date_j', '3'),
    -- the fiscal year of the head office starts on 1 January (only month and day count)
    ('001tahunfiskal', '20000101')
ON DUPLICATE KEY UPDATE nilai = nilai;

-- ---------------------------------------------------------------------------------------
-- Journal types (built in) and their template lines
-- ---------------------------------------------------------------------------------------

CREATE TEMPORARY TABLE seed_jenis_jurnal (
    ref        VARCHAR(3)   NOT NULL,
    jenis      VARCHAR(200) NOT NULL,
    keterangan VARCHAR(255) NOT NULL,
    PRIMARY KEY (ref)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

INSERT INTO seed_jenis_jurnal (ref, jenis, keterangan) VALUES
    ('KR1', 'Pembayaran Listrik', 'Pembayaran tagihan listrik.'),
    ('KR2', 'Pembayaran Air (PDAM)', 'Pembayaran tagihan air PDAM.'),
    ('KR3', 'Pembayaran Telepon dan Internet', 'Pembayaran tagihan telepon dan internet.'),
    ('KBG', 'Pembayaran Gaji dan Tunjangan', 'Pembayaran gaji dan tunjangan karyawan.'),
    ('KBP', 'Pembelian ATK dan Persediaan Kantor', 'Pembelian ATK dan persediaan kantor.'),
    ('PJ1', 'Penyetoran PPh Pasal 21', 'Penyetoran PPh pasal 21.'),
    ('PJ2', 'Penyetoran PPh Pasal 23', 'Penyetoran PPh pasal 23.'),
    ('AS1', 'Pembelian Aset Tetap', 'Pembelian aset tetap.'),
    ('AS2', 'Penyusutan Aset Tetap', 'Penyusutan aset tetap.'),
    ('IN1', 'Pendapatan Jasa Giro', 'Pendapatan jasa giro bank.'),
    ('IN2', 'Pendapatan Lain-lain', 'Pendapatan lain-lain.'),
    ('CR1', 'Koreksi Saldo', 'Koreksi saldo perkiraan.');

INSERT INTO ref_jenis_jurnal (ref, jenis, keterangan, internal)
SELECT s.ref, s.jenis, s.keterangan, 'Y'
FROM seed_jenis_jurnal s
WHERE NOT EXISTS (SELECT 1 FROM ref_jenis_jurnal j WHERE j.ref = s.ref);

DROP TEMPORARY TABLE seed_jenis_jurnal;

CREATE TEMPORARY TABLE seed_jenis_jurnal_rek (
    urut   INT     NOT NULL AUTO_INCREMENT,
    ref    VARCHAR(3) NOT NULL,
    rek    CHAR(7) NOT NULL,
    posisi CHAR(1) NOT NULL,
    PRIMARY KEY (urut)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

INSERT INTO seed_jenis_jurnal_rek (ref, rek, posisi) VALUES
    ('KR1', '6120101', 'D'), ('KR1', '1110101', 'K'),
    ('KR2', '6120102', 'D'), ('KR2', '1110101', 'K'),
    ('KR3', '6120103', 'D'), ('KR3', '1110101', 'K'),
    ('KBG', '6110101', 'D'), ('KBG', '6110102', 'D'), ('KBG', '1110101', 'K'),
    ('KBP', '6120201', 'D'), ('KBP', '1110101', 'K'),
    ('PJ1', '2130101', 'D'), ('PJ1', '1110101', 'K'),
    ('PJ2', '2130102', 'D'), ('PJ2', '1110101', 'K'),
    ('AS1', '1210104', 'D'), ('AS1', '1120101', 'K'),
    ('AS2', '6130103', 'D'), ('AS2', '1220103', 'K'),
    ('IN1', '1120101', 'D'), ('IN1', '8110101', 'K'),
    ('IN2', '1110101', 'D'), ('IN2', '8120101', 'K');

-- Template lines only for a built-in type that has none yet.
INSERT INTO ref_jenis_jurnal_rek (jenis_jurnal, rek, posisi)
SELECT j.id, s.rek, s.posisi
FROM seed_jenis_jurnal_rek s
JOIN ref_jenis_jurnal j ON j.ref = s.ref AND j.internal = 'Y'
WHERE NOT EXISTS (SELECT 1 FROM ref_jenis_jurnal_rek r WHERE r.jenis_jurnal = j.id)
ORDER BY s.urut;

DROP TEMPORARY TABLE seed_jenis_jurnal_rek;

-- ---------------------------------------------------------------------------------------
-- The general customer
-- ---------------------------------------------------------------------------------------

INSERT INTO ref_category_customer (kategori)
SELECT 'Umum' FROM DUAL
WHERE NOT EXISTS (SELECT 1 FROM ref_category_customer WHERE kategori = 'Umum');

INSERT INTO ref_customer (category_id, nama, alamat, akun_piutang, akun_hutang, akun_deposit)
SELECT c.id, 'Umum', '', '1130101', '2110201', '2120101'
FROM ref_category_customer c
WHERE c.kategori = 'Umum'
  AND NOT EXISTS (SELECT 1 FROM ref_customer WHERE nama = 'Umum')
ORDER BY c.id
LIMIT 1;

-- ---------------------------------------------------------------------------------------
-- Value lists
-- ---------------------------------------------------------------------------------------

INSERT INTO sys_variables (tipe, nama) VALUES
    ('SALUTATION', 'Mr.'), ('SALUTATION', 'Mrs.'), ('SALUTATION', 'Ms.'),
    ('SALUTATION', 'Mss.'), ('SALUTATION', 'Mstr.'), ('SALUTATION', 'Inf.'),
    ('JENIS_KELAMIN', 'Laki-Laki'), ('JENIS_KELAMIN', 'Perempuan'), ('JENIS_KELAMIN', 'Inf'),
    ('CARA_BAYAR', 'Cash'), ('CARA_BAYAR', 'Bank'), ('CARA_BAYAR', 'Kredit'),
    ('STATUS_TIKET', 'issued'), ('STATUS_TIKET', 'Cancel')
ON DUPLICATE KEY UPDATE nama = nama;

-- ---------------------------------------------------------------------------------------
-- Airports, airlines and cities
-- ---------------------------------------------------------------------------------------

CREATE TEMPORARY TABLE seed_airport (
    urut         INT         NOT NULL AUTO_INCREMENT,
    iata         VARCHAR(4)  NOT NULL,
    nama         VARCHAR(75) NOT NULL,
    country_iso2 CHAR(2)     NOT NULL,
    PRIMARY KEY (urut)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

INSERT INTO seed_airport (iata, nama, country_iso2) VALUES
    ('CGK', 'Soekarno-Hatta, Jakarta', 'ID'),
    ('HLP', 'Halim Perdanakusuma, Jakarta', 'ID'),
    ('SUB', 'Juanda, Surabaya', 'ID'),
    ('DPS', 'I Gusti Ngurah Rai, Denpasar', 'ID'),
    ('UPG', 'Sultan Hasanuddin, Makassar', 'ID'),
    ('KNO', 'Kualanamu, Medan', 'ID'),
    ('BPN', 'Sultan Aji Muhammad Sulaiman, Balikpapan', 'ID'),
    ('YIA', 'Yogyakarta International, Kulon Progo', 'ID'),
    ('JOG', 'Adisutjipto, Yogyakarta', 'ID'),
    ('SRG', 'Jenderal Ahmad Yani, Semarang', 'ID'),
    ('SOC', 'Adi Soemarmo, Surakarta', 'ID'),
    ('BDO', 'Husein Sastranegara, Bandung', 'ID'),
    ('KJT', 'Kertajati, Majalengka', 'ID'),
    ('MLG', 'Abdul Rachman Saleh, Malang', 'ID'),
    ('BWX', 'Banyuwangi', 'ID'),
    ('PLM', 'Sultan Mahmud Badaruddin II, Palembang', 'ID'),
    ('PKU', 'Sultan Syarif Kasim II, Pekanbaru', 'ID'),
    ('PDG', 'Minangkabau, Padang', 'ID'),
    ('BTH', 'Hang Nadim, Batam', 'ID'),
    ('TNJ', 'Raja Haji Fisabilillah, Tanjung Pinang', 'ID'),
    ('PGK', 'Depati Amir, Pangkal Pinang', 'ID'),
    ('TKG', 'Radin Inten II, Bandar Lampung', 'ID'),
    ('DJB', 'Sultan Thaha, Jambi', 'ID'),
    ('BKS', 'Fatmawati Soekarno, Bengkulu', 'ID'),
    ('BTJ', 'Sultan Iskandar Muda, Banda Aceh', 'ID'),
    ('PNK', 'Supadio, Pontianak', 'ID'),
    ('BDJ', 'Syamsudin Noor, Banjarmasin', 'ID'),
    ('PKY', 'Tjilik Riwut, Palangkaraya', 'ID'),
    ('AAP', 'APT Pranoto, Samarinda', 'ID'),
    ('TRK', 'Juwata, Tarakan', 'ID'),
    ('MDC', 'Sam Ratulangi, Manado', 'ID'),
    ('GTO', 'Djalaluddin, Gorontalo', 'ID'),
    ('PLW', 'Mutiara SIS Al-Jufrie, Palu', 'ID'),
    ('KDI', 'Haluoleo, Kendari', 'ID'),
    ('LOP', 'Zainuddin Abdul Madjid, Lombok', 'ID'),
    ('KOE', 'El Tari, Kupang', 'ID'),
    ('LBJ', 'Komodo, Labuan Bajo', 'ID'),
    ('AMQ', 'Pattimura, Ambon', 'ID'),
    ('TTE', 'Sultan Babullah, Ternate', 'ID'),
    ('SOQ', 'Domine Eduard Osok, Sorong', 'ID'),
    ('DJJ', 'Sentani, Jayapura', 'ID'),
    ('TIM', 'Mozes Kilangin, Timika', 'ID'),
    ('MKQ', 'Mopah, Merauke', 'ID'),
    ('BIK', 'Frans Kaisiepo, Biak', 'ID'),
    ('SIN', 'Changi, Singapore', 'SG'),
    ('KUL', 'Kuala Lumpur International', 'MY'),
    ('PEN', 'Penang International', 'MY'),
    ('BKK', 'Suvarnabhumi, Bangkok', 'TH'),
    ('DMK', 'Don Mueang, Bangkok', 'TH'),
    ('HKG', 'Hong Kong International', 'HK'),
    ('MNL', 'Ninoy Aquino, Manila', 'PH'),
    ('DIL', 'Presidente Nicolau Lobato, Dili', 'TL'),
    ('PER', 'Perth', 'AU'),
    ('SYD', 'Kingsford Smith, Sydney', 'AU'),
    ('NRT', 'Narita, Tokyo', 'JP'),
    ('ICN', 'Incheon, Seoul', 'KR'),
    ('JED', 'King Abdulaziz, Jeddah', 'SA'),
    ('MED', 'Prince Mohammad bin Abdulaziz, Madinah', 'SA'),
    ('DXB', 'Dubai International', 'AE'),
    ('DOH', 'Hamad International, Doha', 'QA');

INSERT INTO sys_airport (nama, iata, country_iso2)
SELECT s.nama, s.iata, s.country_iso2
FROM seed_airport s
WHERE NOT EXISTS (SELECT 1 FROM sys_airport a WHERE a.iata = s.iata)
ORDER BY s.urut;

DROP TEMPORARY TABLE seed_airport;

CREATE TEMPORARY TABLE seed_maskapai (
    urut     INT          NOT NULL AUTO_INCREMENT,
    nama     VARCHAR(150) NOT NULL,
    iata     VARCHAR(4)   NOT NULL,
    icao     VARCHAR(4)   NOT NULL,
    callsign VARCHAR(75)  NOT NULL,
    PRIMARY KEY (urut)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

INSERT INTO seed_maskapai (nama, iata, icao, callsign) VALUES
    ('Garuda Indonesia', 'GA', 'GIA', 'INDONESIA'),
    ('Citilink', 'QG', 'CTV', 'SUPERGREEN'),
    ('Lion Air', 'JT', 'LNI', 'LION INTER'),
    ('Batik Air', 'ID', 'BTK', 'BATIK'),
    ('Wings Air', 'IW', 'WON', 'WINGS ABADI'),
    ('Super Air Jet', 'IU', 'SJV', ''),
    ('Sriwijaya Air', 'SJ', 'SJY', 'SRIWIJAYA'),
    ('NAM Air', 'IN', 'LKN', ''),
    ('Pelita Air', 'IP', 'PAS', 'PELITA'),
    ('TransNusa', '8B', 'TNU', ''),
    ('Indonesia AirAsia', 'QZ', 'AWQ', 'WAGON AIR'),
    ('AirAsia', 'AK', 'AXM', 'RED CAP'),
    ('Singapore Airlines', 'SQ', 'SIA', 'SINGAPORE'),
    ('Scoot', 'TR', 'TGW', 'SCOOTER'),
    ('Malaysia Airlines', 'MH', 'MAS', 'MALAYSIAN'),
    ('Thai Airways', 'TG', 'THA', 'THAI'),
    ('Cathay Pacific', 'CX', 'CPA', 'CATHAY'),
    ('Saudia', 'SV', 'SVA', 'SAUDIA'),
    ('Emirates', 'EK', 'UAE', 'EMIRATES'),
    ('Qatar Airways', 'QR', 'QTR', 'QATARI'),
    ('Etihad Airways', 'EY', 'ETD', 'ETIHAD'),
    ('Turkish Airlines', 'TK', 'THY', 'TURKISH'),
    ('Japan Airlines', 'JL', 'JAL', 'JAPANAIR'),
    ('Philippine Airlines', 'PR', 'PAL', 'PHILIPPINE');

INSERT INTO sys_maskapai (nama, callsign, iata, icao)
SELECT s.nama, s.callsign, s.iata, s.icao
FROM seed_maskapai s
WHERE NOT EXISTS (SELECT 1 FROM sys_maskapai m WHERE m.iata = s.iata AND m.nama = s.nama)
ORDER BY s.urut;

DROP TEMPORARY TABLE seed_maskapai;

INSERT INTO sys_kota (kota) VALUES
    ('Jakarta'), ('Bogor'), ('Depok'), ('Tangerang'), ('Bekasi'), ('Bandung'),
    ('Semarang'), ('Yogyakarta'), ('Surakarta'), ('Surabaya'), ('Malang'), ('Banyuwangi'),
    ('Denpasar'), ('Mataram'), ('Kupang'), ('Labuan Bajo'), ('Medan'), ('Banda Aceh'),
    ('Padang'), ('Pekanbaru'), ('Batam'), ('Tanjung Pinang'), ('Jambi'), ('Palembang'),
    ('Pangkal Pinang'), ('Bengkulu'), ('Bandar Lampung'), ('Pontianak'), ('Palangkaraya'),
    ('Banjarmasin'), ('Balikpapan'), ('Samarinda'), ('Tarakan'), ('Makassar'), ('Kendari'),
    ('Palu'), ('Gorontalo'), ('Manado'), ('Ambon'), ('Ternate'), ('Sorong'), ('Jayapura'),
    ('Timika'), ('Merauke'), ('Singapura'), ('Kuala Lumpur')
ON DUPLICATE KEY UPDATE kota = kota;
