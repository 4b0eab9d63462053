#include "presslog.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include <cstdio>

namespace {

class TPressLog : public QObject {
public:
    explicit TPressLog(QObject* parent)
        : QObject(parent)
    {
        clock_.start();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget)
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            Write(event->type() == QEvent::MouseButtonRelease ? "release" : "press", widget,
                  QStringLiteral(" button %1 held %2 modifiers %3 double %4 time %5")
                      .arg(int(mouse->button()))
                      .arg(int(mouse->buttons()))
                      .arg(int(mouse->modifiers()))
                      .arg(event->type() == QEvent::MouseButtonDblClick ? 1 : 0)
                      .arg(mouse->timestamp()));
            break;
        }
        case QEvent::ShortcutOverride:
            // Once, where the key lands: Qt passes it on to the parents.
            if (widget->hasFocus()) {
                const auto* key = static_cast<QKeyEvent*>(event);
                Write("key", widget,
                      QStringLiteral(" key %1 modifiers %2 time %3")
                          .arg(key->key())
                          .arg(int(key->modifiers()))
                          .arg(key->timestamp()));
            }
            break;
        case QEvent::Show:
        case QEvent::Hide:
            if (widget->isWindow())
                Write(event->type() == QEvent::Show ? "show" : "hide", widget, widget->windowTitle());
            break;
        default: break;
        }
        return false;
    }

private:
    void Write(const char* what, const QWidget* widget, const QString& detail) const
    {
        std::fprintf(stderr, "presslog %lld %s %s %s\n", qlonglong(clock_.elapsed()), what,
                     qPrintable(widget->objectName()), qPrintable(detail));
    }

    QElapsedTimer clock_;
};

} // namespace

void InstallPressLog(QApplication& application) { application.installEventFilter(new TPressLog(&application)); }
