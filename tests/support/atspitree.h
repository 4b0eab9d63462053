#pragma once

#include <QImage>
#include <QList>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>

#include <atspi/atspi.h>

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

enum class TWindowManager { None, Started };

// A screen reader user's desktop: a private X server with the accessibility
// bus on it and a window manager when asked for, and then the game on it
// with Qt's accessibility bridge on, as such a user runs it. Run inside a
// private D-Bus session (dbus-run-session). Ends the game, the bus and the
// window manager when it goes.
class TSpeakingDesktop {
public:
    // The desktop, or null and the error that says what did not come up.
    static std::unique_ptr<TSpeakingDesktop> Start(TWindowManager windowManager, QString& error);
    ~TSpeakingDesktop();
    TSpeakingDesktop(const TSpeakingDesktop&) = delete;
    TSpeakingDesktop& operator=(const TSpeakingDesktop&) = delete;

    // Starts the program that TROVANA_TEST_EXECUTABLE names and waits until
    // its board is on the screen and on the bus; false and the error that
    // says what did not come.
    bool StartGame(QString& error);

    TXSession& Session() const { return *session_; }
    // The board's window, its place on the screen and its application on
    // the bus (owned here); none before the game has started.
    qulonglong Window() const { return window_; }
    QRect Frame() const { return frame_; }
    AtspiAccessible* Application() const { return application_; }

    // A point of the board's client area on the screen, a press there, and
    // the board as the screen shows it now.
    QPoint OnScreen(QPoint client) const { return frame_.topLeft() + client; }
    bool Press(QPoint client) const;
    QImage View() const;

private:
    TSpeakingDesktop() = default;

    std::unique_ptr<TXSession> session_;
    std::unique_ptr<QProcess> windowManager_;
    std::unique_ptr<QProcess> busLauncher_;
    std::unique_ptr<QProcess> game_;
    qulonglong window_ = 0;
    QRect frame_;
    AtspiAccessible* application_ = nullptr;
};
