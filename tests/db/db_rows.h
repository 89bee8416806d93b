#pragma once
// Small helpers for the database tests: run a statement with positional values, read one
// value, and put suppliers, bookings with tickets and payments into the test database the
// way the windows do (a booking and its tickets in one transaction, header first).
//
// Every helper reports failure by its result and keeps the server's message in error(),
// so a test checks it with QVERIFY2(..., qPrintable(rows.error())).

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

struct TicketRow
{
    QString name;
    QString noTiket;
    double nta = 0;
    double ntc = 0;
    double paid = 0;
};

struct BookingRow
{
    QString noPo = QStringLiteral("KP001TPO-20240510-00001");
    QString tanggal = QStringLiteral("2024-05-10");
    QString kodeBooking = QStringLiteral("KB1234");
    QString flightNo = QStringLiteral("GA404");
    QString paymentType = QStringLiteral("Cash");
    int paymentBankId = 0;
    int supplierId = 0;
    int customerId = 0;
    int airlineId = 0;
    int departureId = 0;
    int arrivalId = 0;
    QString unit = QStringLiteral("001");
    QString userId = QStringLiteral("Admin");
    QList<TicketRow> tickets;
};

// A booking of the supplier and customer with an order number and booking code that no
// other booking of the test run has.
BookingRow uniqueBooking(const QString &paymentType, int supplierId, int customerId, const QList<TicketRow> &tickets);

struct BookingIds
{
    int booking = 0;
    QList<int> tickets;
};

// The role accounts of a supplier; empty text for a role left unset.
struct SupplierAccounts
{
    QString deposit = QStringLiteral("1140101");
    QString transaksi = QStringLiteral("5110101");
    QString penjualan = QStringLiteral("4110101");
    QString piutang = QStringLiteral("1130201");
    QString hutang = QStringLiteral("2110101");
    QString bank = QStringLiteral("1120101");
};

class TestDatabase;

// Opens another connection to the test database under the given name (for a second
// session or another thread); the caller closes it and removes it by name.
QSqlDatabase openConnection(const TestDatabase &db, const QString &name);

class DbRows
{
public:
    explicit DbRows(const QSqlDatabase &db)
        : m_db(db)
    {
    }

    // One statement; values bind to its "?" in order.
    bool exec(const QString &sql, const QVariantList &values = {});
    // The same, as another workstation that waits at most a second for a row a session of
    // the program holds: false, with "Lock wait timeout" in error(), when it gave up.
    bool execWaitingBriefly(const QString &sql, const QVariantList &values = {});
    // The first column of the first row; an invalid QVariant on failure or no row.
    QVariant value(const QString &sql, const QVariantList &values = {});
    // Every row of a query, each as its list of column values.
    QList<QVariantList> rows(const QString &sql, const QVariantList &values = {});
    // A statement sent as plain text, never prepared, as the program sends every CALL of
    // a procedure: the rows of its first result set (column name -> value) and the column
    // names in order; every further result set is read and the query cleared, so the
    // connection stays usable. Literals in the text must be quoted by the caller.
    bool call(const QString &sql, QList<QVariantMap> *rows = nullptr, QStringList *columns = nullptr);
    qint64 lastInsertId() const { return m_lastInsertId; }
    QString error() const { return m_error; }

    // Returns the new id, 0 on failure.
    int insertSupplier(const QString &nama, const SupplierAccounts &accounts = {}, int airlineId = 0);
    int insertBankAccount(const QString &bankName, const QString &akun);
    int insertCustomer(const QString &nama, const QString &akunPiutang);
    // The booking and its tickets in one transaction, as the new-issue form saves them;
    // rolled back on any failure.
    bool insertBooking(const BookingRow &booking, BookingIds *ids);
    // The same statements inside the caller's transaction, which is left open.
    bool writeBooking(const BookingRow &booking, BookingIds *ids);
    // Deletes the tickets of these numbers (and a booking left without tickets), so that a
    // case may book the numbers again: the database takes a ticket number once.
    bool deleteTicketsNumbered(const QStringList &numbers);
    int insertPayment(int ticketId, double amount, const QString &akunBayar,
                      const QString &tanggal = QStringLiteral("2024-05-12"));

    // A collision with another workstation, made to order: a trigger (test_collide_once)
    // that fails the first `event` ("insert", "update" or "delete") of `table` in a
    // session whose @test_collide is 1, with the error a deadlock gives (1213, SQLSTATE
    // 40001), and sets @test_collide to 0. Set the variable in the session that is to
    // collide (SET @test_collide = 1); dropCollision() removes the trigger.
    bool armCollision(const QString &event, const QString &table);
    bool dropCollision();

    // What a restore must give back: every base table's name with its checksum, then the
    // routines, triggers and views of the database, in name order; the tables in leftOut
    // (those no backup holds) are not in it.
    QStringList databaseImage(const QStringList &leftOut = {});

    // Journals the database wrote for a source row.
    QList<qint64> journalsOf(const QString &detTable, int detId);
    // Lines of a journal in the order written: rekening, detail, debet, kredit.
    QList<QVariantList> linesOf(qint64 journalId);

private:
    bool deleteCancelledTicket(int ticketId, int bookingId);
    // The number, or with a suffix ("/2", "/3", ...) when the column holds it already.
    QString unusedNumber(const QString &table, const QString &column, const QString &number);
    QSqlDatabase m_db;
    qint64 m_lastInsertId = 0;
    QString m_error;
};
