-- Kalvendora database: what keeps the banks and bank accounts whole.
--
-- A bank that bank accounts still name, and a bank account that bookings were paid into,
-- cannot be deleted: the delete is refused with a message that says why. The columns
-- that point at them (ref_bank_account.bank_id, trans_issued.payment_bank_id) hold 0 for
-- "none", which a foreign key cannot take, so the refusal is kept here.

-- The refusal of a bank account looks its bookings up by this column.
CREATE INDEX IF NOT EXISTS ix_trans_issued_payment_bank ON trans_issued (payment_bank_id);

DELIMITER $$

DROP TRIGGER IF EXISTS ref_bank_bd$$
CREATE TRIGGER ref_bank_bd BEFORE DELETE ON ref_bank
FOR EACH ROW
BEGIN
    DECLARE v_pesan VARCHAR(128);
    IF EXISTS (SELECT 1 FROM ref_bank_account r WHERE r.bank_id = OLD.id) THEN
        -- Most banks are named "Bank ..." already: the word is not said twice.
        SET v_pesan = LEFT(CONCAT(IF(TRIM(OLD.nama) LIKE 'Bank %', '', 'Bank '), TRIM(OLD.nama),
                                  ' masih dipakai oleh rekening bank dan tidak dapat dihapus.'), 128);
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_pesan;
    END IF;
END$$

DROP TRIGGER IF EXISTS ref_bank_account_bd$$
CREATE TRIGGER ref_bank_account_bd BEFORE DELETE ON ref_bank_account
FOR EACH ROW
BEGIN
    DECLARE v_pesan VARCHAR(128);
    IF EXISTS (SELECT 1 FROM trans_issued t WHERE t.payment_bank_id = OLD.id) THEN
        SET v_pesan = LEFT(CONCAT('Rekening ', OLD.no_rek,
                                  ' sudah dipakai dalam transaksi tiket dan tidak dapat dihapus.'), 128);
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_pesan;
    END IF;
END$$

DELIMITER ;
