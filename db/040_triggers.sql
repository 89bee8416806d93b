-- Kalvendora database: the bookkeeping the database does by itself.
--
-- Sale journal of a booking (kind KJO, det_table trans_issued, det_id the booking,
-- bukti the order number, dated on the booking date, in the booking unit). Every ticket
-- adds four lines whose detail is the ticket id:
--     debit  the agent purchase account (akun_transaksi)   NTA
--     credit the agent deposit account (akun_deposit)      NTA
--     credit the agent sales account (akun_penjualan)      NTC
--     debit  the payment account                           NTC
-- The payment account follows the booking payment type: Cash the option
-- COMMON_TICKETING_CASH, Bank the account of the chosen bank account, Kredit the option
-- COMMON_TICKETING_PIUTANG. A Kredit ticket paid in part at issue debits cash with what
-- was paid and the receivable with the rest (five lines).
--
-- The books follow the tickets: a change of a ticket NTA or NTC writes its lines anew. A
-- deleted ticket takes its sale lines and its payments (with their journals) along. A
-- booking whose last ticket goes loses its sale journal. A new booking date moves the
-- sale journal. A cancelled ticket cannot be deleted: its cancellation journal records
-- the money paid back and the receivable cleared, which would be left without their sale.
-- A deleted booking (only one without tickets can be) takes every journal naming it
-- along, and a deleted routine-expense payment (tran_rutin_lta) its journal: no journal
-- is left whose source is gone.
--
-- Payment journals (kind PU2, det_table trans_issued_bayar, det_id the payment, a new
-- number of the series Pembayaran Tiket, dated on the payment date, in the booking unit):
--     debit  the account paid into (akun_bayar)            amount
--     credit the option COMMON_TICKETING_PIUTANG           amount
-- both lines with detail = the ticket id. The payment triggers also keep the ticket paid
-- amount: an insert adds the amount, an update moves it, a delete takes it off.
--
-- A missing account (an option, a role account of the agent, the bank account) refuses
-- the statement with a message naming it, so nothing is saved without its journal.
--
-- While the session variable @trigger_disabled is 1 none of this happens: a restored
-- backup already holds its journals and paid amounts.
--
-- An account that still has sub-accounts, or that journal lines, payments or bank
-- accounts use, cannot be deleted: the delete is refused with a message.
--
-- Every journal line carries its header's unit and tgl_buku (acc_jurnal_detail): a line
-- takes them from its header when it is written or moved to another journal, and a header
-- whose unit or booking date changes hands them to its lines. These triggers always run,
-- @trigger_disabled or not, since nothing else keeps the two columns.

SET NAMES utf8mb4 COLLATE utf8mb4_unicode_ci;

DROP TRIGGER IF EXISTS trans_issued_detail_ai;
DROP TRIGGER IF EXISTS trans_issued_detail_au;
DROP TRIGGER IF EXISTS trans_issued_detail_bd;
DROP TRIGGER IF EXISTS trans_issued_au;
DROP TRIGGER IF EXISTS trans_issued_ad;
DROP TRIGGER IF EXISTS trans_issued_bayar_ai;
DROP TRIGGER IF EXISTS trans_issued_bayar_au;
DROP TRIGGER IF EXISTS trans_issued_bayar_ad;
DROP TRIGGER IF EXISTS tran_rutin_lta_ad;
DROP TRIGGER IF EXISTS sys_akun_bd;
DROP TRIGGER IF EXISTS acc_jurnal_detail_bi;
DROP TRIGGER IF EXISTS acc_jurnal_detail_bu;
DROP TRIGGER IF EXISTS acc_jurnal_detail_ad;
DROP TRIGGER IF EXISTS acc_jurnal_au;
DROP TRIGGER IF EXISTS acc_jurnal_ad;

DROP FUNCTION IF EXISTS book_checked_account;
DROP FUNCTION IF EXISTS book_user_name;
DROP PROCEDURE IF EXISTS book_refuse;
DROP PROCEDURE IF EXISTS book_sale_journal;
DROP PROCEDURE IF EXISTS book_ticket_sale_lines;
DROP PROCEDURE IF EXISTS book_payment_journal;

DELIMITER $$

-- Refuses the running statement with a message for the user (at most 128 characters).
CREATE PROCEDURE book_refuse(IN p_pesan VARCHAR(128))
BEGIN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = p_pesan;
END$$

