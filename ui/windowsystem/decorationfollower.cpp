#include "windowsystem/decorationfollower.h"

#include "windowsystem/decorationanswer.h"
#include "windowsystem/drawntitlebar.h"

#include <QWidget>
#include <QWindow>

namespace {

// How long a window painted before the message loop waits for its first
// paint to reach the screen: a frame or two of the compositor's, and no
// more should it never say.
constexpr int LongestWaitForFrameMs = 200;

} // namespace

TDecorationFollower::TDecorationFollower(QWidget* window, const QString& closeName)
    : QObject(window),
      window_(window),
      closeName_(closeName)
{
    setObjectName(QStringLiteral("decorationFollower"));
}

TDecorationFollower::~TDecorationFollower() = default;

TDecorationFollower* TDecorationFollower::Of(const QWidget& window)
{
    return window.findChild<TDecorationFollower*>(QStringLiteral("decorationFollower"), Qt::FindDirectChildrenOnly);
}

void TDecorationFollower::Showing()
{
    QWindow* handle = window_->windowHandle();
    // A window shown again without being hidden (restored from a minimised
    // state) keeps its surface, and its question stands.
    if (!handle || answer_ || !TDecorationAnswer::Offered())
        return;
    TDecorationAnswer::PrepareToAsk(handle);
    // Qt destroys the window's surface as it hides it: the question goes
    // first, as the protocol wants.
    connect(handle, &QWindow::visibleChanged, this, &TDecorationFollower::VisibleChanged, Qt::UniqueConnection);
    // Qt makes the surface as the showing goes on, and reads the
    // compositor's first configure in the message loop: asked in between.
    QMetaObject::invokeMethod(this, &TDecorationFollower::Ask, Qt::QueuedConnection);
}

void TDecorationFollower::VisibleChanged(bool visible)
{
    if (!visible)
        answer_.reset();
}

void TDecorationFollower::Ask()
{
    QWindow* handle = window_->windowHandle();
    if (!handle || !handle->isVisible())
        return;
    // Each answer is followed in the message loop, not inside Qt's reading
    // of the connection.
    answer_ = TDecorationAnswer::Ask(handle, [this](bool programDraws) {
        QMetaObject::invokeMethod(
            this, [this, programDraws] { Follow(programDraws); }, Qt::QueuedConnection);
    });
}

void TDecorationFollower::Follow(bool programDraws)
{
    if (programDraws)
        GiveDrawnTitleBar(window_, closeName_);
    else
        TakeDrawnTitleBar(window_);
}

void TDecorationFollower::RequestFrameNotice()
{
    if (answer_)
        answer_->RequestFrameNotice(window_->windowHandle());
}

bool TDecorationFollower::AwaitAnswerAtMap()
{
    if (!answer_)
        return false;
    const bool barred = HasDrawnTitleBar(*window_);
    answer_->AwaitFrameNotice(LongestWaitForFrameMs);
    // The answers that came with the notice, followed now.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    return HasDrawnTitleBar(*window_) != barred;
}
