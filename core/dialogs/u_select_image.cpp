/*
 * Lets the user view, replace, clear or save a bitmap in a modal dialog. TFSelectImage holds the
 * picture in m_picture and hands every change to ImageView through setPicture, so what is shown
 * and what picture() returns stay the same. The file buttons go through file dialogs to loadFile
 * and saveFile, which report failures in an error box. SelectImage seeds the dialog with the
 * caller's bitmap and copies the picture back only on acceptance.
 */
#include "core/dialogs/u_select_image.h"

#include "core/messages.h"

#include <QFileDialog>
#include <QPainter>
#include <QPushButton>

// The picture area: the picture centred, shrunk to fit with its proportions kept.
class ImageView : public QWidget
{
public:
    explicit ImageView(QWidget *parent)
        : QWidget(parent)
    {
        setMinimumSize(200, 150);
    }
    void setPicture(const QImage &picture)
    {
        m_picture = picture;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // The background is painted even with no picture, so clearing leaves an empty area.
        painter.fillRect(rect(), palette().color(QPalette::Base));
        if (m_picture.isNull())
            return;
        QSize size = m_picture.size();
        // Only a picture larger than the widget is scaled; a smaller one keeps its natural size.
        // Example: 800x600 in a 400x200 view scales to 266x200 and is then centred.
        if (size.width() > width() || size.height() > height())
            size.scale(this->size(), Qt::KeepAspectRatio);
        QRect target(QPoint(0, 0), size);
        target.moveCenter(rect().center());
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, m_picture);
    }

private:
    QImage m_picture;
};

namespace {

// Shared by the open and save dialogs, so both offer only .bmp files.
const QString BitmapFilter = QStringLiteral("Bitmaps (*.bmp)");

}  // namespace

TFSelectImage::TFSelectImage(QWidget *parent)
    : TagDialog(parent)
{
    setObjectName(QStringLiteral("FSelectImage"));
    setWindowTitle(QStringLiteral("Select Image"));
    resize(420, 340);
    m_view = new ImageView(this);
    m_browseButton = new QPushButton(QStringLiteral("Browse..."), this);
    m_browseButton->setObjectName(QStringLiteral("btnBrowse"));
    m_clearButton = new QPushButton(QStringLiteral("Clear"), this);
    m_clearButton->setObjectName(QStringLiteral("btnClear"));
    m_okButton = new QPushButton(QStringLiteral("OK"), this);
    m_okButton->setObjectName(QStringLiteral("btnOK"));
    m_okButton->setDefault(true);
    m_cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancelButton->setObjectName(QStringLiteral("btnCancel"));
    m_saveButton = new QPushButton(QStringLiteral("Save..."), this);
    m_saveButton->setObjectName(QStringLiteral("btnSave"));
    // Only OK stays an auto-default button, so Enter accepts even when another button has focus.
    for (QPushButton *button : {m_browseButton, m_clearButton, m_cancelButton, m_saveButton})
        button->setAutoDefault(false);
    connect(m_browseButton, &QPushButton::clicked, this, &TFSelectImage::browseClicked);
    connect(m_clearButton, &QPushButton::clicked, this, &TFSelectImage::clearClicked);
    connect(m_okButton, &QPushButton::clicked, this, &TFSelectImage::okClicked);
    connect(m_cancelButton, &QPushButton::clicked, this, &TFSelectImage::cancelClicked);
    connect(m_saveButton, &QPushButton::clicked, this, &TFSelectImage::saveClicked);

    layOut({m_view}, {m_browseButton, m_clearButton}, {m_okButton, m_cancelButton, m_saveButton});
}

void TFSelectImage::setPicture(const QImage &picture)
{
    m_picture = picture;
    m_view->setPicture(picture);
}

bool TFSelectImage::loadFile(const QString &fileName)
{
    QImage picture;
    // A file that cannot be read leaves the current picture in place.
    if (!picture.load(fileName)) {
        ShowError(QStringLiteral("Gambar tidak dapat dibaca: ") + fileName);
        return false;
    }
    setPicture(picture);
    return true;
}

bool TFSelectImage::saveFile(const QString &fileName) const
{
    // The format is always BMP, whatever suffix the chosen name has.
    if (!m_picture.save(fileName, "BMP")) {
        ShowError(QStringLiteral("Gambar tidak dapat disimpan: ") + fileName);
        return false;
    }
    return true;
}

void TFSelectImage::browseClicked()
{
    const QString fileName = QFileDialog::getOpenFileName(this, {}, {}, BitmapFilter);
    // An empty name means the file dialog was cancelled.
    if (!fileName.isEmpty())
        loadFile(fileName);
}

void TFSelectImage::saveClicked()
{
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(BitmapFilter);
    // A name typed without a suffix gets ".bmp": "logo" becomes "logo.bmp".
    dialog.setDefaultSuffix(QStringLiteral("bmp"));
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        saveFile(dialog.selectedFiles().constFirst());
}

void SelectImage(QImage &bitmap, QWidget *parent)
{
    TFSelectImage dialog(parent);
    dialog.setPicture(bitmap);
    if (ExecModal(dialog) == TagAccepted)
        bitmap = dialog.picture();
}