-- The account code when the chart of accounts holds it. Otherwise the statement is
-- refused with a message that names the role of the missing account.
CREATE FUNCTION book_checked_account(p_kode VARCHAR(30), p_peran VARCHAR(80))
RETURNS CHAR(7)
NOT DETERMINISTIC READS SQL DATA
BEGIN
    DECLARE v_pesan VARCHAR(128);
    IF p_kode IS NULL OR NOT EXISTS (SELECT 1 FROM sys_akun a WHERE a.kode = p_kode) THEN
        SET v_pesan = LEFT(CONCAT(p_peran, ' belum diisi atau tidak ada di daftar perkiraan.'), 128);
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_pesan;
    END IF;
    RETURN p_kode;
END$$

-- The display name of a login. The login itself when the user has none.
CREATE FUNCTION book_user_name(p_uid VARCHAR(30))
RETURNS VARCHAR(30)
NOT DETERMINISTIC READS SQL DATA
BEGIN
    DECLARE v_nama VARCHAR(45);
    SET v_nama = (SELECT TRIM(u.nama_depan) FROM sys_user u
                  WHERE u.uid = p_uid AND u.uc_type_rec = 'U'
                  ORDER BY u.id LIMIT 1);
    RETURN LEFT(COALESCE(NULLIF(v_nama, ''), p_uid, ''), 30);
END$$

-- The id of the sale journal of a booking, whose row the caller has read and locked
-- (FOR UPDATE) with the journal it names (p_kode_jurnal). The header is written when the
-- booking has none yet (its first ticket), from the booking's values, and the booking
-- keeps its id.
--
-- The journal is found by its key, never by a search of the journals' source: that search
-- locks the range of the index where the next bookings' journals go, and two bookings
-- saved at once then each waited for the other's insert (a deadlock). A booking whose
-- journal moved to another id (two journals swapped) is searched for once and names the
-- new id from then on.
CREATE PROCEDURE book_sale_journal(IN p_issue_id INT, IN p_kode_jurnal BIGINT,
                                   IN p_tanggal DATE, IN p_no_po VARCHAR(30),
                                   IN p_user_id VARCHAR(30), IN p_unit VARCHAR(3),
                                   IN p_kode_booking VARCHAR(30), IN p_flight_no VARCHAR(20),
                                   OUT p_jurnal_id BIGINT)
BEGIN
    SET p_jurnal_id = NULL;
    IF p_kode_jurnal <> 0 THEN
        SET p_jurnal_id = (SELECT j.id FROM acc_jurnal j
                           WHERE j.id = p_kode_jurnal AND j.det_table = 'trans_issued'
                             AND j.det_id = p_issue_id AND j.jenis = 'KJO');
        IF p_jurnal_id IS NULL THEN
            SET p_jurnal_id = (SELECT MIN(j.id) FROM acc_jurnal j
                               WHERE j.det_table = 'trans_issued' AND j.det_id = p_issue_id
                                 AND j.jenis = 'KJO');
        END IF;
    END IF;
    IF p_jurnal_id IS NULL THEN
        INSERT INTO acc_jurnal (tgl_buku, tgl_bukti, bukti, jenis, `user`, unit, det_table,
                                det_id, keterangan, crosscheks)
        VALUES (p_tanggal, p_tanggal, LEFT(p_no_po, 30), 'KJO', book_user_name(p_user_id),
                p_unit, 'trans_issued', p_issue_id,
                LEFT(CONCAT('Penjualan tiket kode booking ', p_kode_booking,
                            ', penerbangan ', p_flight_no), 255),
                '');
        SET p_jurnal_id = LAST_INSERT_ID();
    END IF;
    IF NOT (p_jurnal_id <=> p_kode_jurnal) THEN
        UPDATE trans_issued SET kode_jurnal = p_jurnal_id WHERE id = p_issue_id;
    END IF;
END$$

-- Writes the sale lines of one ticket anew into the sale journal of its booking.
-- p_paid_at_issue is what the customer paid when the ticket was issued (later payments
-- have journals of their own). It only matters for a Kredit booking.
-- p_new_ticket: the ticket was just written, so it has no lines yet to take away.
--
-- Locks are taken in one order by every writer of a booking's books: the booking row
-- (FOR UPDATE: the writers of one booking's journal wait for each other here, before
-- either holds anything the other needs), the supplier and accounts read, the journal
-- header, its lines and the unit's change mark.
CREATE PROCEDURE book_ticket_sale_lines(IN p_ticket_id INT, IN p_issue_id INT,
                                        IN p_no_tiket VARCHAR(30), IN p_pass_name VARCHAR(75),
                                        IN p_nta DOUBLE, IN p_ntc DOUBLE,
                                        IN p_paid_at_issue DOUBLE, IN p_new_ticket BOOLEAN)
