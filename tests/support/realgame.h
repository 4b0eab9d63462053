#pragma once

#include "xsession.h"

#include <QImage>
#include <QProcess>
#include <QRect>
#include <QString>

#include <memory>
#include <optional>

// The built program running on a test's X server, as the tests that type and
// press at it from outside see it: its board window, its other windows by
// caption, its end.
class TRealGame {
public:
    explicit TRealGame(const TXSession& session) : session_(session) {}
    ~TRealGame();

    // Starts the program and waits for its board; false with Error() set if
    // it does not come.
    bool Start(const QString& program);
    QString Error() const { return error_; }
    bool IsRunning() const { return process_ && process_->state() == QProcess::Running; }
    qulonglong Board() const { return board_; }

    // Presses at a place of the board's client area.
    bool Press(QPoint client, int button = 1) const;
    QPoint OnScreen(QPoint client) const { return place_.topLeft() + client; }
    // Runs xdotool with these arguments, for chains of input sent at once.
    bool XDoTool(const QStringList& arguments) const;

    // The board's client area as shown now.
    QImage View() const;
    // The row the colour bar stands above, with the entry row over that row:
    // 0 when neither shows (a game has ended), nothing when the view shows
    // neither one clearly nor none.
    static std::optional<int> CurrentRow(const QImage& view);

    // The program's windows with this caption, shown now.
    QList<qulonglong> Windows(const QString& caption) const;

    // Waits for the program to end; its exit code, or nothing if it did not
    // end normally in time. What it wrote to standard error lands in Log().
    std::optional<int> WaitForExit(int timeoutMs);
    QString Log() const { return log_; }
    // The lines of Log() in which a sanitizer reports a fault.
    QStringList SanitizerReports() const;
    void Kill();

private:
    const TXSession& session_;
    std::unique_ptr<QProcess> process_;
    qulonglong board_ = 0;
    QRect place_;
    QString error_;
    QString log_;
};
