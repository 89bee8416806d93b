/*
 * Answers Qt's requests for its own user-facing texts with Indonesian, looked up in a hash built
 * once from two constant tables. The first table pairs an exact Qt context with its English; the
 * second holds print-dialog texts under the single pseudo context "print", tried for any of the
 * listed print contexts when the exact pair misses. translate answers only contexts shaped like Qt
 * class names, returns an empty string for anything it does not know, and records each such miss
 * in a mutex-guarded set that untranslated() hands out. InstallQtTexts makes and installs the one
 * translator on its first call.
 */
#include "platform/widgets/qt_texts.h"

#include <QCoreApplication>
#include <QHash>

namespace {

// One row of the tables: what a Qt class passes to its translator, and the Indonesian to answer;
// every row points at string literals, so the arrays need no construction at run time.
struct QtText
{
    // The Qt class name the text is asked under, read as Latin-1 when the key is built; empty in
    // kPrintTexts, where the key takes "print" instead.
    const char *context;
    // The source text exactly as Qt passes it, with ampersand shortcuts, "%1" placeholders and
    // line breaks; one character off and the lookup misses, which is why "File name:" and "File
    // &name:" each need a row.
    const char *english;
    // UTF-8; the rows keep the English's placeholders, and an ampersand wherever the English marks
    // a shortcut letter, since the widget uses the answer in place of the English.
    const char *indonesian;
};

// Qt's texts as its classes ask for them (context, English source), with their
// Indonesian. Keyboard shortcuts ("Alt+Left") are left as Qt names them.
constexpr QtText kTexts[] = {
    // The file dialog (its window, its buttons and its labels).
    {"QFileDialog", "Look in:", "Lihat di:"},
    {"QFileDialog", "Back", "Kembali"},
    {"QFileDialog", "Go back", "Kembali ke folder sebelumnya"},
    {"QFileDialog", "Forward", "Maju"},
    {"QFileDialog", "Go forward", "Maju ke folder berikutnya"},
    {"QFileDialog", "Parent Directory", "Folder Induk"},
    {"QFileDialog", "Go to the parent directory", "Ke folder induk"},
    {"QFileDialog", "Create New Folder", "Buat Folder Baru"},
    {"QFileDialog", "Create a New Folder", "Membuat folder baru"},
    {"QFileDialog", "List View", "Tampilan Daftar"},
    {"QFileDialog", "Change to list view mode", "Menampilkan berkas sebagai daftar"},
    {"QFileDialog", "Detail View", "Tampilan Rinci"},
    {"QFileDialog", "Change to detail view mode", "Menampilkan berkas dengan rinciannya"},
    {"QFileDialog", "Sidebar", "Panel Tempat"},
    {"QFileDialog", "List of places and bookmarks", "Daftar tempat dan penanda"},
    {"QFileDialog", "Files", "Berkas"},
    {"QFileDialog", "Files of type:", "Jenis berkas:"},
    {"QFileDialog", "File name:", "Nama berkas:"},
    {"QFileDialog", "File &name:", "&Nama berkas:"},
    {"QFileDialog", "Directory:", "Folder:"},
    {"QFileDialog", "Find Directory", "Pilih Folder"},
    {"QFileDialog", "Save As", "Simpan Sebagai"},
    {"QFileDialog", "Open", "Buka"},
    {"QFileDialog", "&Open", "&Buka"},
    {"QFileDialog", "&Choose", "&Pilih"},
    {"QFileDialog", "&Save", "&Simpan"},
    {"QFileDialog", "&Rename", "&Ganti Nama"},
    {"QFileDialog", "&Delete", "&Hapus"},
    {"QFileDialog", "Show &hidden files", "Tampilkan berkas &tersembunyi"},
    {"QFileDialog", "&New Folder", "Folder &Baru"},
    {"QFileDialog", "New Folder", "Folder Baru"},
    {"QFileDialog", "All Files (*)", "Semua Berkas (*)"},
    {"QFileDialog", "All files (*)", "Semua berkas (*)"},
    {"QFileDialog", "Directories", "Folder"},
    {"QFileDialog", "Recent Places", "Tempat Terakhir"},
    {"QFileDialog", "My Computer", "Komputer"},
    {"QFileDialog", "Computer", "Komputer"},
    {"QFileDialog", "Could not delete directory.", "Folder tidak dapat dihapus."},
    {"QFileDialog", "Are you sure you want to delete '%1'?", "Yakin menghapus '%1'?"},
    {"QFileDialog", "'%1' is write protected.\nDo you want to delete it anyway?",
     "'%1' dilindungi dari perubahan.\nTetap dihapus?"},
    {"QFileDialog", "%1 already exists.\nDo you want to replace it?", "%1 sudah ada.\nBerkas itu diganti?"},
    {"QFileDialog", "%1\nFile not found.\nPlease verify the correct file name was given.",
     "%1\nBerkas tidak ditemukan.\nPeriksa nama berkas yang diberikan."},
    {"QFileDialog", "%1\nDirectory not found.\nPlease verify the correct directory name was given.",
     "%1\nFolder tidak ditemukan.\nPeriksa nama folder yang diberikan."},
    // The list of files and its column titles.
    {"QFileSystemModel", "Name", "Nama"},
    {"QFileSystemModel", "Size", "Ukuran"},
    {"QFileSystemModel", "Type", "Jenis"},
    {"QFileSystemModel", "Kind", "Jenis"},
    {"QFileSystemModel", "Date Modified", "Tanggal Diubah"},
    {"QFileSystemModel", "My Computer", "Komputer"},
    {"QFileSystemModel", "Computer", "Komputer"},
    {"QFileSystemModel", "Invalid filename", "Nama berkas tidak sah"},
    {"QFileSystemModel",
     "<b>The name \"%1\" cannot be used.</b><p>Try using another name, with fewer characters or no punctuation "
     "marks.",
     "<b>Nama \"%1\" tidak dapat dipakai.</b><p>Coba nama lain, lebih pendek atau tanpa tanda baca."},
    {"QAbstractFileIconProvider", "Drive", "Drive"},
    {"QAbstractFileIconProvider", "File Folder", "Folder"},
    {"QAbstractFileIconProvider", "Folder", "Folder"},
    {"QAbstractFileIconProvider", "Alias", "Alias"},
    {"QAbstractFileIconProvider", "Shortcut", "Pintasan"},
    {"QAbstractFileIconProvider", "Unknown", "Tidak dikenal"},
    {"QAbstractFileIconProvider", "%1 File", "Berkas %1"},
    {"QAbstractFileIconProvider", "File", "Berkas"},
    // The buttons of Qt's standard button boxes.
    {"QPlatformTheme", "OK", "OK"},
    {"QPlatformTheme", "Save", "Simpan"},
    {"QPlatformTheme", "Save All", "Simpan Semua"},
    {"QPlatformTheme", "Open", "Buka"},
    {"QPlatformTheme", "&Yes", "&Ya"},
    {"QPlatformTheme", "Yes to &All", "Ya untuk &Semua"},
    {"QPlatformTheme", "&No", "&Tidak"},
    {"QPlatformTheme", "N&o to All", "Tidak untuk S&emua"},
    {"QPlatformTheme", "Abort", "Hentikan"},
    {"QPlatformTheme", "Retry", "Ulangi"},
    {"QPlatformTheme", "Ignore", "Abaikan"},
    {"QPlatformTheme", "Close", "Tutup"},
    {"QPlatformTheme", "Cancel", "Batal"},
    {"QPlatformTheme", "Discard", "Buang"},
    {"QPlatformTheme", "Help", "Bantuan"},
    {"QPlatformTheme", "Apply", "Terapkan"},
    {"QPlatformTheme", "Reset", "Atur Ulang"},
    {"QPlatformTheme", "Restore Defaults", "Kembalikan Bawaan"},
    {"QMessageBox", "Show Details...", "Tampilkan Rincian..."},
    {"QMessageBox", "Hide Details...", "Sembunyikan Rincian..."},
    {"QInputDialog", "Enter a value:", "Masukkan nilai:"},
    // The edit menus of the fields.
    {"QLineEdit", "&Undo", "&Batalkan"},
    {"QLineEdit", "&Redo", "&Ulangi"},
    {"QLineEdit", "Cu&t", "P&otong"},
    {"QLineEdit", "&Copy", "&Salin"},
    {"QLineEdit", "&Paste", "&Tempel"},
    {"QLineEdit", "Delete", "Hapus"},
    {"QLineEdit", "Select All", "Pilih Semua"},
    {"QWidgetTextControl", "&Undo", "&Batalkan"},
    {"QWidgetTextControl", "&Redo", "&Ulangi"},
    {"QWidgetTextControl", "Cu&t", "P&otong"},
    {"QWidgetTextControl", "&Copy", "&Salin"},
    {"QWidgetTextControl", "Copy &Link Location", "Salin &Alamat Tautan"},
    {"QWidgetTextControl", "&Paste", "&Tempel"},
    {"QWidgetTextControl", "Delete", "Hapus"},
    {"QWidgetTextControl", "Select All", "Pilih Semua"},
    {"QUnicodeControlCharacterMenu", "Insert Unicode control character", "Sisipkan karakter kendali Unicode"},
    {"QAbstractSpinBox", "&Select All", "&Pilih Semua"},
    {"QAbstractSpinBox", "&Step up", "&Naik"},
    {"QAbstractSpinBox", "Step &down", "T&urun"},
    // The scroll bars' menu and the tab bars' scroll buttons.
    {"QScrollBar", "Scroll here", "Gulir ke sini"},
    {"QScrollBar", "Left edge", "Tepi kiri"},
    {"QScrollBar", "Top", "Atas"},
    {"QScrollBar", "Right edge", "Tepi kanan"},
    {"QScrollBar", "Bottom", "Bawah"},
    {"QScrollBar", "Page left", "Satu halaman ke kiri"},
    {"QScrollBar", "Page up", "Satu halaman ke atas"},
    {"QScrollBar", "Page right", "Satu halaman ke kanan"},
    {"QScrollBar", "Page down", "Satu halaman ke bawah"},
    {"QScrollBar", "Scroll left", "Gulir ke kiri"},
    {"QScrollBar", "Scroll up", "Gulir ke atas"},
    {"QScrollBar", "Scroll right", "Gulir ke kanan"},
    {"QScrollBar", "Scroll down", "Gulir ke bawah"},
    {"QScrollBar", "Line up", "Satu baris ke atas"},
    {"QScrollBar", "Position", "Posisi"},
    {"QScrollBar", "Line down", "Satu baris ke bawah"},
    {"QTabBar", "Scroll Left", "Gulir ke Kiri"},
    {"QTabBar", "Scroll Right", "Gulir ke Kanan"},
    // The child windows' menu and title buttons.
    {"QMdiSubWindow", "&Restore", "&Pulihkan"},
    {"QMdiSubWindow", "&Move", "P&indahkan"},
    {"QMdiSubWindow", "&Size", "&Ukuran"},
    {"QMdiSubWindow", "Mi&nimize", "Per&kecil"},
    {"QMdiSubWindow", "Ma&ximize", "Per&besar"},
    {"QMdiSubWindow", "Stay on &Top", "Tetap di &Atas"},
    {"QMdiSubWindow", "&Close", "&Tutup"},
    {"QMdiSubWindow", "Minimize", "Perkecil"},
    {"QMdiSubWindow", "Maximize", "Perbesar"},
    {"QMdiSubWindow", "Unshade", "Bentangkan"},
    {"QMdiSubWindow", "Shade", "Gulung"},
    {"QMdiSubWindow", "Restore Down", "Pulihkan"},
    {"QMdiSubWindow", "Restore", "Pulihkan"},
    {"QMdiSubWindow", "Close", "Tutup"},
    {"QMdiSubWindow", "Help", "Bantuan"},
    {"QMdiSubWindow", "Menu", "Menu"},
};

// The print dialog and its pages (printer, copies, paper, layout): Qt names their texts
// after several classes of its own (the dialog, its widget, its settings pages), so they
// are looked up by their English alone for any of those classes.
constexpr const char *kPrintContexts[] = {
    "QPrintDialog",
    "QUnixPrintWidget",
    "QUnixPrintWidgetPrivate",
    "QPrintWidget",
    "QPrintSettingsOutput",
    "QPageSetupWidget",
    "QPageSetupDialog",
    "QPrintPropertiesWidget",
    "QPrintPropertiesDialog",
    "QCupsJobWidget",
    "QPrintPreviewDialog",
    "QAbstractPrintDialog",
    "QPrintDialogPrivate",
    "QPPDOptionsModel",
    "QCupsPrinterSupport",
    "QPlatformPrintDevice",
    "QPageSize",
    "QPageLayout",
};

// Print texts without a context: table() files each under "print", and translate tries that key
// only after the exact context misses and only for a context in kPrintContexts. One English text
// therefore has one Indonesian across all those classes; two of them wanting different words for
// the same English could not both be served by this table.
constexpr QtText kPrintTexts[] = {
    {"", "Print", "Cetak"},
    {"", "&Print", "&Cetak"},
    {"", "Printer", "Printer"},
    {"", "&Name:", "&Nama:"},
    {"", "P&roperties", "P&roperti"},
    {"", "Location:", "Lokasi:"},
    {"", "Preview", "Pratinjau"},
    {"", "Type:", "Jenis:"},
    {"", "Output &file:", "&Berkas keluaran:"},
    {"", "Print range", "Halaman yang dicetak"},
    {"", "Print all", "Semua halaman"},
    {"", "Pages from", "Halaman dari"},
    {"", "to", "sampai"},
    {"", "Pages", "Halaman"},
    {"", "Selection", "Yang dipilih"},
    {"", "Current Page", "Halaman ini"},
    {"", "Page Set:", "Halaman yang dicetak:"},
    {"", "All Pages", "Semua Halaman"},
    {"", "Odd Pages", "Halaman Ganjil"},
    {"", "Even Pages", "Halaman Genap"},
    {"", "Output Settings", "Pengaturan Keluaran"},
    {"", "Copies", "Rangkap"},
    {"", "Copies:", "Rangkap:"},
    {"", "Collate", "Susun per rangkap"},
    {"", "Reverse", "Urutan terbalik"},
    {"", "Options", "Pilihan"},
    {"", "&Options >>", "&Pilihan >>"},
    {"", "&Options <<", "&Pilihan <<"},
    {"", "Color Mode", "Mode Warna"},
    {"", "Color", "Berwarna"},
    {"", "Grayscale", "Skala abu-abu"},
    {"", "Duplex Printing", "Cetak Dua Sisi"},
    {"", "Double Sided Printing", "Cetak Dua Sisi"},
    {"", "None", "Tidak"},
    {"", "Off", "Mati"},
    {"", "...", "..."},
    {"", "Long side", "Sisi panjang"},
    {"", "Short side", "Sisi pendek"},
    {"", "Long side binding", "Dijilid di sisi panjang"},
    {"", "Short side binding", "Dijilid di sisi pendek"},
    {"", "Print to File (PDF)", "Cetak ke Berkas (PDF)"},
    {"", "Print To File ...", "Cetak ke Berkas ..."},
    {"", "Local file", "Berkas lokal"},
    {"", "Write PDF file", "Menulis berkas PDF"},
    {"", "%1 is a directory.\nPlease choose a different file name.", "%1 adalah folder.\nPilih nama berkas lain."},
    {"", "%1 already exists.\nDo you want to overwrite it?", "%1 sudah ada.\nBerkas itu ditimpa?"},
    {"", "File %1 is not writable.\nPlease choose a different file name.",
     "Berkas %1 tidak dapat ditulisi.\nPilih nama berkas lain."},
    {"", "Page Setup", "Pengaturan Halaman"},
    {"", "Paper", "Kertas"},
    {"", "Page size:", "Ukuran kertas:"},
    {"", "Width:", "Lebar:"},
    {"", "Height:", "Tinggi:"},
    {"", "Paper source:", "Sumber kertas:"},
    {"", "Orientation", "Arah Kertas"},
    {"", "Portrait", "Tegak"},
    {"", "Landscape", "Mendatar"},
    {"", "Reverse landscape", "Mendatar terbalik"},
    {"", "Reverse portrait", "Tegak terbalik"},
    {"", "Margins", "Margin"},
    {"", "top margin", "margin atas"},
    {"", "left margin", "margin kiri"},
    {"", "right margin", "margin kanan"},
    {"", "bottom margin", "margin bawah"},
    {"", "Page Layout", "Tata Letak Halaman"},
    {"", "Page order:", "Urutan halaman:"},
    {"", "Pages per sheet:", "Halaman per lembar:"},
    {"", "Custom", "Ukuran sendiri"},
    {"", "Millimeters (mm)", "Milimeter (mm)"},
    {"", "Inches (in)", "Inci (in)"},
    {"", "Points (pt)", "Poin (pt)"},
    {"", "Left to Right, Top to Bottom", "Kiri ke kanan, atas ke bawah"},
    {"", "Left to Right, Bottom to Top", "Kiri ke kanan, bawah ke atas"},
    {"", "Right to Left, Bottom to Top", "Kanan ke kiri, bawah ke atas"},
    {"", "Right to Left, Top to Bottom", "Kanan ke kiri, atas ke bawah"},
    {"", "Bottom to Top, Left to Right", "Bawah ke atas, kiri ke kanan"},
    {"", "Bottom to Top, Right to Left", "Bawah ke atas, kanan ke kiri"},
    {"", "Top to Bottom, Left to Right", "Atas ke bawah, kiri ke kanan"},
    {"", "Top to Bottom, Right to Left", "Atas ke bawah, kanan ke kiri"},
    {"", "Printer Properties", "Properti Printer"},
    {"", "Job Options", "Pilihan Pekerjaan"},
    {"", "Advanced", "Lanjutan"},
    {"", "Page", "Halaman"},
    {"", "Job", "Pekerjaan"},
    {"", "Job Control", "Pengaturan Pekerjaan"},
    {"", "Scheduled printing:", "Jadwal cetak:"},
    {"", "Billing information:", "Keterangan tagihan:"},
    {"", "Job priority:", "Prioritas pekerjaan:"},
    {"", "Banner Pages", "Halaman Sampul"},
    {"", "Start:", "Awal:"},
    {"", "End:", "Akhir:"},
    {"", "Print immediately", "Cetak segera"},
    {"", "Hold indefinitely", "Tahan"},
    {"", "Specific Time", "Pada waktu tertentu"},
    {"", "Invalid Pages Definition", "Halaman Tidak Sah"},
    {"",
     "Specify pages or ranges separated by commas. Ranges are specified by two numbers separated by a hyphen. "
     "E.g: 3,5-7,9 prints pages 3, 5, 6, 7 and 9.",
     "Tulis halaman atau rentang halaman dipisah koma; rentang ditulis dua angka dipisah tanda hubung. Contoh: "
     "3,5-7,9 mencetak halaman 3, 5, 6, 7 dan 9."},
    {"",
     "%1 does not follow the correct syntax. Please use ',' to separate ranges and pages, '-' to define ranges "
     "and make sure ranges do not intersect with each other.",
     "%1 tidak tertulis dengan benar. Pisahkan halaman dan rentang dengan ',', tulis rentang dengan '-', dan "
     "jangan biarkan rentang saling tumpang."},
    {"", "Options 'Pages Per Sheet' and 'Page Set' cannot be used together.\nPlease turn one of those options off.",
     "Pilihan 'Halaman per lembar' dan 'Halaman yang dicetak' tidak dapat dipakai bersama.\nMatikan salah "
     "satunya."},
    {"", "There are conflicts in some options. Please fix them.", "Beberapa pilihan saling bertentangan. Perbaiki."},
    {"", "Page Setup Conflicts", "Pengaturan Halaman Bertentangan"},
    {"", "Advanced Option Conflicts", "Pilihan Lanjutan Bertentangan"},
    {"", "Duplex Settings Conflicts", "Pengaturan Dua Sisi Bertentangan"},
    {"", "There are conflicts in page setup options. Do you want to fix them?",
     "Pengaturan halaman saling bertentangan. Perbaiki?"},
    {"", "There are conflicts in some advanced options. Do you want to fix them?",
     "Beberapa pilihan lanjutan saling bertentangan. Perbaiki?"},
    {"", "There are conflicts in duplex settings. Do you want to fix them?",
     "Pengaturan dua sisi saling bertentangan. Perbaiki?"},
};

// Compares the name with each entry of kPrintContexts in turn; it runs only after the exact key
// has missed, so an ask the exact key answers never scans the list.
bool isPrintContext(const char *context)
{
    for (const char *print : kPrintContexts)
        if (qstrcmp(context, print) == 0)
            return true;
    return false;
}

// Qt's classes that name a context: those that begin with "Q" and go on with a capital
// (the program's own classes are named otherwise).
bool isQtContext(const char *context)
{
    // context[1] is read only once context[0] is 'Q', so a bare "Q" stops at its terminator, which
    // is no capital, and null gives false. "QFileDialog" passes; "QtText", "NumberEdit" and the
    // lowercase pseudo context "print" fail, so no caller can reach the print rows by asking under
    // "print" itself.
    return context && context[0] == 'Q' && context[1] >= 'A' && context[1] <= 'Z';
}

// Builds the hash key "context|English", e.g. "QFileDialog|Look in:", the same form untranslated()
// reports.
QString key(const char *context, const char *english)
{
    return QString::fromLatin1(context) + u'|' + QString::fromUtf8(english);
}

// The lookup table of both arrays, keyed by key(). As a function-local static it is built on the
// first translate, and the language runs that build exactly once even when the first asks come
// from several threads at once, the others waiting for it; afterwards it is only read.
const QHash<QString, QString> &table()
{
    static const QHash<QString, QString> texts = [] {
        QHash<QString, QString> made;
        // QHash::insert replaces the value of a key already present, so of two rows with one
        // context and English the later would win.
        for (const QtText &text : kTexts)
            made.insert(key(text.context, text.english), QString::fromUtf8(text.indonesian));
        // Print rows go under the fixed context "print" instead of their empty one; key("", ...)
        // would give "|Print", which no lookup ever builds.
        for (const QtText &text : kPrintTexts)
            made.insert(key("print", text.english), QString::fromUtf8(text.indonesian));
        return made;
    }();
    return texts;
}

}  // namespace

