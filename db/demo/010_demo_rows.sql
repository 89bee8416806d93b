-- Kalvendora database: demo rows for the local default database.
--
-- Load after the scripts of db/ (never on a production database, and not in tests):
--     mariadb --default-character-set=utf8mb4 DBNAME < db/demo/010_demo_rows.sql
-- The rows are added only when the database holds no supplier yet, so loading the script
-- twice adds nothing. The bookings are dated in the current month. Their sale and
-- payment journals are written by the database itself.

SET NAMES utf8mb4 COLLATE utf8mb4_unicode_ci;

DROP PROCEDURE IF EXISTS demo_rows_load;

DELIMITER $$

CREATE PROCEDURE demo_rows_load()
BEGIN
    DECLARE v_kategori_agen INT;
    DECLARE v_kategori_korporat INT;
    DECLARE v_umum INT;
    DECLARE v_cust_agen INT;
    DECLARE v_cust_korporat INT;
    DECLARE v_supp_ga INT;
    DECLARE v_supp_lion INT;
    DECLARE v_supp_qg INT;
    DECLARE v_bank_bca INT;
    DECLARE v_bank_mandiri INT;
    DECLARE v_rek_bca INT;
    DECLARE v_booking INT;
    DECLARE v_tiket INT;
    DECLARE v_hari DATE DEFAULT DATE_SUB(CURRENT_DATE, INTERVAL DAYOFMONTH(CURRENT_DATE) - 1 DAY);

    IF NOT EXISTS (SELECT 1 FROM ref_agen_supplier) THEN
        -- The head office and a branch the administrator may also open.
        UPDATE sys_unit
        SET nama = 'Kalvendora Tour & Travel', kota = 'Jakarta',
            alamat = 'Jl. Merdeka Raya No. 10, Jakarta Pusat', email = 'info@kalvendora.test',
            telepon = '021-5550101', fax = '021-5550102',
            tagline = 'Melayani perjalanan Anda sepenuh hati.'
        WHERE kode = '001';
        INSERT INTO sys_unit (kode, nama, kota, alamat, email, telepon, prefix, tagline)
        VALUES ('002', 'Kalvendora Cabang Surabaya', 'Surabaya', 'Jl. Pemuda No. 21, Surabaya',
                'surabaya@kalvendora.test', '031-5550201', 'SB', '')
        ON DUPLICATE KEY UPDATE kode = kode;
        INSERT INTO ref_unit_user (uid, unit) VALUES ('Admin', '001'), ('Admin', '002');
        INSERT INTO sys_option (nama, nilai) VALUES ('002tahunfiskal', '20000101')
        ON DUPLICATE KEY UPDATE nilai = nilai;

        -- Banks and the own bank accounts of the firm.
        INSERT INTO ref_bank (kode, nama, alamat, telepon1)
        VALUES ('014', 'Bank Central Asia', 'Jl. MH Thamrin No. 1, Jakarta', '1500888');
        SET v_bank_bca = LAST_INSERT_ID();
        INSERT INTO ref_bank (kode, nama, alamat, telepon1)
        VALUES ('008', 'Bank Mandiri', 'Jl. Jend. Gatot Subroto Kav. 36-38, Jakarta', '14000');
        SET v_bank_mandiri = LAST_INSERT_ID();
        INSERT INTO ref_bank_account (master_table, master_id, bank_id, no_rek, nama, akun, opt_inv)
        VALUES ('own', 0, v_bank_bca, '123-456-7890', 'PT Kalvendora Wisata', '1120101', 1);
        SET v_rek_bca = LAST_INSERT_ID();
        INSERT INTO ref_bank_account (master_table, master_id, bank_id, no_rek, nama, akun, opt_inv)
        VALUES ('own', 0, v_bank_mandiri, '987-000-1234', 'PT Kalvendora Wisata', '1120102', 1);

        -- Customers.
        INSERT INTO ref_category_customer (kategori) VALUES ('Sub Agen');
        SET v_kategori_agen = LAST_INSERT_ID();
        INSERT INTO ref_category_customer (kategori) VALUES ('Korporat');
        SET v_kategori_korporat = LAST_INSERT_ID();
        SET v_umum = (SELECT MIN(id) FROM ref_customer WHERE nama = 'Umum');
        INSERT INTO ref_customer (category_id, nama, alamat, telepon_1, email, akun_piutang,
                                  akun_hutang, akun_deposit)
        VALUES (v_kategori_agen, 'Sinar Jaya Tour', 'Jl. Kebon Jeruk No. 5, Jakarta Barat',
                '0812-5550301', 'sinarjaya@contoh.test', '1130101', '2110201', '2120101');
        SET v_cust_agen = LAST_INSERT_ID();
        INSERT INTO ref_customer (category_id, nama, alamat, telepon_1, email, akun_piutang,
                                  akun_hutang, akun_deposit)
        VALUES (v_kategori_korporat, 'PT Maju Bersama', 'Jl. Sudirman Kav. 52, Jakarta Selatan',
                '021-5550401', 'keuangan@majubersama.test', '1130101', '2110201', '2120101');
        SET v_cust_korporat = LAST_INSERT_ID();

        -- Suppliers (airline agents).
        INSERT INTO ref_agen_supplier (tipe, akun, nama, alamat, kota, negara, telepon_1, email,
                                       website, bank_nama, bank_atas_nama, bank_rekening,
                                       akun_deposit, akun_transaksi, akun_penjualan, akun_piutang,
                                       akun_hutang, akun_bank, id_maskapai)
        VALUES ('S', '0000000', 'Garuda Indonesia Agen', 'Jl. Kebon Sirih No. 44, Jakarta',
                'Jakarta', 'ID', '021-2351999', 'agen@garuda.test', 'https://www.garuda-indonesia.com',
                'Bank Central Asia', 'PT Agen Garuda', '111-222-333',
                '1140101', '5110101', '4110101', '1130201', '2110101', '1120101',
                (SELECT MIN(id) FROM sys_maskapai WHERE iata = 'GA'));
        SET v_supp_ga = LAST_INSERT_ID();
        INSERT INTO ref_agen_supplier (tipe, akun, nama, alamat, kota, negara, telepon_1, email,
                                       website, bank_nama, bank_atas_nama, bank_rekening,
                                       akun_deposit, akun_transaksi, akun_penjualan, akun_piutang,
                                       akun_hutang, akun_bank, id_maskapai)
        VALUES ('S', '0000000', 'Lion Air Agen', 'Jl. Gajah Mada No. 7, Jakarta',
                'Jakarta', 'ID', '021-6379800', 'agen@lionair.test', 'https://www.lionair.co.id',
                'Bank Mandiri', 'PT Agen Lion', '444-555-666',
                '1140102', '5110101', '4110101', '1130201', '2110101', '1120102',
                (SELECT MIN(id) FROM sys_maskapai WHERE iata = 'JT'));
        SET v_supp_lion = LAST_INSERT_ID();
        INSERT INTO ref_agen_supplier (tipe, akun, nama, alamat, kota, negara, telepon_1, email,
                                       website, bank_nama, bank_atas_nama, bank_rekening,
                                       akun_deposit, akun_transaksi, akun_penjualan, akun_piutang,
                                       akun_hutang, akun_bank, id_maskapai)
        VALUES ('S', '0000000', 'Citilink Agen', 'Jl. Juanda No. 15, Surabaya',
                'Surabaya', 'ID', '031-5551234', 'agen@citilink.test', 'https://www.citilink.co.id',
                'Bank Central Asia', 'PT Agen Citilink', '777-888-999',
                '1140103', '5110101', '4110101', '1130201', '2110101', '1120101',
                (SELECT MIN(id) FROM sys_maskapai WHERE iata = 'QG'));
        SET v_supp_qg = LAST_INSERT_ID();

        -- A cash booking of two passengers, Jakarta to Denpasar.
        INSERT INTO trans_issued (no_po, nama, kontak, tanggal, kode_booking, departure_id,
                                  arrival_id, airline_id, id_supp, id_cust, flight_no, flight_date,
                                  flight_time, arrival_date, arrival_time, status, keterangan,
                                  payment_type, payment_date, user_id, unit)
        VALUES (gen_trans_num('POTIKET', '001', 'TPO', 'Y'), 'Rina Wulandari', '0813-5550501',
                v_hari, 'KVD7QA',
                (SELECT MIN(id) FROM sys_airport WHERE iata = 'CGK'),
                (SELECT MIN(id) FROM sys_airport WHERE iata = 'DPS'),
                (SELECT MIN(id) FROM sys_maskapai WHERE iata = 'GA'), v_supp_ga, v_umum, 'GA404',
                DATE_ADD(v_hari, INTERVAL 7 DAY), '07:30:00', DATE_ADD(v_hari, INTERVAL 7 DAY),
                '10:20:00', 'Lunas', 'Liburan keluarga', 'Cash', DATE_ADD(v_hari, INTERVAL 3 DAY),
                'Admin', '001');
        SET v_booking = LAST_INSERT_ID();
        INSERT INTO trans_issued_detail (issue_id, pass_salutation, pass_name, sex, age, no_tiket,
                                         nta, ntc, paid)
        VALUES (v_booking, 'Mrs.', 'Rina Wulandari', 'Perempuan', 34, '1262100000011',
                1450000, 1550000, 1550000),
               (v_booking, 'Mstr.', 'Dimas Pratama', 'Laki-Laki', 9, '1262100000012',
                1450000, 1550000, 1550000);

        -- A credit booking of a sub-agent, Jakarta to Surabaya, paid later in part.
        INSERT INTO trans_issued (no_po, nama, kontak, tanggal, kode_booking, departure_id,
                                  arrival_id, airline_id, id_supp, id_cust, flight_no, flight_date,
                                  flight_time, arrival_date, arrival_time, status, keterangan,
                                  payment_type, payment_date, user_id, unit)
        VALUES (gen_trans_num('POTIKET', '001', 'TPO', 'Y'), 'Sinar Jaya Tour', '0812-5550301',
                DATE_ADD(v_hari, INTERVAL 1 DAY), 'LNX8KQ',
                (SELECT MIN(id) FROM sys_airport WHERE iata = 'CGK'),
                (SELECT MIN(id) FROM sys_airport WHERE iata = 'SUB'),
                (SELECT MIN(id) FROM sys_maskapai WHERE iata = 'JT'), v_supp_lion, v_cust_agen,
                'JT692', DATE_ADD(v_hari, INTERVAL 10 DAY), '13:15:00',
                DATE_ADD(v_hari, INTERVAL 10 DAY), '14:45:00', 'Kredit', '', 'Kredit',
                DATE_ADD(v_hari, INTERVAL 4 DAY), 'Admin', '001');
        SET v_booking = LAST_INSERT_ID();
        INSERT INTO trans_issued_detail (issue_id, pass_salutation, pass_name, sex, age, no_tiket,
                                         nta, ntc, paid)
        VALUES (v_booking, 'Mr.', 'Hendra Gunawan', 'Laki-Laki', 41, '9902100000021',
                780000, 850000, 0);
        SET v_tiket = LAST_INSERT_ID();
        INSERT INTO trans_issued_bayar (tanggal, id_tiket, paid, akun_bayar, user_id)
        VALUES (DATE_ADD(v_hari, INTERVAL 2 DAY), v_tiket, 500000, '1110103', 'Administrator');

        -- A booking paid by bank transfer, Surabaya to Makassar with a transit in Denpasar.
        INSERT INTO trans_issued (no_po, nama, kontak, tanggal, kode_booking, departure_id,
                                  arrival_id, transit_ids, airline_id, id_supp, id_cust,
                                  flight_no, flight_date, flight_time, arrival_date,
                                  arrival_time, status, keterangan, payment_type,
                                  payment_bank_id, payment_date, user_id, unit)
        VALUES (gen_trans_num('POTIKET', '001', 'TPO', 'Y'), 'Agus Salim', '021-5550401',
                DATE_ADD(v_hari, INTERVAL 2 DAY), 'QGM3PZ',
                (SELECT MIN(id) FROM sys_airport WHERE iata = 'SUB'),
                (SELECT MIN(id) FROM sys_airport WHERE iata = 'UPG'),
                CAST((SELECT MIN(id) FROM sys_airport WHERE iata = 'DPS') AS CHAR),
                (SELECT MIN(id) FROM sys_maskapai WHERE iata = 'QG'), v_supp_qg, v_cust_korporat,
                'QG331', DATE_ADD(v_hari, INTERVAL 12 DAY), '06:05:00',
                DATE_ADD(v_hari, INTERVAL 12 DAY), '11:40:00', 'Lunas', 'Perjalanan dinas',
                'Bank', v_rek_bca, DATE_ADD(v_hari, INTERVAL 5 DAY), 'Admin', '001');
        SET v_booking = LAST_INSERT_ID();
        INSERT INTO trans_issued_detail (issue_id, pass_salutation, pass_name, sex, age, no_tiket,
                                         nta, ntc, paid)
        VALUES (v_booking, 'Mr.', 'Agus Salim', 'Laki-Laki', 45, '8882100000031',
                1320000, 1400000, 1400000);
    END IF;
END$$

DELIMITER ;

CALL demo_rows_load();

DROP PROCEDURE demo_rows_load;
