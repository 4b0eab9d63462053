/*
 * Centres a window by its outer size, frame included, because move() places the frame's corner and
 * not the client area's.
 */
#include "screencentre.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void CentreOnScreen(QWidget* window)
{
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    // Before the window is mapped the frame is not known yet: assume none.
    const int frameExtraWidth = frame.width() - client.width();
    const int frameExtraHeight = frame.height() - client.height();
    const QSize outer = window->size() + QSize(frameExtraWidth, frameExtraHeight);
    // On a screen 1920 wide, an outer width of 800 gives 560; one of 2000 gives 0, so the left
    // edge stays reachable.
    const int left = qMax(0, (area.width() - outer.width()) / 2);
    const int top = qMax(0, (area.height() - outer.height()) / 2);
    window->move(area.left() + left, area.top() + top);
}
