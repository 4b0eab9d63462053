#include "presslog.h"

#include "board/Main.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

// The log's one clock, from the program's start.
qlonglong Elapsed()
{
    static const QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return clock.elapsed();
}

class TPressLog : public QObject {
public:
    explicit TPressLog(QObject* parent)
        : QObject(parent)
    {
        Elapsed();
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
            WatchClicks(widget);
            break;
        default: break;
        }
        return false;
    }

private:
    // A button's clicks, by the mouse or by its letter (which clicks it a
    // moment after the key, with no mouse event), once it is first shown.
    void WatchClicks(QWidget* widget)
    {
        auto* button = qobject_cast<QAbstractButton*>(widget);
        if (!button || button->property("presslogClicks").toBool())
            return;
        button->setProperty("presslogClicks", true);
        connect(button, &QAbstractButton::clicked, this,
                [this, button] { Write("click", button, QStringLiteral("-")); });
    }

    void Write(const char* what, const QWidget* widget, const QString& detail) const
    {
        std::fprintf(stderr, "presslog %lld %s %s %s\n", Elapsed(), what, qPrintable(widget->objectName()),
                     qPrintable(detail));
    }
};

} // namespace

void InstallPressLog(QApplication& application) { application.installEventFilter(new TPressLog(&application)); }

void TCodeLog::Reseed()
{
    source_.Reseed();
    QTimer::singleShot(0, qApp, [this] { WriteCode(); });
}

void TCodeLog::WriteCode()
{
    // A submission reseeds too: only a code not written last time is new.
    if (!game_ || game_->State().Secret == written_)
        return;
    written_ = game_->State().Secret;
    std::fprintf(stderr, "presslog %lld code - %d %d %d %d\n", Elapsed(), int(written_[1]), int(written_[2]),
                 int(written_[3]), int(written_[4]));
}
