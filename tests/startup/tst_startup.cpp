// The real program's start and end on a private X server, watched from the
// server's side: the splash covers the building of the board and is on the
// screen, fully painted, while the board is built (the program held there
// under gdb); "Sair" and the close box both end the program with exit code
// 0; the window system knows the program by the title that its executable's
// name gives. This is what a player sees of the program before the first
// game and after the last.
#include "boardgeometry.h"
#include "debugger.h"
#include "realprogram.h"
#include "xeventlog.h"
#include "xgame.h"
#include "xsession.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegion>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <optional>

namespace {

using namespace RealProgram;
constexpr QSize BoardSize = Board::ClientSize;

// Where a window of this size stands when centred on the test screen.
QPoint Centred(QSize size)
{
    return QPoint((ScreenSize.width() - size.width()) / 2, (ScreenSize.height() - size.height()) / 2);
}

using Event = TXEventLog::Event;

// The position in the log of the first event of this kind for this window.
qsizetype IndexOf(const QList<Event>& events, Event::Kind kind, quint32 window)
{
    for (qsizetype i = 0; i < events.size(); ++i)
        if (events[i].kind == kind && events[i].window == window)
            return i;
    return -1;
}

// The mapped windows with this name, in the order they were first mapped.
QList<quint32> MappedWindows(const TXEventLog& log, const QString& name)
{
    QList<quint32> windows;
    for (const Event& event : log.Events())
        if (event.kind == Event::Mapped && log.Name(event.window) == name && !windows.contains(event.window))
            windows << event.window;
    return windows;
}

// The splash windows mapped: by their name, or, on a machine so busy that
// the splash came and went before the log could read its name, the window
// that went without one. Its name is checked where it stays up
// (splashIsOnTheScreenWhileTheBoardIsBuilt, tst_title).
QList<quint32> MappedSplashes(const TXEventLog& log)
{
    QList<quint32> windows = MappedWindows(log, SplashCaption);
    for (const Event& event : log.Events())
        if (event.kind == Event::Mapped && log.GoneUnnamed(event.window) && !windows.contains(event.window)) {
            qInfo("window %u was gone before its name could be read: taken for the splash", event.window);
            windows << event.window;
        }
    return windows;
}

// What was drawn on the screen between two events of the log, inside an area.
QRegion DrawnBetween(const QList<Event>& events, qsizetype from, qsizetype to, QRect area)
{
    QRegion drawn;
    for (qsizetype i = from + 1; i < to && i < events.size(); ++i)
        if (events[i].kind == Event::Drawn)
            drawn += events[i].area.intersected(area);
    return drawn;
}

// A private X server of the test screen's size, watched from its side.
struct TWatchedSession {
    TXSession Session;
    TXEventLog Log{Session.Display()};

    // What keeps the session from being used, or nothing.
    QString Problem() const
    {
        if (!Session.IsRunning())
            return Session.Error();
        return Log.IsRecording() ? QString() : Log.Error();
    }
};

// Where a picture differs from the screen at a place, or nothing if it
// matches pixel for pixel. QImage's own comparison also compares colour
// spaces, which the screenshot and the picture file do not share.
QString FirstDifference(const QImage& screen, QPoint place, const QImage& picture)
{
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (screen.pixel(place + QPoint(x, y)) != picture.pixel(x, y))
                return QStringLiteral("pixel %1,%2 of the picture").arg(x).arg(y);
    return {};
}

} // namespace

class TStartupTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void splashCoversTheBuildingOfTheBoard();
    void splashIsOnTheScreenWhileTheBoardIsBuilt();
    void closingTheBoardEndsTheProgram_data();
    void closingTheBoardEndsTheProgram();
    void titleFollowsTheExecutablesName_data();
    void titleFollowsTheExecutablesName();
};

void TStartupTest::initTestCase() { QVERIFY_EXECUTABLE(); }

