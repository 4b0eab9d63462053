#pragma once

#include <QMessageBox>

// A message box without icon and with one plain "OK" button, which is both
// its default and its escape button. It stands in the middle of the screen
// once it has its size, and it is wide enough for its whole caption in a
// title bar that also carries the window manager's icon and buttons.
class TCentredMessageBox : public QMessageBox {
public:
    TCentredMessageBox(const QString& caption, const QString& text, QWidget* owner);

    // The width that the caption needs in a title bar: the caption in a
    // title bar's bold face and room for the window manager's icon and
    // buttons beside it.
    static int CaptionRoomWidth(const QString& caption);

protected:
    void showEvent(QShowEvent* event) override;
};
