-- A deterministic book for measuring and checking the statements: CALL
-- bench_generate_books(lines, dated) fills an empty database (db/ loaded) with about that
-- many journal lines over 2025 for two units, 001 and 002 (three journals in five for 001).
--
-- * dated 0: each journal on a day drawn from its number, so ids and dates are unrelated.
--   dated 1: the same journals appended in date order, as a real book grows (ids and
--   dates rise together); the server's sampled statistics of the lines' indexes come
--   out quite different on such a book, so the statements are measured on both.
--
-- * Chart: the reference chart, plus a payments group (class PY, whose level-3 to 5
--   accounts are saved without a class and take it from their group), so every class of
--   both statements has accounts; contra accounts (accumulated depreciation, returns)
--   come with the reference chart.
-- * Journals of 2 to 6 balanced lines: every line but the last has an amount of 1.00 to
--   50,000.00 on a random side; the last balances the journal. Two lines in five go to a
--   few busy accounts (cash, a bank, an airline deposit, domestic ticket sales), the
--   others to any level-5 account.
-- * Everything follows from the journal and line numbers (CRC32 of their text), so the
--   same call gives the same book on every machine.

SET NAMES utf8mb4 COLLATE utf8mb4_unicode_ci;

DROP PROCEDURE IF EXISTS bench_generate_books;

DELIMITER $$