// The whole start-up as the X server saw it: the splash comes, is drawn, and
// goes before the board appears; the two are never mapped together.
void TStartupTest::splashCoversTheBuildingOfTheBoard()
{
    TWatchedSession watched;
    QVERIFY2(watched.Problem().isEmpty(), qPrintable(watched.Problem()));

    TXGame game(watched.Session);
    QVERIFY2(game.Start(Executable()), qPrintable(game.Error()));
    QTRY_COMPARE_WITH_TIMEOUT(MappedWindows(watched.Log, BoardCaption).size(), 1, ChangeWaitMs);

    const QList<Event> events = watched.Log.Events();
    const QList<quint32> splashes = MappedSplashes(watched.Log);
    QCOMPARE(splashes.size(), 1);
    const quint32 splash = splashes.first();
    const quint32 board = MappedWindows(watched.Log, BoardCaption).first();
    QCOMPARE(qulonglong(board), game.Board());

    const qsizetype splashMapped = IndexOf(events, Event::Mapped, splash);
    const qsizetype splashUnmapped = IndexOf(events, Event::Unmapped, splash);
    const qsizetype splashDestroyed = IndexOf(events, Event::Destroyed, splash);
    const qsizetype boardCreated = IndexOf(events, Event::Created, board);
    const qsizetype boardMapped = IndexOf(events, Event::Mapped, board);
    QVERIFY(splashMapped >= 0);
    QVERIFY2(splashUnmapped > splashMapped, "the splash was never taken off the screen");
    QVERIFY2(splashDestroyed > splashUnmapped, "the splash window was not destroyed");
    QVERIFY2(boardCreated > splashMapped, "the board's window existed before the splash was shown");
    QVERIFY2(boardMapped > splashDestroyed, "the board was shown while the splash still existed");

    // Nothing else came onto the screen while the splash was there.
    for (qsizetype i = splashMapped + 1; i < splashUnmapped; ++i)
        QVERIFY2(events[i].kind != Event::Mapped, "another window was mapped beside the splash");

    // Centred, at its client size (no window manager, so no frame).
    const QRect splashPlace = events[splashMapped].area;
    QCOMPARE(splashPlace, QRect(Centred(SplashSize), SplashSize));
    QCOMPARE(events[boardMapped].area, QRect(Centred(BoardSize), BoardSize));

    // Every pixel of the splash was drawn while it stood on the screen.
    QCOMPARE(DrawnBetween(events, splashMapped, splashUnmapped, splashPlace), QRegion(splashPlace));

    game.Kill();
}

