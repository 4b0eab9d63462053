#include "windowsystem/decorationfollower.h"

#include "windowsystem/decorationanswer.h"
#include "windowsystem/drawntitlebar.h"

#include <QWidget>
#include <QWindow>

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
