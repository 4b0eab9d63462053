#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// Compositors refuse to run as root (sway) or should not (weston, mutter).
// When the tests run as root, every program of a compositor's session runs
// in a user namespace of its own that maps root to uid 1000 and holds no
// privilege, so no account is added to the machine. Where no user namespace
// can be made (the kernel refuses them in a chroot), the programs run as the
// account that TROVANA_TEST_USER names, with the session's folders given to
// it. Otherwise they run as the tests' own user.

struct TUnprivilegedCheck {
    // Why the session's programs cannot run unprivileged here (the test then
    // skips), or empty.
    QString CannotRun;
    // A fault of what should have let them run: a missing tool, an account
    // that does not exist (the test then fails), or empty.
    QString Error;
};
TUnprivilegedCheck CheckUnprivileged();

// Makes a file or folder the unprivileged user's own where that user is an
// account of its own; nothing to do otherwise. False if that failed.
bool GiveToUnprivilegedUser(const QString& path);

// Sets the process to run the program unprivileged; the process is the
// program's own (unshare and setpriv replace themselves with it).
void SetUnprivileged(QProcess& process, const QString& program, const QStringList& arguments);

// The program started unprivileged in the environment given.
std::unique_ptr<QProcess> StartUnprivileged(const QString& program, const QStringList& arguments,
                                            const QProcessEnvironment& environment);

// A tool run unprivileged to its end, in the folder given (or the tests'
// own): its output, or nothing (with a warning) if it failed or did not end
// within the time.
std::optional<QByteArray> RunUnprivileged(const QString& tool, const QStringList& arguments,
                                          const QProcessEnvironment& environment, int timeoutMs,
                                          const QString& folder = {});
