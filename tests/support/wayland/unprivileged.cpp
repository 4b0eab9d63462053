#include "unprivileged.h"

#include <QStandardPaths>

#include <unistd.h>

namespace {

QStringList UserNamespace()
{
    return {QStringLiteral("--user"), QStringLiteral("--map-user=1000"), QStringLiteral("--map-group=1000"),
            QStringLiteral("--")};
}

} // namespace

QString CannotRunUnprivileged()
{
    if (geteuid() != 0)
        return {};
    if (QStandardPaths::findExecutable(QStringLiteral("unshare")).isEmpty())
        return QStringLiteral("the tests run as root and unshare is missing");
    QProcess probe;
    probe.start(QStringLiteral("unshare"), UserNamespace() << QStringLiteral("true"));
    if (!probe.waitForFinished(10000) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
        return QStringLiteral("the tests run as root and no user namespace can be made: ")
            + QString::fromLocal8Bit(probe.readAllStandardError());
    return {};
}

void SetUnprivileged(QProcess& process, const QString& program, const QStringList& arguments)
{
    if (geteuid() == 0) {
        process.setProgram(QStringLiteral("unshare"));
        process.setArguments(UserNamespace() << program << arguments);
    } else {
        process.setProgram(program);
        process.setArguments(arguments);
    }
}