BEGIN
    DECLARE v_found BOOLEAN DEFAULT TRUE;
    DECLARE v_tanggal DATE;
    DECLARE v_no_po VARCHAR(30);
    DECLARE v_user_id VARCHAR(30);
    DECLARE v_unit VARCHAR(3);
    DECLARE v_kode_booking VARCHAR(30);
    DECLARE v_flight_no VARCHAR(20);
    DECLARE v_kode_jurnal BIGINT;
    DECLARE v_payment_type VARCHAR(20);
    DECLARE v_cara VARCHAR(20);
    DECLARE v_bank_id INT;
    DECLARE v_supp_id INT;
    DECLARE v_akun_transaksi CHAR(7);
    DECLARE v_akun_deposit CHAR(7);
    DECLARE v_akun_penjualan CHAR(7);
    DECLARE v_akun_bayar CHAR(7);
    DECLARE v_akun_piutang CHAR(7);
    DECLARE v_jurnal BIGINT;
    DECLARE v_nta DOUBLE DEFAULT ROUND(COALESCE(p_nta, 0), 2);
    DECLARE v_ntc DOUBLE DEFAULT ROUND(COALESCE(p_ntc, 0), 2);
    DECLARE v_tunai DOUBLE DEFAULT 0;
    DECLARE v_tiket VARCHAR(150) DEFAULT CONCAT(COALESCE(p_no_tiket, ''), ' a.n. ',
                                               COALESCE(p_pass_name, ''));
    DECLARE CONTINUE HANDLER FOR NOT FOUND SET v_found = FALSE;

    SELECT b.payment_type, b.payment_bank_id, b.id_supp, b.tanggal, b.no_po, b.user_id, b.unit,
           b.kode_booking, b.flight_no, b.kode_jurnal
      INTO v_payment_type, v_bank_id, v_supp_id, v_tanggal, v_no_po, v_user_id, v_unit,
           v_kode_booking, v_flight_no, v_kode_jurnal
      FROM trans_issued b WHERE b.id = p_issue_id
       FOR UPDATE;
    IF NOT v_found THEN
        CALL book_refuse('Booking tiket tidak ditemukan.');
    END IF;
    SET v_cara = LOWER(TRIM(v_payment_type));

    SELECT s.akun_transaksi, s.akun_deposit, s.akun_penjualan
      INTO v_akun_transaksi, v_akun_deposit, v_akun_penjualan
      FROM ref_agen_supplier s WHERE s.id = v_supp_id;
    IF NOT v_found THEN
        CALL book_refuse('Supplier (agen) booking tiket tidak ditemukan.');
    END IF;
    SET v_akun_transaksi = book_checked_account(v_akun_transaksi, 'Akun Pembelian supplier');
    SET v_akun_deposit = book_checked_account(v_akun_deposit, 'Akun Jaminan (Garansi) supplier');
    SET v_akun_penjualan = book_checked_account(v_akun_penjualan, 'Akun Penjualan supplier');

    IF v_cara = 'cash' THEN
        SET v_akun_bayar = book_checked_account(LEFT(get_option('COMMON_TICKETING_CASH'), 30),
            'Opsi COMMON_TICKETING_CASH (Perkiraan Kas Penjualan Tiket)');
    ELSEIF v_cara = 'bank' THEN
        SET v_akun_bayar = book_checked_account(
            (SELECT r.akun FROM ref_bank_account r WHERE r.id = v_bank_id),
            'Akun rekening bank pembayaran booking');
    ELSEIF v_cara = 'kredit' THEN
        SET v_tunai = GREATEST(LEAST(ROUND(COALESCE(p_paid_at_issue, 0), 2), v_ntc), 0);
        IF v_tunai > 0 THEN
            SET v_akun_bayar = book_checked_account(LEFT(get_option('COMMON_TICKETING_CASH'), 30),
                'Opsi COMMON_TICKETING_CASH (Perkiraan Kas Penjualan Tiket)');
        END IF;
        IF v_tunai < v_ntc OR v_tunai = 0 THEN
            SET v_akun_piutang = book_checked_account(
                LEFT(get_option('COMMON_TICKETING_PIUTANG'), 30),
                'Opsi COMMON_TICKETING_PIUTANG (Perkiraan Piutang Kredit Penjualan Tiket)');
        END IF;
    ELSE
        CALL book_refuse(LEFT(CONCAT('Cara bayar booking tidak dikenal: ',
                                     COALESCE(v_payment_type, '')), 128));
    END IF;

    CALL book_sale_journal(p_issue_id, v_kode_jurnal, v_tanggal, v_no_po, v_user_id, v_unit,
                           v_kode_booking, v_flight_no, v_jurnal);
    IF NOT p_new_ticket THEN
        DELETE FROM acc_jurnal_detail WHERE kode_jurnal = v_jurnal AND detail = p_ticket_id;
    END IF;

    INSERT INTO acc_jurnal_detail (kode_jurnal, rekening, detail, uraian, debet, kredit) VALUES
        (v_jurnal, v_akun_transaksi, p_ticket_id,
         LEFT(CONCAT('Pembelian tiket ', v_tiket), 200), v_nta, 0),
        (v_jurnal, v_akun_deposit, p_ticket_id,
         LEFT(CONCAT('Pemakaian deposit tiket ', v_tiket), 200), 0, v_nta),
        (v_jurnal, v_akun_penjualan, p_ticket_id,
         LEFT(CONCAT('Penjualan tiket ', v_tiket), 200), 0, v_ntc);

    IF v_cara = 'kredit' THEN
        IF v_tunai > 0 THEN
            INSERT INTO acc_jurnal_detail (kode_jurnal, rekening, detail, uraian, debet, kredit)
            VALUES (v_jurnal, v_akun_bayar, p_ticket_id,
                    LEFT(CONCAT('Kas penjualan tiket ', v_tiket), 200), v_tunai, 0);
        END IF;
        IF v_akun_piutang IS NOT NULL THEN
            INSERT INTO acc_jurnal_detail (kode_jurnal, rekening, detail, uraian, debet, kredit)
            VALUES (v_jurnal, v_akun_piutang, p_ticket_id,
                    LEFT(CONCAT('Piutang penjualan tiket ', v_tiket), 200),
                    ROUND(v_ntc - v_tunai, 2), 0);
        END IF;
    ELSE
        INSERT INTO acc_jurnal_detail (kode_jurnal, rekening, detail, uraian, debet, kredit)
        VALUES (v_jurnal, v_akun_bayar, p_ticket_id,
                LEFT(CONCAT(IF(v_cara = 'bank', 'Bank', 'Kas'), ' penjualan tiket ', v_tiket), 200),
                v_ntc, 0);
    END IF;
