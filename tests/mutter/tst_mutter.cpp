// The built game under GNOME's compositor: mutter's headless back end with a
// virtual screen and its X server, in a session bus of its own, run
// unprivileged. Mutter leaves title bars to its Wayland clients: the
// program stays on Wayland and draws its own, and its process holds no GL
// driver (Qt 6.4's own title bars would load libEGL's Mesa driver and LLVM).
// Mutter offers no screenshots without GNOME Shell, and no input devices
// headless: the board's buffer, read from the game's Wayland trace, shows
// the room for its title bar, and its surface carries the caption.

#include "boardgeometry.h"
#include "drawntitlebarview.h"
#include "endprocesses.h"
#include "muttersession.h"
#include "realprogram.h"
#include "waituntil.h"
#include "waylandfacts.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <QThread>

#include <memory>

namespace {

using RealProgram::ChangeWaitMs;
const QString& BoardTitle = RealProgram::BoardCaption;

} // namespace

class TMutterTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void boardOnWaylandUnderItsOwnTitleBar();
    void noGraphicsDriverMapped();
    void cleanupTestCase();

private:
    std::unique_ptr<TMutterSession> session_;
    std::unique_ptr<QProcess> game_;
};

void TMutterTest::initTestCase()
{
    QVERIFY_EXECUTABLE();
    session_ = std::make_unique<TMutterSession>();
    QVERIFY_SESSION_RUNNING(*session_);

    QProcessEnvironment traced;
    traced.insert(QStringLiteral("WAYLAND_DEBUG"), QStringLiteral("client"));
    game_ = session_->Start(RealProgram::Executable(), {}, traced);
    QVERIFY2(game_->waitForStarted(5000), qPrintable(game_->errorString()));
}

// The board's first buffer is its client area with the title bar above it,
// and its surface carries the board's caption.
void TMutterTest::boardOnWaylandUnderItsOwnTitleBar()
{
    const QSize withBar = Board::ClientSize + QSize(0, WaylandFacts::DrawnTitleBarHeight);
    QByteArray trace;
    QElapsedTimer clock;
    clock.start();
    while (!WaylandFacts::BufferSizes(trace).contains(withBar) && clock.elapsed() < ChangeWaitMs
           && game_->state() == QProcess::Running) {
        game_->waitForReadyRead(100);
        trace += game_->readAllStandardError();
    }
    QVERIFY2(WaylandFacts::BufferSizes(trace).contains(withBar),
             "no buffer of the board with its title bar in the game's Wayland trace");
    QVERIFY(WaylandFacts::TitleSet(trace, BoardTitle));
}

void TMutterTest::noGraphicsDriverMapped()
{
    QVERIFY_NOTHING_WRONG(DrawnTitleBarView::GraphicsDriversMapped(game_->processId()));
}

void TMutterTest::cleanupTestCase()
{
    EndProcesses({game_.get()});
    session_.reset();
}

QTEST_GUILESS_MAIN(TMutterTest)
#include "tst_mutter.moc"
