#include "accessibility/shownwatch.h"

#include "accessibility/renewal.h"
#include "accessibility/stacking.h"

#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace {

bool IsShown(const QWidget& widget) { return widget.isVisible() && !IsCovered(widget); }

} // namespace

TShownWatch& TShownWatch::Instance()
{
    static TShownWatch* const watch = new TShownWatch(qApp);
    return *watch;
}

void TShownWatch::Watch(QWidget& widget)
{
    TShownWatch& watch = Instance();
    // A renewed object is watched already.
    if (!watch.shown_.contains(&widget)) {
        widget.installEventFilter(&watch);
        connect(&widget, &QObject::destroyed, &watch,
                [&watch](QObject* gone) { watch.shown_.remove(static_cast<QWidget*>(gone)); });
    }
    watch.shown_[&widget] = IsShown(widget);
}

// Moving, showing, hiding, raising or lowering a widget may show or hide
// it or others. They are looked at at once, so that a widget is renewed
// before it changes its name (the try's pegs, painted once the entry row
// has moved on; the hidden code, named as it is shown): readers then read
// the new name from the new object. They are looked at again once the
// change is over, for what a widget being shown or hidden does not show yet.
bool TShownWatch::eventFilter(QObject* watched, QEvent* event)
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
    default: break;
    }
    return QObject::eventFilter(watched, event);
}

void TShownWatch::CheckSoon()
{
    if (checkPending_ || !QAccessible::isActive())
        return;
    checkPending_ = true;
    QTimer::singleShot(0, this, &TShownWatch::Check);
}

void TShownWatch::Check()
{
    checkPending_ = false;
    QList<QWidget*> changed;
    for (auto it = shown_.begin(); it != shown_.end(); ++it) {
        const bool shown = IsShown(*it.key());
        if (shown != it.value()) {
            it.value() = shown;
            changed << it.key();
        }
    }
    for (QWidget* widget : changed) {
        const bool shown = shown_.value(widget);
        if (shown)
            RenewAccessibleObject(*widget);
        QAccessibleEvent told(widget, shown ? QAccessible::ObjectShow : QAccessible::ObjectHide);
        QAccessible::updateAccessibility(&told);
    }
}
