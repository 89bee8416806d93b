-- Kalvendora database: the views the windows read.
--
-- Display text of an account: the dotted code, a colon between blanks and the account
-- name (empty text when the code names no account).

SET NAMES utf8mb4 COLLATE utf8mb4_unicode_ci;

-- One row per ticket with its booking, flight, passenger, customer and bank. Tickets are
-- joined to their booking. Everything else is looked up, so a missing reference leaves
-- its columns NULL and never hides a ticket. Computed columns:
--   profit           NTC - NTA
--   percent_profit   the margin as a percentage of NTA: 0 when the margin is 0, 100 when
--                    NTA is 0 (amounts compared in whole cents)
--   paid             as stored on the ticket: paid at issue plus every later payment (the
--                    payment triggers keep it so. It is not summed here again)
--   sisa             what the ticket still owes by the books: NTC - paid; for a cancelled
--                    ticket sold on credit, less the receivable its cancellation journal
--                    cleared (the customer's refund less the fee, up to what was owed, in
--                    whole cents, as the cancellation window proposes it): 0 once what he
--                    paid covers the fee, the fee left when he paid nothing
--   keterangan_tiket Cancel for a cancelled ticket, else Lunas (paid = NTC), Kurang
--                    (less) or Lebih (more), compared in whole cents
--   terjurnal        the journals of the ticket beyond the sale journal of its booking:
--                    one per payment journal, and one more for a cancelled ticket whose
--                    booking has a cancellation journal (kind KCO). Above 0 means money
--                    moved on the ticket after the sale
CREATE OR REPLACE VIEW vw_issued_flat AS
SELECT
    b.id,
    b.no_po,
    b.nama,
    b.kontak,
    b.tanggal,
    b.kode_booking,
    b.departure_id,
    b.arrival_id,
    b.transit_ids,
    b.airline_id,
    b.flight_no,
    b.flight_date,
    b.flight_time,
    b.arrival_date,
    b.arrival_time,
    b.status,
    b.keterangan,
    cat.kategori,
    b.payment_type,
    b.payment_bank_id,
    b.payment_date,
    b.user_id,
    b.unit,
    b.diskon,
    b.id_supp,
    m.nama AS nama_maskapai,
    m.iata AS kode_maskapai,
    dep.nama AS departure,
    dep.iata AS kode_departure,
    arr.nama AS arrival,
    arr.iata AS kode_arrival,
    bank.nama AS nama_bank,
    bank.kode AS kode_bank,
    ba.no_rek AS no_rek_bank,
    ba.nama AS atas_nama_bank,
    ba.akun AS kode_akun_bank,
    t.id AS id_tiket,
    t.pass_salutation,
    t.pass_name,
    t.sex,
    t.age,
    t.no_tiket,
    t.nta,
    t.ntc,
    t.paid,
    t.status_tiket,
    t.ntc - t.nta AS profit,
    CASE
        WHEN ROUND(t.ntc - t.nta, 2) = 0 THEN 0
        WHEN ROUND(t.nta, 2) = 0 THEN 100
        ELSE (t.ntc - t.nta) / t.nta * 100
    END AS percent_profit,
    CASE
        WHEN LOWER(t.status_tiket) = 'cancel' AND LOWER(TRIM(b.payment_type)) = 'kredit' THEN
            ROUND(t.ntc - t.paid, 2)
            - LEAST(GREATEST(ROUND(t.ntc - t.paid, 2), 0), GREATEST(ROUND(t.retur_cust - t.retur_adm, 2), 0))
        ELSE t.ntc - t.paid
    END AS sisa,
    CASE
        WHEN LOWER(t.status_tiket) = 'cancel' THEN 'Cancel'
        WHEN ROUND(t.paid, 2) = ROUND(t.ntc, 2) THEN 'Lunas'
        WHEN ROUND(t.paid, 2) < ROUND(t.ntc, 2) THEN 'Kurang'
        ELSE 'Lebih'
    END AS keterangan_tiket,
    (SELECT COUNT(*)
     FROM trans_issued_bayar p
     JOIN acc_jurnal j ON j.det_table = 'trans_issued_bayar' AND j.det_id = p.id
     WHERE p.id_tiket = t.id)
    + CASE
        WHEN LOWER(t.status_tiket) = 'cancel'
             AND EXISTS (SELECT 1 FROM acc_jurnal j
                         WHERE j.det_table = 'trans_issued' AND j.det_id = b.id AND j.jenis = 'KCO')
        THEN 1 ELSE 0
      END AS terjurnal,
    c.id AS cust_id,
    c.nama AS cust_nama,
    c.category_id