END$$

-- Writes the journal of one ticket payment: its header when it has none yet, else the
-- header dates follow the payment. The lines are written anew. A new payment
-- (p_new_payment) has no journal yet: its header is written without looking for one,
-- since that search would lock the range where the next payments' journals go.
CREATE PROCEDURE book_payment_journal(IN p_bayar_id INT, IN p_tanggal DATE, IN p_id_tiket INT,
                                      IN p_paid DOUBLE, IN p_akun_bayar VARCHAR(30),
                                      IN p_user VARCHAR(30), IN p_new_payment BOOLEAN)
BEGIN
    DECLARE v_found BOOLEAN DEFAULT TRUE;
    DECLARE v_unit VARCHAR(3);
    DECLARE v_no_tiket VARCHAR(30);
    DECLARE v_pass_name VARCHAR(75);
    DECLARE v_kode_booking VARCHAR(30);
    DECLARE v_tiket VARCHAR(150);
    DECLARE v_akun_bayar CHAR(7);
    DECLARE v_akun_piutang CHAR(7);
    DECLARE v_jurnal BIGINT;
    DECLARE v_paid DOUBLE DEFAULT ROUND(COALESCE(p_paid, 0), 2);
    DECLARE CONTINUE HANDLER FOR NOT FOUND SET v_found = FALSE;

    SELECT b.unit, t.no_tiket, t.pass_name, b.kode_booking
      INTO v_unit, v_no_tiket, v_pass_name, v_kode_booking
      FROM trans_issued_detail t
      JOIN trans_issued b ON b.id = t.issue_id
     WHERE t.id = p_id_tiket;
    IF NOT v_found THEN
        CALL book_refuse('Tiket pembayaran tidak ditemukan.');
    END IF;
    SET v_tiket = CONCAT(v_no_tiket, ' a.n. ', v_pass_name);

    SET v_akun_bayar = book_checked_account(p_akun_bayar, 'Akun Dibayar Ke pembayaran tiket');
    SET v_akun_piutang = book_checked_account(LEFT(get_option('COMMON_TICKETING_PIUTANG'), 30),
        'Opsi COMMON_TICKETING_PIUTANG (Perkiraan Piutang Kredit Penjualan Tiket)');

    IF NOT p_new_payment THEN
        SET v_jurnal = (SELECT MIN(j.id) FROM acc_jurnal j
                        WHERE j.det_table = 'trans_issued_bayar' AND j.det_id = p_bayar_id);
    END IF;
    IF v_jurnal IS NULL THEN
        INSERT INTO acc_jurnal (tgl_buku, tgl_bukti, bukti, jenis, `user`, unit, det_table,
                                det_id, keterangan, crosscheks)
        VALUES (p_tanggal, p_tanggal,
                gen_trans_num('Pembayaran Tiket', v_unit, 'TBY', 'Y'),
                'PU2', LEFT(COALESCE(p_user, ''), 30), v_unit, 'trans_issued_bayar', p_bayar_id,
                LEFT(CONCAT('Pembayaran tiket ', v_tiket, ', kode booking ', v_kode_booking), 255),
                '');
        SET v_jurnal = LAST_INSERT_ID();
    ELSE
        UPDATE acc_jurnal SET tgl_buku = p_tanggal, tgl_bukti = p_tanggal WHERE id = v_jurnal;
        DELETE FROM acc_jurnal_detail WHERE kode_jurnal = v_jurnal;
    END IF;

    INSERT INTO acc_jurnal_detail (kode_jurnal, rekening, detail, uraian, debet, kredit) VALUES
        (v_jurnal, v_akun_bayar, p_id_tiket,
         LEFT(CONCAT('Pembayaran tiket ', v_tiket), 200), v_paid, 0),
        (v_jurnal, v_akun_piutang, p_id_tiket,
         LEFT(CONCAT('Pelunasan piutang tiket ', v_tiket), 200), 0, v_paid);
