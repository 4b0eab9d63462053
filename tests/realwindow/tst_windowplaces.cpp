// Where the program's four windows land, watched from outside: the splash,
// the board, the help window and the win message, each centred on the
// screen by its outer size, the window manager's frame included
// (_NET_FRAME_EXTENTS), and by its client area where no window manager runs.
// Under openbox, the splash asks for a caption without buttons and the win
// message is wide enough to show its whole caption. Under a manager that
// tells a window's frame only once it has mapped the window (latewm, as
// fluxbox does), the windows land in the same places.
//
// gdb holds the program while the splash is up. The test wins at the first
// try, as a player who guessed right would, with the hidden code from the
// sanitized test program's log; the program as it ships keeps no such log,
// and with it the test stops before the win message.
// Set TROVANA_TEST_SAVE_PREFIX (for instance /tmp/trovana-) to keep a
// screenshot of each window for a person to look at.

#include "boardgeometry.h"
#include "debugger.h"
#include "realprogram.h"
#include "testsettings.h"
#include "xgame.h"
#include "xsession.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <array>
#include <memory>
#include <optional>

namespace {

using namespace RealProgram;
using Board::Middle;

// A screen larger than the other tests': room around the help window, the
// widest of the four, to see it centred.
constexpr QSize PlacesScreen(1280, 1024);
// Under the debugger the program starts slower still.
constexpr int DebuggedWaitMs = StartWaitMs;

// The frame extents the window manager gives a window, or none.
std::optional<QMargins> FrameExtents(const TXSession& session, qulonglong window)
{
    const auto out
        = session.Run(QStringLiteral("xprop"),
                      {QStringLiteral("-id"), QString::number(window), QStringLiteral("_NET_FRAME_EXTENTS")});
    const auto match
        = QRegularExpression(QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)")).match(out.value_or(QString()));
    if (!match.hasMatch())
        return std::nullopt;
    return QMargins(match.captured(1).toInt(), match.captured(3).toInt(), match.captured(2).toInt(),
                    match.captured(4).toInt());
}

// The leftmost and rightmost columns in a strip that hold a pure white
// pixel: where a title bar draws its caption, on an active window.
std::pair<int, int> WhiteColumns(const QImage& screen, QRect strip)
{
    int first = -1, last = -1;
    for (int x = strip.left(); x <= strip.right(); ++x)
        for (int y = strip.top(); y <= strip.bottom(); ++y)
            if (screen.pixel(x, y) == qRgb(255, 255, 255)) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
    return {first, last};
}

} // namespace

class TWindowPlacesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY_EXECUTABLE(); }
    void everyWindowCentred_data();
    void everyWindowCentred();

private:
    // Checks that a window stands centred by its outer size, and returns
    // that outer place.
    QRect CheckCentred(const TXSession& session, qulonglong window, const QString& name, bool framed);
    void Save(const TXSession& session, const QString& name, QRect place);
    static std::unique_ptr<QProcess> StartManager(const TXSession& session, const QString& manager);
};

QRect TWindowPlacesTest::CheckCentred(const TXSession& session, qulonglong window, const QString& name, bool framed)
{
    const auto client = session.Geometry(window);
    if (!client) {
        QTest::qFail(qPrintable(name + QStringLiteral(": no geometry")), __FILE__, __LINE__);
        return {};
    }
    // The window manager may take a moment to write the extents of a window
    // it has just framed.
    std::optional<QMargins> frame = FrameExtents(session, window);
    for (int i = 0; framed && !frame && i < 50; ++i, QThread::msleep(100))
        frame = FrameExtents(session, window);
    if (framed != frame.has_value() || (framed && frame->top() <= 0)) {
        QTest::qFail(qPrintable(name + QStringLiteral(": frame extents %1").arg(frame ? "present" : "missing")),
                     __FILE__, __LINE__);
        return {};
    }
    const QRect outer = client->marginsAdded(frame.value_or(QMargins()));
    const QPoint centred((PlacesScreen.width() - outer.width()) / 2, (PlacesScreen.height() - outer.height()) / 2);
    qInfo("%s: outer %d x %d at (%d, %d), client at (%d, %d)", qPrintable(name), outer.width(), outer.height(),
          outer.x(), outer.y(), client->x(), client->y());
    if (outer.topLeft() != centred)
        QTest::qFail(qPrintable(QStringLiteral("%1 stands at (%2, %3), not at (%4, %5)")
                                    .arg(name)
                                    .arg(outer.x())
                                    .arg(outer.y())
                                    .arg(centred.x())
                                    .arg(centred.y())),
                     __FILE__, __LINE__);
    Save(session, name, outer);
    return outer;
}

