#pragma once
// The journal header and journal line records (one row of acc_jurnal and of
// acc_jurnal_detail) with the routines that write them, and the two journal lookups
// shared by the journal windows.
//
// Journal ids and the references to them are 64-bit everywhere. The windows that write
// journals through these routines save the header first, then each line with kode_jurnal
// set to the returned id, all inside one save (CountedSave::runWhole, as JournalWriter
// does).

#include <QDateTime>
#include <QString>

struct TJurnal
{
    static constexpr int UserSize = 30;
    static constexpr int BuktiSize = 30;
    static constexpr int UnitSize = 3;
    static constexpr int JenisSize = 3;
    static constexpr int DetTableSize = 50;
    static constexpr int KeteranganSize = 255;
    static constexpr int CrosscheksSize = 100;

    qint64 id = 0;        // 0 for a new journal
    QDateTime tgl_buku;   // booking date (the date part is stored)
    QDateTime tgl_bukti;  // voucher date (the date part is stored)
    QString user;         // the user's display name
    QString bukti;        // voucher number
    QString unit;         // work-unit code
    QString jenis;        // journal kind code
    QString det_table;    // source table of the journal, empty for a free journal
    qint64 det_id = 0;    // source row id; the column holds 32-bit values
    QString keterangan;
    QString crosscheks;  // cross-check tag
};

struct TJurnalDetail
{
    static constexpr int RekeningSize = 7;
    static constexpr int UraianSize = 200;

    qint64 id = 0;           // 0 for a new line
    qint64 kode_jurnal = 0;  // id of the journal header
    QString rekening;        // account code
    qint64 detail = 0;       // source detail id
    QString uraian;          // line text
    double debet = 0;
    double kredit = 0;
    bool work_table = false;  // write to acc_jurnal_detail_tmp instead of acc_jurnal_detail
};

// Writes the header: the row of its id is updated when there is one, otherwise a new row
// is inserted and the record's id becomes the server's new id (an id that names no row
// therefore makes a new row with a new id). Every column but id is written, texts cut to
// their widths. Returns the record's id. A det_id outside the 32-bit range of its column
// throws AppError and writes nothing; database errors pass on.
qint64 SaveJurnal(TJurnal &jurnal);

// Writes a line the same way, into acc_jurnal_detail (or acc_jurnal_detail_tmp with the
// work-table flag). A kode_jurnal of 0 or below writes nothing and returns 0.
qint64 SaveJurnalDetail(TJurnalDetail &line);

// Whether a journal exists for the source row: det_table and det_id, and the kind
// (jenis) too unless the kind is blank.
bool JurnalExists(const QString &sourceTable, const QString &jenis, qint64 sourceId);

// The two journals exchange their ids, lines included (the database's
// exchange_jurnal_id), as a save of its own (CountedSave::runWhole: run again after a
// collision with another session), or as one step of a running transaction. True only
// when the work stands: a refused exchange or a refused commit is rolled back and gives
// false (inside a running transaction it abandons that whole transaction); the reason
// goes to the program's log, and the caller tells the user.
bool ExchangeJurnalId(qint64 id1, qint64 id2);
