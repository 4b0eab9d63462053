// The built game under GNOME's compositor: mutter's headless back end with a
// virtual screen and its X server, in a session bus of its own, run
// unprivileged. Mutter leaves title bars to its Wayland clients and offers
// an X server, so the program takes the X server: its board stands in a
// frame of mutter's, and its process holds no GL driver (Qt 6.4's own title
// bars would load libEGL's Mesa driver and LLVM). Mutter offers no
// screenshots without GNOME Shell, and no input devices headless.

#include "boardgeometry.h"
#include "realprogram.h"
#include "unprivileged.h"
#include "xwindows.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <signal.h>

namespace {

using RealProgram::WaitMs;
const QString& BoardTitle = RealProgram::BoardCaption;
const QString Socket = QStringLiteral("wayland-1");

} // namespace

class TestMutter : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void boardThroughXWayland();
    void noGraphicsDriverMapped();
    void cleanupTestCase();

private:
    QProcessEnvironment Environment() const;

    QTemporaryDir folder_;
    QProcess mutter_;
    QString display_;
    QString authority_;
    std::unique_ptr<TXWindows> windows_;
    std::unique_ptr<QProcess> game_;
};

QProcessEnvironment TestMutter::Environment() const
{
    QProcessEnvironment env;
    env.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
    env.insert(QStringLiteral("HOME"), folder_.filePath(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder_.filePath(QStringLiteral("runtime")));
    return env;
}

void TestMutter::initTestCase()
{
    const QString executable = qEnvironmentVariable("TROVANA_EXECUTABLE");
    QVERIFY2(QFileInfo(executable).isExecutable(), "TROVANA_EXECUTABLE names no program");
    for (const char* tool : {"mutter", "dbus-run-session", "Xwayland", "setsid"})
        QVERIFY2(!QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty(),
                 qPrintable(QStringLiteral("%1 is missing (scripts/setup.sh installs it)").arg(QLatin1String(tool))));
    const QString cannot = CannotRunUnprivileged();
    if (!cannot.isEmpty())
        QSKIP(qPrintable(cannot));
    if (!QDir(QStringLiteral("/tmp/.X11-unix")).exists())
        QSKIP("/tmp/.X11-unix, XWayland's folder, is missing");
    QVERIFY(folder_.isValid());
    const QString runtime = folder_.filePath(QStringLiteral("runtime"));
    QVERIFY(QDir().mkpath(runtime) && QDir().mkpath(folder_.filePath(QStringLiteral("home"))));
    QVERIFY(QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    // The session bus and XWayland are mutter's helpers: all of them lead a
    // session of their own, ended together.
    const QString log = folder_.filePath(QStringLiteral("mutter.log"));
    mutter_.setProcessEnvironment(Environment());
    SetUnprivileged(mutter_, QStringLiteral("dbus-run-session"),
                    {QStringLiteral("--"), QStringLiteral("mutter"), QStringLiteral("--wayland"),
                     QStringLiteral("--headless"), QStringLiteral("--virtual-monitor"), QStringLiteral("1024x768"),
                     QStringLiteral("--wayland-display=") + Socket});
    mutter_.setArguments(QStringList{mutter_.program()} + mutter_.arguments());
    mutter_.setProgram(QStringLiteral("setsid"));
    mutter_.setStandardOutputFile(QProcess::nullDevice());
    mutter_.setStandardErrorFile(log);
    mutter_.start();
    QVERIFY2(mutter_.waitForStarted(5000), qPrintable(mutter_.errorString()));

    const QRegularExpression announced(QStringLiteral("Using public X11 display (:\\d+)"));
    QElapsedTimer clock;
    clock.start();
    while (display_.isEmpty() && clock.elapsed() < WaitMs && mutter_.state() == QProcess::Running) {
        QFile text(log);
        if (text.open(QIODevice::ReadOnly)) {
            const auto match = announced.match(QString::fromLocal8Bit(text.readAll()));
            if (match.hasMatch() && QFileInfo::exists(QDir(runtime).filePath(Socket)))
                display_ = match.captured(1);
        }
        QThread::msleep(50);
    }
    QFile text(log);
    text.open(QIODevice::ReadOnly);
    QVERIFY2(
        !display_.isEmpty(),
        qPrintable(QStringLiteral("mutter did not come up: ") + QString::fromLocal8Bit(text.readAll().right(2000))));
    const QStringList authorities
        = QDir(runtime).entryList({QStringLiteral(".mutter-Xwaylandauth.*")}, QDir::Files | QDir::Hidden);
    QVERIFY2(!authorities.isEmpty(), "mutter's X server has no authority file");
    authority_ = QDir(runtime).filePath(authorities.first());

    // The test's own connection to the X server reads the same authority.
    qputenv("XAUTHORITY", authority_.toLocal8Bit());
    windows_ = std::make_unique<TXWindows>(display_);
    QVERIFY2(windows_->IsConnected(), "cannot watch XWayland");

    QProcessEnvironment env = Environment();
    env.insert(QStringLiteral("WAYLAND_DISPLAY"), Socket);
    env.insert(QStringLiteral("DISPLAY"), display_);
    env.insert(QStringLiteral("XAUTHORITY"), authority_);
    game_ = std::make_unique<QProcess>();
    game_->setProcessEnvironment(env);
    SetUnprivileged(*game_, executable, {});
    game_->start();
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
    QVERIFY2(mapped.contains("libqxcb"), "the game is not on Qt's X11 platform");
    for (const char* driver : {"libEGL_mesa", "libLLVM", "_dri.so", "libgbm"})
        QVERIFY2(!mapped.contains(driver), driver);
}

void TestMutter::cleanupTestCase()
{
    if (game_ && game_->state() != QProcess::NotRunning) {
        game_->terminate();
        if (!game_->waitForFinished(5000)) {
            game_->kill();
            game_->waitForFinished(2000);
        }
    }
    windows_.reset();
    if (mutter_.state() != QProcess::NotRunning) {
        ::kill(-pid_t(mutter_.processId()), SIGTERM);
        if (!mutter_.waitForFinished(5000)) {
            ::kill(-pid_t(mutter_.processId()), SIGKILL);
            mutter_.waitForFinished(2000);
        }
    }
}

QTEST_GUILESS_MAIN(TestMutter)
#include "tst_mutter.moc"
