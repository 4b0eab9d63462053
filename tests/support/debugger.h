#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// gdb as the tests start the program under it: in batch mode, without the
// user's settings or the network, its orders from a script file. The
// program needs no debugging information: the tests stop it at functions by
// their names (the program's own, or a library's), which every build keeps.
namespace Debugger {

// The first orders of every script: no debuginfod, and a function of a
// library not loaded yet may be named.
inline const QString ScriptStart = QStringLiteral("set debuginfod enabled off\nset breakpoint pending on\n");

// The launcher: gdb, then the program and its arguments (it ends in "--args").
QStringList Launcher(const QString& scriptFile);

// Writes a script file; false if it cannot.
bool WriteScript(const QString& file, const QString& script);

} // namespace Debugger

// The program held by gdb where the board's building begins (the board's
// constructor), while the splash stands on the screen, until the test lets
// it go. The two meet through files in a folder of their own.
class TBoardHold {
public:
    // What the program does once let go: builds its board and goes on, or
    // ends there (gdb kills it).
    enum class TThen { GoOn, End };

    explicit TBoardHold(TThen then = TThen::GoOn);

    // The launcher with the hold's script; empty if its folder could not be
    // made.
    QStringList Launcher() const { return launcher_; }
    // Waits until gdb holds the program; false if it does not in time.
    bool WaitUntilHeld(int timeoutMs) const;
    // Lets the program go on.
    void Release() const;
    // Why the hold did not come, in one line, from what gdb said.
    static QString WhyNotHeld(const QByteArray& gdbSaid);

private:
    QTemporaryDir folder_;
    QString held_;
    QString release_;
    QStringList launcher_;
};
