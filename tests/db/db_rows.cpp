/*
 * DbRows runs statements and queries on one QSqlDatabase, keeping the last insert id and the last
 * error text. It builds the test rows (suppliers, bank accounts, customers, bookings with tickets,
 * payments) on top of exec, value and rows. A failed statement stores the server message plus "
 * in: " and the SQL, and returns false, 0 or an empty result, so callers chain helpers with && and
 * stop at the first failure. A booking header is written before its tickets because each ticket
 * binds the header's id. Helpers that change a session setting put it back while keeping the
 * earlier error text.
 */
#include "tests/db/db_rows.h"

#include "tests/support/test_database.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <atomic>

namespace {
// Binds positionally in list order to the "?" placeholders; an empty list binds nothing.
void bindAll(QSqlQuery &q, const QVariantList &values)
{
    for (const QVariant &v : values)
        q.addBindValue(v);
}
}  // namespace

// The serial comes from one counter shared by the whole process, starting at 1. For example,
// serial 7 gives an order number ending "-00007" and booking code "BK0007"; larger serials widen
// the field rather than being cut.
BookingRow uniqueBooking(const QString &paymentType, int supplierId, int customerId, const QList<TicketRow> &tickets)
{
    // Atomic: sessions of one test make bookings from threads of their own at once.
    static std::atomic<int> next{0};
    const int serial = ++next;
    BookingRow b;
    b.noPo = QStringLiteral("KP001TPO-20240510-%1").arg(serial, 5, 10, QLatin1Char('0'));
    b.kodeBooking = QStringLiteral("BK%1").arg(serial, 4, 10, QLatin1Char('0'));
    b.paymentType = paymentType;
    b.supplierId = supplierId;
    b.customerId = customerId;
    b.tickets = tickets;
    return b;
}

QSqlDatabase openConnection(const TestDatabase &test, const QString &name)
{
    // With a connection name already in use, Qt's addDatabase replaces the old connection.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name);
    db.setHostName(test.server().host);
    db.setPort(test.server().port);
    db.setUserName(test.server().user);
    db.setPassword(test.server().password);
    db.setDatabaseName(test.name());
    // The character set is only set when the open succeeds. A failed open still returns the
    // connection, so the caller checks isOpen() or lastError().
    if (db.open())
        QSqlQuery(db).exec(QStringLiteral("SET NAMES utf8mb4 COLLATE utf8mb4_unicode_ci"));
    return db;
}

bool DbRows::exec(const QString &sql, const QVariantList &values)
{
    QSqlQuery q(m_db);
    bool ok = false;
    // Without values the text goes straight to exec unprepared; with values it is prepared and
    // bound first.
    if (values.isEmpty()) {
        ok = q.exec(sql);
    } else {
        ok = q.prepare(sql);
        if (ok) {
            bindAll(q, values);
            ok = q.exec();
        }
    }
    if (!ok) {
        m_error = q.lastError().text() + QStringLiteral(" in: ") + sql;
        return false;
    }
    // Taken after every successful statement, so it reflects only the latest one, and the insert
    // helpers read it immediately. A statement with no id reads as 0.
    m_lastInsertId = q.lastInsertId().toLongLong();
    return true;
}

bool DbRows::armCollision(const QString &event, const QString &table)
{
    // Dropping first lets arming again replace the trigger instead of failing on its existing
    // name. Event and table are put into the text, not bound, so they must be plain keywords and
    // identifiers.
    return dropCollision()
        && exec(QStringLiteral("create trigger test_collide_once before %1 on %2 for each row "
                               "begin if @test_collide = 1 then set @test_collide = 0; "
                               "signal sqlstate '40001' set mysql_errno = 1213, message_text = "
                               "'Deadlock found when trying to get lock; try restarting transaction'; end if; end")
                    .arg(event, table));
}

