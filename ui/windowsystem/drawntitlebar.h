#pragma once

#include <QAbstractButton>
#include <QPointer>
#include <QString>
#include <QWidget>

// A title bar that the program draws itself, for desktops that leave title
// bars to their programs (a Wayland compositor without server-side
// decorations): the window's caption in the middle, a close box at the
// right end when the window asks for one (Qt::WindowCloseButtonHint, or no
// Qt::CustomizeWindowHint at all), and no other box. A press and drag on it
// moves the window through the compositor. It looks like the title bars of
// GNOME's own programs (GTK 3's Adwaita), active and inactive.
//
// GiveDrawnTitleBar puts one at the top of a top-level window and makes
// room for it: the window grows by the bar's height, and what it holds moves
// down by as much (its layout's top margin grows, or, without a layout, its
// children move).
class TDrawnTitleBar : public QWidget {
    Q_OBJECT

public:
    // The bar's height in logical pixels, its bottom line included: an even
    // number, so that what lies under it stays on whole device pixels at a
    // scale of 1.5 too.
    static constexpr int Height = 38;

    // closeName: what screen readers call the close box.
    TDrawnTitleBar(QWidget* window, const QString& closeName);

    // The close box, or null when the window asks for none.
    QAbstractButton* CloseBox() const { return closeBox_; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void FollowWindowWidth();

    QWidget* window_;
    QPointer<QAbstractButton> closeBox_;
};

// Gives `window`, a top-level window, a drawn title bar and makes room for
// it; once only. Returns the bar.
TDrawnTitleBar* GiveDrawnTitleBar(QWidget* window, const QString& closeName);
// Takes the drawn title bar off again, if it has one, and the room made for
// it: the window is as it was without it.
void TakeDrawnTitleBar(QWidget* window);
bool HasDrawnTitleBar(const QWidget& window);
