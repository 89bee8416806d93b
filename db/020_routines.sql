-- Kalvendora database: the small routines the program and the bookkeeping call by name.
--
--   get_option(name), set_option(name, value)    named options (table sys_option)
--   gen_trans_num(series, unit, prefix, flag)    document numbers
--   format_akun(code)                            d.d.d.dd.dd, always 11 characters
--   format_akun_name(code)                       d.d.d.dd.dd : account name
--   level_akun(code)                             1 to 5, -1 for 0000000
--   prefix_akun(code)                            the digits the code level owns
--   induk_akun(code)                             the parent code (0000000 above level 1)
--   add_akun(parent, unused)                     the next free code under a parent
--   GetGeneralAccountPrefix(name)                code prefix of a named account group
--
-- Account codes have seven digits in five levels: level 1 owns digit 1, level 2 digit 2,
-- level 3 digit 3, level 4 digits 4-5 and level 5 digits 6-7. The digits a level does not
-- own are 0. Codes are read without dots and padded with 0 to seven digits, as the
-- program does. format_akun always gives the full dotted form. The program has its own
-- routine that shortens the form by level, for display.

SET NAMES utf8mb4 COLLATE utf8mb4_unicode_ci;

DROP FUNCTION IF EXISTS kode_akun_7;
DROP FUNCTION IF EXISTS level_akun;
DROP FUNCTION IF EXISTS prefix_akun;
DROP FUNCTION IF EXISTS induk_akun;
DROP FUNCTION IF EXISTS format_akun;
DROP FUNCTION IF EXISTS format_akun_name;
DROP FUNCTION IF EXISTS add_akun;
DROP FUNCTION IF EXISTS GetGeneralAccountPrefix;
DROP FUNCTION IF EXISTS get_option;
DROP FUNCTION IF EXISTS set_option;
DROP FUNCTION IF EXISTS gen_trans_num;

DELIMITER $$

-- The code as seven characters: dots removed, padded on the right with 0, cut to seven.
CREATE FUNCTION kode_akun_7(p_kode VARCHAR(30))
RETURNS CHAR(7)
DETERMINISTIC NO SQL
BEGIN
    RETURN RPAD(REPLACE(COALESCE(p_kode, ''), '.', ''), 7, '0');
END$$

CREATE FUNCTION level_akun(p_kode VARCHAR(30))
RETURNS INT
DETERMINISTIC NO SQL
BEGIN
    DECLARE v_kode CHAR(7) DEFAULT kode_akun_7(p_kode);
    IF v_kode = '0000000' THEN
        RETURN -1;
    ELSEIF SUBSTRING(v_kode, 2) = '000000' THEN
        RETURN 1;
    ELSEIF SUBSTRING(v_kode, 3) = '00000' THEN
        RETURN 2;
    ELSEIF SUBSTRING(v_kode, 4) = '0000' THEN
        RETURN 3;
    ELSEIF SUBSTRING(v_kode, 6) = '00' THEN
        RETURN 4;
    END IF;
    RETURN 5;
END$$

-- The leading digits a code owns by its level: 1, 2, 3, 5 or 7 of them. Empty text for
-- 0000000, so that a prefix search never stands for every account by accident.
CREATE FUNCTION prefix_akun(p_kode VARCHAR(30))
RETURNS VARCHAR(7)
DETERMINISTIC NO SQL
BEGIN
    DECLARE v_level INT DEFAULT level_akun(p_kode);
    IF v_level < 1 THEN
        RETURN '';
    END IF;
    RETURN LEFT(kode_akun_7(p_kode), ELT(v_level, 1, 2, 3, 5, 7));
END$$

CREATE FUNCTION induk_akun(p_kode VARCHAR(30))
RETURNS CHAR(7)
DETERMINISTIC NO SQL
BEGIN
    DECLARE v_level INT DEFAULT level_akun(p_kode);
    IF v_level <= 1 THEN
        RETURN '0000000';
    END IF;
    RETURN RPAD(LEFT(kode_akun_7(p_kode), ELT(v_level - 1, 1, 2, 3, 5)), 7, '0');