END$$

-- Tickets ----------------------------------------------------------------------------

CREATE TRIGGER trans_issued_detail_ai AFTER INSERT ON trans_issued_detail
FOR EACH ROW
BEGIN
    IF COALESCE(@trigger_disabled, 0) <> 1 THEN
        CALL book_ticket_sale_lines(NEW.id, NEW.issue_id, NEW.no_tiket, NEW.pass_name,
                                    NEW.nta, NEW.ntc, NEW.paid, TRUE);
    END IF;
END$$

-- A fare change writes the sale lines anew. The amount paid at issue is the ticket paid
-- amount without its later payments.
CREATE TRIGGER trans_issued_detail_au AFTER UPDATE ON trans_issued_detail
FOR EACH ROW
BEGIN
    IF COALESCE(@trigger_disabled, 0) <> 1
       AND (ROUND(NEW.nta, 2) <> ROUND(OLD.nta, 2) OR ROUND(NEW.ntc, 2) <> ROUND(OLD.ntc, 2)) THEN
        CALL book_ticket_sale_lines(NEW.id, NEW.issue_id, NEW.no_tiket, NEW.pass_name,
                                    NEW.nta, NEW.ntc,
                                    NEW.paid - (SELECT COALESCE(SUM(p.paid), 0)
                                                FROM trans_issued_bayar p
                                                WHERE p.id_tiket = NEW.id),
                                    FALSE);
    END IF;
END$$

-- A ticket takes its payments (whose triggers remove their journals) and its sale lines
-- along, and any journal naming the ticket itself. The last ticket of a booking also
-- takes the sale journal. While the payments go, @book_ticket_leaving tells their trigger
-- to leave the paid amount of this ticket alone (the ticket is going, and a trigger
-- cannot change the table being deleted from).
-- A cancelled ticket is refused, named by its number (its passenger when it has none) and
-- its booking code: the cancellation journal, which names the booking, reversed its sale
-- and paid back what was paid.
CREATE TRIGGER trans_issued_detail_bd BEFORE DELETE ON trans_issued_detail
FOR EACH ROW
BEGIN
    DECLARE v_pesan VARCHAR(128);
    DECLARE EXIT HANDLER FOR SQLEXCEPTION
    BEGIN
        SET @book_ticket_leaving = NULL;
        RESIGNAL;
    END;
    IF COALESCE(@trigger_disabled, 0) <> 1 THEN
        IF LOWER(TRIM(OLD.status_tiket)) = 'cancel' THEN
            SET v_pesan = LEFT(CONCAT('Tiket ', COALESCE(NULLIF(TRIM(OLD.no_tiket), ''), OLD.pass_name), ' [',
                                      COALESCE((SELECT b.kode_booking FROM trans_issued b
                                                WHERE b.id = OLD.issue_id), ''),
                                      '] sudah dibatalkan dan tidak dapat dihapus: ',
                                      'pembatalannya mencatat uang yang dikembalikan.'), 128);
            SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_pesan;
        END IF;
        SET @book_ticket_leaving = OLD.id;
        DELETE FROM trans_issued_bayar WHERE id_tiket = OLD.id;
        SET @book_ticket_leaving = NULL;

        DELETE d FROM acc_jurnal_detail d
        JOIN acc_jurnal j ON j.id = d.kode_jurnal
        WHERE j.det_table = 'trans_issued' AND j.det_id = OLD.issue_id AND j.jenis = 'KJO'
          AND d.detail = OLD.id;

        IF NOT EXISTS (SELECT 1 FROM trans_issued_detail t
                       WHERE t.issue_id = OLD.issue_id AND t.id <> OLD.id) THEN
            DELETE FROM acc_jurnal
            WHERE det_table = 'trans_issued' AND det_id = OLD.issue_id AND jenis = 'KJO';
            UPDATE trans_issued SET kode_jurnal = 0 WHERE id = OLD.issue_id;
        END IF;
        DELETE FROM acc_jurnal WHERE det_table = 'trans_issued_detail' AND det_id = OLD.id;
    END IF;
