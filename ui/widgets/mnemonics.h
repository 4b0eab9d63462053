#pragma once

#include <QBasicTimer>
#include <QList>
#include <QObject>
#include <QPointer>

class QAbstractButton;
class QKeySequence;
class QWidget;

// The Alt+letter presses of one window's buttons.
//
// When several buttons share a letter, the one that comes first in the
// window's layout takes it while it is enabled; a disabled one passes it on
// to the next. (Left alone, Qt takes a shared letter as ambiguous and only
// moves the focus from one of those buttons to the next, clicking none.)
//
// As in Qt, the chosen button shows pressed for a moment and is clicked
// after it. Input is still handled in the order it was made, by the window
// system's clock: a press or a key that comes to the window after the
// letter, while its click is pending, gets the click carried out first. A
// press made before the letter may reach the program after it (a window
// manager that holds a press back while it decides on the focus lets keys
// typed later overtake it); it is handled first, and should it open a modal
// window over the window, the letter's click is dropped: the window takes
// no input while the modal window is open. Letters typed while it is open
// never get here: Qt keeps shortcuts from windows that a modal window
// blocks. A held letter acts once: its repeats click nothing. A window
// that is hidden or closed drops its pending click.
class TMnemonicsInLayoutOrder : public QObject {
public:
    // How long a button shows pressed before its letter's click, as in Qt.
    static constexpr int PressedLookMs = 100;

    // Takes over the letters of every button of `window`, in the order in
    // which the window holds them now: call it right after the window's
    // layout description is built.
    explicit TMnemonicsInLayoutOrder(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    QAbstractButton* FirstEnabledWith(const QKeySequence& key) const;
    void Press(QAbstractButton* button);
    void DropPendingClick();
    // Clicks the pending button now. False if its click took the window
    // away from the input that followed: it opened a modal window over it,
    // or closed it.
    bool ClickPendingNow();
    // Input for the window: its native window's or a widget's of it.
    bool IsInWindow(const QObject* receiver) const;
    // Input made after the letter of the pending click, by the window
    // system's clock (which wraps); by the order of arrival where either
    // came without a time.
    bool CameAfterLetter(quint64 timestamp) const;

    QWidget* window_;
    QList<QPointer<QAbstractButton>> buttons_;
    QPointer<QAbstractButton> pending_;
    QBasicTimer pressedLook_;
    // When the last key came, and the letter of the pending click.
    quint64 lastKeyTime_ = 0;
    quint64 letterTime_ = 0;
    // Whether the last key was the window system's repeat of a held key,
    // and the last key released, by which X11's repeats are told.
    bool lastKeyRepeated_ = false;
    struct {
        int Key = 0;
        quint64 Time = 0;
    } lastRelease_;
    bool blocked_ = false;
    // A press that came too late for the window was dropped: so is its release.
    bool eatRelease_ = false;
};
