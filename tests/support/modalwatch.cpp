#include "modalwatch.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace {

// Calls `shown` when any window is shown.
class TWindowShownFilter : public QObject {
public:
    explicit TWindowShownFilter(std::function<void()> shown)
        : shown_(std::move(shown))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
            shown_();
        return false;
    }

private:
    std::function<void()> shown_;
};

} // namespace

TModalWatch::TModalWatch(std::function<void(QWidget*)> inspect, std::function<void(QWidget*)> close)
    : inspect_(std::move(inspect)),
      close_(std::move(close)),
      poll_(std::make_unique<QTimer>())
{
    // Looks from the nested loop that the modal window runs: at once when a
    // window is shown (the soak runs open thousands, and until the watch sees
    // one the test only waits), and every 10 ms for a window shown before.
    poll_->setInterval(10);
    QObject::connect(poll_.get(), &QTimer::timeout, poll_.get(), [this] { Look(); });
    poll_->start();
    const auto look = [this] { Look(); };
    const auto lookSoon = [this, look] { QMetaObject::invokeMethod(poll_.get(), look, Qt::QueuedConnection); };
    showFilter_ = std::make_unique<TWindowShownFilter>(lookSoon);
    qApp->installEventFilter(showFilter_.get());
}

TModalWatch::~TModalWatch() = default;

void TModalWatch::Look()
{
    // The poll stops once a window is handled, and stays stopped.
    QWidget* modal = QApplication::activeModalWidget();
    if (!poll_->isActive() || !modal || !modal->isVisible())
        return;
    poll_->stop();
    inspect_(modal);
    close_(modal);
    done_ = true;
}
