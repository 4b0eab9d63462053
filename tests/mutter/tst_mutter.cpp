// The built game under GNOME's compositor: mutter's headless back end with a
// virtual screen and its X server, in a session bus of its own, run
// unprivileged. Mutter leaves title bars to its Wayland clients and offers
// an X server, so the program takes the X server: its board stands in a
// frame of mutter's, and its process holds no GL driver (Qt 6.4's own title
// bars would load libEGL's Mesa driver and LLVM). Mutter offers no
// screenshots without GNOME Shell, and no input devices headless.

#include "boardgeometry.h"
#include "endprocesses.h"
#include "muttersession.h"
#include "realprogram.h"
#include "xwindows.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <QThread>

#include <memory>

namespace {

using RealProgram::WaitMs;
const QString& BoardTitle = RealProgram::BoardCaption;

} // namespace

class TestMutter : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void boardThroughXWayland();
    void noGraphicsDriverMapped();
    void cleanupTestCase();

private:
    std::unique_ptr<TMutterSession> session_;
    std::unique_ptr<TXWindows> windows_;
    std::unique_ptr<QProcess> game_;
};

void TestMutter::initTestCase()
{
    QVERIFY_EXECUTABLE();
    session_ = std::make_unique<TMutterSession>();
    if (!session_->CannotRun().isEmpty())
        QSKIP(qPrintable(session_->CannotRun()));
    QVERIFY2(session_->IsRunning(), qPrintable(session_->Error()));

    // The test's own connection to the X server reads the same authority.
    qputenv("XAUTHORITY", session_->XAuthority().toLocal8Bit());
    windows_ = std::make_unique<TXWindows>(session_->XDisplay());
    QVERIFY2(windows_->IsConnected(), "cannot watch XWayland");

    game_ = session_->Start(RealProgram::Executable(), {});
    QVERIFY2(game_->waitForStarted(5000), qPrintable(game_->errorString()));
}

void TestMutter::boardThroughXWayland()
{
    QElapsedTimer clock;
    clock.start();
    std::optional<QRect> board;
    while (!(board = windows_->Shown(BoardTitle)) && clock.elapsed() < WaitMs)
        QThread::msleep(5);
    QVERIFY2(board, "the board did not appear on mutter's X server");
    QCOMPARE(board->size(), Board::ClientSize);
    std::optional<std::pair<QSize, QPoint>> frame;
    while (!(frame = windows_->Frame(BoardTitle)) && clock.elapsed() < WaitMs)
        QThread::msleep(20);
    QVERIFY2(frame, "the board stands in no frame of mutter's");
    QVERIFY2(frame->second.y() > 0, "mutter's frame has no title bar above the board");
}

void TestMutter::noGraphicsDriverMapped()
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(game_->processId()));
    QVERIFY2(maps.open(QIODevice::ReadOnly), qPrintable(maps.errorString()));
    const QByteArray mapped = maps.readAll();
    QVERIFY2(mapped.contains(RealProgram::X11PlatformLibrary), "the game is not on Qt's X11 platform");
    for (const char* driver : {"libEGL_mesa", "libLLVM", "_dri.so", "libgbm"})
        QVERIFY2(!mapped.contains(driver), driver);
}

void TestMutter::cleanupTestCase()
{
    EndProcesses({game_.get()});
    windows_.reset();
    session_.reset();
}

QTEST_GUILESS_MAIN(TestMutter)
#include "tst_mutter.moc"