END$$

-- Bookings ---------------------------------------------------------------------------

CREATE TRIGGER trans_issued_au AFTER UPDATE ON trans_issued
FOR EACH ROW
BEGIN
    IF COALESCE(@trigger_disabled, 0) <> 1 AND NOT (NEW.tanggal <=> OLD.tanggal) THEN
        UPDATE acc_jurnal SET tgl_buku = NEW.tanggal, tgl_bukti = NEW.tanggal
        WHERE det_table = 'trans_issued' AND det_id = NEW.id AND jenis = 'KJO';
    END IF;
END$$

-- The sale journal and any other journal naming the booking (a cancellation journal an
-- older version left behind its deleted ticket) go with it.
CREATE TRIGGER trans_issued_ad AFTER DELETE ON trans_issued
FOR EACH ROW
BEGIN
    IF COALESCE(@trigger_disabled, 0) <> 1 THEN
        DELETE FROM acc_jurnal WHERE det_table = 'trans_issued' AND det_id = OLD.id;
    END IF;
END$$

-- Ticket payments --------------------------------------------------------------------

CREATE TRIGGER trans_issued_bayar_ai AFTER INSERT ON trans_issued_bayar
FOR EACH ROW
BEGIN
    IF COALESCE(@trigger_disabled, 0) <> 1 THEN
        UPDATE trans_issued_detail SET paid = ROUND(paid + NEW.paid, 2) WHERE id = NEW.id_tiket;
        CALL book_payment_journal(NEW.id, NEW.tanggal, NEW.id_tiket, NEW.paid, NEW.akun_bayar,
                                  NEW.user_id, TRUE);
    END IF;
END$$

CREATE TRIGGER trans_issued_bayar_au AFTER UPDATE ON trans_issued_bayar
FOR EACH ROW
BEGIN
    IF COALESCE(@trigger_disabled, 0) <> 1 THEN
        -- One write per ticket: the paid amount never passes through a value below what
        -- its payments add up to, which the ticket's own rule refuses.
        IF NEW.id_tiket <=> OLD.id_tiket THEN
            UPDATE trans_issued_detail SET paid = ROUND(paid - OLD.paid + NEW.paid, 2)
            WHERE id = NEW.id_tiket;
        ELSE
            UPDATE trans_issued_detail SET paid = ROUND(paid - OLD.paid, 2) WHERE id = OLD.id_tiket;
            UPDATE trans_issued_detail SET paid = ROUND(paid + NEW.paid, 2) WHERE id = NEW.id_tiket;
        END IF;
        CALL book_payment_journal(NEW.id, NEW.tanggal, NEW.id_tiket, NEW.paid, NEW.akun_bayar,
                                  NEW.user_id, FALSE);
    END IF;
END$$

CREATE TRIGGER trans_issued_bayar_ad AFTER DELETE ON trans_issued_bayar
FOR EACH ROW
BEGIN
    IF COALESCE(@trigger_disabled, 0) <> 1 THEN
        DELETE FROM acc_jurnal WHERE det_table = 'trans_issued_bayar' AND det_id = OLD.id;
        IF NOT (OLD.id_tiket <=> @book_ticket_leaving) THEN
            UPDATE trans_issued_detail SET paid = ROUND(paid - OLD.paid, 2)
            WHERE id = OLD.id_tiket;
        END IF;
    END IF;
END$$

-- Routine-expense payments ------------------------------------------------------------

