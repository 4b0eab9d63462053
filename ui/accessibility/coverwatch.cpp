#include "accessibility/coverwatch.h"

#include "accessibility/stacking.h"

#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

TCoverWatch& TCoverWatch::Instance()
{
    static TCoverWatch* const watch = new TCoverWatch(qApp);
    return *watch;
}

void TCoverWatch::Watch(QWidget& widget)
{
    TCoverWatch& watch = Instance();
    watch.covered_[&widget] = IsCovered(widget);
    // Installed again, the filter still runs once.
    widget.installEventFilter(&watch);
    connect(&widget, &QObject::destroyed, &watch, [&watch](QObject* gone) {
        watch.covered_.remove(static_cast<QWidget*>(gone));
    });
}

// Moving, showing, hiding, raising or lowering a widget may cover or
// uncover others. They are looked at at once, so that a widget uncovered
// is renewed before it changes its name (the try's pegs, painted once the
// entry row has moved on): readers then read the new name from the new
// object. They are looked at again once the change is over, for what a
// widget being shown or hidden does not show yet.
bool TCoverWatch::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ZOrderChange:
        if (QAccessible::isActive())
            Check();
        CheckSoon();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void TCoverWatch::CheckSoon()
{
    if (checkPending_ || !QAccessible::isActive())
        return;
    checkPending_ = true;
    QTimer::singleShot(0, this, &TCoverWatch::Check);
}

void TCoverWatch::Check()
{
    checkPending_ = false;
    QList<QWidget*> changed;
    for (auto it = covered_.begin(); it != covered_.end(); ++it) {
        const bool covered = IsCovered(*it.key());
        if (covered != it.value()) {
            it.value() = covered;
            changed << it.key();
        }
    }
    for (QWidget* widget : changed) {
        if (!covered_.value(widget)) {
            if (QAccessibleInterface* old = QAccessible::queryAccessibleInterface(widget))
                QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(old));
        }
        QAccessibleEvent told(widget, covered_.value(widget) ? QAccessible::ObjectHide : QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&told);
    }
}
