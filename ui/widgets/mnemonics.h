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
// after it. A click still pending when a modal window opens over the window
// is dropped: the letter came before the click that opened the modal window
// (a window manager that holds a press back while it decides on the focus
// lets keys typed later overtake it), and the window takes no input while
// the modal window is open. Letters typed while it is open never get here:
// Qt keeps shortcuts from windows that a modal window blocks.
class TMnemonicsInLayoutOrder : public QObject {
public:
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

    QWidget* window_;
    QList<QPointer<QAbstractButton>> buttons_;
    QPointer<QAbstractButton> pending_;
    QBasicTimer pressedLook_;
};
