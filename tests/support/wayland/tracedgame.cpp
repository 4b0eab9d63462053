/*
 * Runs a copy of the game in a sway session with its Wayland trace on standard error, and polls
 * the session until the board shows at the wanted size. Start comes first, since the trace and the
 * wait read from the process it makes.
 */
#include "tracedgame.h"

#include "realprogram.h"

#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <QTest>

TTracedGame::TTracedGame(TSwaySession& session)
    : session_(session)
{
}

TTracedGame::~TTracedGame()
{
    // Null when Start was never called or its copy failed.
    if (process_ && process_->state() != QProcess::NotRunning) {
        process_->kill();
        process_->waitForFinished(5000);
    }
}

bool TTracedGame::Start()
{
    const auto game = session_.Install(RealProgram::Executable(), QStringLiteral("trovana"));
    if (!game)
        return false;
    QProcessEnvironment trace;
    trace.insert(QStringLiteral("WAYLAND_DEBUG"), QStringLiteral("client"));
    process_ = session_.Start(*game, {}, trace);
    return process_->waitForStarted(5000);
}

const QByteArray& TTracedGame::Trace()
{
    trace_ += process_->readAllStandardError();
    return trace_;
}

std::optional<TSwaySession::TWindow> TTracedGame::WaitForBoard(QSize surface, const std::function<void()>& meanwhile)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < RealProgram::StartWaitMs) {
        if (meanwhile)
            meanwhile();
        const auto board = session_.Window(RealProgram::BoardCaption);
        if (board && board->content.size() == surface)
            return board;
        // Standard error is drained into trace_ on each unsuccessful round.
        Trace();
        QTest::qWait(50);
    }
    return std::nullopt;
}