END$$

-- NULL stays NULL and blank text stays empty. Any other code gives d.d.d.dd.dd.
CREATE FUNCTION format_akun(p_kode VARCHAR(30))
RETURNS VARCHAR(11)
DETERMINISTIC NO SQL
BEGIN
    DECLARE v_kode CHAR(7);
    IF p_kode IS NULL THEN
        RETURN NULL;
    END IF;
    IF TRIM(p_kode) = '' THEN
        RETURN '';
    END IF;
    SET v_kode = kode_akun_7(p_kode);
    RETURN CONCAT(SUBSTRING(v_kode, 1, 1), '.', SUBSTRING(v_kode, 2, 1), '.',
                  SUBSTRING(v_kode, 3, 1), '.', SUBSTRING(v_kode, 4, 2), '.',
                  SUBSTRING(v_kode, 6, 2));
END$$

-- The dotted code, a colon between blanks and the account name. The dotted code alone
-- when the chart has no such account.
CREATE FUNCTION format_akun_name(p_kode VARCHAR(30))
RETURNS VARCHAR(255)
NOT DETERMINISTIC READS SQL DATA
BEGIN
    DECLARE v_nama VARCHAR(150);
    SET v_nama = (SELECT a.rekening FROM sys_akun a WHERE a.kode = p_kode LIMIT 1);
    IF v_nama IS NULL THEN
        RETURN format_akun(p_kode);
    END IF;
    RETURN LEFT(CONCAT(format_akun(p_kode), ' : ', v_nama), 255);
END$$

-- The next free code one level below the parent (0000000 is the root, above level 1):
-- the highest child number in use plus one, or the lowest free number when the highest
-- is already the last possible one. Empty text when the parent is of level 5 or every
-- child number is taken. The second argument is accepted and not used.
CREATE FUNCTION add_akun(p_parent VARCHAR(30), p_unused VARCHAR(30))
RETURNS VARCHAR(7)
NOT DETERMINISTIC READS SQL DATA
BEGIN
    DECLARE v_parent_level INT DEFAULT level_akun(p_parent);
    DECLARE v_child_level INT;
    DECLARE v_seg_start INT;
    DECLARE v_seg_len INT;
    DECLARE v_owned VARCHAR(7);
    DECLARE v_zeros VARCHAR(7);
    DECLARE v_tail_zeros VARCHAR(7);
    DECLARE v_highest INT;
    DECLARE v_last_number INT;
    DECLARE v_candidate INT;

    IF v_parent_level = 5 THEN  -- the last level: a posting account has no sub-accounts
        RETURN '';
    END IF;
    SET v_child_level = IF(v_parent_level < 1, 1, v_parent_level + 1);
    SET v_seg_start = ELT(v_child_level, 1, 2, 3, 4, 6);
    SET v_seg_len = ELT(v_child_level, 1, 1, 1, 2, 2);
    SET v_owned = LEFT(kode_akun_7(p_parent), v_seg_start - 1);
    SET v_zeros = REPEAT('0', v_seg_len);
    SET v_tail_zeros = REPEAT('0', 8 - v_seg_start - v_seg_len);
    SET v_last_number = POW(10, v_seg_len) - 1;

    SET v_highest = (SELECT MAX(CAST(SUBSTRING(a.kode, v_seg_start, v_seg_len) AS UNSIGNED))
                     FROM sys_akun a
                     WHERE LEFT(a.kode, v_seg_start - 1) = v_owned
                       AND SUBSTRING(a.kode, v_seg_start, v_seg_len) <> v_zeros
                       AND SUBSTRING(a.kode, v_seg_start + v_seg_len) = v_tail_zeros);
    SET v_candidate = COALESCE(v_highest, 0) + 1;

    IF v_candidate > v_last_number THEN
        SET v_candidate = 1;
        WHILE v_candidate <= v_last_number
              AND EXISTS (SELECT 1 FROM sys_akun a
                          WHERE a.kode = CONCAT(v_owned, LPAD(v_candidate, v_seg_len, '0'),
                                                v_tail_zeros)) DO
            SET v_candidate = v_candidate + 1;
        END WHILE;
        IF v_candidate > v_last_number THEN
            RETURN '';
        END IF;
    END IF;
    RETURN CONCAT(v_owned, LPAD(v_candidate, v_seg_len, '0'), v_tail_zeros);
