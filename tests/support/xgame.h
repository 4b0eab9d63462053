#pragma once

#include "realgame.h"

#include <QRect>

class TXSession;

// The built program on a test's X server (TXSession): pressed and typed at
// with xdotool, its windows found by their names, its board read from the
// screen.
class TXGame : public TRealGame {
public:
    explicit TXGame(const TXSession& session)
        : session_(session)
    {
    }
    ~TXGame() override;

    bool Start(const QString& program, const QProcessEnvironment& extra = {}) override;
    // Starts the program through a launcher (gdb and its arguments, ending
    // in "--args"), without waiting for the board; then WaitForBoard().
    bool Launch(const QStringList& launcher, const QString& program);
    // Waits for the board window; false with Error() set if it does not come.
    bool WaitForBoard();

    // Where the board's client area lies on the screen.
    QRect Place() const { return place_; }
    QPoint OnScreen(QPoint client) const { return place_.topLeft() + client; }

    QImage View() const override;
    bool Press(QPoint client, const TPressKind& kind = {}) const override;
    bool Keys(const QString& chord) const override;
    bool PressThenKeys(QPoint client, const QString& chord) const override;
    // Each press once nothing covers its place, let through to the program
    // before the next input.
    bool Send(const QList<TInput>& inputs) const override;
    QList<qulonglong> Windows(const QString& caption) const override;
    bool RequestClose(qulonglong window) const override;
    bool Answer(qulonglong window) const override;
    // Its name, place, owner and kind, as the X server tells them.
    QString DescribeWindow(qulonglong window) const override;
    // Every shown window that has a name, the window manager's too.
    QStringList DescribeDisplay() const override;

    // Runs xdotool with these arguments, for chains of input sent at once.
    bool XDoTool(const QStringList& arguments) const;

protected:
    std::unique_ptr<QProcess> StartCloseRequest(qulonglong window) const override;
    std::unique_ptr<QProcess> StartPress(QPoint client) const override;

private:
    QStringList PressArguments(QPoint client, const TPressKind& kind) const;

    const TXSession& session_;
    QRect place_;
};
