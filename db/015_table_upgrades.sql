-- Kalvendora database: brings tables made by an older 010_tables.sql up to date.
--
-- 010_tables.sql creates a missing table and leaves an existing one as it is, so a table
-- made before a column or an index was added to it lacks them. This script adds what is
-- missing, each change only when it is missing: on a database made by the current
-- 010_tables.sql it changes nothing, and it can be loaded again and again. It runs before
-- the triggers (040_triggers.sql), which keep the new columns right from then on.

SET NAMES utf8mb4 COLLATE utf8mb4_unicode_ci;

-- ---------------------------------------------------------------------------------------
-- Journal lines: their journal's unit and booking date, and the covering indexes
-- ---------------------------------------------------------------------------------------

ALTER TABLE acc_jurnal_detail
    ADD COLUMN IF NOT EXISTS unit     VARCHAR(3) NOT NULL DEFAULT '' AFTER kredit,
    ADD COLUMN IF NOT EXISTS tgl_buku DATE       NULL AFTER unit;

-- Lines that do not carry their journal's date yet get unit and date from their header,
-- once: every journal has a booking date, and from here on the triggers copy both, so a
-- line without a date is one written before the columns existed. (Where a load was cut
-- between adding the columns and this fill, the next load fills what is left.)
UPDATE acc_jurnal_detail d
JOIN acc_jurnal j ON j.id = d.kode_jurnal
SET d.unit = j.unit, d.tgl_buku = j.tgl_buku
WHERE d.tgl_buku IS NULL;

-- The lines of a journal used to be indexed by the journal alone; the index under the
-- same name now also holds the account and the amounts. It is replaced in one statement,
-- so the foreign key to the header always has an index.
SET @kv_upgrade = IF(
    (SELECT GROUP_CONCAT(COLUMN_NAME ORDER BY SEQ_IN_INDEX)
     FROM information_schema.STATISTICS
     WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'acc_jurnal_detail'
       AND INDEX_NAME = 'ix_acc_jurnal_detail_jurnal') <=> 'kode_jurnal,rekening,debet,kredit',
    'DO 0',
    'ALTER TABLE acc_jurnal_detail DROP INDEX IF EXISTS ix_acc_jurnal_detail_jurnal,
         ADD INDEX ix_acc_jurnal_detail_jurnal (kode_jurnal, rekening, debet, kredit)');
PREPARE kv_upgrade FROM @kv_upgrade;
EXECUTE kv_upgrade;
DEALLOCATE PREPARE kv_upgrade;
SET @kv_upgrade = NULL;

ALTER TABLE acc_jurnal_detail
    ADD INDEX IF NOT EXISTS ix_acc_jurnal_detail_books (unit, rekening, tgl_buku, debet, kredit);

-- ---------------------------------------------------------------------------------------
-- Tickets: the past-passenger lookup reads names in order
-- ---------------------------------------------------------------------------------------

ALTER TABLE trans_issued_detail
    ADD INDEX IF NOT EXISTS ix_trans_issued_detail_pass_name (pass_name);

-- ---------------------------------------------------------------------------------------
-- Bookings name their sale journal; the change mark of the journal lines has a row per
-- connection slot
-- ---------------------------------------------------------------------------------------

ALTER TABLE trans_issued
    ADD COLUMN IF NOT EXISTS kode_jurnal BIGINT NOT NULL DEFAULT 0 AFTER diskon;

-- A booking written before the column existed gets its sale journal's id once (where a
-- load was cut short, the next load fills what is left).
UPDATE trans_issued b
JOIN (SELECT j.det_id, MIN(j.id) AS id FROM acc_jurnal j
      WHERE j.det_table = 'trans_issued' AND j.jenis = 'KJO' GROUP BY j.det_id) s ON s.det_id = b.id
SET b.kode_jurnal = s.id
WHERE b.kode_jurnal = 0;

-- ---------------------------------------------------------------------------------------
-- An order number is used by one booking, a ticket number issued once
-- ---------------------------------------------------------------------------------------

-- The keys hold the numbers through a column of their own that makes an empty number
-- NULL (bookings and tickets without one may be many). A database written before the
-- keys existed may hold a number twice (a booking saved twice by the old new-issue form).
-- Those rows are left as they are, numbers and journals alike: the key is then not made,
-- and the next load of the scripts makes it once the duplicates are mended.
-- (Duplicates: select no_po from trans_issued where no_po <> '' group by no_po having
-- count(*) > 1, and likewise no_tiket of trans_issued_detail.)
ALTER TABLE trans_issued
    ADD COLUMN IF NOT EXISTS no_po_unik VARCHAR(30) AS (NULLIF(no_po, '')) VIRTUAL AFTER kode_jurnal;
ALTER TABLE trans_issued_detail
    ADD COLUMN IF NOT EXISTS no_tiket_unik VARCHAR(30) AS (NULLIF(no_tiket, '')) VIRTUAL AFTER retur_adm;

SET @kv_upgrade = IF(
    EXISTS (SELECT 1 FROM trans_issued WHERE no_po <> '' GROUP BY no_po HAVING COUNT(*) > 1),
    'DO 0',
    'ALTER TABLE trans_issued ADD UNIQUE KEY IF NOT EXISTS uq_trans_issued_no_po (no_po_unik)');
PREPARE kv_upgrade FROM @kv_upgrade;
EXECUTE kv_upgrade;
DEALLOCATE PREPARE kv_upgrade;

SET @kv_upgrade = IF(
    EXISTS (SELECT 1 FROM trans_issued_detail WHERE no_tiket <> '' GROUP BY no_tiket HAVING COUNT(*) > 1),
    'DO 0',
    'ALTER TABLE trans_issued_detail ADD UNIQUE KEY IF NOT EXISTS uq_trans_issued_detail_no_tiket (no_tiket_unik)');
PREPARE kv_upgrade FROM @kv_upgrade;
EXECUTE kv_upgrade;
DEALLOCATE PREPARE kv_upgrade;
SET @kv_upgrade = NULL;

-- The change mark had one row per unit, which every writer of the unit locked until it
-- committed. Its rows are now per unit and connection slot; the old row becomes slot 0.
ALTER TABLE acc_jurnal_versi
    ADD COLUMN IF NOT EXISTS slot SMALLINT UNSIGNED NOT NULL DEFAULT 0 AFTER unit;
SET @kv_upgrade = IF(
    (SELECT GROUP_CONCAT(COLUMN_NAME ORDER BY SEQ_IN_INDEX)
     FROM information_schema.STATISTICS
     WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'acc_jurnal_versi'
       AND INDEX_NAME = 'PRIMARY') <=> 'unit,slot',
    'DO 0',
    'ALTER TABLE acc_jurnal_versi DROP PRIMARY KEY, ADD PRIMARY KEY (unit, slot)');
PREPARE kv_upgrade FROM @kv_upgrade;
EXECUTE kv_upgrade;
DEALLOCATE PREPARE kv_upgrade;
SET @kv_upgrade = NULL;

-- ---------------------------------------------------------------------------------------
-- Restores: how the last replay stands, from which workstation, with its safety backup
-- ---------------------------------------------------------------------------------------

ALTER TABLE sys_restore
    ADD COLUMN IF NOT EXISTS status        VARCHAR(12) NOT NULL DEFAULT '' AFTER dipulihkan,
    ADD COLUMN IF NOT EXISTS workstation   VARCHAR(64) NOT NULL DEFAULT '' AFTER status,
    ADD COLUMN IF NOT EXISTS file_pengaman TEXT        NULL AFTER workstation;
