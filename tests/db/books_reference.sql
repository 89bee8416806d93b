-- The statements of the books computed the plain way, for the test that compares the
-- database's routines with them on a generated book: every sum joins each line to its
-- journal header for the unit and the booking date, and each figure makes its own pass.
-- Same names as the routines with ref_ in front; they write the same scratch tables.

SET NAMES utf8mb4 COLLATE utf8mb4_unicode_ci;

DROP FUNCTION IF EXISTS ref_get_saldo;
DROP FUNCTION IF EXISTS ref_get_saldo_lr_kini;
DROP PROCEDURE IF EXISTS ref_gen_jurnal_list;
DROP PROCEDURE IF EXISTS ref_gen_neraca_saldo;
DROP PROCEDURE IF EXISTS ref_statement_line_sums;
DROP PROCEDURE IF EXISTS ref_statement_account_rows;
DROP PROCEDURE IF EXISTS ref_gen_neraca;
DROP PROCEDURE IF EXISTS ref_gen_nrlr;

DELIMITER $$

CREATE FUNCTION ref_get_saldo(p_kode VARCHAR(30), p_unit VARCHAR(3), p_from DATE, p_to DATE)
RETURNS DOUBLE
NOT DETERMINISTIC READS SQL DATA
BEGIN
    DECLARE v_kode CHAR(7) DEFAULT kode_akun_7(p_kode);
    DECLARE v_prefix VARCHAR(7) DEFAULT prefix_akun(v_kode);
    IF p_kode IS NULL OR v_prefix = ''
       OR NOT EXISTS (SELECT 1 FROM sys_akun a WHERE a.kode = v_kode) THEN
        RETURN 0;
    END IF;
    RETURN (SELECT ROUND(COALESCE(SUM(IF(a.tipe = 'D', d.debet - d.kredit,
                                         d.kredit - d.debet)), 0), 2)
            FROM acc_jurnal_detail d
            JOIN acc_jurnal j ON j.id = d.kode_jurnal
            JOIN sys_akun a ON a.kode = d.rekening
            WHERE d.rekening LIKE CONCAT(v_prefix, '%')
              AND j.unit = p_unit
              AND j.tgl_buku BETWEEN p_from AND p_to);
END$$

CREATE FUNCTION ref_get_saldo_lr_kini(p_unit VARCHAR(3), p_from DATE, p_to DATE)
RETURNS DOUBLE
NOT DETERMINISTIC READS SQL DATA
BEGIN
    RETURN (SELECT ROUND(COALESCE(SUM(s.jumlah), 0), 2)
            FROM (SELECT d.rekening, SUM(d.kredit - d.debet) AS jumlah
                  FROM acc_jurnal j
                  JOIN acc_jurnal_detail d ON d.kode_jurnal = j.id
                  WHERE j.unit = p_unit
                    AND j.tgl_buku BETWEEN p_from AND p_to
                  GROUP BY d.rekening) s
            JOIN vw_akun_kelas k ON k.kode = s.rekening
            WHERE k.laporan = 'LR');
END$$

