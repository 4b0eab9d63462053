#include "widgets/mnemonics.h"

#include <QAbstractButton>
#include <QKeySequence>
#include <QShortcutEvent>
#include <QTimerEvent>

namespace {
// How long a button shows pressed before its letter's click, as in Qt.
constexpr int PressedLookMs = 100;
} // namespace

TMnemonicsInLayoutOrder::TMnemonicsInLayoutOrder(QWidget* window)
    : QObject(window),
      window_(window)
{
    const QList<QAbstractButton*> buttons = window->findChildren<QAbstractButton*>();
    for (QAbstractButton* button : buttons) {
        buttons_.append(button);
        button->installEventFilter(this);
    }
    window->installEventFilter(this);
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
    DropPendingClick();
    pending_ = button;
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

void TMnemonicsInLayoutOrder::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != pressedLook_.timerId())
        return;
    pressedLook_.stop();
    const QPointer<QAbstractButton> button = pending_;
    pending_ = nullptr;
    if (button) {
        button->setDown(false);
        button->click(); // does nothing if the button was disabled meanwhile
    }
}

bool TMnemonicsInLayoutOrder::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window_) {
        if (event->type() == QEvent::WindowBlocked)
            DropPendingClick();
        return false;
    }
    if (event->type() != QEvent::Shortcut)
        return false;
    auto* button = static_cast<QAbstractButton*>(watched);
    const QKeySequence key = static_cast<QShortcutEvent*>(event)->key();
    // Only the buttons' own letters; any other shortcut goes its usual way.
    if (QKeySequence::mnemonic(button->text()) != key)
        return false;
    if (QAbstractButton* chosen = FirstEnabledWith(key))
        Press(chosen);
    return true;
}
