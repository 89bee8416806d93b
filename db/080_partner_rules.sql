-- Kalvendora database: what keeps customers, their categories and suppliers whole.
--
-- A customer that bookings or receivable journals name, a supplier that bookings name,
-- and a category that customers belong to cannot be deleted: the delete is refused with
-- a message that says why. The columns that point at them (trans_issued.id_cust and
-- id_supp, acc_jurnal.det_id, ref_customer.category_id) hold 0 for "none" or point at
-- several tables, which a foreign key cannot take, so the refusal is kept here.

DELIMITER $$

DROP TRIGGER IF EXISTS ref_customer_bd$$
CREATE TRIGGER ref_customer_bd BEFORE DELETE ON ref_customer
FOR EACH ROW
BEGIN
    DECLARE v_pesan VARCHAR(128);
    IF EXISTS (SELECT 1 FROM trans_issued t WHERE t.id_cust = OLD.id)
       OR EXISTS (SELECT 1 FROM acc_jurnal j WHERE j.det_table = 'ref_customer' AND j.det_id = OLD.id) THEN
        SET v_pesan = LEFT(CONCAT('Customer ', OLD.nama,
                                  ' sudah dipakai dalam transaksi tiket atau jurnal dan tidak dapat dihapus.'),
                           128);
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_pesan;
    END IF;
END$$

DROP TRIGGER IF EXISTS ref_category_customer_bd$$
CREATE TRIGGER ref_category_customer_bd BEFORE DELETE ON ref_category_customer
FOR EACH ROW
BEGIN
    DECLARE v_pesan VARCHAR(128);
    IF EXISTS (SELECT 1 FROM ref_customer c WHERE c.category_id = OLD.id) THEN
        SET v_pesan = LEFT(CONCAT('Kategori ', OLD.kategori,
                                  ' masih dipakai oleh customer dan tidak dapat dihapus.'), 128);
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_pesan;
    END IF;
END$$

DROP TRIGGER IF EXISTS ref_agen_supplier_bd$$
CREATE TRIGGER ref_agen_supplier_bd BEFORE DELETE ON ref_agen_supplier
FOR EACH ROW
BEGIN
    DECLARE v_pesan VARCHAR(128);
    IF EXISTS (SELECT 1 FROM trans_issued t WHERE t.id_supp = OLD.id) THEN
        SET v_pesan = LEFT(CONCAT('Supplier ', OLD.nama,
                                  ' sudah dipakai dalam transaksi tiket dan tidak dapat dihapus.'), 128);
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_pesan;
    END IF;
END$$

DELIMITER ;
