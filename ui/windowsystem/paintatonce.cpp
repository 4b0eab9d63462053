#include "windowsystem/paintatonce.h"

#include "windowsystem/decorationfollower.h"
#include "windowsystem/frameextents.h"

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
// Nor one that frames the window late and never tells the frame.
constexpr int LongestWaitForFrameMs = 200;
// How often the wait looks whether the frame has come.
constexpr int FrameLookMs = 5;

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
    // then a repaint is dropped. Wait for that, holding back any input, and
    // for the frame of a manager that tells it only once the window is on
    // the screen, which moves the window to its place.
    QWindow* handle = window->windowHandle();
    if (handle && (!handle->isExposed() || AwaitingFrame(window))) {
        QEventLoop loop;
        TExposeWatch watch(handle, &loop);
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
        const QDeadlineTimer deadline(LongestWaitForScreenMs);
        QDeadlineTimer frameDeadline(QDeadlineTimer::Forever);
        for (;;) {
            if (handle->isExposed() && frameDeadline.isForever())
                frameDeadline.setRemainingTime(LongestWaitForFrameMs);
            const bool waitForScreen = !handle->isExposed() && !deadline.hasExpired();
            const bool waitForFrame = handle->isExposed() && AwaitingFrame(window) && !frameDeadline.hasExpired();
            if (!waitForScreen && !waitForFrame)
                break;
            guard.start(waitForScreen ? qMax<qint64>(1, deadline.remainingTime()) : FrameLookMs);
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        }
    }
    // A compositor may answer who draws the title bar only once the window
    // is on the screen: the window then gets its bar, or loses it, and is
    // painted again, bar and all.
    window->repaint();
    TDecorationFollower* follower = TDecorationFollower::Of(*window);
    if (follower && follower->FollowAnswerAtMap())
        window->repaint();
}