CREATE PROCEDURE ref_gen_jurnal_list(IN p_unit VARCHAR(3), IN p_after DATE, IN p_before DATE)
BEGIN
    SELECT x.tipe, x.idjurnal, x.idjurnal_detail, x.urut, x.tgl_buku, x.tgl_bukti, x.bukti,
           x.jenis, x.`user`, x.unit, x.det_table, x.det_id, x.keterangan, x.crosscheks,
           x.debet, x.kredit, x.rekening, x.rek_name
    FROM (
        SELECT 'jurnal' AS tipe, j.id AS idjurnal, CAST(0 AS SIGNED) AS idjurnal_detail,
               CAST(0 AS SIGNED) AS urut, j.tgl_buku, j.tgl_bukti, j.bukti, j.jenis, j.`user`,
               j.unit, j.det_table, j.det_id, COALESCE(j.keterangan, '') AS keterangan,
               j.crosscheks, CAST(0 AS DOUBLE) AS debet, CAST(0 AS DOUBLE) AS kredit,
               CAST('' AS CHAR(7)) AS rekening, CAST('' AS CHAR(255)) AS rek_name
        FROM acc_jurnal j
        WHERE j.unit = p_unit AND j.tgl_buku > p_after AND j.tgl_buku < p_before
        UNION ALL
        SELECT 'detail', j.id, d.id,
               ROW_NUMBER() OVER (PARTITION BY j.id ORDER BY d.id),
               j.tgl_buku, j.tgl_bukti, j.bukti, j.jenis, j.`user`, j.unit, j.det_table,
               j.det_id, d.uraian, j.crosscheks, d.debet, d.kredit, d.rekening,
               format_akun_name(d.rekening)
        FROM acc_jurnal j
        JOIN acc_jurnal_detail d ON d.kode_jurnal = j.id
        WHERE j.unit = p_unit AND j.tgl_buku > p_after AND j.tgl_buku < p_before
        UNION ALL
        SELECT 'jumlah', j.id, 0, COUNT(d.id) + 1, j.tgl_buku, j.tgl_bukti, j.bukti, j.jenis,
               j.`user`, j.unit, j.det_table, j.det_id, '', j.crosscheks,
               ROUND(COALESCE(SUM(d.debet), 0), 2), ROUND(COALESCE(SUM(d.kredit), 0), 2), '', ''
        FROM acc_jurnal j
        LEFT JOIN acc_jurnal_detail d ON d.kode_jurnal = j.id
        WHERE j.unit = p_unit AND j.tgl_buku > p_after AND j.tgl_buku < p_before
        GROUP BY j.id, j.tgl_buku, j.tgl_bukti, j.bukti, j.jenis, j.`user`, j.unit,
                 j.det_table, j.det_id, j.crosscheks
    ) x
    ORDER BY x.tgl_buku, x.idjurnal, x.urut;
END$$

CREATE PROCEDURE ref_gen_neraca_saldo(IN p_unit VARCHAR(3), IN p_from DATE, IN p_to DATE,
                                  IN p_unused VARCHAR(10))
BEGIN
    DECLARE v_start DATE DEFAULT get_tgl_start(p_unit);
    DECLARE v_akhir_lalu DATE DEFAULT DATE_SUB(p_from, INTERVAL 1 DAY);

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
                     s.saldo, s.saldo_lalu
              FROM (SELECT d.rekening,
                           IF(k.tipe = 'D', 1, -1)
                               * SUM(IF(j.tgl_buku <= p_to, d.debet - d.kredit, 0)) AS saldo,
                           IF(k.tipe = 'D', 1, -1)
                               * SUM(IF(j.tgl_buku <= v_akhir_lalu, d.debet - d.kredit, 0))
                               AS saldo_lalu
                    FROM acc_jurnal j
                    JOIN acc_jurnal_detail d ON d.kode_jurnal = j.id
                    JOIN sys_akun k ON k.kode = d.rekening
                    WHERE j.unit = p_unit
                      AND j.tgl_buku >= v_start
                      AND j.tgl_buku <= GREATEST(p_to, v_akhir_lalu)
                    GROUP BY d.rekening, k.tipe) s
              CROSS JOIN (SELECT 1 AS n UNION ALL SELECT 2 UNION ALL SELECT 3
                          UNION ALL SELECT 5 UNION ALL SELECT 7) n) r
        GROUP BY r.induk
    ) g ON g.induk = a.kode
    WHERE a.level BETWEEN 1 AND 5
    ORDER BY a.kode;
END$$

CREATE PROCEDURE ref_statement_line_sums(IN p_unit VARCHAR(3), IN p_laporan CHAR(2),
                                     IN p_from DATE, IN p_to_lalu DATE, IN p_to DATE)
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

    INSERT INTO tmp_statement_sums (rekening, kelas, saldo, saldo_lalu)
    SELECT s.rekening, k.kelas, k.tanda_kelas * s.saldo, k.tanda_kelas * s.saldo_lalu
    FROM (SELECT d.rekening,
                 SUM(IF(j.tgl_buku <= p_to, d.debet - d.kredit, 0)) AS saldo,
                 SUM(IF(j.tgl_buku <= p_to_lalu, d.debet - d.kredit, 0)) AS saldo_lalu
          FROM acc_jurnal j
          JOIN acc_jurnal_detail d ON d.kode_jurnal = j.id
          WHERE j.unit = p_unit
            AND j.tgl_buku >= p_from
            AND j.tgl_buku <= GREATEST(p_to, COALESCE(p_to_lalu, p_to))
          GROUP BY d.rekening) s
    JOIN vw_akun_kelas k ON k.kode = s.rekening
    WHERE k.laporan = p_laporan;