bool DbRows::deleteTicketsNumbered(const QStringList &numbers)
{
    for (const QString &number : numbers) {
        // The third column is true when the status equals "cancel" in any letter case.
        const QList<QVariantList> found =
            rows(QStringLiteral(
                     "select id, issue_id, lower(status_tiket) = 'cancel' from trans_issued_detail where no_tiket = ?"),
                 {number});
        for (const QVariantList &ticket : found) {
            // A cancelled ticket is removed by deleteCancelledTicket. The delete by id that
            // follows then matches no row and still succeeds.
            if (ticket.value(2).toBool() && !deleteCancelledTicket(ticket.value(0).toInt(), ticket.value(1).toInt()))
                return false;
            // The header is removed only when no detail rows remain, so its id is bound twice,
            // once for each placeholder.
            if (!exec(QStringLiteral("delete from trans_issued_detail where id = ?"), {ticket.value(0)})
                || !exec(QStringLiteral("delete from trans_issued where id = ? and not exists "
                                        "(select 1 from trans_issued_detail d where d.issue_id = ?)"),
                         {ticket.value(1), ticket.value(1)}))
                return false;
        }
    }
    return true;
}

// The database refuses to delete a cancelled ticket; a test clears the books it left by
// hand (the booking's cancellation journals, the ticket's payment journals and sale lines)
// and then deletes it with the triggers off.
bool DbRows::deleteCancelledTicket(int ticketId, int bookingId)
{
    // The && chain stops at the first failed delete, before @trigger_disabled is set. The journals
    // are cleared while the triggers are still active.
    const bool cleared =
        exec(QStringLiteral("delete from acc_jurnal where det_table = 'trans_issued' and det_id = ? and jenis = 'KCO'"),
             {bookingId})
        && exec(QStringLiteral("delete j from acc_jurnal j join trans_issued_bayar p on j.det_table = "
                               "'trans_issued_bayar' and j.det_id = p.id where p.id_tiket = ?"),
                {ticketId})
        && exec(QStringLiteral(
                    "delete d from acc_jurnal_detail d join acc_jurnal j on j.id = d.kode_jurnal "
                    "where j.det_table = 'trans_issued' and j.det_id = ? and j.jenis = 'KJO' and d.detail = ?"),
                {bookingId, ticketId})
        && exec(QStringLiteral("set @trigger_disabled = 1"));
    // The variable is reset whether or not the delete worked, so the session is not left with
    // triggers off. The saved message keeps the reset statement from overwriting the error of the
    // step that failed.
    const bool deleted = cleared && exec(QStringLiteral("delete from trans_issued_detail where id = ?"), {ticketId});
    const QString error = m_error;
    exec(QStringLiteral("set @trigger_disabled = null"));
    m_error = error;
    return deleted;
}

bool DbRows::dropCollision()
{
    return exec(QStringLiteral("drop trigger if exists test_collide_once"));
}

bool DbRows::call(const QString &sql, QList<QVariantMap> *rows, QStringList *columns)
{
    QSqlQuery q(m_db);
    if (!q.exec(sql)) {
        m_error = q.lastError().text() + QStringLiteral(" in: ") + sql;
        return false;
    }
    const QSqlRecord record = q.record();
    // Column names come from the record, so they are filled even when the result has no rows.
    if (columns) {
        columns->clear();
        for (int i = 0; i < record.count(); ++i)
            *columns << record.fieldName(i);
    }
    if (rows)
        rows->clear();
    while (q.next()) {
        QVariantMap row;
        // Rows are keyed by column name, so two columns with the same name collapse into one
        // entry, the later value winning.
        for (int i = 0; i < record.count(); ++i)
            row.insert(record.fieldName(i), q.value(i));
        if (rows)
            *rows << row;
    }
    // Every further result set is read to its end; unread results would leave the MySQL connection
    // out of sync for the next statement.
    while (q.nextResult()) {
        while (q.next()) {
        }
    }
    // This catches an error raised while reading a later result set, so a procedure that fails
    // after its first select still reports false.
    const bool failed = q.lastError().isValid();
    if (failed)
        m_error = q.lastError().text() + QStringLiteral(" in: ") + sql;
    q.clear();
    return !failed;
}

bool DbRows::execWaitingBriefly(const QString &sql, const QVariantList &values)
{
    // If the timeout cannot be set, the statement is never run.
    if (!exec(QStringLiteral("set session innodb_lock_wait_timeout = 1")))
        return false;
    const bool done = exec(sql, values);
    // Saved so that restoring the default timeout cannot replace the message of the statement,
    // such as a lock wait timeout.
    const QString error = m_error;
    exec(QStringLiteral("set session innodb_lock_wait_timeout = default"));
    m_error = error;
    return done;
}

