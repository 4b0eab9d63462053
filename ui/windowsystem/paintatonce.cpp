#include "windowsystem/paintatonce.h"

#include <QDeadlineTimer>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

// A window manager may take a moment to map a new window; one that never
// does must not keep the program from starting.
constexpr int LongestWaitForScreenMs = 3000;

// Ends a waiting loop whenever the watched window is exposed.
class TExposeWatch : public QObject {
public:
    TExposeWatch(QWindow* window, QEventLoop* loop)
        : window_(window),
          loop_(loop)
    {
        window_->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_ && event->type() == QEvent::Expose)
            loop_->quit();
        return false;
    }

private:
    QWindow* window_;
    QEventLoop* loop_;
};

} // namespace

void PaintAtOnce(QWidget* window)
{
    // Qt paints a window only once the window system has exposed it; until
    // then a repaint is dropped. Wait for that, holding back any input.
    QWindow* handle = window->windowHandle();
    if (handle && !handle->isExposed()) {
        QEventLoop loop;
        TExposeWatch watch(handle, &loop);
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
        const QDeadlineTimer deadline(LongestWaitForScreenMs);
        while (!handle->isExposed() && !deadline.hasExpired()) {
            guard.start(qMax<qint64>(1, deadline.remainingTime()));
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        }
    }
    window->repaint();
}