FROM trans_issued_detail t
JOIN trans_issued b ON b.id = t.issue_id
LEFT JOIN ref_customer c ON c.id = b.id_cust
LEFT JOIN ref_category_customer cat ON cat.id = c.category_id
LEFT JOIN sys_maskapai m ON m.id = b.airline_id
LEFT JOIN sys_airport dep ON dep.id = b.departure_id
LEFT JOIN sys_airport arr ON arr.id = b.arrival_id
LEFT JOIN ref_bank_account ba ON ba.id = b.payment_bank_id
LEFT JOIN ref_bank bank ON bank.id = ba.bank_id;

-- Suppliers with the display text of their six role accounts, their airline and jenis,
-- the kind of partner spelt out (Supplier for tipe S).
CREATE OR REPLACE VIEW vw_supplier AS
SELECT
    s.id,
    s.tipe,
    s.akun,
    s.nama,
    s.alamat,
    s.kota,
    s.negara,
    s.telepon_1,
    s.telepon_2,
    s.fax,
    s.email,
    s.website,
    s.bank_nama,
    s.bank_atas_nama,
    s.bank_rekening,
    s.akun_deposit,
    s.akun_transaksi,
    s.akun_penjualan,
    s.akun_piutang,
    s.akun_hutang,
    s.akun_bank,
    s.id_maskapai,
    LEFT(COALESCE(CONCAT(format_akun(a_dep.kode), ' : ', a_dep.rekening), ''), 150) AS rek_deposit,
    LEFT(COALESCE(CONCAT(format_akun(a_trx.kode), ' : ', a_trx.rekening), ''), 150) AS rek_transaksi,
    LEFT(COALESCE(CONCAT(format_akun(a_jual.kode), ' : ', a_jual.rekening), ''), 150) AS rek_penjualan,
    LEFT(COALESCE(CONCAT(format_akun(a_piu.kode), ' : ', a_piu.rekening), ''), 150) AS rek_piutang,
    LEFT(COALESCE(CONCAT(format_akun(a_hut.kode), ' : ', a_hut.rekening), ''), 150) AS rek_hutang,
    LEFT(COALESCE(CONCAT(format_akun(a_bank.kode), ' : ', a_bank.rekening), ''), 150) AS rek_bank,
    m.iata,
    m.nama AS nama_maskapai,
    CASE s.tipe WHEN 'S' THEN 'Supplier' WHEN 'C' THEN 'Customer' ELSE 'Lainnya' END AS jenis
FROM ref_agen_supplier s
LEFT JOIN sys_akun a_dep ON a_dep.kode = s.akun_deposit
LEFT JOIN sys_akun a_trx ON a_trx.kode = s.akun_transaksi
LEFT JOIN sys_akun a_jual ON a_jual.kode = s.akun_penjualan
LEFT JOIN sys_akun a_piu ON a_piu.kode = s.akun_piutang
LEFT JOIN sys_akun a_hut ON a_hut.kode = s.akun_hutang
LEFT JOIN sys_akun a_bank ON a_bank.kode = s.akun_bank
LEFT JOIN sys_maskapai m ON m.id = s.id_maskapai;

