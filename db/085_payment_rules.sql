-- Kalvendora database: a ticket's money is held right by the database, whoever writes it.
--
-- A payment (trans_issued_bayar) may be at most what remains of its ticket (NTC less what
-- is paid), in whole cents; a corrected payment at most what remains once its old amount
-- is taken out. The ticket's row is locked first (select ... for update), so two
-- workstations paying the same ticket at once follow each other: the second finds the
-- first payment counted and is refused with "Pembayaran melebihi sisa piutang.". The check
-- is here, not only in the windows, because only the database sees both payments.
--
-- A cancelled ticket takes no payment, new or corrected, and its NTA, NTC and paid amount
-- stay as the cancellation found them: its cancellation journal reversed exactly those.
-- The refusal names the booking: "Tiket ini [<kode booking>] sudah dibatalkan.".
--
-- A ticket's paid amount is what was paid at issue plus its payments: a write that sets it
-- below what its payments add up to, or above its NTC, is refused, and so is an NTC set
-- below what is paid. Only a change is checked, so rows an older version left otherwise
-- can still be written in their other columns.
--
-- While @trigger_disabled is 1 (a backup being restored) rows are taken as they come.

DELIMITER $$

DROP PROCEDURE IF EXISTS book_check_payment$$
CREATE PROCEDURE book_check_payment(IN p_tiket INT, IN p_amount DOUBLE, IN p_returned DOUBLE)
BEGIN
    DECLARE v_ntc DOUBLE;
    DECLARE v_paid DOUBLE;
    DECLARE v_status VARCHAR(20);
    DECLARE v_issue_id INT;
    SELECT ntc, paid, status_tiket, issue_id INTO v_ntc, v_paid, v_status, v_issue_id
      FROM trans_issued_detail WHERE id = p_tiket FOR UPDATE;
    IF LOWER(v_status) = 'cancel' THEN
        CALL book_refuse_cancelled(v_issue_id);
    END IF;
    IF v_ntc IS NOT NULL
       AND ROUND(COALESCE(p_amount, 0), 2)
           > ROUND(v_ntc - COALESCE(v_paid, 0) + COALESCE(p_returned, 0), 2) THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Pembayaran melebihi sisa piutang.';
    END IF;
END$$

-- Refuses the running statement: the ticket of the booking is cancelled.
DROP PROCEDURE IF EXISTS book_refuse_cancelled$$
CREATE PROCEDURE book_refuse_cancelled(IN p_issue_id INT)
BEGIN
    DECLARE v_pesan VARCHAR(128);
    SET v_pesan = LEFT(CONCAT('Tiket ini [',
                              COALESCE((SELECT b.kode_booking FROM trans_issued b WHERE b.id = p_issue_id), ''),
                              '] sudah dibatalkan.'), 128);
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_pesan;
END$$

-- Locks the ticket's row and refuses the running statement when the ticket is cancelled.
DROP PROCEDURE IF EXISTS book_check_not_cancelled$$
CREATE PROCEDURE book_check_not_cancelled(IN p_tiket INT)
BEGIN
    DECLARE v_status VARCHAR(20);
    DECLARE v_issue_id INT;
    SELECT status_tiket, issue_id INTO v_status, v_issue_id
      FROM trans_issued_detail WHERE id = p_tiket FOR UPDATE;
    IF LOWER(v_status) = 'cancel' THEN
        CALL book_refuse_cancelled(v_issue_id);
    END IF;
END$$

DROP TRIGGER IF EXISTS trans_issued_bayar_bi$$
CREATE TRIGGER trans_issued_bayar_bi BEFORE INSERT ON trans_issued_bayar
FOR EACH ROW
BEGIN
    IF COALESCE(@trigger_disabled, 0) <> 1 THEN
        CALL book_check_payment(NEW.id_tiket, NEW.paid, 0);
    END IF;
END$$

-- A correction: one that raises the amount or moves the payment to another ticket is
-- checked against what remains; any correction of a cancelled ticket's payment is refused.
DROP TRIGGER IF EXISTS trans_issued_bayar_bu$$
CREATE TRIGGER trans_issued_bayar_bu BEFORE UPDATE ON trans_issued_bayar
FOR EACH ROW
BEGIN
    IF COALESCE(@trigger_disabled, 0) <> 1 THEN
        IF NOT (NEW.id_tiket <=> OLD.id_tiket) OR ROUND(NEW.paid, 2) > ROUND(OLD.paid, 2) THEN
            CALL book_check_payment(NEW.id_tiket, NEW.paid,
                                    IF(NEW.id_tiket <=> OLD.id_tiket, OLD.paid, 0));
        END IF;
        CALL book_check_not_cancelled(OLD.id_tiket);
    END IF;
END$$

-- A payment of a cancelled ticket stays: the cancellation reversed what was paid then.
DROP TRIGGER IF EXISTS trans_issued_bayar_bd$$
CREATE TRIGGER trans_issued_bayar_bd BEFORE DELETE ON trans_issued_bayar
FOR EACH ROW
BEGIN
    IF COALESCE(@trigger_disabled, 0) <> 1 AND NOT (OLD.id_tiket <=> @book_ticket_leaving) THEN
        CALL book_check_not_cancelled(OLD.id_tiket);
    END IF;
END$$

-- The ticket's own row: what its money may become.
DROP TRIGGER IF EXISTS trans_issued_detail_bu$$
CREATE TRIGGER trans_issued_detail_bu BEFORE UPDATE ON trans_issued_detail
FOR EACH ROW
BEGIN
    DECLARE v_payments DOUBLE;
    IF COALESCE(@trigger_disabled, 0) <> 1 THEN
        IF LOWER(OLD.status_tiket) = 'cancel'
           AND (ROUND(NEW.paid, 2) <> ROUND(OLD.paid, 2) OR ROUND(NEW.ntc, 2) <> ROUND(OLD.ntc, 2)
                OR ROUND(NEW.nta, 2) <> ROUND(OLD.nta, 2) OR LOWER(NEW.status_tiket) <> 'cancel') THEN
            CALL book_refuse_cancelled(OLD.issue_id);
        END IF;
        IF ROUND(NEW.paid, 2) <> ROUND(OLD.paid, 2) OR ROUND(NEW.ntc, 2) <> ROUND(OLD.ntc, 2) THEN
            IF ROUND(NEW.paid, 2) > ROUND(NEW.ntc, 2) THEN
                IF ROUND(NEW.ntc, 2) <> ROUND(OLD.ntc, 2) THEN
                    CALL book_refuse('NTC tidak boleh lebih kecil dari yang sudah dibayar.');
                END IF;
                CALL book_refuse('Dibayar tidak boleh melebihi NTC.');
            END IF;
        END IF;
        IF ROUND(NEW.paid, 2) < ROUND(OLD.paid, 2) THEN
            SET v_payments = (SELECT COALESCE(SUM(p.paid), 0) FROM trans_issued_bayar p
                              WHERE p.id_tiket = NEW.id);
            IF ROUND(NEW.paid, 2) < ROUND(v_payments, 2) THEN
                CALL book_refuse('Dibayar tidak boleh lebih kecil dari jumlah pembayaran tiket ini.');
            END IF;
        END IF;
    END IF;
END$$

DELIMITER ;
