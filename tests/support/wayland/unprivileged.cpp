/*
 * Decides once how programs can run without root's rights, then wraps each command line to suit:
 * unchanged, behind unshare, or behind setpriv. The first call that needs the decision makes it,
 * and it holds for the rest of the process. Read CheckUnprivileged before starting anything,
 * because the start functions do not look at its result.
 */
#include "unprivileged.h"

#include "testsettings.h"

#include <QDebug>
#include <QFile>
#include <QStandardPaths>

#include <pwd.h>
#include <unistd.h>

namespace {

// The closing -- ends unshare's own options, so whatever is appended after it is taken as the
// program and its arguments.
QStringList UserNamespace()
{
    return {QStringLiteral("--user"), QStringLiteral("--map-user=1000"), QStringLiteral("--map-group=1000"),
            QStringLiteral("--")};
}

// How the session's programs are started, found once for the test program.
struct TWay {
    enum class TKind { AsIs, UserNamespace, Account } Kind = TKind::AsIs;
    // Uid and Gid are filled in only for an account that passed every check; otherwise they stay
    // 0.
    uid_t Uid = 0;
    gid_t Gid = 0;
    TUnprivilegedCheck Check;
};

TWay FindWay()
{
    TWay way;
    if (geteuid() != 0)
        return way;
    way.Kind = TWay::TKind::UserNamespace;
    QString noNamespace;
    if (QStandardPaths::findExecutable(QStringLiteral("unshare")).isEmpty()) {
        noNamespace = QStringLiteral("unshare is missing");
    } else {
        QProcess probe;
        // An installed unshare does not prove that the kernel allows namespaces, so one is made to
        // run true. A timeout, crash or nonzero exit leads on to the account.
        probe.start(QStringLiteral("unshare"), UserNamespace() << QStringLiteral("true"));
        if (probe.waitForFinished(10000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0)
            return way;
        noNamespace = QStringLiteral("no user namespace can be made: ")
            + QString::fromLocal8Bit(probe.readAllStandardError()).trimmed();
    }

    // An account of its own instead, as a chroot has.
    const QString account = TestSettings::Text(TestSettings::User);
    if (account.isEmpty()) {
        way.Check.CannotRun = QStringLiteral("the tests run as root, %1, and %2 names no account to run the session as")
                                  .arg(noNamespace, QLatin1String(TestSettings::User.Name));
        return way;
    }
    way.Kind = TWay::TKind::Account;
    // The entry lies in storage that a later lookup may overwrite, so only its numbers are kept.
    const passwd* entry = getpwnam(account.toLocal8Bit().constData());
    if (!entry) {
        way.Check.Error = QStringLiteral("%1 names %2, which is no account here")
                              .arg(QLatin1String(TestSettings::User.Name), account);
    } else if (entry->pw_uid == 0) {
        way.Check.Error
            = QStringLiteral("%1 names %2, whose uid is root's").arg(QLatin1String(TestSettings::User.Name), account);
    } else if (QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty()) {
        way.Check.Error = QStringLiteral("setpriv is missing (scripts/setup.sh installs util-linux)");
    } else {
        way.Uid = entry->pw_uid;
        way.Gid = entry->pw_gid;
    }
    return way;
}

const TWay& Way()
{
    // Initialised on first use, so the probe runs once and later changes to the settings have no
    // effect.
    static const TWay way = FindWay();
    return way;
}

} // namespace

TUnprivilegedCheck CheckUnprivileged() { return Way().Check; }

bool GiveToUnprivilegedUser(const QString& path)
{
    const TWay& way = Way();
    // Only an account needs the change of owner: in the namespace root's own files already appear
    // as uid 1000's. A folder's contents are not changed with it.
    return way.Kind != TWay::TKind::Account || chown(QFile::encodeName(path).constData(), way.Uid, way.Gid) == 0;
}

void SetUnprivileged(QProcess& process, const QString& program, const QStringList& arguments)
{
    const TWay& way = Way();
    switch (way.Kind) {
    case TWay::TKind::AsIs:
        process.setProgram(program);
        process.setArguments(arguments);
        break;
    case TWay::TKind::UserNamespace:
        process.setProgram(QStringLiteral("unshare"));
        process.setArguments(UserNamespace() << program << arguments);
        break;
    case TWay::TKind::Account:
        process.setProgram(QStringLiteral("setpriv"));
        // With uid and gid 1001, "sway --config f" becomes "setpriv --reuid=1001 --regid=1001
        // --init-groups -- sway --config f". The --init-groups option replaces root's
        // supplementary groups with the account's.
        process.setArguments(QStringList{QStringLiteral("--reuid=%1").arg(way.Uid),
                                         QStringLiteral("--regid=%1").arg(way.Gid), QStringLiteral("--init-groups"),
                                         QStringLiteral("--"), program}
                             << arguments);
        break;
    }
}

std::unique_ptr<QProcess> StartUnprivileged(const QString& program, const QStringList& arguments,
                                            const QProcessEnvironment& environment)
{
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(environment);
    SetUnprivileged(*process, program, arguments);
    // Returns without waiting, so a failed start shows only when the caller waits for or asks the
    // process.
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
    // Also false when the process could not start at all, which gives the same warning.
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(2000);
        qWarning() << tool << "did not finish";
        return std::nullopt;
    }
    // The exit code means something only after a normal exit, so a crash is tested first.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qWarning() << tool << arguments << "failed:" << process.readAllStandardError().left(1000);
        return std::nullopt;
    }
    return process.readAllStandardOutput();
}