CREATE OR REPLACE VIEW vw_supplier_akun AS
SELECT s.id, s.akun_deposit, s.akun_piutang
FROM ref_agen_supplier s;

-- Customers with their category and the display text of their three accounts.
CREATE OR REPLACE VIEW vw_customer AS
SELECT
    c.id,
    c.category_id,
    c.nama,
    c.alamat,
    c.telepon_1,
    c.telepon_2,
    c.fax,
    c.email,
    c.akun_piutang,
    c.akun_hutang,
    c.akun_deposit,
    cat.kategori,
    LEFT(COALESCE(CONCAT(format_akun(a_piu.kode), ' : ', a_piu.rekening), ''), 255) AS rek_piutang,
    LEFT(COALESCE(CONCAT(format_akun(a_hut.kode), ' : ', a_hut.rekening), ''), 255) AS rek_hutang,
    LEFT(COALESCE(CONCAT(format_akun(a_dep.kode), ' : ', a_dep.rekening), ''), 255) AS rek_deposit
FROM ref_customer c
LEFT JOIN ref_category_customer cat ON cat.id = c.category_id
LEFT JOIN sys_akun a_piu ON a_piu.kode = c.akun_piutang
LEFT JOIN sys_akun a_hut ON a_hut.kode = c.akun_hutang
LEFT JOIN sys_akun a_dep ON a_dep.kode = c.akun_deposit;

-- The lines on a customer receivable account that belong to the customer: jenis Manual
-- for receivable journals entered for the customer, Tiket for journals of the customer
-- bookings (sale and cancellation), Bayar for journals of payments of the customer
-- tickets. Ordered by booking date, journal and line.
CREATE OR REPLACE VIEW vw_customer_piutang AS
SELECT 'Manual' AS jenis, c.id AS customer_id, c.akun_piutang, j.id AS id_jurnal, j.tgl_buku,
       j.jenis AS jenis_jurnal, j.bukti, j.`user`, j.unit, j.keterangan,
       d.id AS id_jurnal_detail, d.uraian, d.debet, d.kredit
FROM ref_customer c
JOIN acc_jurnal j ON j.det_table = 'ref_customer' AND j.det_id = c.id
JOIN acc_jurnal_detail d ON d.kode_jurnal = j.id AND d.rekening = c.akun_piutang
UNION ALL
SELECT 'Tiket', c.id, c.akun_piutang, j.id, j.tgl_buku, j.jenis, j.bukti, j.`user`, j.unit,
       j.keterangan, d.id, d.uraian, d.debet, d.kredit
FROM ref_customer c
JOIN trans_issued b ON b.id_cust = c.id
JOIN acc_jurnal j ON j.det_table = 'trans_issued' AND j.det_id = b.id
JOIN acc_jurnal_detail d ON d.kode_jurnal = j.id AND d.rekening = c.akun_piutang
UNION ALL
SELECT 'Bayar', c.id, c.akun_piutang, j.id, j.tgl_buku, j.jenis, j.bukti, j.`user`, j.unit,
       j.keterangan, d.id, d.uraian, d.debet, d.kredit
FROM ref_customer c
JOIN trans_issued b ON b.id_cust = c.id
JOIN trans_issued_detail t ON t.issue_id = b.id
JOIN trans_issued_bayar p ON p.id_tiket = t.id
JOIN acc_jurnal j ON j.det_table = 'trans_issued_bayar' AND j.det_id = p.id
JOIN acc_jurnal_detail d ON d.kode_jurnal = j.id AND d.rekening = c.akun_piutang
ORDER BY tgl_buku, id_jurnal, id_jurnal_detail;

-- Every bank account with its bank.
CREATE OR REPLACE VIEW vw_bank_account AS
SELECT r.id AS ref_id, r.bank_id, b.nama AS nama_bank, r.no_rek, r.nama, r.akun
FROM ref_bank_account r
LEFT JOIN ref_bank b ON b.id = r.bank_id;
