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
// privilege, so no account is added to the machine; otherwise as the
// tests' own user.

// Why the session's programs cannot run unprivileged here, or empty.
QString CannotRunUnprivileged();

// Sets the process to run the program unprivileged; the process is the
// program's own (unshare replaces itself with it).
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
