#pragma once

#include <QList>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>

#include <atspi/atspi.h>

#include <initializer_list>
#include <memory>
#include <optional>

class TXSession;

// The running game as a screen reader reads it through the AT-SPI bus, with
// libatspi. Users compile with QT_NO_KEYWORDS: GLib's headers use "signals".

// One node of the accessibility tree as a screen reader gets it.
struct TSpoken {
    QString role;
    QString name;
    bool showing = false;
    QStringList interfaces;
};
using TTree = QList<TSpoken>;

// A string libatspi handed over, freed.
QString TakeString(gchar* text);

// The name of a node, empty if it has none or is gone.
QString SpokenName(AtspiAccessible* node);

// The node and everything under it, depth first.
void ReadTree(AtspiAccessible* node, TTree& tree, int depth = 0);

// The node whose name begins so; there is one per board part.
std::optional<TSpoken> FindSpoken(const TTree& tree, const QString& start);

// The accessibility bus, started on the session's display as a desktop
// session starts it; it announces its address on the root window, where the
// game's bridge and libatspi (set up here) find it. Run inside a private
// D-Bus session. Null if it did not come up.
std::unique_ptr<QProcess> StartAccessibilityBus(const TXSession& session, int timeoutMs);

// A private X server with the accessibility bus on it, as a screen reader
// user's desktop has, and a window manager when asked for. Run inside a
// private D-Bus session (dbus-run-session).
struct TAccessibleDesktop {
    std::unique_ptr<TXSession> Session;
    std::unique_ptr<QProcess> WindowManager; // null unless asked for
    std::unique_ptr<QProcess> BusLauncher;
};
enum class TWindowManager { None, Started };

// The desktop, or nothing and the error that says what did not come up.
std::optional<TAccessibleDesktop> StartAccessibleDesktop(TWindowManager windowManager, QString& error);

// The application on the bus whose window is the frame `frameName`, read
// without libatspi's cache, so that every read asks the application. Owned
// by the caller (g_object_unref); null if none came within the time.
AtspiAccessible* WaitForApplication(const QString& frameName, int timeoutMs);

// The game started on the session's display with Qt's accessibility bridge
// on, as a screen reader user runs it, once its board is on the screen and
// on the accessibility bus.
struct TSpeakingGame {
    std::unique_ptr<QProcess> Process;
    qulonglong Window = 0;
    QRect Frame;                            // the board's place on the screen
    AtspiAccessible* Application = nullptr; // owned (g_object_unref)
};

// Starts the program that TROVANA_EXECUTABLE names; the error says what
// went wrong where the game did not come.
std::optional<TSpeakingGame> StartSpeakingGame(TXSession& session, QString& error);

// Ends each process still running: asked first, killed if it is still
// running after the grace time.
void EndProcesses(std::initializer_list<QProcess*> processes, int graceMs = 5000);