CREATE PROCEDURE bench_generate_books(IN p_lines INT, IN p_dated BOOLEAN)
BEGIN
    DECLARE v_journals INT DEFAULT GREATEST(CEIL(p_lines / 4), 1);
    DECLARE v_first INT DEFAULT 1;
    DECLARE v_chunk INT DEFAULT 50000;
    DECLARE v_accounts INT;

    INSERT INTO sys_unit (kode, nama, kota, prefix, tagline)
    SELECT '002', 'Cabang Bandung', 'Bandung', 'BD', ''
    WHERE NOT EXISTS (SELECT 1 FROM sys_unit u WHERE u.kode = '002');

    INSERT INTO sys_akun (kode, rekening, keterangan, level, tipe, grup, no_urut, active, prefix,
                          sub_grup, used_on, parent_id, custom_kode)
    SELECT s.kode, s.rekening, '', level_akun(s.kode), 'D', '', s.urut, 'Y', s.prefix, '', 'IC',
           0, format_akun(s.kode)
    FROM (SELECT '5200000' AS kode, 'Pembayaran' AS rekening, 'PY' AS prefix, 900 AS urut
          UNION ALL SELECT '5210000', 'Pembayaran Komisi', 'NN', 910
          UNION ALL SELECT '5210100', 'Komisi Sub Agen', 'NN', 920
          UNION ALL SELECT '5210101', 'Komisi Sub Agen Domestik', 'NN', 930
          UNION ALL SELECT '5210102', 'Komisi Sub Agen Internasional', 'NN', 940) s
    WHERE NOT EXISTS (SELECT 1 FROM sys_akun a WHERE a.kode = s.kode);

    DROP TEMPORARY TABLE IF EXISTS bench_akun;
    CREATE TEMPORARY TABLE bench_akun (n INT NOT NULL PRIMARY KEY, kode CHAR(7) NOT NULL)
    SELECT CAST(ROW_NUMBER() OVER (ORDER BY a.kode) - 1 AS SIGNED) AS n, a.kode
    FROM sys_akun a WHERE a.level = 5;
    SET v_accounts = (SELECT COUNT(*) FROM bench_akun);

    DROP TEMPORARY TABLE IF EXISTS bench_busy;
    CREATE TEMPORARY TABLE bench_busy (n INT NOT NULL PRIMARY KEY, kode CHAR(7) NOT NULL);
    INSERT INTO bench_busy VALUES (0, '1110101'), (1, '1120101'), (2, '1140101'), (3, '4110101');

    DROP TEMPORARY TABLE IF EXISTS bench_lines;
    CREATE TEMPORARY TABLE bench_lines (
        j      INT     NOT NULL,
        k      INT     NOT NULL,
        kode   CHAR(7) NOT NULL,
        amount DOUBLE  NOT NULL,
        PRIMARY KEY (j, k)
    );

    WHILE v_first <= v_journals DO
        SET @bench_sql = CONCAT(
            'INSERT INTO acc_jurnal (id, tgl_buku, tgl_bukti, bukti, jenis, `user`, unit, keterangan) ',
            'SELECT s.seq, s.tgl, s.tgl, CONCAT(''BB-'', s.seq), ''JU'', ''bench'', ',
            '       IF(s.seq % 5 < 3, ''001'', ''002''), CONCAT(''Jurnal umum '', s.seq) ',
            'FROM (SELECT seq, DATE''2025-01-01'' + INTERVAL ',
            IF(p_dated, CONCAT('(seq - 1) * 365 DIV ', v_journals),
                        '(CRC32(CONCAT(''t'', seq)) % 365)'),
            ' DAY AS tgl ',
            '      FROM seq_', v_first, '_to_', LEAST(v_first + v_chunk - 1, v_journals), ') s');
        PREPARE bench_stmt FROM @bench_sql;
        EXECUTE bench_stmt;
        DEALLOCATE PREPARE bench_stmt;

        TRUNCATE TABLE bench_lines;
        SET @bench_sql = CONCAT(
            'INSERT INTO bench_lines (j, k, kode, amount) ',
            'SELECT j.seq, k.seq, ',
            '       IF(CRC32(CONCAT(''b'', j.seq, '':'', k.seq)) % 5 < 2, ',
            '          (SELECT b.kode FROM bench_busy b WHERE b.n = CRC32(CONCAT(''w'', j.seq, '':'', k.seq)) % 4), ',
            '          (SELECT a.kode FROM bench_akun a WHERE a.n = CRC32(CONCAT(''r'', j.seq, '':'', k.seq)) % ', v_accounts, ')), ',
            '       IF(CRC32(CONCAT(''s'', j.seq, '':'', k.seq)) % 2 = 0, 1, -1) ',
            '         * CAST(CRC32(CONCAT(''a'', j.seq, '':'', k.seq)) % 4999901 + 100 AS SIGNED) / 100 ',
            'FROM seq_', v_first, '_to_', LEAST(v_first + v_chunk - 1, v_journals), ' j ',
            'JOIN seq_1_to_5 k ON k.seq < 2 + CRC32(CONCAT(''n'', j.seq)) % 5');
        PREPARE bench_stmt FROM @bench_sql;
        EXECUTE bench_stmt;
        DEALLOCATE PREPARE bench_stmt;

        -- The last line of each journal balances it.
        INSERT INTO acc_jurnal_detail (kode_jurnal, rekening, uraian, debet, kredit)
        SELECT x.j, x.kode, x.uraian, IF(x.amount > 0, x.amount, 0), IF(x.amount < 0, -x.amount, 0)
        FROM (SELECT l.j, l.k, l.kode, CONCAT('Baris ', l.k) AS uraian, l.amount FROM bench_lines l
              UNION ALL
              SELECT l.j, MAX(l.k) + 1,
                     (SELECT a.kode FROM bench_akun a
                      WHERE a.n = CRC32(CONCAT('z', l.j)) % v_accounts),
                     'Penyeimbang', -ROUND(SUM(l.amount), 2)
              FROM bench_lines l GROUP BY l.j) x
        ORDER BY x.j, x.k;

        SET v_first = v_first + v_chunk;
    END WHILE;

    DROP TEMPORARY TABLE bench_lines;
    DROP TEMPORARY TABLE bench_busy;
    DROP TEMPORARY TABLE bench_akun;
    SET @bench_sql = NULL;
END$$

DELIMITER ;
