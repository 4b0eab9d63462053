#pragma once

#include <QStringList>
#include <QtGlobal>

// The soak run's size and seed, taken from the environment (see tst_soak.cpp),
// and what it watches in the process: resident memory and Qt's warnings.

#if defined(__SANITIZE_ADDRESS__)
constexpr bool Sanitized = true;
#else
constexpr bool Sanitized = false;
#endif

bool FullRun();
quint64 Seed();
qint64 EventCount();
qint64 GameCount();

// Resident memory of this process in kilobytes.
qint64 ResidentKilobytes();

// From Install on, every Qt warning is caught and fails the soak, except the
// offscreen platform's note about a window of fixed size while a win
// message is open.
void InstallWarningCatcher();
void RemoveWarningCatcher();
// The warnings caught since the last call.
QStringList TakeCaughtWarnings();
bool WarningsCaught();
QString CaughtWarningsText();
// Set while a win message is open.
void SetWinMessageOnScreen(bool open);
