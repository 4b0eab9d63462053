#pragma once

#include <QList>
#include <QMap>
#include <QRect>
#include <QSet>
#include <QString>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

// Records, from the X server's side and in the server's own order, what
// happens to the top-level windows of a display: creation, mapping,
// unmapping, destruction, and every drawing on the screen. It watches from its
// own connection, so the program under test runs exactly as it would.
class TXEventLog {
public:
    struct Event {
        enum Kind { Created, Mapped, Unmapped, Destroyed, Drawn };
        Kind kind;
        quint32 window = 0; // none for Drawn
        QRect area;         // on the screen: the window's outer place, or what was drawn
    };

    explicit TXEventLog(const QString& display);
    ~TXEventLog();
    TXEventLog(const TXEventLog&) = delete;
    TXEventLog& operator=(const TXEventLog&) = delete;

    bool IsRecording() const { return thread_.joinable(); }
    QString Error() const { return error_; }

    QList<Event> Events() const;
    // The window's name (_NET_WM_NAME, else WM_NAME) as last seen.
    QString Name(quint32 window) const;
    // The class part of the window's WM_CLASS as last seen.
    QString ClassName(quint32 window) const;
    // Whether the window was gone before the log could read its name: a
    // window that lives for a moment, on a busy machine, is destroyed before
    // the log gets to its creation.
    bool GoneUnnamed(quint32 window) const;

    // Asks the window to close the way a window manager's close box does:
    // a WM_DELETE_WINDOW message of the WM_PROTOCOLS protocol.
    bool SendDeleteWindow(quint32 window);

private:
    struct Connection;
    void Record();
    void Watch(quint32 window);
    void ReadProperties(quint32 window);
    void Append(Event::Kind kind, quint32 window, QRect area);

    std::unique_ptr<Connection> connection_;
    QString error_;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    QList<Event> events_;
    QMap<quint32, QRect> places_;
    QMap<quint32, QString> names_;
    QMap<quint32, QString> classes_;
    QSet<quint32> goneUnnamed_;
    std::thread thread_;
};
