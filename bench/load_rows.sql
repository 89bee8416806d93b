-- The rows the load run (bench/kv_load.cpp) works on, loaded after the scripts of db/
-- into the fresh database of each run (scripts/bench-load):
--   units 001-009 (001 comes with the reference rows), each with its fiscal year and
--   opened by the bench's logins;
--   a few customers and two airline agents with their role accounts: the bookings of every
--   workstation pick from these few, so that they meet on the same rows;
--   one own bank account for the bookings and payments by bank.
-- Names begin with "Beban" so that the run finds its rows again.

SET NAMES utf8mb4 COLLATE utf8mb4_unicode_ci;

INSERT INTO sys_unit (kode, nama, kota, prefix, tagline) VALUES
    ('002', 'Beban Cabang 2', 'Bandung', 'B2', ''),
    ('003', 'Beban Cabang 3', 'Surabaya', 'B3', ''),
    ('004', 'Beban Cabang 4', 'Medan', 'B4', ''),
    ('005', 'Beban Cabang 5', 'Denpasar', 'B5', ''),
    ('006', 'Beban Cabang 6', 'Makassar', 'B6', ''),
    ('007', 'Beban Cabang 7', 'Semarang', 'B7', ''),
    ('008', 'Beban Cabang 8', 'Palembang', 'B8', ''),
    ('009', 'Beban Cabang 9', 'Balikpapan', 'B9', '')
ON DUPLICATE KEY UPDATE kode = kode;

INSERT INTO sys_option (nama, nilai)
SELECT CONCAT(u.kode, 'tahunfiskal'), '20000101' FROM sys_unit u
ON DUPLICATE KEY UPDATE nilai = nilai;

INSERT INTO ref_customer (category_id, nama, akun_piutang, akun_hutang, akun_deposit)
SELECT MIN(c.id), n.nama, '1130101', '2110201', '2120101'
FROM ref_category_customer c
CROSS JOIN (SELECT 'Beban Pelanggan 1' AS nama UNION ALL SELECT 'Beban Pelanggan 2'
            UNION ALL SELECT 'Beban Pelanggan 3' UNION ALL SELECT 'Beban Pelanggan 4') n
GROUP BY n.nama;

INSERT INTO ref_agen_supplier (tipe, akun, nama, negara, akun_deposit, akun_transaksi,
                               akun_penjualan, akun_piutang, akun_hutang, akun_bank, id_maskapai)
VALUES ('S', '0000000', 'Beban Agen Garuda', 'ID', '1140101', '5110101', '4110101', '1130201',
        '2110101', '1120101', (SELECT MIN(id) FROM sys_maskapai WHERE iata = 'GA')),
       ('S', '0000000', 'Beban Agen Lion', 'ID', '1140102', '5110101', '4110101', '1130201',
        '2110101', '1120102', (SELECT MIN(id) FROM sys_maskapai WHERE iata = 'JT'));

INSERT INTO ref_bank (kode, nama) VALUES ('014', 'Beban Bank');
INSERT INTO ref_bank_account (master_table, master_id, bank_id, no_rek, nama, akun, opt_inv)
VALUES ('own', 0, LAST_INSERT_ID(), 'BEBAN-1', 'PT Beban', '1120101', 1);
