#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

// What tests of the real program on Wayland look for in it.
namespace WaylandFacts {

// What a graphics driver brings into a process: Mesa's EGL driver and its
// DRI drivers, the buffer manager and LLVM. The plain libEGL dispatcher
// that Qt Gui links is none of them.
inline const char* const GraphicsDriverLibraries[] = {"libEGL_mesa", "_dri.so", "libgbm", "libLLVM"};

// The title bar the program draws above each window where a compositor
// leaves title bars to it, in logical pixels, its bottom line included.
constexpr int DrawnTitleBarHeight = 38;

// The sizes of the buffers a client made, in device pixels, read from its
// WAYLAND_DEBUG=client trace (wl_shm_pool.create_buffer).
inline QList<QSize> BufferSizes(const QByteArray& trace)
{
    static const QRegularExpression created(
        QStringLiteral("create_buffer\\(new id wl_buffer[@#]\\d+, \\d+, (\\d+), (\\d+),"));
    QList<QSize> sizes;
    for (auto match = created.globalMatch(QString::fromLatin1(trace)); match.hasNext();) {
        const auto found = match.next();
        sizes << QSize(found.captured(1).toInt(), found.captured(2).toInt());
    }
    return sizes;
}

// The size limits a client last declared for its newest window of this
// caption (xdg_toplevel.set_min_size and set_max_size), read from its
// WAYLAND_DEBUG=client trace; nothing when it has no such window.
struct TDeclaredLimits {
    QSize minimum;
    QSize maximum;
};
inline std::optional<TDeclaredLimits> DeclaredLimits(const QByteArray& trace, const QString& caption)
{
    static const QRegularExpression made(QStringLiteral("get_toplevel\\(new id xdg_toplevel[@#](\\d+)\\)"));
    static const QRegularExpression limit(
        QStringLiteral("-> xdg_toplevel[@#](\\d+)\\.set_(min|max)_size\\((\\d+), (\\d+)\\)"));
    static const QRegularExpression titled(QStringLiteral("-> xdg_toplevel[@#](\\d+)\\.set_title\\(\"(.*)\"\\)"));
    struct TWindow {
        QString caption;
        TDeclaredLimits limits;
    };
    // By object id, which a later window may take over.
    QHash<int, TWindow> windows;
    int newest = -1; // the window last given the caption
    for (const QByteArray& line : trace.split('\n')) {
        const QString text = QString::fromUtf8(line);
        if (const auto found = made.match(text); found.hasMatch()) {
            windows.insert(found.captured(1).toInt(), {});
        } else if (const auto found = limit.match(text); found.hasMatch()) {
            TWindow& window = windows[found.captured(1).toInt()];
            const QSize size(found.captured(3).toInt(), found.captured(4).toInt());
            (found.captured(2) == QLatin1String("min") ? window.limits.minimum : window.limits.maximum) = size;
        } else if (const auto found = titled.match(text); found.hasMatch()) {
            windows[found.captured(1).toInt()].caption = found.captured(2);
            if (found.captured(2) == caption)
                newest = found.captured(1).toInt();
        }
    }
    if (newest < 0 || windows.value(newest).caption != caption)
        return std::nullopt;
    return windows.value(newest).limits;
}

// What a client's WAYLAND_DEBUG=client trace shows wrong about who asked
// the compositor for each window's title bar (the xdg-decoration protocol).
// The program asks once per window and states no preference; Qt is kept
// from asking (a window frameless for Qt as its surface is made, and kept
// so while it is shown), since the protocol allows one decoration object
// per window and Qt would ask for the compositor's bars. A second question
// for a window, or any stated mode, means a Qt release asks again on its
// own. Empty when all is as the program means it, and no question at all
// is wrong too where the compositor offers the protocol.
inline QStringList DecorationQuestionFaults(const QByteArray& trace)
{
    static const QRegularExpression asked(QStringLiteral(
        "-> zxdg_decoration_manager_v1[@#]\\d+\\.get_toplevel_decoration\\(new id zxdg_toplevel_decoration_v1[@#]\\d+, "
        "xdg_toplevel[@#](\\d+)\\)"));
    static const QRegularExpression made(QStringLiteral("get_toplevel\\(new id xdg_toplevel[@#](\\d+)\\)"));
    static const QRegularExpression mode(QStringLiteral("-> zxdg_toplevel_decoration_v1[@#]\\d+\\.set_mode\\("));
    QStringList faults;
    QHash<int, int> questions; // by toplevel, since it was made
    int asking = 0;
    for (const QByteArray& line : trace.split('\n')) {
        const QString text = QString::fromUtf8(line);
        if (const auto found = made.match(text); found.hasMatch()) {
            questions.insert(found.captured(1).toInt(), 0);
        } else if (const auto found = asked.match(text); found.hasMatch()) {
            ++asking;
            if (++questions[found.captured(1).toInt()] == 2)
                faults << QStringLiteral("xdg_toplevel %1 was asked for twice").arg(found.captured(1));
        } else if (mode.match(text).hasMatch()) {
            faults << QStringLiteral("a decoration mode was asked for: ") + text.trimmed();
        }
    }
    if (asking == 0)
        faults << QStringLiteral("no window was asked for");
    return faults;
}

// Where the trace first shows a surface given this caption, or -1.
inline qsizetype TitleSetAt(const QByteArray& trace, const QString& caption)
{
    return trace.indexOf("set_title(\"" + caption.toUtf8() + "\")");
}
inline bool TitleSet(const QByteArray& trace, const QString& caption) { return TitleSetAt(trace, caption) >= 0; }

} // namespace WaylandFacts