void TWindowPlacesTest::Save(const TXSession& session, const QString& name, QRect place)
{
    const QString file
        = TestSettings::SavedPicture(QString::fromLatin1(QTest::currentDataTag()) + QLatin1Char('-') + name);
    if (file.isEmpty())
        return;
    // Once the picture holds still: the window has painted.
    QImage shot, previous;
    for (int i = 0; i < 20 && (shot.isNull() || shot != previous); ++i) {
        previous = shot;
        QThread::msleep(100);
        shot = session.Screenshot().copy(place.marginsAdded(QMargins(8, 8, 8, 8)));
    }
    shot.save(file);
}

void TWindowPlacesTest::everyWindowCentred_data()
{
    QTest::addColumn<QString>("manager");
    QTest::newRow("openbox") << "openbox";
    QTest::newRow("a manager that frames late") << "latewm";
    QTest::newRow("no window manager") << "";
}

std::unique_ptr<QProcess> TWindowPlacesTest::StartManager(const TXSession& session, const QString& manager)
{
    if (manager == QStringLiteral("openbox"))
        return session.StartWindowManager();
    std::unique_ptr<QProcess> started = session.Start(TestSettings::Text(TestSettings::LateWm));
    // It says when it manages the screen.
    QElapsedTimer clock;
    clock.start();
    while (started->state() == QProcess::Running && !started->canReadLine() && clock.elapsed() < ChangeWaitMs)
        started->waitForReadyRead(100);
    if (started->readLine().trimmed() != "ready")
        return nullptr;
    return started;
}

