#include "debugger.h"

#include <QFile>
#include <QTest>

QStringList Debugger::Launcher(const QString& scriptFile)
{
    return {QStringLiteral("gdb"),   QStringLiteral("-batch"), QStringLiteral("-nx"), QStringLiteral("-x"), scriptFile,
            QStringLiteral("--args")};
}

bool Debugger::WriteScript(const QString& file, const QString& script)
{
    QFile out(file);
    return out.open(QIODevice::WriteOnly) && out.write(script.toUtf8()) == script.toUtf8().size();
}

TBoardHold::TBoardHold(TThen then)
{
    if (!folder_.isValid())
        return;
    held_ = folder_.filePath(QStringLiteral("held"));
    release_ = folder_.filePath(QStringLiteral("release"));
    // At most a minute: a test that fails before it lets the program go
    // does not leave it held.
    const QString wait = QStringLiteral("shell touch '%1'; n=0; while [ ! -e '%2' ] && [ $n -lt 1200 ]; "
                                        "do sleep 0.05; n=$((n+1)); done\n")
                             .arg(held_, release_);
    QString script = Debugger::ScriptStart + QStringLiteral("break TGame::TGame\n");
    if (then == TThen::GoOn)
        script += QStringLiteral("commands\nsilent\n") + wait + QStringLiteral("continue\nend\nrun\n");
    else
        script += QStringLiteral("run\n") + wait + QStringLiteral("kill\n");
    const QString scriptFile = folder_.filePath(QStringLiteral("hold.gdb"));
    if (Debugger::WriteScript(scriptFile, script))
        launcher_ = Debugger::Launcher(scriptFile);
}

bool TBoardHold::WaitUntilHeld(int timeoutMs) const
{
    return !held_.isEmpty() && QTest::qWaitFor([&] { return QFile::exists(held_); }, timeoutMs);
}

void TBoardHold::Release() const { QFile(release_).open(QIODevice::WriteOnly); }

QString TBoardHold::WhyNotHeld(const QByteArray& gdbSaid)
{
    return QStringLiteral("gdb did not hold the program at the board's constructor (TGame::TGame); gdb said: ")
        + QString::fromLocal8Bit(gdbSaid).simplified();
}