// Holds nothing of its own but the miss record; the texts live in the shared static table.
QtTextsTranslator::QtTextsTranslator(QObject *parent)
    : QTranslator(parent)
{
}

// Called by Qt for the texts its classes show, from any thread. Disambiguation and plural count
// are ignored, so all variants of one English under one context get one answer. An empty return
// means no translation here; Qt then asks the translators installed before this one, and falls
// back to its English.
QString QtTextsTranslator::translate(const char *context, const char *sourceText, const char *, int) const
{
    // The program's own contexts, null contexts and empty sources are turned away before any
    // lookup or record, so they never reach untranslated().
    if (!isQtContext(context) || !sourceText || !*sourceText)
        return {};
    const QString asked = key(context, sourceText);
    // value() yields an empty QString for a missing key, and emptiness is how a miss is told
    // below; a row with an empty Indonesian would count as a miss.
    QString found = table().value(asked);
    // Second chance for the print classes: "QPrintDialog|Print" misses the exact table, then
    // "print|Print" gives "Cetak".
    if (found.isEmpty() && isPrintContext(context))
        found = table().value(key("print", sourceText));
    // A miss is recorded under the exact key asked, not the "print" one, so the report names the
    // class that showed the text; the set keeps each key once however often Qt asks.
    if (found.isEmpty()) {
        // Only the record needs the lock, since table() is only read once built.
        const QMutexLocker locked(&m_lock);
        m_untranslated.insert(asked);
    }
    // Either empty or the Indonesian, never the English.
    return found;
}

// Returns a copy taken under the lock, so the caller can go through it while translate keeps
// adding from other threads.
QSet<QString> QtTextsTranslator::untranslated() const
{
    const QMutexLocker locked(&m_lock);
    return m_untranslated;
}

// Repeated calls return the translator made by the first, without installing it again. It is
// parented to the application object, which deletes it with itself; Qt searches the most recently
// installed translator first, so one installed after this one is asked before it.
QtTextsTranslator &InstallQtTexts()
{
    // A local static again: the lambda runs only on the first call.
    static QtTextsTranslator *installed = [] {
        auto *translator = new QtTextsTranslator(QCoreApplication::instance());
        QCoreApplication::installTranslator(translator);
        return translator;
    }();
    return *installed;
}