QVariant DbRows::value(const QString &sql, const QVariantList &values)
{
    const QList<QVariantList> all = rows(sql, values);
    // Failure and an empty result both give an invalid QVariant; only error() tells them apart.
    if (all.isEmpty() || all.first().isEmpty())
        return {};
    return all.first().first();
}

QList<QVariantList> DbRows::rows(const QString &sql, const QVariantList &values)
{
    QList<QVariantList> result;
    QSqlQuery q(m_db);
    // Always prepared, even with no values, unlike exec.
    bool ok = q.prepare(sql);
    if (ok) {
        bindAll(q, values);
        ok = q.exec();
    }
    if (!ok) {
        m_error = q.lastError().text() + QStringLiteral(" in: ") + sql;
        return result;
    }
    while (q.next()) {
        QVariantList row;
        for (int i = 0; i < q.record().count(); ++i)
            row << q.value(i);
        result << row;
    }
    return result;
}

int DbRows::insertSupplier(const QString &nama, const SupplierAccounts &a, int airlineId)
{
    // The type, account and country are fixed for every test supplier; only the name, role
    // accounts and airline vary.
    if (!exec(QStringLiteral("insert into ref_agen_supplier (tipe, akun, nama, negara, "
                             "akun_deposit, akun_transaksi, akun_penjualan, akun_piutang, "
                             "akun_hutang, akun_bank, id_maskapai) "
                             "values ('S', '0000000', ?, 'ID', ?, ?, ?, ?, ?, ?, ?)"),
              {nama, a.deposit, a.transaksi, a.penjualan, a.piutang, a.hutang, a.bank, airlineId}))
        return 0;
    return int(m_lastInsertId);
}

int DbRows::insertBankAccount(const QString &bankName, const QString &akun)
{
    if (!exec(QStringLiteral("insert into ref_bank (kode, nama) values ('999', ?)"), {bankName}))
        return 0;
    // Kept aside because the second insert overwrites m_lastInsertId.
    const qint64 bankId = m_lastInsertId;
    if (!exec(QStringLiteral("insert into ref_bank_account (master_table, master_id, bank_id, "
                             "no_rek, nama, akun) values ('own', 0, ?, '555-1', 'PT Uji', ?)"),
              {bankId, akun}))
        return 0;
    return int(m_lastInsertId);
}

int DbRows::insertCustomer(const QString &nama, const QString &akunPiutang)
{
    // The lowest existing category is used. With no categories, min() yields NULL and the insert
    // binds NULL.
    const QVariant category = value(QStringLiteral("select min(id) from ref_category_customer"));
    if (!exec(QStringLiteral("insert into ref_customer (category_id, nama, akun_piutang, "
                             "akun_hutang, akun_deposit) values (?, ?, ?, '2110201', '2120101')"),
              {category, nama, akunPiutang}))
        return 0;
    return int(m_lastInsertId);
}

bool DbRows::insertBooking(const BookingRow &b, BookingIds *ids)
{
    *ids = BookingIds{};
    if (!m_db.transaction()) {
        m_error = m_db.lastError().text();
        return false;
    }
    if (!writeBooking(b, ids)) {
        m_db.rollback();
        return false;
    }
    // A failed commit returns false without an explicit rollback.
    if (!m_db.commit()) {
        m_error = m_db.lastError().text();
        return false;
    }
    return true;
}

QString DbRows::unusedNumber(const QString &table, const QString &column, const QString &number)
{
    // An empty number is returned as it is and is never suffixed.
    if (number.isEmpty())
        return number;
    const QString used = QStringLiteral("select count(*) from %1 where %2 = ?").arg(table, column);
    QString free = number;
    // For example, with "T-1" and "T-1/2" both taken, the loop tries "/2", then "/3", and returns
    // "T-1/3". Table and column are put into the text; the number is bound.
    for (int again = 2; value(used, {free}).toInt() > 0; ++again)
        free = number + u'/' + QString::number(again);
    return free;
}