-- The journal the routine-expense window wrote for the payment goes with it.
CREATE TRIGGER tran_rutin_lta_ad AFTER DELETE ON tran_rutin_lta
FOR EACH ROW
BEGIN
    IF COALESCE(@trigger_disabled, 0) <> 1 THEN
        DELETE FROM acc_jurnal WHERE det_table = 'tran_rutin_lta' AND det_id = OLD.id;
    END IF;
END$$

-- Chart of accounts ------------------------------------------------------------------

-- A trigger cannot delete rows of its own table, so a parent account is refused rather
-- than deleted with its sub-accounts. Sub-accounts are found by code, since parent_id
-- is not kept up to date by every writer.
CREATE TRIGGER sys_akun_bd BEFORE DELETE ON sys_akun
FOR EACH ROW
BEGIN
    DECLARE v_pesan VARCHAR(128);
    IF level_akun(OLD.kode) < 5
       AND EXISTS (SELECT 1 FROM sys_akun a
                   WHERE a.kode LIKE CONCAT(prefix_akun(OLD.kode), '%') AND a.id <> OLD.id) THEN
        SET v_pesan = CONCAT('Perkiraan ', format_akun(OLD.kode),
                             ' masih memiliki sub-perkiraan dan tidak dapat dihapus.',
                             ' Hapus sub-perkiraannya lebih dulu.');
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_pesan;
    END IF;
    IF EXISTS (SELECT 1 FROM acc_jurnal_detail d WHERE d.rekening = OLD.kode)
       OR EXISTS (SELECT 1 FROM trans_issued_bayar p WHERE p.akun_bayar = OLD.kode)
       OR EXISTS (SELECT 1 FROM ref_bank_account r WHERE r.akun = OLD.kode) THEN
        SET v_pesan = CONCAT('Perkiraan ', format_akun(OLD.kode),
                             ' sudah dipakai dalam jurnal atau transaksi dan tidak dapat dihapus.');
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_pesan;
    END IF;
    -- The role accounts of partners and journal types hold codes without a foreign key.
    IF EXISTS (SELECT 1 FROM ref_customer c
               WHERE OLD.kode IN (c.akun_piutang, c.akun_hutang, c.akun_deposit))
       OR EXISTS (SELECT 1 FROM ref_agen_supplier s
                  WHERE OLD.kode IN (s.akun_deposit, s.akun_transaksi, s.akun_penjualan,
                                     s.akun_piutang, s.akun_hutang, s.akun_bank))
       OR EXISTS (SELECT 1 FROM ref_jenis_jurnal_rek j WHERE j.rek = OLD.kode) THEN
        SET v_pesan = CONCAT('Perkiraan ', format_akun(OLD.kode),
                             ' masih dipakai oleh customer, supplier atau jenis jurnal',
                             ' dan tidak dapat dihapus.');
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_pesan;
    END IF;
END$$

-- Journal lines carry their header's unit and booking date -------------------------------
--
-- Each write of lines also gives the unit's row of acc_jurnal_versi of the writing
-- connection's slot a new number (see 010_tables.sql), in the same transaction: lines written, changed or deleted, and a
-- journal deleted with its lines (the cascade fires no trigger of the lines). A journal
-- whose unit or date changes marks both units once, from the header, and hands the new
-- values to its lines itself; the lines' trigger then neither reads the header again nor
-- marks each line.
-- The mark's INSERT is written out in each trigger: a procedure called per line made
-- inserts of many lines measurably slower (bench/README.md).

-- A line that names no existing header (foreign key checks off while a backup is read
-- back) keeps the values it was given. The header is read once, by its key.
CREATE TRIGGER acc_jurnal_detail_bi BEFORE INSERT ON acc_jurnal_detail
FOR EACH ROW
BEGIN
    DECLARE v_unit VARCHAR(3);
    DECLARE v_tgl_buku DATE;
    DECLARE CONTINUE HANDLER FOR NOT FOUND SET v_tgl_buku = NULL;
    SELECT j.unit, j.tgl_buku INTO v_unit, v_tgl_buku FROM acc_jurnal j WHERE j.id = NEW.kode_jurnal;
    IF v_tgl_buku IS NOT NULL THEN
        SET NEW.unit = v_unit, NEW.tgl_buku = v_tgl_buku;
    END IF;
    INSERT INTO acc_jurnal_versi (unit, slot, versi) VALUES (NEW.unit, CONNECTION_ID() % 1024, UUID_SHORT())
        ON DUPLICATE KEY UPDATE versi = VALUES(versi);
END$$

