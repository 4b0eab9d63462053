#include "widgets/centredmessagebox.h"

#include "windowsystem/screencentre.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

namespace {

// Room beside the caption for what a title bar also carries: the window's
// icon, three buttons (minimise, maximise, close) and the label's margins,
// in common themes each about as wide as the bar is high, at most 24 px.
constexpr int TitleBarItemWidth = 24;
constexpr int TitleBarItems = 5;

} // namespace

TCentredMessageBox::TCentredMessageBox(const QString& caption, const QString& text, QWidget* owner)
    : QMessageBox(owner)
{
    setWindowTitle(caption);
    setIcon(QMessageBox::NoIcon);
    setText(text);
    setTextFormat(Qt::PlainText);
    // Its own button rather than the standard one: that one would carry a
    // theme's icon and a mnemonic.
    QPushButton* ok = addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    ok->setIcon(QIcon());
    setDefaultButton(ok);
    setEscapeButton(ok);
}

int TCentredMessageBox::CaptionRoomWidth(const QString& caption)
{
    // The face Qt takes for title bars that it draws itself, in bold as most
    // window managers draw the caption.
    QFont face = QApplication::font("QMdiSubWindowTitleBar");
    face.setBold(true);
    return QFontMetrics(face).horizontalAdvance(caption) + TitleBarItems * TitleBarItemWidth;
}

void TCentredMessageBox::showEvent(QShowEvent* event)
{
    // Qt fixes the box's size here, and again whenever its layout changes,
    // from the layout's minimum width and a caption allowance too small for
    // most title bars. Widening the text's minimum widens every later fixing
    // too.
    QMessageBox::showEvent(event);
    const int missing = CaptionRoomWidth(windowTitle()) - width();
    auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (missing > 0 && label) {
        label->setMinimumWidth(label->width() + missing);
        setFixedSize(width() + missing, height());
    }
    CentreOnScreen(this);
}
