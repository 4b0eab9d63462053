#include "windowsystem/drawntitlebarwatch.h"

#include "windowsystem/drawntitlebar.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace {

// Watches every object's events for a window's first show: the bar is put
// on before Qt maps the window, and before the window's own show handling,
// which may fix its size from its layout, margins included.
class TDrawnTitleBarWatch : public QObject {
public:
    TDrawnTitleBarWatch(QObject* application, const QString& closeName)
        : QObject(application),
          closeName_(closeName)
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
            && !widget->windowFlags().testFlag(Qt::FramelessWindowHint))
            GiveDrawnTitleBar(widget, closeName_);
        return false;
    }

private:
    QString closeName_;
};

} // namespace

void GiveEveryWindowADrawnTitleBar(const QString& closeName)
{
    new TDrawnTitleBarWatch(QCoreApplication::instance(), closeName);
}