-- A line that stays in its journal with the unit and date it had (an amount, an account
-- or a text changed) already carries its header's. The header's trigger below hands a
-- new unit or date to the lines of its journal with @book_jurnal_pindah set to the
-- journal, its unit and date and the statement's start: those values are the header's,
-- and the header has marked both units. (The start keeps a value left behind by a
-- statement cut short from serving a later one.)
CREATE TRIGGER acc_jurnal_detail_bu BEFORE UPDATE ON acc_jurnal_detail
FOR EACH ROW
BEGIN
    DECLARE v_unit VARCHAR(3);
    DECLARE v_tgl_buku DATE;
    DECLARE CONTINUE HANDLER FOR NOT FOUND SET v_tgl_buku = NULL;
    IF NOT COALESCE(NEW.kode_jurnal = OLD.kode_jurnal
                    AND @book_jurnal_pindah = CONCAT(NEW.kode_jurnal, '|', NEW.unit, '|', NEW.tgl_buku,
                                                     '|', NOW(6)),
                    FALSE) THEN
        IF NOT (NEW.kode_jurnal <=> OLD.kode_jurnal) OR NOT (NEW.unit <=> OLD.unit)
           OR NOT (NEW.tgl_buku <=> OLD.tgl_buku) THEN
            SELECT j.unit, j.tgl_buku INTO v_unit, v_tgl_buku
              FROM acc_jurnal j WHERE j.id = NEW.kode_jurnal;
            IF v_tgl_buku IS NOT NULL THEN
                SET NEW.unit = v_unit, NEW.tgl_buku = v_tgl_buku;
            END IF;
        END IF;
        INSERT INTO acc_jurnal_versi (unit, slot, versi) VALUES (NEW.unit, CONNECTION_ID() % 1024, UUID_SHORT())
            ON DUPLICATE KEY UPDATE versi = VALUES(versi);
        IF NOT (NEW.unit <=> OLD.unit) THEN
            INSERT INTO acc_jurnal_versi (unit, slot, versi) VALUES (OLD.unit, CONNECTION_ID() % 1024, UUID_SHORT())
                ON DUPLICATE KEY UPDATE versi = VALUES(versi);
        END IF;
    END IF;
END$$

CREATE TRIGGER acc_jurnal_detail_ad AFTER DELETE ON acc_jurnal_detail
FOR EACH ROW
BEGIN
    INSERT INTO acc_jurnal_versi (unit, slot, versi) VALUES (OLD.unit, CONNECTION_ID() % 1024, UUID_SHORT())
        ON DUPLICATE KEY UPDATE versi = VALUES(versi);
END$$

-- A change of the id alone needs nothing: the cascade moves the lines, which keep the
-- header's values. A failed statement leaves @book_jurnal_pindah unset.
CREATE TRIGGER acc_jurnal_au AFTER UPDATE ON acc_jurnal
FOR EACH ROW
BEGIN
    DECLARE EXIT HANDLER FOR SQLEXCEPTION
    BEGIN
        SET @book_jurnal_pindah = NULL;
        RESIGNAL;
    END;
    IF NOT (NEW.unit <=> OLD.unit) OR NOT (NEW.tgl_buku <=> OLD.tgl_buku) THEN
        INSERT INTO acc_jurnal_versi (unit, slot, versi) VALUES (NEW.unit, CONNECTION_ID() % 1024, UUID_SHORT())
            ON DUPLICATE KEY UPDATE versi = VALUES(versi);
        IF NOT (NEW.unit <=> OLD.unit) THEN
            INSERT INTO acc_jurnal_versi (unit, slot, versi) VALUES (OLD.unit, CONNECTION_ID() % 1024, UUID_SHORT())
                ON DUPLICATE KEY UPDATE versi = VALUES(versi);
        END IF;
        SET @book_jurnal_pindah = CONCAT(NEW.id, '|', NEW.unit, '|', NEW.tgl_buku, '|', NOW(6));
        UPDATE acc_jurnal_detail SET unit = NEW.unit, tgl_buku = NEW.tgl_buku
        WHERE kode_jurnal = NEW.id;
        SET @book_jurnal_pindah = NULL;
    END IF;
END$$

-- The cascade takes the lines along without their triggers.
CREATE TRIGGER acc_jurnal_ad AFTER DELETE ON acc_jurnal
FOR EACH ROW
BEGIN
    INSERT INTO acc_jurnal_versi (unit, slot, versi) VALUES (OLD.unit, CONNECTION_ID() % 1024, UUID_SHORT())
        ON DUPLICATE KEY UPDATE versi = VALUES(versi);
END$$

DELIMITER ;
