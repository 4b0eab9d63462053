#pragma once

#include <QObject>

class QWidget;

// Gives a widget a new accessible object each time it is shown. A screen
// reader keeps the states it has read of an object; of a widget shown later
// Qt tells it only that the widget is now "showing", not that it is
// "visible", so a reader that first met the widget hidden (the hidden code
// under the lid, read when the reader starts) would pass it over for good.
// A new object is read afresh.
class TRenewOnShow : public QObject {
    Q_OBJECT

public:
    static void Watch(QWidget& widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};
