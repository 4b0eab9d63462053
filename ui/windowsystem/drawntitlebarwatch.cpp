#include "windowsystem/drawntitlebarwatch.h"

#include "windowsystem/decorationfollower.h"
#include "windowsystem/drawntitlebar.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace {

// Watches every object's events for a window's show: the bar is put on (or
// the compositor asked) before Qt maps the window, and before the window's
// own show handling, which may fix its size from its layout, margins
// included.
class TDrawnTitleBarWatch : public QObject {
public:
    enum class TRule { Always, AsAnswered };

    TDrawnTitleBarWatch(QObject* application, const QString& closeName, TRule rule)
        : QObject(application),
          closeName_(closeName),
          rule_(rule)
    {
        application->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        const Qt::WindowType type = widget->windowType();
        if (widget->isWindow() && (type == Qt::Window || type == Qt::Dialog)
            && !widget->windowFlags().testFlag(Qt::FramelessWindowHint)) {
            if (rule_ == TRule::Always) {
                GiveDrawnTitleBar(widget, closeName_);
            } else {
                TDecorationFollower* follower = TDecorationFollower::Of(*widget);
                if (!follower)
                    follower = new TDecorationFollower(widget, closeName_);
                follower->Showing();
            }
        }
        return false;
    }

private:
    QString closeName_;
    TRule rule_;
};

} // namespace

void GiveEveryWindowADrawnTitleBar(const QString& closeName)
{
    new TDrawnTitleBarWatch(QCoreApplication::instance(), closeName, TDrawnTitleBarWatch::TRule::Always);
}

void FollowEveryWindowsDecorationAnswer(const QString& closeName)
{
    new TDrawnTitleBarWatch(QCoreApplication::instance(), closeName, TDrawnTitleBarWatch::TRule::AsAnswered);
}
