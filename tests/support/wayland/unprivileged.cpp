#include "unprivileged.h"

#include <QDebug>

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

std::unique_ptr<QProcess> StartUnprivileged(const QString& program, const QStringList& arguments,
                                            const QProcessEnvironment& environment)
{
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(environment);
    SetUnprivileged(*process, program, arguments);
    process->start();
    return process;
}

std::optional<QByteArray> RunUnprivileged(const QString& tool, const QStringList& arguments,
                                          const QProcessEnvironment& environment, int timeoutMs, const QString& folder)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    SetUnprivileged(process, tool, arguments);
    process.start();
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(2000);
        qWarning() << tool << "did not finish";
        return std::nullopt;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qWarning() << tool << arguments << "failed:" << process.readAllStandardError().left(1000);
        return std::nullopt;
    }
    return process.readAllStandardOutput();
}
