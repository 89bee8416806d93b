#pragma once
// TFrmTransits, the transit selector: the panel of the new-issue form that holds the
// transit airports of a booking in flight order (the same airport may come twice). Each
// line is the airport's id in groups of three digits, a blank, its IATA code, " - " and
// its name ("012 CGK - Soekarno-Hatta"), and keeps the id beside it; the host reads the
// ids in order (transitIdList(), or transitIds() "12,7,12") and stores them in
// trans_issued.transit_ids.
//
// The list's pop-up menu: "Tambah..." (Ins, the airport lookup), "Ke Atas" (Ctrl+Up),
// "Ke Bawah" (Ctrl+Down), "Hapus Dipilih" (Del), "Hapus Semua" (Ctrl+Del); the "Clear"
// button empties the list too, without a question. A line dragged with the mouse takes
// the place of the line it is dropped on (the lines between shift by one); dropped below
// the last line it goes to the end.

#include <QFrame>
#include <QListWidget>

class QAction;
class QPushButton;

// The line of an airport: "012 CGK - Soekarno-Hatta".
QString TransitLine(qint64 id, const QString &iata, const QString &nama);

// The list box of the panel: it records where each mouse press was and turns a drop of
// one of its own lines into a move of that line.
class TransitListBox : public QListWidget
{
    Q_OBJECT
public:
    explicit TransitListBox(QWidget *parent = nullptr);

    // Moves the line under the start point (the last mouse press) to the place of the
    // line under the drop point, or to the end below the last line. A start outside the
    // lines moves nothing.
    void dropAt(const QPoint &dropPoint);
    QPoint startPoint() const { return m_startPoint; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    QPoint m_startPoint{-1, -1};
};

class TFrmTransits : public QFrame
{
    Q_OBJECT
public:
    // The role of a line's data that holds its airport id.
    static constexpr int AirportIdRole = Qt::UserRole;

    // trans_issued.transit_ids is 100 characters wide.
    static constexpr int TransitIdsSize = 100;

    explicit TFrmTransits(QWidget *parent = nullptr);

    // The airport ids of the lines in order, as they were chosen.
    QList<qint64> transitIdList() const;
    // The same joined by "," ("12,7,12"); empty for no line.
    QString transitIds() const;

    // "Tambah...": the airport lookup; the airport chosen is added at the end.
    void addClicked();
    // Adds the airport's line at the end; refuses with a warning (false) when its id
    // would make the id list longer than its column.
    bool addAirport(qint64 id, const QString &iata, const QString &nama);
    void moveUp();
    void moveDown();
    void deleteSelected();
    void clear();

    // The list, which the host focuses when it shows the frame.
    TransitListBox *listBox() const { return m_transitList; }

private:
    int selectedRow() const;  // -1: none
    void swapWith(int offset);

    TransitListBox *m_transitList = nullptr;
    QPushButton *m_btnClear = nullptr;
    QAction *m_addAction = nullptr;
    QAction *m_upAction = nullptr;
    QAction *m_downAction = nullptr;
    QAction *m_deleteAction = nullptr;
    QAction *m_deleteAllAction = nullptr;
};