END$$

CREATE PROCEDURE ref_statement_account_rows(IN p_laporan CHAR(2))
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

CREATE PROCEDURE ref_gen_neraca(IN p_unit VARCHAR(3), IN p_from DATE, IN p_to DATE,
                            IN p_table VARCHAR(255))
BEGIN
    DECLARE v_start DATE;
    DECLARE v_aktiva, v_aktiva_lalu, v_kewajiban, v_kewajiban_lalu DOUBLE DEFAULT 0;
    DECLARE v_modal, v_modal_lalu DOUBLE DEFAULT 0;
    DECLARE v_fiskal, v_fiskal_lalu DATE;
    DECLARE v_laba_dulu, v_laba_dulu_lalu, v_laba_kini, v_laba_kini_lalu DOUBLE DEFAULT 0;
    DECLARE v_grup_as, v_grup_li, v_grup_eq CHAR(1);

    SET v_start = get_tgl_start(p_unit);

    CALL ref_statement_line_sums(p_unit, 'NR', v_start, p_from, p_to);
    CALL ref_statement_account_rows('NR');

    SELECT COALESCE(SUM(IF(s.kelas = 'AS', s.saldo, 0)), 0),
           COALESCE(SUM(IF(s.kelas = 'AS', s.saldo_lalu, 0)), 0),
           COALESCE(SUM(IF(s.kelas = 'LI', s.saldo, 0)), 0),
           COALESCE(SUM(IF(s.kelas = 'LI', s.saldo_lalu, 0)), 0),
           COALESCE(SUM(IF(s.kelas = 'EQ', s.saldo, 0)), 0),
           COALESCE(SUM(IF(s.kelas = 'EQ', s.saldo_lalu, 0)), 0)
      INTO v_aktiva, v_aktiva_lalu, v_kewajiban, v_kewajiban_lalu, v_modal, v_modal_lalu
      FROM tmp_statement_sums s;

    -- Profit of the fiscal years before the one of the date, and of that fiscal year,
    -- both from the book start on.
    SET v_fiskal = fiscal_year_start(p_unit, p_to);
    SET v_fiskal_lalu = fiscal_year_start(p_unit, p_from);
    SET v_laba_dulu = ref_get_saldo_lr_kini(p_unit, v_start, DATE_SUB(v_fiskal, INTERVAL 1 DAY));
    SET v_laba_kini = ref_get_saldo_lr_kini(p_unit, GREATEST(v_fiskal, v_start), p_to);
    SET v_laba_dulu_lalu = ref_get_saldo_lr_kini(p_unit, v_start,
                                             DATE_SUB(v_fiskal_lalu, INTERVAL 1 DAY));
    SET v_laba_kini_lalu = ref_get_saldo_lr_kini(p_unit, GREATEST(v_fiskal_lalu, v_start), p_from);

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

CREATE PROCEDURE ref_gen_nrlr(IN p_unit VARCHAR(3), IN p_from DATE, IN p_to DATE,
                          IN p_unused VARCHAR(10), IN p_table VARCHAR(255))
BEGIN
    DECLARE v_sl, v_pc, v_py, v_ex, v_ic DOUBLE DEFAULT 0;
    DECLARE v_grup_sl CHAR(1) DEFAULT statement_section_key('SL');
    DECLARE v_grup_pc CHAR(1) DEFAULT statement_section_key('PC');
    DECLARE v_grup_py CHAR(1) DEFAULT statement_section_key('PY');
    DECLARE v_grup_ex CHAR(1) DEFAULT statement_section_key('EX');
    DECLARE v_grup_ic CHAR(1) DEFAULT statement_section_key('IC');

    CALL ref_statement_line_sums(p_unit, 'LR', p_from, NULL, p_to);
    CALL ref_statement_account_rows('LR');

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
