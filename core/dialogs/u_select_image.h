#pragma once
// TFSelectImage, "Select Image": shows a picture centred, shrunk to fit with its
// proportions kept. "Browse..." loads a bitmap file, "Clear" empties the picture,
// "Save..." writes it to a bitmap file, "OK" accepts, "Cancel" (or Escape) cancels.

#include "platform/widgets/modal_dialog.h"

#include <QImage>

class QPushButton;
class ImageView;

class TFSelectImage : public TagDialog
{
    Q_OBJECT
public:
    explicit TFSelectImage(QWidget *parent = nullptr);

    void setPicture(const QImage &picture);
    QImage picture() const { return m_picture; }

    // What the buttons do after their file dialogs. False when the file cannot be read
    // or written (the error box says so).
    bool loadFile(const QString &fileName);
    bool saveFile(const QString &fileName) const;

    void browseClicked();
    void clearClicked() { setPicture({}); }
    void saveClicked();
    void okClicked() { done(TagAccepted); }

private:
    QImage m_picture;
    ImageView *m_view = nullptr;
    QPushButton *m_browseButton = nullptr;
    QPushButton *m_clearButton = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QPushButton *m_saveButton = nullptr;
};

// Shows the bitmap; after "OK" the bitmap becomes the dialog's picture (an empty picture
// gives an empty bitmap). Otherwise the bitmap is unchanged.
void SelectImage(QImage &bitmap, QWidget *parent = nullptr);