bool DbRows::writeBooking(const BookingRow &given, BookingIds *ids)
{
    *ids = BookingIds{};
    // The database takes an order number and a ticket number once. The cases book the same
    // numbers again in one database (a row of data after another): a number used already
    // is written with a suffix ("T-1/2"); the first booking keeps it as given.
    BookingRow b = given;
    // The numbers are rewritten on the local copy, so the caller's BookingRow keeps the numbers as
    // given.
    b.noPo = unusedNumber(QStringLiteral("trans_issued"), QStringLiteral("no_po"), b.noPo);
    for (TicketRow &t : b.tickets)
        t.noTiket = unusedNumber(QStringLiteral("trans_issued_detail"), QStringLiteral("no_tiket"), t.noTiket);
    // The payment date reuses the booking date. Status, transit list and discount are fixed.
    bool ok = exec(QStringLiteral("insert into trans_issued (no_po, nama, kontak, tanggal, "
                                  "kode_booking, departure_id, arrival_id, transit_ids, "
                                  "airline_id, id_supp, id_cust, flight_no, status, "
                                  "payment_type, payment_bank_id, payment_date, user_id, unit, "
                                  "diskon) values (?, 'Kontak Uji', '0812', ?, ?, ?, ?, '', ?, "
                                  "?, ?, ?, 'Lunas', ?, ?, ?, ?, ?, 0)"),
                   {b.noPo, b.tanggal, b.kodeBooking, b.departureId, b.arrivalId, b.airlineId, b.supplierId,
                    b.customerId, b.flightNo, b.paymentType, b.paymentBankId, b.tanggal, b.userId, b.unit});
    // The header id must be known before the loop, since each ticket binds it as issue_id.
    if (ok)
        ids->booking = int(m_lastInsertId);
    for (const TicketRow &t : b.tickets) {
        // The loop stops at the first failed insert. ids->tickets keeps the ids written so far, in
        // ticket order.
        if (!ok)
            break;
        ok = exec(QStringLiteral("insert into trans_issued_detail (issue_id, pass_salutation, "
                                 "pass_name, sex, age, no_tiket, nta, ntc, paid) "
                                 "values (?, 'Mr.', ?, 'Laki-Laki', 30, ?, ?, ?, ?)"),
                  {ids->booking, t.name, t.noTiket, t.nta, t.ntc, t.paid});
        if (ok)
            ids->tickets << int(m_lastInsertId);
    }
    return ok;
}

int DbRows::insertPayment(int ticketId, double amount, const QString &akunBayar, const QString &tanggal)
{
    if (!exec(QStringLiteral("insert into trans_issued_bayar (tanggal, id_tiket, paid, "
                             "akun_bayar, user_id) values (?, ?, ?, ?, 'Kasir Uji')"),
              {tanggal, ticketId, amount, akunBayar}))
        return 0;
    return int(m_lastInsertId);
}

QList<qint64> DbRows::journalsOf(const QString &detTable, int detId)
{
    QList<qint64> ids;
    // The ids come in ascending order; the list is empty both when there are none and on failure.
    for (const QVariantList &row : rows(QStringLiteral("select id from acc_jurnal where "
                                                       "det_table = ? and det_id = ? order by id"),
                                        {detTable, detId}))
        ids << row.first().toLongLong();
    return ids;
}

QList<QVariantList> DbRows::linesOf(qint64 journalId)
{
    return rows(QStringLiteral("select rekening, detail, debet, kredit from acc_jurnal_detail "
                               "where kode_jurnal = ? order by id"),
                {journalId});
}

QStringList DbRows::databaseImage(const QStringList &leftOut)
{
    QStringList image;
    for (const QVariantList &table :
         rows(QStringLiteral("select table_name from information_schema.tables where table_schema = database() "
                             "and table_type = 'BASE TABLE' order by table_name"))) {
        const QString name = table.first().toString();
        // leftOut is matched by exact, case-sensitive name.
        if (leftOut.contains(name))
            continue;
        // CHECKSUM TABLE returns the table name and the checksum. The second column of the first
        // row is taken, and a failure leaves an empty text after "=".
        const QVariant sum = rows(QStringLiteral("checksum table `%1`").arg(name)).value(0).value(1);
        image << name + u'=' + sum.toString();
    }
    // Routines, triggers and views are merged into one list sorted by the combined text, so kinds
    // interleave by that text. An armed test_collide_once trigger also shows up here.
    for (const QVariantList &object : rows(QStringLiteral(
             "select concat(routine_type, ' ', routine_name) from information_schema.routines "
             "where routine_schema = database() union all "
             "select concat('TRIGGER ', trigger_name) from information_schema.triggers "
             "where trigger_schema = database() union all "
             "select concat('VIEW ', table_name) from information_schema.views where table_schema = database() "
             "order by 1")))
        image << object.first().toString();
    return image;
}
