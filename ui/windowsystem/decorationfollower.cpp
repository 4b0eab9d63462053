#include "windowsystem/decorationfollower.h"

#include "windowsystem/decorationanswer.h"
#include "windowsystem/drawntitlebar.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

// A compositor may send its answer with a size for the window, the size it
// knew before the answer: sway does when a rule changes who draws the title
// bar of a window it has shown. Qt's Wayland client up to 6.4 bounded every
// size it gave a window, the compositor's included, by the window's minimum
// and maximum size, and so kept the size that the bar had made; from 6.8 on
// (and in 6.11) it takes the compositor's size as it comes, and a window of
// fixed size would lose its bottom to the bar, or keep a strip where the bar
// was. The window itself holds to its limits instead, whatever Qt does: the
// size it gets is bounded as Qt's widgets bound every size they are given,
// and a size outside its limits is put right at once, in the same resize,
// before anything is painted at it. The compositor then has the window's
// own size with its next frame, as xdg-shell lets a window that is neither
// maximised, full screen nor tiled choose; a fixed-size window is none of
// these.

TDecorationFollower::TDecorationFollower(QWidget* window, const QString& closeName)
    : QObject(window),
      window_(window),
      closeName_(closeName)
{
    setObjectName(QStringLiteral("decorationFollower"));
    window->installEventFilter(this);
}

TDecorationFollower::~TDecorationFollower() = default;

TDecorationFollower* TDecorationFollower::Of(const QWidget& window)
{
    return window.findChild<TDecorationFollower*>(QStringLiteral("decorationFollower"), Qt::FindDirectChildrenOnly);
}

bool TDecorationFollower::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window_ && event->type() == QEvent::Resize)
        KeepWithinLimits();
    // The window's first paint follows its first expose at once: the
    // question goes first, if it has not gone yet.
    else if (event->type() == QEvent::Expose && asking_ && watched == window_->windowHandle())
        Ask();
    return false;
}

void TDecorationFollower::KeepWithinLimits()
{
    const QSize size = window_->size();
    const QSize bounded = size.expandedTo(window_->minimumSize()).boundedTo(window_->maximumSize());
    if (bounded != size)
        window_->resize(bounded);
}

void TDecorationFollower::Showing()
{
    QWindow* handle = window_->windowHandle();
    // A window shown again without being hidden (restored from a minimised
    // state) keeps its surface, and its question stands.
    if (!handle || answer_ || asking_ || !TDecorationAnswer::Offered())
        return;
    TDecorationAnswer::PrepareToAsk(handle);
    asking_ = true;
    // Qt destroys the window's surface as it hides it: the question goes
    // first, as the protocol wants.
    connect(handle, &QWindow::visibleChanged, this, &TDecorationFollower::VisibleChanged, Qt::UniqueConnection);
    // Qt makes the surface as the showing goes on. Asked as soon as the
    // message loop runs, the compositor answers with its first configure,
    // and the window's first frame has the title bar it is to have. But Qt
    // may read that configure first and paint the window at once (Qt 6.11
    // does, on its expose): the question then goes as Qt exposes the
    // window, before the paint, as the protocol wants, and the answer comes
    // with a later configure.
    handle->installEventFilter(this);
    QMetaObject::invokeMethod(this, &TDecorationFollower::Ask, Qt::QueuedConnection);
}

void TDecorationFollower::VisibleChanged(bool visible)
{
    if (!visible) {
        answer_.reset();
        asking_ = false;
    }
}

void TDecorationFollower::Ask()
{
    QWindow* handle = window_->windowHandle();
    if (!asking_ || !handle || !handle->isVisible())
        return;
    asking_ = false;
    // Each answer is followed in the message loop, not inside Qt's reading
    // of the connection.
    answer_ = TDecorationAnswer::Ask(handle, [this](bool programDraws) {
        const auto follow = [this, programDraws] { Follow(programDraws); };
        QMetaObject::invokeMethod(this, follow, Qt::QueuedConnection);
    });
}

void TDecorationFollower::Follow(bool programDraws)
{
    if (programDraws)
        GiveDrawnTitleBar(window_, closeName_);
    else
        TakeDrawnTitleBar(window_);
}

bool TDecorationFollower::FollowAnswerAtMap()
{
    if (!answer_)
        return false;
    const bool barred = HasDrawnTitleBar(*window_);
    answer_->TakeInAnswersToFramesSent();
    // The answers that came, followed now.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    return HasDrawnTitleBar(*window_) != barred;
}