END$$

-- The code prefix of a named account group. NULL for an unknown name.
CREATE FUNCTION GetGeneralAccountPrefix(p_nama VARCHAR(50))
RETURNS VARCHAR(7)
NOT DETERMINISTIC READS SQL DATA
BEGIN
    RETURN (SELECT r.akun FROM ref_general_account_akun_prefix r WHERE r.nama = p_nama LIMIT 1);
END$$

-- The text of an option. NULL when the option was never set.
CREATE FUNCTION get_option(p_nama VARCHAR(100))
RETURNS TEXT
NOT DETERMINISTIC READS SQL DATA
BEGIN
    RETURN (SELECT o.nilai FROM sys_option o WHERE o.nama = p_nama);
END$$

-- Stores an option (NULL is stored as empty text) and returns the stored text. A blank
-- name stores nothing and gives NULL.
CREATE FUNCTION set_option(p_nama VARCHAR(100), p_nilai TEXT)
RETURNS TEXT
NOT DETERMINISTIC MODIFIES SQL DATA
BEGIN
    DECLARE v_nilai TEXT DEFAULT COALESCE(p_nilai, '');
    IF p_nama IS NULL OR TRIM(p_nama) = '' THEN
        RETURN NULL;
    END IF;
    INSERT INTO sys_option (nama, nilai) VALUES (TRIM(p_nama), v_nilai)
        ON DUPLICATE KEY UPDATE nilai = v_nilai;
    RETURN v_nilai;
END$$

-- The next document number of a series in a unit, for example KP001TPO-20240131-00001:
-- the unit prefix, the unit code, the series prefix, a dash, today as yyyymmdd, a dash and a
-- counter of five digits (more digits past 99999) that starts at 1 every day.
--
-- The counter row is locked by the increment until the transaction of the caller ends, so two
-- connections never receive the same number. A number taken by a transaction that is
-- rolled back is given again. Series that share a prefix share the counter, so no two
-- numbers are ever equal. The flag (Y at every caller) is accepted and not used.
CREATE FUNCTION gen_trans_num(p_series VARCHAR(40), p_unit VARCHAR(3), p_prefix VARCHAR(3),
                              p_flag VARCHAR(1))
RETURNS VARCHAR(30)
NOT DETERMINISTIC MODIFIES SQL DATA
BEGIN
    DECLARE v_today DATE DEFAULT CURRENT_DATE;
    DECLARE v_nomor INT UNSIGNED;
    DECLARE v_unit_prefix VARCHAR(2);

    IF p_unit IS NULL OR p_prefix IS NULL THEN
        RETURN NULL;
    END IF;
    -- The increment locks the counter row. The read that follows sees the own
    -- increment of this transaction.
    INSERT INTO sys_trans_counter (unit, prefix, tanggal, nama, nomor)
        VALUES (p_unit, p_prefix, v_today, LEFT(COALESCE(p_series, ''), 40), 1)
        ON DUPLICATE KEY UPDATE nomor = nomor + 1;
    SET v_nomor = (SELECT c.nomor FROM sys_trans_counter c
                   WHERE c.unit = p_unit AND c.prefix = p_prefix AND c.tanggal = v_today);
    SET v_unit_prefix = (SELECT u.prefix FROM sys_unit u WHERE u.kode = p_unit);
    RETURN CONCAT(COALESCE(v_unit_prefix, ''), p_unit, p_prefix, '-',
                  DATE_FORMAT(v_today, '%Y%m%d'), '-',
                  IF(v_nomor > 99999, CAST(v_nomor AS CHAR), LPAD(v_nomor, 5, '0')));
END$$

DELIMITER ;