void TWindowPlacesTest::everyWindowCentred()
{
    QFETCH(QString, manager);
    const bool withManager = !manager.isEmpty();
    // Only openbox draws title bars and hands the focus to a new window.
    const bool openbox = manager == QStringLiteral("openbox");
    TXSession session(PlacesScreen.width(), PlacesScreen.height());
    QVERIFY2(session.IsRunning(), qPrintable(session.Error()));
    std::unique_ptr<QProcess> managerProcess;
    if (withManager) {
        managerProcess = StartManager(session, manager);
        QVERIFY2(managerProcess, qPrintable(manager + QStringLiteral(" did not start")));
    }
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const TBoardHold hold;
    QVERIFY(!hold.Launcher().isEmpty());
    // Named so that its title, the win message's caption, is the board's
    // caption too: the board shows how the whole caption looks.
    const QString program = folder.filePath(BoardCaption);
    QVERIFY(QFile::copy(Executable(), program));
    TXGame game(session);
    QVERIFY2(game.Launch(hold.Launcher(), program), qPrintable(game.Error()));
    QProcess* const debugger = game.Process();
    // What gdb says, and the program's log: why the board does not come.
    QByteArray gdbSaid;
    const auto said = [&] {
        gdbSaid += debugger->readAllStandardOutput();
        return gdbSaid + game.Log().toLocal8Bit();
    };

    // The splash, held on the screen while the board would be built.
    QVERIFY2(hold.WaitUntilHeld(DebuggedWaitMs), qPrintable(TBoardHold::WhyNotHeld(said())));
    const auto splash = session.WaitForWindow(CaptionPattern(SplashCaption), DebuggedWaitMs);
    QVERIFY2(splash, "no splash");
    CheckCentred(session, *splash, QStringLiteral("splash"), withManager);
    // A caption without buttons: of the Motif decorations the border and the
    // title alone, and no functions.
    const auto hints = session.Run(
        QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(*splash), QStringLiteral("_MOTIF_WM_HINTS")});
    QVERIFY(hints);
    QVERIFY2(hints->contains(QStringLiteral("= 0x3, 0x0, 0xa,")), qPrintable(*hints));
    hold.Release();

    QVERIFY2(game.WaitForBoard(),
             qPrintable(game.Error() + QStringLiteral("; gdb said: ") + QString::fromLocal8Bit(said())));
    const QRect boardOuter = CheckCentred(session, game.Board(), QStringLiteral("board"), withManager);
    const QRect boardClient = game.Place();

    // The caption as the window manager draws it on the active board.
    std::pair<int, int> boardCaption;
    if (openbox) {
        const QRect titleBar(boardOuter.left(), boardOuter.top() + 1, boardOuter.width(),
                             boardClient.top() - boardOuter.top() - 1);
        QTRY_VERIFY_WITH_TIMEOUT((boardCaption = WhiteColumns(session.Screenshot(), titleBar)).first >= 0,
                                 ChangeWaitMs);
    }

    // The help window, opened and closed again.
    QVERIFY(game.Press(Middle(Board::HelpButton)));
    const auto help = session.WaitForWindow(CaptionPattern(HelpCaption), DebuggedWaitMs);
    QVERIFY2(help, "no help window");
    CheckCentred(session, *help, QStringLiteral("help"), withManager);
    if (!openbox)
        QVERIFY(session.Focus(*help));
    QVERIFY(session.Key(QStringLiteral("Escape")));
    QTRY_VERIFY_WITH_TIMEOUT(game.Windows(HelpCaption).isEmpty(), ChangeWaitMs);

    // A win at the first try: "Pura Sorte !!!", one of the shortest messages.
    std::optional<std::array<int, 4>> secret;
    QTRY_VERIFY_WITH_TIMEOUT((secret = LastHiddenCode(game.Log())) || !game.LoggedPresses(), DebuggedWaitMs);
    if (!secret)
        QSKIP("The win message needs the hidden code, which only the sanitized test program writes "
              "(configure with -DTROVANA_SANITIZED_TESTS=ON).");
    for (int slot = 1; slot <= Board::SlotCount; ++slot) {
        QVERIFY(game.Press(Middle(Board::EntrySlot(1, slot))));
        QVERIFY(game.Press(Middle(Board::ColourShapeOfCode(1, (*secret)[size_t(slot - 1)]))));
    }
    QVERIFY(game.Press(Middle(Board::SubmeterButton)));
    qulonglong box = 0;
    QTRY_VERIFY2_WITH_TIMEOUT((box = game.WindowsOverBoard().value(0)) != 0,
                              qPrintable(QStringLiteral("no win message; shown:\n%1\nthe program's press log:\n%2")
                                             .arg(game.DescribeDisplay().join(QLatin1Char('\n')), game.PressLogTail())),
                              DebuggedWaitMs);
    const QRect boxOuter = CheckCentred(session, box, QStringLiteral("win message"), withManager);
    if (openbox) {
        // The whole caption shows: as wide as the same caption on the board.
        const auto boxClient = session.Geometry(box);
        QVERIFY(boxClient);
        const QRect titleBar(boxOuter.left(), boxOuter.top() + 1, boxOuter.width(),
                             boxClient->top() - boxOuter.top() - 1);
        std::pair<int, int> boxCaption;
        QTRY_VERIFY_WITH_TIMEOUT((boxCaption = WhiteColumns(session.Screenshot(), titleBar)).first >= 0, ChangeWaitMs);
        qInfo("caption %d px wide on the board, %d px on the win message", boardCaption.second - boardCaption.first + 1,
              boxCaption.second - boxCaption.first + 1);
        QVERIFY(boxCaption.second - boxCaption.first >= boardCaption.second - boardCaption.first);
        Save(session, QStringLiteral("win message"), boxOuter);
    }
    QVERIFY(game.Answer(box));
    QTRY_COMPARE_WITH_TIMEOUT(game.Windows(BoardCaption).size(), qsizetype(1), ChangeWaitMs);

    game.Kill();
    if (managerProcess) {
        managerProcess->terminate();
        managerProcess->waitForFinished();
    }
}

QTEST_GUILESS_MAIN(TWindowPlacesTest)
#include "tst_windowplaces.moc"
