#pragma once

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>

// Input at a given time of the window system's clock, which the program
// reads to tell the order in which input was made, whatever order it
// reaches the program in.

// The time of the last key the program got.
class TKeyClock : public QObject {
public:
    TKeyClock() { QCoreApplication::instance()->installEventFilter(this); }
    quint64 Last() const { return last_; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Qt first asks where a key lands whether it is a shortcut there.
        if (event->type() == QEvent::ShortcutOverride)
            last_ = static_cast<QKeyEvent*>(event)->timestamp();
        return false;
    }

private:
    quint64 last_ = 0;
};

// A click of the left button on a button, made at this time.
inline void ClickMadeAt(QAbstractButton* button, quint64 time)
{
    const QPoint middle = button->rect().center();
    const QPoint global = button->mapToGlobal(middle);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, middle, global, Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        event.setTimestamp(time);
        QCoreApplication::sendEvent(button, &event);
    }
}
