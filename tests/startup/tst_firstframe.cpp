// The first picture of the board that reaches the screen already shows the
// first game: the board as built, with its silver hidden pegs over the lid
// and the colour bar at its built place, is never on the screen.
//
// Watched from outside the program: gdb stops the program each time it is
// about to hand a picture of a window to the X server, and the test's
// script takes a screenshot then, so every picture the program put on the
// screen before is caught, each one as it stood until the next.

#include "boardgeometry.h"
#include "debugger.h"
#include "realprogram.h"
#include "xsession.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>

namespace {

using namespace RealProgram;
// The result panels of rows 1 and 2, in the board's client area: silver
// holes on the button face in the board as built and in a fresh game alike,
// and drawn by nothing but the board.
constexpr QRect LowerResultPanels(Board::ResultPanelLeft, Board::RowPanelTop(2), Board::ResultPanelWidth,
                                  2 * Board::RowHeight);
// The centre of the colour bar's first shape when the bar stands above row 1.
constexpr QPoint FirstColourOverRow1 = Board::Middle(Board::ColourShapeAt(1, 0));

// gdb's orders: a screenshot at each picture the program is about to send,
// by shared memory or over the connection, numbered in order.
QString ScreenshotAtEveryPicture(const QString& folder)
{
    const QString capture
        = QStringLiteral("eval \"shell xwd -root -silent > %1/frame-%03d.xwd\", $frames\n").arg(folder);
    QString script = Debugger::ScriptStart + QStringLiteral("set $frames = 0\n");
    for (const char* function : {"xcb_shm_put_image", "xcb_put_image"}) {
        script
            += QStringLiteral("break %1\ncommands\nsilent\nset $frames = $frames + 1\n").arg(QLatin1String(function));
        script += capture + QStringLiteral("continue\nend\n");
    }
    return script + QStringLiteral("run\n");
}

QImage FromXwd(const TXSession& session, const QString& file)
{
    const auto png
        = session.Run(QStringLiteral("/bin/sh"),
                      {QStringLiteral("-c"), QStringLiteral("convert 'xwd:%1' png:- | base64 -w0").arg(file)}, 20000);
    if (!png)
        return {};
    return QImage::fromData(QByteArray::fromBase64(png->toLatin1()), "PNG").convertToFormat(QImage::Format_RGB32);
}

} // namespace

class TFirstFrameTest : public QObject {
    Q_OBJECT

private slots:
    void boardAsBuiltIsNeverOnTheScreen();
};

void TFirstFrameTest::boardAsBuiltIsNeverOnTheScreen()
{
    QVERIFY_EXECUTABLE();
    TXSession session;
    QVERIFY2(session.IsRunning(), qPrintable(session.Error()));
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString scriptFile = folder.filePath(QStringLiteral("frames.gdb"));
    QVERIFY(Debugger::WriteScript(scriptFile, ScreenshotAtEveryPicture(folder.path())));
    const QStringList launcher = Debugger::Launcher(scriptFile);
    const std::unique_ptr<QProcess> debugger = session.Start(launcher.first(), launcher.mid(1) << Executable());
    QVERIFY2(debugger->state() == QProcess::Running, "gdb did not start");

    const auto board = session.WaitForWindow(CaptionPattern(BoardCaption), StartWaitMs);
    QVERIFY2(board, "the board did not appear");
    const auto place = session.Geometry(*board);
    QVERIFY(place);
    QCOMPARE(place->size(), Board::ClientSize);
    // The first game as it stays on the screen once the program is idle:
    // the colour bar above row 1, its first shape aqua, where the board as
    // built shows a board peg; the same on two looks in a row, with no
    // picture sent between them.
    const QDir frameFolder(folder.path());
    const QStringList framePattern{QStringLiteral("frame-*.xwd")};
    const auto firstGame = [](const QImage& view) {
        return !view.isNull() && QColor(view.pixel(FirstColourOverRow1)) == QColor(0, 255, 255);
    };
    QImage settled;
    QElapsedTimer clock;
    clock.start();
    for (QImage previous; clock.elapsed() < StartWaitMs; previous = settled) {
        const qsizetype sentBefore = frameFolder.entryList(framePattern, QDir::Files).size();
        QThread::msleep(50);
        settled = session.Screenshot().copy(*place);
        if (firstGame(settled) && settled == previous
            && frameFolder.entryList(framePattern, QDir::Files).size() == sentBefore)
            break;
    }
    QVERIFY2(!settled.isNull(), "no screenshot");
    QCOMPARE(QColor(settled.pixel(FirstColourOverRow1)), QColor(0, 255, 255));

    const QStringList frames = frameFolder.entryList(framePattern, QDir::Files, QDir::Name);
    // At least the splash's picture and the board's first one.
    QVERIFY2(frames.size() >= 2, qPrintable(frames.join(u' ')));
    int boardFrames = 0;
    for (const QString& frame : frames) {
        const QImage screen = FromXwd(session, folder.filePath(frame));
        QVERIFY2(!screen.isNull(), qPrintable(frame));
        const QImage shown = screen.copy(*place);
        const QRect corner = LowerResultPanels;
        if (shown.copy(corner) != settled.copy(corner))
            continue; // the board has not been drawn yet
        ++boardFrames;
        QVERIFY2(shown == settled,
                 qPrintable(QStringLiteral("%1 shows the board as it was before the first game").arg(frame)));
    }
    qInfo("%lld pictures sent, %d of them after the board was first drawn", qlonglong(frames.size()), boardFrames);

    debugger->kill();
    debugger->waitForFinished();
}

QTEST_GUILESS_MAIN(TFirstFrameTest)
#include "tst_firstframe.moc"
