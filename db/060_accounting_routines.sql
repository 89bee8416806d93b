-- Kalvendora database: balances, statements and the other routines the windows call.
--
--   get_saldo(code, unit, from, to)           balance of an account or of a code prefix
--   get_tgl_start(unit)                       the unit's book start
--   get_saldo_lr_kini(unit, from, to)         profit (loss negative) of a period
--   exchange_jurnal_id(id1, id2)              two journals swap their ids, lines included
--   check_column_dependants(table, column)    the columns that hold values of a column
--   gen_accessible_unit(login)                the work units a login may open
--   gen_jurnal_list(unit, after, before)      journal list: header, line and total rows
--   gen_neraca_saldo(unit, from, to, '')      trial balance rows
--   gen_neraca(unit, from, to, table)         balance sheet into a work table
--   gen_nrlr(unit, from, to, 'N', table)      profit and loss into a work table
--
-- The rules of the books, in one place:
--
-- * A line counts for a unit when its journal header carries the unit. Dates are booking
--   dates (tgl_buku); a period from..to includes both days.
--
-- * Own-side balance (get_saldo, the ledger, the trial balance): a line adds debet - kredit
--   when its own account has tipe D and kredit - debet otherwise. The balance of a code
--   sums the lines of every account under its owned digits (1, 2, 3, 5 or 7 of them), so a
--   credit-side account under a debit-side group (accumulated depreciation under assets)
--   adds its own-side amount. 0000000, a code the chart does not hold and NULL give 0.
--
-- * Class of an account: sys_akun.prefix. An account without a valid class (NN, as the
--   account editor saves it by default) takes the class of its nearest ancestor that has
--   one (view vw_akun_kelas). Accounts without any class are on no statement.
--     balance sheet:     AS assets, LI liabilities, EQ equity
--     profit and loss:   SL sales and IC other income (revenue); PY, PC, EX costs
--
-- * Class-signed amount (gen_neraca, gen_nrlr, get_saldo_lr_kini): assets and costs count
--   debet - kredit, liabilities, equity and revenue kredit - debet, by the class of the
--   line's own account. A contra account then lowers its group (accumulated depreciation
--   shows negative under assets, sales returns negative under revenue) and the rows add
--   up to their totals. Without contra accounts it equals the own-side balance.
--
-- * Profit of a period = the class-signed sum of the revenue lines minus that of the cost
--   lines = kredit - debet over all profit-and-loss lines.
--
-- * Book start (get_tgl_start): the option <unit>tglstart ("yyyyMMdd", "yyyy-MM-dd" is read
--   too) when it holds a valid date, else the unit's earliest booking date, else today.
--   Balances "at" a date run from the book start; journals before it count nowhere.
--
-- * Fiscal year (fiscal_year_start): it starts on the month and day of the option
--   <unit>tahunfiskal ("yyyyMMdd", characters 5-8; 1 January when missing or invalid),
--   the same rule as the program uses.
--
-- * Trial balance (gen_neraca_saldo): one row per account of levels 1 to 5 in code order;
--   saldo_lalu is the own-side balance from the book start to the day before "from",
--   saldo the one to "to", so saldo - saldo_lalu is the movement the ledger shows for the
--   period. Over the level-5 rows the balances of the D accounts equal those of the K
--   accounts when every journal balances.
--
-- * Statement rows (gen_neraca, gen_nrlr): the routine leaves its rows in the temporary
--   table tmp_statement_result of the calling session (made anew at every call), which the
--   caller reads and drops. A refresh thus writes nothing to the database: no real table
--   is made or dropped (which would end an open transaction, be a schema change that a
--   cluster orders across every node, and be refused on a read-only replica), and nothing
--   is left behind by a session that ends. The last argument, once the name of a work
--   table, is accepted and not used. Columns: id (the order), kode, fake_kode, rekening,
--   vrek (dotted code : name), level, no_urut, saldo, saldo_lalu (the balance sheet
--   only), induk. Amounts are rounded to two decimals.
--     level 1, 2, 3   account rows: the class-signed sum of every account under the code,
--                     headings included (they carry their group's amount). kode and
--                     fake_kode are the account code, induk the parent code.
--     level 200       rows inside a section: the balance sheet's profit rows in equity,
--                     the gross profit of the profit and loss statement
--     level 300       the total of a section (one per class present)
--     level 400       the closing row: liabilities plus equity, or the net profit
--     level 100       reserved for hidden rows; none are written
--   Summary rows have empty kode and induk. Their fake_kode is the first digit of the last
--   account group of their section's class (Y when the chart has no account of it),
--   ZZZZZ and a sequence character, so they sort after every account of that group
--   (letters sort after digits) and before the next group; the closing row is ZZZZZZZ.
--
-- * Balance sheet (gen_neraca): saldo at "to", saldo_lalu at "from" (both days included),
--   each from the book start. Equity holds two profit rows: the profit of earlier fiscal
--   years (book start to the day before the fiscal year of the date) and of the current
--   fiscal year (its start, not before the book start, to the date). Then
--   total assets = total liabilities + total equity (profit rows included) = level 400.
--
-- * Profit and loss (gen_nrlr): the class-signed amount of the period from..to. The level
--   400 row equals get_saldo_lr_kini for the same unit and dates.
--
-- The arguments '' of gen_neraca_saldo and 'N' of gen_nrlr are accepted and not used.
-- Everything is computed set-wise: one pass over the lines of the period, then a roll-up
-- by code; the cost grows with the number of lines, not with lines times accounts.

SET NAMES utf8mb4 COLLATE utf8mb4_unicode_ci;

DROP FUNCTION IF EXISTS valid_account_class;
DROP FUNCTION IF EXISTS make_date_or_null;
DROP FUNCTION IF EXISTS fiscal_year_start;
DROP FUNCTION IF EXISTS get_tgl_start;
DROP FUNCTION IF EXISTS get_saldo;
DROP FUNCTION IF EXISTS get_saldo_lr_kini;
DROP FUNCTION IF EXISTS exchange_jurnal_id;
DROP FUNCTION IF EXISTS statement_section_key;
DROP PROCEDURE IF EXISTS check_column_dependants;
DROP PROCEDURE IF EXISTS gen_accessible_unit;
DROP PROCEDURE IF EXISTS gen_jurnal_list;
DROP PROCEDURE IF EXISTS gen_neraca_saldo;
DROP PROCEDURE IF EXISTS statement_check_table;
DROP PROCEDURE IF EXISTS statement_make_scratch;
DROP PROCEDURE IF EXISTS statement_line_sums;
DROP PROCEDURE IF EXISTS statement_account_rows;
DROP PROCEDURE IF EXISTS statement_add_row;
DROP PROCEDURE IF EXISTS statement_write_table;
DROP PROCEDURE IF EXISTS statement_write_result;
DROP PROCEDURE IF EXISTS statement_drop_scratch;
DROP PROCEDURE IF EXISTS gen_neraca;
DROP PROCEDURE IF EXISTS gen_nrlr;

DELIMITER $$

-- The class in upper case when it is one of the eight statement classes; NULL otherwise
-- (NN, empty, anything else).
CREATE FUNCTION valid_account_class(p_prefix VARCHAR(2))
RETURNS CHAR(2)
DETERMINISTIC NO SQL
BEGIN
    IF UPPER(p_prefix) IN ('AS', 'LI', 'EQ', 'SL', 'IC', 'PY', 'PC', 'EX') THEN
        RETURN UPPER(p_prefix);
    END IF;
    RETURN NULL;
END$$

DELIMITER ;

-- Every account with its effective class, the statement it is on (NR balance sheet, LR
-- profit and loss, empty none) and the sign of its class (+1 assets and costs, -1 the
-- others). An account without a valid class takes its nearest ancestor's.
CREATE OR REPLACE VIEW vw_akun_kelas AS
SELECT k.kode,
       k.rekening,
       k.level,
       k.no_urut,
       k.tipe,
       k.kelas,
       CASE WHEN k.kelas IN ('AS', 'LI', 'EQ') THEN 'NR'
            WHEN k.kelas IN ('SL', 'IC', 'PY', 'PC', 'EX') THEN 'LR'
            ELSE '' END AS laporan,
       CASE WHEN k.kelas IN ('LI', 'EQ', 'SL', 'IC') THEN -1 ELSE 1 END AS tanda_kelas
FROM (SELECT a.kode, a.rekening, a.level, a.no_urut, a.tipe,
             COALESCE(valid_account_class(a.prefix), valid_account_class(p4.prefix),
                      valid_account_class(p3.prefix), valid_account_class(p2.prefix),
                      valid_account_class(p1.prefix), 'NN') AS kelas
      FROM sys_akun a
      LEFT JOIN sys_akun p4 ON p4.kode = RPAD(LEFT(a.kode, 5), 7, '0')
      LEFT JOIN sys_akun p3 ON p3.kode = RPAD(LEFT(a.kode, 3), 7, '0')
      LEFT JOIN sys_akun p2 ON p2.kode = RPAD(LEFT(a.kode, 2), 7, '0')
      LEFT JOIN sys_akun p1 ON p1.kode = RPAD(LEFT(a.kode, 1), 7, '0')) k;

DELIMITER $$

-- ---------------------------------------------------------------------------------------
-- Dates
-- ---------------------------------------------------------------------------------------

-- The date of year, month and day; NULL when there is no such day (31 April, 29 February
-- of a common year), without the warnings a string conversion would raise.
CREATE FUNCTION make_date_or_null(p_tahun INT, p_bulan INT, p_hari INT)
RETURNS DATE
DETERMINISTIC NO SQL
BEGIN
    DECLARE v_tanggal DATE;
    IF p_tahun IS NULL OR p_bulan IS NULL OR p_hari IS NULL
       OR p_tahun NOT BETWEEN 1 AND 9999 OR p_bulan NOT BETWEEN 1 AND 12
       OR p_hari NOT BETWEEN 1 AND 31 THEN
        RETURN NULL;
    END IF;
    SET v_tanggal = MAKEDATE(p_tahun, 1) + INTERVAL (p_bulan - 1) MONTH + INTERVAL (p_hari - 1) DAY;
    IF MONTH(v_tanggal) <> p_bulan THEN
        RETURN NULL;
    END IF;
    RETURN v_tanggal;
END$$

-- The start of the fiscal year that the date lies in: the month and day of the option
-- <unit>tahunfiskal in the date's year, or in the year before when that lies after the
-- date. A missing or invalid option, or a day the year lacks, gives 1 January.
CREATE FUNCTION fiscal_year_start(p_unit VARCHAR(3), p_tanggal DATE)
RETURNS DATE
NOT DETERMINISTIC READS SQL DATA
BEGIN
    DECLARE v_opsi TEXT DEFAULT get_option(CONCAT(p_unit, 'tahunfiskal'));
    DECLARE v_bulan INT DEFAULT 1;
    DECLARE v_hari INT DEFAULT 1;
    DECLARE v_mulai DATE;
    IF p_tanggal IS NULL THEN
        RETURN NULL;
    END IF;
    IF CHAR_LENGTH(v_opsi) = 8 AND SUBSTRING(v_opsi, 5, 4) REGEXP '^[0-9]{4}$' THEN
        SET v_bulan = CAST(SUBSTRING(v_opsi, 5, 2) AS UNSIGNED);
        SET v_hari = CAST(SUBSTRING(v_opsi, 7, 2) AS UNSIGNED);
    END IF;
    SET v_mulai = COALESCE(make_date_or_null(YEAR(p_tanggal), v_bulan, v_hari),
                           MAKEDATE(YEAR(p_tanggal), 1));
    IF v_mulai > p_tanggal THEN
        SET v_mulai = COALESCE(make_date_or_null(YEAR(p_tanggal) - 1, v_bulan, v_hari),
                               MAKEDATE(YEAR(p_tanggal) - 1, 1));
    END IF;
    RETURN v_mulai;
END$$

-- The book start of a unit: the option <unit>tglstart when it holds a valid date
-- ("yyyyMMdd" or "yyyy-MM-dd"), else the earliest booking date of the unit, else today.
CREATE FUNCTION get_tgl_start(p_unit VARCHAR(3))
RETURNS DATE
NOT DETERMINISTIC READS SQL DATA
BEGIN
    DECLARE v_opsi TEXT DEFAULT REPLACE(TRIM(get_option(CONCAT(p_unit, 'tglstart'))), '-', '');
    DECLARE v_tanggal DATE;
    IF v_opsi REGEXP '^[0-9]{8}$' THEN
        SET v_tanggal = make_date_or_null(CAST(LEFT(v_opsi, 4) AS UNSIGNED),
                                          CAST(SUBSTRING(v_opsi, 5, 2) AS UNSIGNED),
                                          CAST(SUBSTRING(v_opsi, 7, 2) AS UNSIGNED));
    END IF;
    IF v_tanggal IS NULL THEN
        SET v_tanggal = (SELECT MIN(j.tgl_buku) FROM acc_jurnal j WHERE j.unit = p_unit);
    END IF;
    RETURN COALESCE(v_tanggal, CURRENT_DATE);
END$$

-- ---------------------------------------------------------------------------------------
-- Balances
-- ---------------------------------------------------------------------------------------

-- The own-side balance of an account, or of every account under a code's owned digits,
-- over the unit's lines booked from..to (both days included), rounded to cents.
CREATE FUNCTION get_saldo(p_kode VARCHAR(30), p_unit VARCHAR(3), p_from DATE, p_to DATE)
RETURNS DOUBLE
NOT DETERMINISTIC READS SQL DATA
BEGIN
    DECLARE v_kode CHAR(7) DEFAULT kode_akun_7(p_kode);
    DECLARE v_prefix VARCHAR(7) DEFAULT prefix_akun(v_kode);
    IF p_kode IS NULL OR v_prefix = ''
       OR NOT EXISTS (SELECT 1 FROM sys_akun a WHERE a.kode = v_kode) THEN
        RETURN 0;
    END IF;
    -- One index range per unit and code prefix; the side is applied per account. The
    -- sums come first (STRAIGHT_JOIN), so they are made once, never again per account of
    -- the chart, whatever the server's statistics say.
    RETURN (SELECT STRAIGHT_JOIN ROUND(COALESCE(SUM(IF(a.tipe = 'D', s.jumlah, -s.jumlah)), 0), 2)
            FROM (SELECT d.rekening, SUM(d.debet - d.kredit) AS jumlah
                  FROM acc_jurnal_detail d
                  WHERE d.unit = p_unit
                    AND d.rekening LIKE CONCAT(v_prefix, '%')
                    AND d.tgl_buku BETWEEN p_from AND p_to
                  GROUP BY d.rekening) s
            JOIN sys_akun a ON a.kode = s.rekening);
END$$

-- Profit (loss negative) of the unit over from..to: kredit - debet of every line on a
-- profit-and-loss account, rounded to cents.
CREATE FUNCTION get_saldo_lr_kini(p_unit VARCHAR(3), p_from DATE, p_to DATE)
RETURNS DOUBLE
NOT DETERMINISTIC READS SQL DATA
BEGIN
    -- Only the lines of the profit-and-loss accounts are read: the accounts first (the
    -- optimizer would otherwise walk the lines and look each account's class up), then
    -- per account its lines of the unit from the books index.
    RETURN (SELECT STRAIGHT_JOIN ROUND(COALESCE(SUM(d.kredit - d.debet), 0), 2)
            FROM (SELECT DISTINCT k.kode FROM vw_akun_kelas k WHERE k.laporan = 'LR') k
            JOIN acc_jurnal_detail d ON d.unit = p_unit AND d.rekening = k.kode
                                    AND d.tgl_buku BETWEEN p_from AND p_to);
END$$

-- ---------------------------------------------------------------------------------------
-- Journals
-- ---------------------------------------------------------------------------------------

-- Two journals exchange their ids; their lines follow their headers (the lines' key to
-- the header is updated in cascade). Returns 1, or 0 for two equal ids, which changes
-- nothing. A journal that does not exist refuses the call. The swap goes through the
-- negative id, which no journal has. It runs inside the calling statement, so it is
-- undone whole when any step fails.
CREATE FUNCTION exchange_jurnal_id(p_id1 BIGINT, p_id2 BIGINT)
RETURNS INT
NOT DETERMINISTIC MODIFIES SQL DATA
BEGIN
    IF p_id1 IS NULL OR p_id2 IS NULL
       OR NOT EXISTS (SELECT 1 FROM acc_jurnal j WHERE j.id = p_id1)
       OR NOT EXISTS (SELECT 1 FROM acc_jurnal j WHERE j.id = p_id2) THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Jurnal yang akan ditukar tidak ditemukan.';
    END IF;
    IF p_id1 = p_id2 THEN
        RETURN 0;
    END IF;
    UPDATE acc_jurnal SET id = -p_id1 WHERE id = p_id1;
    UPDATE acc_jurnal SET id = p_id1 WHERE id = p_id2;
    UPDATE acc_jurnal SET id = p_id2 WHERE id = -p_id1;
    RETURN 1;
END$$

-- The journals of a unit booked strictly between two days (the journal list passes the
-- day before its first date and the day after its last), each as three kinds of rows:
--   jurnal   the header: the journal's columns; urut 0, debet and kredit 0, no account
--   detail   one per line in line order: keterangan is the line text, rekening and
--            rek_name (dotted code : name) its account, debet and kredit its amounts,
--            idjurnal_detail the line id, urut 1, 2, ...
--   jumlah   the total: debet and kredit summed over the lines, urut after the last line
-- Every row also carries its journal's id, dates, number, kind, user, unit and source, so
-- the rows of a journal stay together when the list is grouped or searched. Journals in
-- the order booking date, id.
CREATE PROCEDURE gen_jurnal_list(IN p_unit VARCHAR(3), IN p_after DATE, IN p_before DATE)
BEGIN
    -- The name of each account is made once (a line names an account of the chart). The
    -- table is in memory: it is looked up once per line.
    DROP TEMPORARY TABLE IF EXISTS tmp_jurnal_list_akun;
    CREATE TEMPORARY TABLE tmp_jurnal_list_akun (
        kode     CHAR(7)      NOT NULL,
        rek_name VARCHAR(255) NOT NULL,
        PRIMARY KEY (kode)
    ) ENGINE=MEMORY DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
    SELECT a.kode, format_akun_name(a.kode) AS rek_name FROM sys_akun a;

    -- The rows are put in order while they are narrow (kind, ids, date, amounts, account),
    -- which keeps the work tables in memory; the header's columns, the line's text and the
    -- account's name are joined to them afterwards, by key.
    -- The lines are read once: one window over each journal's rows (kind 0 the header,
    -- 1 the lines in id order, 2 the total) numbers them, which gives urut, and sums the
    -- amounts for the total (the header and the total carry 0).
    SELECT CASE x.baris WHEN 0 THEN 'jurnal' WHEN 1 THEN 'detail' ELSE 'jumlah' END AS tipe,
           x.idjurnal, x.idjurnal_detail, x.urut, j.tgl_buku, j.tgl_bukti, j.bukti,
           j.jenis, j.`user`, j.unit, j.det_table, j.det_id,
           CASE x.baris WHEN 0 THEN COALESCE(j.keterangan, '')
                        WHEN 1 THEN d.uraian ELSE '' END AS keterangan,
           j.crosscheks, x.debet, x.kredit, x.rekening, COALESCE(n.rek_name, '') AS rek_name
    FROM (
        SELECT y.baris, y.idjurnal, y.idjurnal_detail, y.tgl_buku, y.rekening,
               ROW_NUMBER() OVER urutan - 1 AS urut,
               IF(y.baris = 2, ROUND(SUM(y.debet) OVER jurnal, 2), y.debet) AS debet,
               IF(y.baris = 2, ROUND(SUM(y.kredit) OVER jurnal, 2), y.kredit) AS kredit
        FROM (
            SELECT 0 AS baris, j.id AS idjurnal, CAST(0 AS SIGNED) AS idjurnal_detail,
                   j.tgl_buku, CAST(0 AS DOUBLE) AS debet, CAST(0 AS DOUBLE) AS kredit,
                   CAST('' AS CHAR(7)) AS rekening
            FROM acc_jurnal j
            WHERE j.unit = p_unit AND j.tgl_buku > p_after AND j.tgl_buku < p_before
            UNION ALL
            SELECT 1, j.id, d.id, j.tgl_buku, d.debet, d.kredit, d.rekening
            FROM acc_jurnal j
            JOIN acc_jurnal_detail d ON d.kode_jurnal = j.id
            WHERE j.unit = p_unit AND j.tgl_buku > p_after AND j.tgl_buku < p_before
            UNION ALL
            SELECT 2, j.id, 0, j.tgl_buku, 0, 0, ''
            FROM acc_jurnal j
            WHERE j.unit = p_unit AND j.tgl_buku > p_after AND j.tgl_buku < p_before
        ) y
        WINDOW jurnal AS (PARTITION BY y.tgl_buku, y.idjurnal),
               urutan AS (PARTITION BY y.tgl_buku, y.idjurnal ORDER BY y.baris, y.idjurnal_detail)
    ) x
    JOIN acc_jurnal j ON j.id = x.idjurnal
    LEFT JOIN acc_jurnal_detail d ON d.id = x.idjurnal_detail AND x.baris = 1
    LEFT JOIN tmp_jurnal_list_akun n ON n.kode = x.rekening AND x.baris = 1
    ORDER BY x.tgl_buku, x.idjurnal, x.urut;
    DROP TEMPORARY TABLE tmp_jurnal_list_akun;
END$$

-- ---------------------------------------------------------------------------------------
-- Users, units and the schema
-- ---------------------------------------------------------------------------------------

-- The work units a login may open: its own unit (sys_user.unit) and every unit mapped to
-- it in ref_unit_user, each once, in code order. Codes without a sys_unit row are left out.
CREATE PROCEDURE gen_accessible_unit(IN p_login VARCHAR(30))
BEGIN
    SELECT u.kode, u.nama, u.kota, u.alamat, u.email, u.telepon, u.telepon2, u.fax,
           u.tagline, u.logo, u.prefix, u.mobile1, u.mobile2
    FROM sys_unit u
    WHERE u.kode IN (SELECT r.unit FROM ref_unit_user r WHERE r.uid = p_login)
       OR u.kode IN (SELECT s.unit FROM sys_user s WHERE s.uid = p_login)
    ORDER BY u.kode;
END$$

-- One row per column of this database that holds values of the given column: every
-- foreign key that references it, and for the account code (sys_akun.kode) also the role
-- accounts of customers, suppliers and journal-type templates, which hold codes without
-- a foreign key (they may be empty or 0000000). Those rows have an empty linking_fk.
-- Columns: linking_schema, linking_fk, linking_table, linking_table_comment,
-- linking_column, linked_table, linked_column, linked_table_comment.
CREATE PROCEDURE check_column_dependants(IN p_table VARCHAR(64), IN p_column VARCHAR(64))
BEGIN
    SELECT CAST(k.TABLE_SCHEMA AS CHAR(64)) AS linking_schema,
           CAST(k.CONSTRAINT_NAME AS CHAR(64)) AS linking_fk,
           CAST(k.TABLE_NAME AS CHAR(64)) AS linking_table,
           CAST(COALESCE(t.TABLE_COMMENT, '') AS CHAR(2048)) AS linking_table_comment,
           CAST(k.COLUMN_NAME AS CHAR(64)) AS linking_column,
           CAST(k.REFERENCED_TABLE_NAME AS CHAR(64)) AS linked_table,
           CAST(k.REFERENCED_COLUMN_NAME AS CHAR(64)) AS linked_column,
           CAST(COALESCE(rt.TABLE_COMMENT, '') AS CHAR(2048)) AS linked_table_comment
    FROM information_schema.KEY_COLUMN_USAGE k
    LEFT JOIN information_schema.TABLES t
           ON t.TABLE_SCHEMA = k.TABLE_SCHEMA AND t.TABLE_NAME = k.TABLE_NAME
    LEFT JOIN information_schema.TABLES rt
           ON rt.TABLE_SCHEMA = k.REFERENCED_TABLE_SCHEMA
          AND rt.TABLE_NAME = k.REFERENCED_TABLE_NAME
    WHERE k.TABLE_SCHEMA = DATABASE()
      AND k.REFERENCED_TABLE_SCHEMA = DATABASE()
      AND k.REFERENCED_TABLE_NAME = p_table
      AND k.REFERENCED_COLUMN_NAME = p_column
    UNION ALL
    SELECT CAST(c.TABLE_SCHEMA AS CHAR(64)), CAST('' AS CHAR(64)), CAST(c.TABLE_NAME AS CHAR(64)),
           CAST(COALESCE(t.TABLE_COMMENT, '') AS CHAR(2048)), CAST(c.COLUMN_NAME AS CHAR(64)),
           CAST('sys_akun' AS CHAR(64)), CAST('kode' AS CHAR(64)),
           CAST(COALESCE(rt.TABLE_COMMENT, '') AS CHAR(2048))
    FROM information_schema.COLUMNS c
    JOIN (SELECT 'ref_customer' AS tabel, 'akun_piutang' AS kolom
          UNION ALL SELECT 'ref_customer', 'akun_hutang'
          UNION ALL SELECT 'ref_customer', 'akun_deposit'
          UNION ALL SELECT 'ref_agen_supplier', 'akun_deposit'
          UNION ALL SELECT 'ref_agen_supplier', 'akun_transaksi'
          UNION ALL SELECT 'ref_agen_supplier', 'akun_penjualan'
          UNION ALL SELECT 'ref_agen_supplier', 'akun_piutang'
          UNION ALL SELECT 'ref_agen_supplier', 'akun_hutang'
          UNION ALL SELECT 'ref_agen_supplier', 'akun_bank'
          UNION ALL SELECT 'ref_jenis_jurnal_rek', 'rek') s
         ON s.tabel = c.TABLE_NAME AND s.kolom = c.COLUMN_NAME
    LEFT JOIN information_schema.TABLES t
           ON t.TABLE_SCHEMA = c.TABLE_SCHEMA AND t.TABLE_NAME = c.TABLE_NAME
    LEFT JOIN information_schema.TABLES rt
           ON rt.TABLE_SCHEMA = c.TABLE_SCHEMA AND rt.TABLE_NAME = 'sys_akun'
    WHERE c.TABLE_SCHEMA = DATABASE()
      AND p_table = 'sys_akun' AND p_column = 'kode'
    ORDER BY linking_table, linking_column;
END$$

-- ---------------------------------------------------------------------------------------
-- Trial balance
-- ---------------------------------------------------------------------------------------

-- One row per account of levels 1 to 5 in code order: kode, rekening, vrek, level,
-- no_urut, saldo (own-side balance from the book start to p_to), saldo_lalu (to the day
-- before p_from), tipe. The lines are summed once per account and then rolled up to every
-- account whose owned digits begin their code.
CREATE PROCEDURE gen_neraca_saldo(IN p_unit VARCHAR(3), IN p_from DATE, IN p_to DATE,
                                  IN p_unused VARCHAR(10))
BEGIN
    DECLARE v_start DATE DEFAULT get_tgl_start(p_unit);
    DECLARE v_akhir_lalu DATE DEFAULT DATE_SUB(p_from, INTERVAL 1 DAY);

    -- The unit's lines stream from the books index in account order and are summed per
    -- account before the chart is joined.
    SELECT a.kode, a.rekening,
           LEFT(CONCAT(format_akun(a.kode), ' : ', a.rekening), 255) AS vrek,
           a.level, a.no_urut,
           ROUND(COALESCE(g.saldo, 0), 2) AS saldo,
           ROUND(COALESCE(g.saldo_lalu, 0), 2) AS saldo_lalu,
           a.tipe
    FROM sys_akun a
    LEFT JOIN (
        SELECT r.induk, SUM(r.saldo) AS saldo, SUM(r.saldo_lalu) AS saldo_lalu
        FROM (SELECT DISTINCT s.rekening, RPAD(LEFT(s.rekening, n.n), 7, '0') AS induk,
                     IF(k.tipe = 'D', 1, -1) * s.saldo AS saldo,
                     IF(k.tipe = 'D', 1, -1) * s.saldo_lalu AS saldo_lalu
              FROM (SELECT d.rekening,
                           SUM(IF(d.tgl_buku <= p_to, d.debet - d.kredit, 0)) AS saldo,
                           SUM(IF(d.tgl_buku <= v_akhir_lalu, d.debet - d.kredit, 0))
                               AS saldo_lalu
                    FROM acc_jurnal_detail d
                    WHERE d.unit = p_unit
                      AND d.tgl_buku >= v_start
                      AND d.tgl_buku <= GREATEST(p_to, v_akhir_lalu)
                    GROUP BY d.rekening) s
              JOIN sys_akun k ON k.kode = s.rekening
              CROSS JOIN (SELECT 1 AS n UNION ALL SELECT 2 UNION ALL SELECT 3
                          UNION ALL SELECT 5 UNION ALL SELECT 7) n) r
        GROUP BY r.induk
    ) g ON g.induk = a.kode
    WHERE a.level BETWEEN 1 AND 5
    ORDER BY a.kode;
END$$

-- ---------------------------------------------------------------------------------------
-- Balance sheet and profit and loss
-- ---------------------------------------------------------------------------------------

CREATE PROCEDURE statement_drop_scratch()
BEGIN
    DROP TEMPORARY TABLE IF EXISTS tmp_statement_pass;
    DROP TEMPORARY TABLE IF EXISTS tmp_statement_sums;
    DROP TEMPORARY TABLE IF EXISTS tmp_statement_rows;
END$$

-- Fresh scratch tables for one statement: tmp_statement_sums for the class-signed sums
-- per account (rekening, kelas, saldo, saldo_lalu), tmp_statement_rows for the rows.
CREATE PROCEDURE statement_make_scratch()
BEGIN
    CALL statement_drop_scratch();
    CREATE TEMPORARY TABLE tmp_statement_sums (
        rekening   CHAR(7) NOT NULL,
        kelas      CHAR(2) NOT NULL,
        saldo      DOUBLE  NOT NULL,
        saldo_lalu DOUBLE  NOT NULL,
        PRIMARY KEY (rekening)
    ) DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
    CREATE TEMPORARY TABLE tmp_statement_rows (
        kode       CHAR(7)      NOT NULL,
        fake_kode  CHAR(7)      NOT NULL,
        rekening   VARCHAR(150) NOT NULL,
        vrek       VARCHAR(255) NOT NULL,
        level      INT          NOT NULL,
        no_urut    INT          NOT NULL,
        saldo      DOUBLE       NOT NULL,
        saldo_lalu DOUBLE       NOT NULL,
        induk      CHAR(7)      NOT NULL
    ) DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

END$$

-- Fresh scratch tables, and in tmp_statement_sums the class-signed sums of the unit's
-- lines on the statement's accounts (NR or LR) per account: saldo over p_from..p_to,
-- saldo_lalu over p_from..p_to_lalu (NULL: none). Only the lines of those accounts are
-- read: the accounts first, then per account its lines of the unit from the books index.
CREATE PROCEDURE statement_line_sums(IN p_unit VARCHAR(3), IN p_laporan CHAR(2),
                                     IN p_from DATE, IN p_to_lalu DATE, IN p_to DATE)
BEGIN
    CALL statement_make_scratch();
    INSERT INTO tmp_statement_sums (rekening, kelas, saldo, saldo_lalu)
    SELECT STRAIGHT_JOIN k.kode, k.kelas,
           k.tanda_kelas * SUM(IF(d.tgl_buku <= p_to, d.debet - d.kredit, 0)),
           k.tanda_kelas * SUM(IF(d.tgl_buku <= p_to_lalu, d.debet - d.kredit, 0))
    FROM (SELECT DISTINCT a.kode, a.kelas, a.tanda_kelas
          FROM vw_akun_kelas a WHERE a.laporan = p_laporan) k
    JOIN acc_jurnal_detail d ON d.unit = p_unit AND d.rekening = k.kode
                            AND d.tgl_buku >= p_from
                            AND d.tgl_buku <= GREATEST(p_to, COALESCE(p_to_lalu, p_to))
    GROUP BY k.kode, k.kelas, k.tanda_kelas;
END$$

-- The account rows of levels 1 to 3 of the statement: each sums the amounts of every
-- account under it.
CREATE PROCEDURE statement_account_rows(IN p_laporan CHAR(2))
BEGIN
    INSERT INTO tmp_statement_rows (kode, fake_kode, rekening, vrek, level, no_urut, saldo,
                                    saldo_lalu, induk)
    SELECT a.kode, a.kode, a.rekening,
           LEFT(CONCAT(format_akun(a.kode), ' : ', a.rekening), 255),
           a.level, a.no_urut,
           ROUND(COALESCE(g.saldo, 0), 2), ROUND(COALESCE(g.saldo_lalu, 0), 2),
           induk_akun(a.kode)
    FROM vw_akun_kelas a
    LEFT JOIN (
        SELECT r.induk, SUM(r.saldo) AS saldo, SUM(r.saldo_lalu) AS saldo_lalu
        FROM (SELECT DISTINCT s.rekening, RPAD(LEFT(s.rekening, n.n), 7, '0') AS induk,
                     s.saldo, s.saldo_lalu
              FROM tmp_statement_sums s
              CROSS JOIN (SELECT 1 AS n UNION ALL SELECT 2 UNION ALL SELECT 3) n) r
        GROUP BY r.induk
    ) g ON g.induk = a.kode
    WHERE a.level BETWEEN 1 AND 3 AND a.laporan = p_laporan;
END$$

-- The first digit of the highest account code of a class: the group after which the
-- summary rows of its section sort. NULL when the chart has no account of the class.
CREATE FUNCTION statement_section_key(p_kelas CHAR(2))
RETURNS CHAR(1)
NOT DETERMINISTIC READS SQL DATA
BEGIN
    RETURN (SELECT LEFT(MAX(k.kode), 1) FROM vw_akun_kelas k WHERE k.kelas = p_kelas);
END$$

-- A summary row. Its fake_kode is the group digit, ZZZZZ and the sequence character, so it
-- sorts after every account of the group (letters sort after digits).
CREATE PROCEDURE statement_add_row(IN p_group CHAR(1), IN p_sequence CHAR(1),
                                   IN p_rekening VARCHAR(150), IN p_level INT,
                                   IN p_saldo DOUBLE, IN p_saldo_lalu DOUBLE)
BEGIN
    INSERT INTO tmp_statement_rows (kode, fake_kode, rekening, vrek, level, no_urut, saldo,
                                    saldo_lalu, induk)
    VALUES ('', CONCAT(p_group, 'ZZZZZ', p_sequence), p_rekening, p_rekening, p_level, 0,
            ROUND(COALESCE(p_saldo, 0), 2), ROUND(COALESCE(p_saldo_lalu, 0), 2), '');
END$$

-- Makes the session's result table anew and copies the rows into it in fake_kode order,
-- numbered 1, 2, 3... in the order of the statement. The number is given, not taken from
-- an auto-increment: on a cluster every node steps its auto-increments by the number of
-- nodes (1, 4, 7...), temporary tables too. The profit and loss rows have no saldo_lalu.
CREATE PROCEDURE statement_write_result(IN p_with_saldo_lalu BOOLEAN)
BEGIN
    DROP TEMPORARY TABLE IF EXISTS tmp_statement_result;
    IF p_with_saldo_lalu THEN
        CREATE TEMPORARY TABLE tmp_statement_result (PRIMARY KEY (id))
            DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
        SELECT ROW_NUMBER() OVER (ORDER BY fake_kode, level) AS id, kode, fake_kode, rekening, vrek,
               level, no_urut, saldo, saldo_lalu, induk
        FROM tmp_statement_rows;
    ELSE
        CREATE TEMPORARY TABLE tmp_statement_result (PRIMARY KEY (id))
            DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
        SELECT ROW_NUMBER() OVER (ORDER BY fake_kode, level) AS id, kode, fake_kode, rekening, vrek,
               level, no_urut, saldo, induk
        FROM tmp_statement_rows;
    END IF;
END$$

-- The balance sheet of a unit at p_to (saldo) and at p_from (saldo_lalu) into the
-- session's tmp_statement_result (p_table is not used). Rows: the accounts of levels 1-3 of classes AS, LI, EQ; "Jumlah Aktiva",
-- "Jumlah Kewajiban" (300); in equity "Laba (Rugi) Tahun Lalu" and "Laba (Rugi) Tahun
-- Berjalan" (200) and "Jumlah Modal" (300, the profit rows included); at the end
-- "Jumlah Kewajiban dan Modal" (400), equal to "Jumlah Aktiva" when the books balance.
-- A class without accounts puts its rows after every group (Y).
CREATE PROCEDURE gen_neraca(IN p_unit VARCHAR(3), IN p_from DATE, IN p_to DATE,
                            IN p_table VARCHAR(255))
BEGIN
    DECLARE v_start DATE;
    DECLARE v_aktiva, v_aktiva_lalu, v_kewajiban, v_kewajiban_lalu DOUBLE DEFAULT 0;
    DECLARE v_modal, v_modal_lalu DOUBLE DEFAULT 0;
    DECLARE v_fiskal, v_fiskal_lalu DATE;
    DECLARE v_laba_dulu, v_laba_dulu_lalu, v_laba_kini, v_laba_kini_lalu DOUBLE DEFAULT 0;
    DECLARE v_grup_as, v_grup_li, v_grup_eq CHAR(1);

    SET v_start = get_tgl_start(p_unit);

    SET v_fiskal = fiscal_year_start(p_unit, p_to);
    SET v_fiskal_lalu = fiscal_year_start(p_unit, p_from);

    -- One pass over the unit's lines from the book start: per account the movement to
    -- each of the dates the statement needs. The lines are summed per account and day
    -- first, in the order of the books index, so the six sums are taken over those few
    -- rows instead of over every line.
    CALL statement_make_scratch();
    CREATE TEMPORARY TABLE tmp_statement_pass (
        rekening  CHAR(7) NOT NULL,
        s_to      DOUBLE  NOT NULL,
        s_from    DOUBLE  NOT NULL,
        dulu      DOUBLE  NOT NULL,
        kini      DOUBLE  NOT NULL,
        dulu_lalu DOUBLE  NOT NULL,
        kini_lalu DOUBLE  NOT NULL,
        PRIMARY KEY (rekening)
    ) DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
    INSERT INTO tmp_statement_pass (rekening, s_to, s_from, dulu, kini, dulu_lalu, kini_lalu)
    SELECT m.rekening,
           SUM(IF(m.tgl_buku <= p_to, m.jumlah, 0)),
           SUM(IF(m.tgl_buku <= p_from, m.jumlah, 0)),
           SUM(IF(m.tgl_buku < v_fiskal, m.jumlah, 0)),
           SUM(IF(m.tgl_buku >= v_fiskal AND m.tgl_buku <= p_to, m.jumlah, 0)),
           SUM(IF(m.tgl_buku < v_fiskal_lalu, m.jumlah, 0)),
           SUM(IF(m.tgl_buku >= v_fiskal_lalu AND m.tgl_buku <= p_from, m.jumlah, 0))
    FROM (SELECT d.rekening, d.tgl_buku, SUM(d.debet - d.kredit) AS jumlah
          FROM acc_jurnal_detail d
          WHERE d.unit = p_unit
            AND d.tgl_buku >= v_start
            AND d.tgl_buku <= GREATEST(p_to, p_from)
          GROUP BY d.rekening, d.tgl_buku) m
    GROUP BY m.rekening;

    INSERT INTO tmp_statement_sums (rekening, kelas, saldo, saldo_lalu)
    SELECT s.rekening, k.kelas, k.tanda_kelas * s.s_to, k.tanda_kelas * s.s_from
    FROM tmp_statement_pass s
    JOIN vw_akun_kelas k ON k.kode = s.rekening
    WHERE k.laporan = 'NR';
    CALL statement_account_rows('NR');

    SELECT COALESCE(SUM(IF(s.kelas = 'AS', s.saldo, 0)), 0),
           COALESCE(SUM(IF(s.kelas = 'AS', s.saldo_lalu, 0)), 0),
           COALESCE(SUM(IF(s.kelas = 'LI', s.saldo, 0)), 0),
           COALESCE(SUM(IF(s.kelas = 'LI', s.saldo_lalu, 0)), 0),
           COALESCE(SUM(IF(s.kelas = 'EQ', s.saldo, 0)), 0),
           COALESCE(SUM(IF(s.kelas = 'EQ', s.saldo_lalu, 0)), 0)
      INTO v_aktiva, v_aktiva_lalu, v_kewajiban, v_kewajiban_lalu, v_modal, v_modal_lalu
      FROM tmp_statement_sums s;

    -- Profit (kredit - debet on the profit-and-loss accounts) of the fiscal years before
    -- the one of the date, and of that fiscal year, both from the book start on; each
    -- rounded to cents as get_saldo_lr_kini gives it.
    SELECT ROUND(COALESCE(-SUM(s.dulu), 0), 2), ROUND(COALESCE(-SUM(s.kini), 0), 2),
           ROUND(COALESCE(-SUM(s.dulu_lalu), 0), 2), ROUND(COALESCE(-SUM(s.kini_lalu), 0), 2)
      INTO v_laba_dulu, v_laba_kini, v_laba_dulu_lalu, v_laba_kini_lalu
      FROM tmp_statement_pass s
      JOIN vw_akun_kelas k ON k.kode = s.rekening
     WHERE k.laporan = 'LR';

    SET v_grup_as = COALESCE(statement_section_key('AS'), 'Y');
    SET v_grup_li = COALESCE(statement_section_key('LI'), 'Y');
    SET v_grup_eq = COALESCE(statement_section_key('EQ'), 'Y');
    CALL statement_add_row(v_grup_as, '1', 'Jumlah Aktiva', 300, v_aktiva, v_aktiva_lalu);
    CALL statement_add_row(v_grup_li, '2', 'Jumlah Kewajiban', 300, v_kewajiban, v_kewajiban_lalu);
    CALL statement_add_row(v_grup_eq, '3', 'Laba (Rugi) Tahun Lalu', 200,
                           v_laba_dulu, v_laba_dulu_lalu);
    CALL statement_add_row(v_grup_eq, '4', 'Laba (Rugi) Tahun Berjalan', 200,
                           v_laba_kini, v_laba_kini_lalu);
    CALL statement_add_row(v_grup_eq, '5', 'Jumlah Modal', 300,
                           v_modal + v_laba_dulu + v_laba_kini,
                           v_modal_lalu + v_laba_dulu_lalu + v_laba_kini_lalu);
    CALL statement_add_row('Z', 'Z', 'Jumlah Kewajiban dan Modal', 400,
                           v_kewajiban + v_modal + v_laba_dulu + v_laba_kini,
                           v_kewajiban_lalu + v_modal_lalu + v_laba_dulu_lalu + v_laba_kini_lalu);

    CALL statement_write_result(TRUE);
    CALL statement_drop_scratch();
END$$

-- The profit and loss statement of a unit over p_from..p_to into the session's
-- tmp_statement_result (p_unused and p_table are not used).
-- Rows: the accounts of levels 1-3 of classes SL, PC, PY, EX, IC; per class present a
-- total (300): "Jumlah Pendapatan", "Jumlah Harga Pokok Penjualan", "Jumlah Pembayaran",
-- "Jumlah Beban", "Jumlah Pendapatan Lain-lain"; "Laba (Rugi) Kotor" (200, sales less
-- cost of sales) after the later of those two sections when both are present; at the end
-- "Laba (Rugi) Bersih" (400), equal to get_saldo_lr_kini of the same period.
CREATE PROCEDURE gen_nrlr(IN p_unit VARCHAR(3), IN p_from DATE, IN p_to DATE,
                          IN p_unused VARCHAR(10), IN p_table VARCHAR(255))
BEGIN
    DECLARE v_sl, v_pc, v_py, v_ex, v_ic DOUBLE DEFAULT 0;
    DECLARE v_grup_sl CHAR(1) DEFAULT statement_section_key('SL');
    DECLARE v_grup_pc CHAR(1) DEFAULT statement_section_key('PC');
    DECLARE v_grup_py CHAR(1) DEFAULT statement_section_key('PY');
    DECLARE v_grup_ex CHAR(1) DEFAULT statement_section_key('EX');
    DECLARE v_grup_ic CHAR(1) DEFAULT statement_section_key('IC');

    CALL statement_line_sums(p_unit, 'LR', p_from, NULL, p_to);
    CALL statement_account_rows('LR');

    SELECT COALESCE(SUM(IF(s.kelas = 'SL', s.saldo, 0)), 0),
           COALESCE(SUM(IF(s.kelas = 'PC', s.saldo, 0)), 0),
           COALESCE(SUM(IF(s.kelas = 'PY', s.saldo, 0)), 0),
           COALESCE(SUM(IF(s.kelas = 'EX', s.saldo, 0)), 0),
           COALESCE(SUM(IF(s.kelas = 'IC', s.saldo, 0)), 0)
      INTO v_sl, v_pc, v_py, v_ex, v_ic
      FROM tmp_statement_sums s;

    IF v_grup_sl IS NOT NULL THEN
        CALL statement_add_row(v_grup_sl, '1', 'Jumlah Pendapatan', 300, v_sl, 0);
    END IF;
    IF v_grup_pc IS NOT NULL THEN
        CALL statement_add_row(v_grup_pc, '2', 'Jumlah Harga Pokok Penjualan', 300, v_pc, 0);
    END IF;
    IF v_grup_sl IS NOT NULL AND v_grup_pc IS NOT NULL THEN
        CALL statement_add_row(GREATEST(v_grup_sl, v_grup_pc), '3', 'Laba (Rugi) Kotor', 200,
                               v_sl - v_pc, 0);
    END IF;
    IF v_grup_py IS NOT NULL THEN
        CALL statement_add_row(v_grup_py, '4', 'Jumlah Pembayaran', 300, v_py, 0);
    END IF;
    IF v_grup_ex IS NOT NULL THEN
        CALL statement_add_row(v_grup_ex, '5', 'Jumlah Beban', 300, v_ex, 0);
    END IF;
    IF v_grup_ic IS NOT NULL THEN
        CALL statement_add_row(v_grup_ic, '6', 'Jumlah Pendapatan Lain-lain', 300, v_ic, 0);
    END IF;
    CALL statement_add_row('Z', 'Z', 'Laba (Rugi) Bersih', 400,
                           v_sl + v_ic - v_pc - v_py - v_ex, 0);

    CALL statement_write_result(FALSE);
    CALL statement_drop_scratch();
END$$

DELIMITER ;
