#pragma once

#include <QHash>
#include <QObject>

class QWidget;

// Tells screen readers when a widget starts or stops being shown: shown,
// hidden, covered by others stacked above it or uncovered, as the colour bar
// and the entry row move from row to row and the lid leaves the hidden code.
// A reader keeps the states it has read; Qt tells it of a change only that
// a widget is "showing" or not, never that it is "visible" again. So a
// widget that stops being shown is told hidden, and one that starts becomes
// a new accessible object, read afresh. (Orca reads every object when it
// starts: the hidden code, read under the lid, would stay unseen for good.)
class TShownWatch : public QObject {
    Q_OBJECT

public:
    // Follows the widget from now on.
    static void Watch(QWidget& widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
    static TShownWatch& Instance();
    void CheckSoon();
    void Check();

    QHash<QWidget*, bool> shown_;
    bool checkPending_ = false;
};
