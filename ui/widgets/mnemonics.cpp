#include "widgets/mnemonics.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QShortcutEvent>
#include <QTimerEvent>
#include <QWindow>

TMnemonicsInLayoutOrder::TMnemonicsInLayoutOrder(QWidget* window)
    : QObject(window),
      window_(window)
{
    const QList<QAbstractButton*> buttons = window->findChildren<QAbstractButton*>();
    for (QAbstractButton* button : buttons)
        buttons_.append(button);
    // The input reaches the window's widgets one by one, the keys first as
    // the question whether they are shortcuts: only the application sees it
    // all.
    QCoreApplication::instance()->installEventFilter(this);
}

QAbstractButton* TMnemonicsInLayoutOrder::FirstEnabledWith(const QKeySequence& key) const
{
    for (const QPointer<QAbstractButton>& button : buttons_) {
        if (button && button->isEnabled() && button->isVisible() && QKeySequence::mnemonic(button->text()) == key)
            return button;
    }
    return nullptr;
}

void TMnemonicsInLayoutOrder::Press(QAbstractButton* button)
{
    pending_ = button;
    letterTime_ = lastKeyTime_;
    button->setDown(true);
    button->repaint();
    pressedLook_.start(PressedLookMs, this);
}

void TMnemonicsInLayoutOrder::DropPendingClick()
{
    pressedLook_.stop();
    if (pending_)
        pending_->setDown(false);
    pending_ = nullptr;
}

bool TMnemonicsInLayoutOrder::ClickPendingNow()
{
    pressedLook_.stop();
    const QPointer<QAbstractButton> button = pending_;
    pending_ = nullptr;
    if (!button)
        return true;
    const QPointer<QWidget> window = window_;
    blocked_ = false;
    button->setDown(false);
    button->click(); // does nothing if the button was disabled meanwhile
    return window && window->isVisible() && !blocked_;
}

bool TMnemonicsInLayoutOrder::IsInWindow(const QObject* receiver) const
{
    // The window's native window gets the input first, then the widget.
    if (receiver == window_->windowHandle())
        return true;
    const auto* widget = qobject_cast<const QWidget*>(receiver);
    return widget && widget->window() == window_;
}

bool TMnemonicsInLayoutOrder::CameAfterLetter(quint64 timestamp) const
{
    // A time of 0 is no time: some senders tell none (Wayland's virtual
    // keyboards, wtype among them). Then the order of arrival is all there is.
    if (timestamp == 0 || letterTime_ == 0)
        return true;
    return qint32(quint32(timestamp) - quint32(letterTime_)) > 0;
}

void TMnemonicsInLayoutOrder::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == pressedLook_.timerId())
        ClickPendingNow();
}

bool TMnemonicsInLayoutOrder::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        const auto* key = static_cast<QKeyEvent*>(event);
        lastKeyTime_ = key->timestamp();
        // X11 sends a held key's repeats as a release and a press of the
        // same time. Qt marks them only when it finds the press already
        // waiting as it reads the release, which a busy program may not. A
        // sender that tells no time gives every key the time 0: there a
        // second press of the same letter is a press of its own.
        lastKeyRepeated_ = key->isAutoRepeat()
            || (key->key() == lastRelease_.Key && key->timestamp() == lastRelease_.Time && key->timestamp() != 0);
        return false;
    }
    case QEvent::KeyRelease: {
        const auto* key = static_cast<QKeyEvent*>(event);
        lastRelease_ = {key->key(), key->timestamp()};
        return false;
    }
    case QEvent::WindowBlocked:
        if (watched == window_) {
            blocked_ = true;
            DropPendingClick();
        }
        return false;
    case QEvent::Hide:
        // A window that is closed or hidden takes no click any more.
        if (watched == window_)
            DropPendingClick();
        return false;
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (event->type() != QEvent::KeyPress)
            eatRelease_ = false;
        if (pending_ && IsInWindow(watched) && CameAfterLetter(static_cast<QInputEvent*>(event)->timestamp())) {
            const bool press = event->type() != QEvent::KeyPress;
            // The click may end the window, and this filter with it.
            const QPointer<TMnemonicsInLayoutOrder> self(this);
            if (ClickPendingNow())
                return false;
            // The window is gone or blocked: the press came too late for it,
            // and so does its release.
            if (self)
                eatRelease_ = press;
            return true;
        }
        return false;
    case QEvent::MouseButtonRelease:
        if (eatRelease_ && IsInWindow(watched)) {
            eatRelease_ = false;
            return true;
        }
        return false;
    case QEvent::Shortcut: {
        auto* button = qobject_cast<QAbstractButton*>(watched);
        if (!button || !buttons_.contains(button))
            return false;
        const QKeySequence key = static_cast<QShortcutEvent*>(event)->key();
        // Only the buttons' own letters; any other shortcut goes its usual way.
        if (QKeySequence::mnemonic(button->text()) != key)
            return false;
        // A letter held down is one press of the player's: the window
        // system's repeats of it click nothing (held over a full try, Alt+S
        // would submit it, then leave the game).
        if (lastKeyRepeated_)
            return true;
        // The letter before this one is clicked first.
        if (pending_ && !ClickPendingNow())
            return true;
        if (QAbstractButton* chosen = FirstEnabledWith(key))
            Press(chosen);
        return true;
    }
    default: return false;
    }
}
