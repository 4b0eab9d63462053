#pragma once

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QStringList>
#include <QTest>

#include <functional>

// The real program shows a change when it gets to it: a check of what it
// shows is repeated until it finds nothing wrong or the time is up.

// Takes a look (a picture, the accessibility tree, ...) and checks it, until
// the check finds nothing wrong; then keeps that look in `passed`. At the time
// limit returns what the check found wrong last, and the last look in `last`.
template <typename TLook>
QStringList WaitUntilRight(const std::function<TLook()>& take, const std::function<QStringList(const TLook&)>& check,
                           int timeoutMs, TLook& passed, TLook* last = nullptr)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        TLook look = take();
        QStringList wrong = check(look);
        if (wrong.isEmpty()) {
            passed = look;
            return {};
        }
        if (clock.elapsed() > timeoutMs) {
            if (last)
                *last = look;
            return wrong;
        }
        QTest::qWait(50);
    }
}

// The same for pictures of a window; at the time limit the last picture is
// kept beside the test as "<prefix>-<test function>.png" and named in what
// is returned.
inline QStringList WaitUntilSeen(const std::function<QImage()>& take,
                                 const std::function<QStringList(const QImage&)>& check, int timeoutMs, QImage& passed,
                                 const QString& prefix)
{
    QImage last;
    QStringList wrong = WaitUntilRight<QImage>(
        take,
        [&check](const QImage& view) {
            return view.isNull() ? QStringList{QStringLiteral("no screenshot")} : check(view);
        },
        timeoutMs, passed, &last);
    if (wrong.isEmpty())
        return wrong;
    const QString file = QDir::current().absoluteFilePath(
        QStringLiteral("%1-%2.png").arg(prefix, QLatin1String(QTest::currentTestFunction())));
    if (!last.isNull() && last.save(file))
        wrong << QStringLiteral("the window as last seen: ") + file;
    return wrong;
}

// Fails the test function with everything found wrong, one item a line.
#define QVERIFY_NOTHING_WRONG(wrongList)                                                                               \
    do {                                                                                                               \
        const QStringList wrong_ = (wrongList);                                                                        \
        if (!wrong_.isEmpty())                                                                                         \
            QFAIL(qPrintable(wrong_.join(QStringLiteral("\n   "))));                                                   \
    } while (false)
