#include "windowsystem/screencentre.h"

#include "windowsystem/frameextents.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void CentreOnScreen(QWidget* window, void (*hints)(QWidget*))
{
    bool hinted = false;
    const auto hintOnce = [&] {
        if (hints && !hinted)
            hints(window);
        hinted = true;
    };
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->geometry();
        const QMargins frame = ExpectedFrame(window, hintOnce);
        const QSize outer = window->size().grownBy(frame);
        const int left = qMax(0, (area.width() - outer.width()) / 2);
        const int top = qMax(0, (area.height() - outer.height()) / 2);
        // The client area's place: the frame's corner moved in by the frame.
        window->setGeometry(QRect(area.topLeft() + QPoint(left + frame.left(), top + frame.top()), window->size()));
    }
    hintOnce();
}
