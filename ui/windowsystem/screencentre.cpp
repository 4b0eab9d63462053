#include "windowsystem/screencentre.h"

#include "windowsystem/frameextents.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

// The client area's place that centres the window with this frame.
QRect CentredPlace(QRect area, QSize client, QMargins frame)
{
    const QSize outer = client.grownBy(frame);
    const int left = qMax(0, (area.width() - outer.width()) / 2);
    const int top = qMax(0, (area.height() - outer.height()) / 2);
    return QRect(area.topLeft() + QPoint(left + frame.left(), top + frame.top()), client);
}

} // namespace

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
        const std::optional<QMargins> frame = ExpectedFrame(window, hintOnce);
        // A frame told only once the window is mapped moves it there, if an
        // earlier window's frame did not place it right.
        window->setGeometry(CentredPlace(area, window->size(), frame.value_or(LastFrameTold())));
        if (!frame)
            WhenFramed(window, [window, area](QMargins known) {
                window->setGeometry(CentredPlace(area, window->size(), known));
            });
    }
    hintOnce();
}
