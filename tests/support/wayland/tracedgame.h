#pragma once

#include "swaysession.h"

#include <QByteArray>
#include <QProcess>
#include <QSize>

#include <functional>
#include <memory>
#include <optional>

// The game on a sway session, started as a player starts it (Qt picks its
// platform), with its Wayland trace (WAYLAND_DEBUG=client) on its standard
// error: what it asked of the compositor, in order.
class TTracedGame {
public:
    explicit TTracedGame(TSwaySession& session);
    ~TTracedGame();
    TTracedGame(const TTracedGame&) = delete;
    TTracedGame& operator=(const TTracedGame&) = delete;

    bool Start();
    QProcess& Process() const { return *process_; }
    // The trace so far.
    const QByteArray& Trace();

    // Waits until the board is shown with a surface of this size; its
    // surface on the screen, or nothing.
    std::optional<TSwaySession::TWindow> WaitForBoard(QSize surface, const std::function<void()>& meanwhile = {});

private:
    TSwaySession& session_;
    std::unique_ptr<QProcess> process_;
    QByteArray trace_;
};
