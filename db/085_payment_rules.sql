-- Kalvendora database: a ticket is never paid above what it costs.
--
-- A payment (trans_issued_bayar) may be at most what remains of its ticket (NTC less what
-- is paid), in whole cents; a corrected payment at most what remains once its old amount
-- is taken out. The ticket's row is locked first (select ... for update), so two
-- workstations paying the same ticket at once follow each other: the second finds the
-- first payment counted and is refused with "Pembayaran melebihi sisa piutang.". The check
-- is here, not only in the windows, because only the database sees both payments.
-- While @trigger_disabled is 1 (a backup being restored) payments are taken as they come.

DELIMITER $$

DROP PROCEDURE IF EXISTS book_check_payment$$
CREATE PROCEDURE book_check_payment(IN p_tiket INT, IN p_amount DOUBLE, IN p_returned DOUBLE)
BEGIN
    DECLARE v_ntc DOUBLE;
    DECLARE v_paid DOUBLE;
    SELECT ntc, paid INTO v_ntc, v_paid FROM trans_issued_detail WHERE id = p_tiket FOR UPDATE;
    IF v_ntc IS NOT NULL
       AND ROUND(COALESCE(p_amount, 0), 2)
           > ROUND(v_ntc - COALESCE(v_paid, 0) + COALESCE(p_returned, 0), 2) THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Pembayaran melebihi sisa piutang.';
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

-- A correction that raises the amount, or moves the payment to another ticket.
DROP TRIGGER IF EXISTS trans_issued_bayar_bu$$
CREATE TRIGGER trans_issued_bayar_bu BEFORE UPDATE ON trans_issued_bayar
FOR EACH ROW
BEGIN
    IF COALESCE(@trigger_disabled, 0) <> 1
       AND (NOT (NEW.id_tiket <=> OLD.id_tiket) OR ROUND(NEW.paid, 2) > ROUND(OLD.paid, 2)) THEN
        CALL book_check_payment(NEW.id_tiket, NEW.paid,
                                IF(NEW.id_tiket <=> OLD.id_tiket, OLD.paid, 0));
    END IF;
END$$

DELIMITER ;