// Stops the program where the board's building begins and looks at the
// screen: the splash must be there already, fully painted.
void TStartupTest::splashIsOnTheScreenWhileTheBoardIsBuilt()
{
    TWatchedSession watched;
    QVERIFY2(watched.Problem().isEmpty(), qPrintable(watched.Problem()));
    // gdb holds the program at the board's constructor until the test is
    // done, then ends it.
    const TBoardHold hold(TBoardHold::TThen::End);
    QVERIFY(!hold.Launcher().isEmpty());
    const std::unique_ptr<QProcess> debugger
        = watched.Session.Start(hold.Launcher().first(), hold.Launcher().mid(1) << Executable());
    QVERIFY2(debugger->state() == QProcess::Running, "gdb did not start");
    QVERIFY2(hold.WaitUntilHeld(60000),
             qPrintable(TBoardHold::WhyNotHeld(debugger->readAllStandardOutput() + debugger->readAllStandardError())));

    // The log may take a moment to catch up with the server.
    QTRY_COMPARE_WITH_TIMEOUT(MappedWindows(watched.Log, SplashCaption).size(), 1, ChangeWaitMs);
    const QList<quint32> splashes = MappedWindows(watched.Log, SplashCaption);
    const QList<Event> events = watched.Log.Events();
    const qsizetype mapped = IndexOf(events, Event::Mapped, splashes.first());
    QCOMPARE(IndexOf(events, Event::Unmapped, splashes.first()), -1);
    const QRect place = events[mapped].area;
    QVERIFY(MappedWindows(watched.Log, BoardCaption).isEmpty());
    // The drawing reached the server before the board's building began; the
    // log may take a moment to read it.
    QTRY_COMPARE_WITH_TIMEOUT(DrawnBetween(watched.Log.Events(), mapped, watched.Log.Events().size(), place),
                              QRegion(place), 5000);

    const QImage screen = watched.Session.Screenshot();
    hold.Release();
    QVERIFY(!screen.isNull());

    // The lid picture at its own size, centred in the image strip at (3, 3)
    // that is two pixels wider than the picture.
    const QImage lid = QImage(QStringLiteral(TROVANA_LID_PICTURE)).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(lid.size(), QSize(164, 42));
    QCOMPARE(FirstDifference(screen, place.topLeft() + QPoint(4, 3), lid), QString());

    // The progress bar's track is empty: its inside is one colour.
    const QRect track(place.topLeft() + QPoint(3 + 3, 50 + 3), QSize(166 - 6, 16 - 6));
    const QRgb trackColour = screen.pixel(track.topLeft());
    for (int y = track.top(); y <= track.bottom(); ++y)
        for (int x = track.left(); x <= track.right(); ++x)
            QCOMPARE(screen.pixel(x, y), trackColour);

    QVERIFY(debugger->waitForFinished(ChangeWaitMs));
}

void TStartupTest::closingTheBoardEndsTheProgram_data()
{
    QTest::addColumn<bool>("byCloseBox");
    QTest::newRow("&Sair") << false;
    QTest::newRow("close box") << true;
}

void TStartupTest::closingTheBoardEndsTheProgram()
{
    QFETCH(bool, byCloseBox);
    TWatchedSession watched;
    QVERIFY2(watched.Problem().isEmpty(), qPrintable(watched.Problem()));

    TXGame game(watched.Session);
    QVERIFY2(game.Start(Executable()), qPrintable(game.Error()));
    if (byCloseBox) {
        QVERIFY(watched.Log.SendDeleteWindow(quint32(game.Board())));
    } else {
        QVERIFY(game.Press(Board::Middle(Board::SairButton)));
    }
    QCOMPARE(game.WaitForExit(ChangeWaitMs), std::optional<int>(0));
}

void TStartupTest::titleFollowsTheExecutablesName_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("title");
    QTest::newRow("upper case, several points") << QStringLiteral("MEU.JOGO.bin") << QStringLiteral("Meu");
    QTest::newRow("no point") << QStringLiteral("TROVANA") << QStringLiteral("Trovana");
    QTest::newRow("first letter kept small") << QStringLiteral("jOGO.x86_64") << QStringLiteral("jogo");
}

// The window system knows the application by its title: the class of every
// window's WM_CLASS.
void TStartupTest::titleFollowsTheExecutablesName()
{
    QFETCH(QString, fileName);
    QFETCH(QString, title);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString renamed = folder.filePath(fileName);
    QVERIFY(QFile::copy(Executable(), renamed));
    QVERIFY(QFile::setPermissions(renamed, QFile::permissions(renamed) | QFile::ExeOwner));

    TWatchedSession watched;
    QVERIFY2(watched.Problem().isEmpty(), qPrintable(watched.Problem()));
    TXGame game(watched.Session);
    QVERIFY2(game.Start(renamed), qPrintable(game.Error()));
    QTRY_COMPARE_WITH_TIMEOUT(watched.Log.ClassName(quint32(game.Board())), title, ChangeWaitMs);

    QVERIFY(watched.Log.SendDeleteWindow(quint32(game.Board())));
    QCOMPARE(game.WaitForExit(ChangeWaitMs), std::optional<int>(0));
}

QTEST_GUILESS_MAIN(TStartupTest)
#include "tst_startup.moc"
