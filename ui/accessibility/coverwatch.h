#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>

class QWidget;

// Tells screen readers when a widget becomes covered by others stacked
// above it, or uncovered, as the colour bar and the entry row move from row
// to row. A reader keeps the states it has read; Qt tells it of a change
// only that a widget is "showing" or not, never that it is "visible" again.
// So a covered widget is told hidden, and an uncovered one becomes a new
// accessible object, read afresh.
class TCoverWatch : public QObject {
    Q_OBJECT

public:
    // Follows the widget from now on.
    static void Watch(QWidget& widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
    static TCoverWatch& Instance();
    void CheckSoon();
    void Check();

    QHash<QWidget*, bool> covered_;
    bool checkPending_ = false;
};
