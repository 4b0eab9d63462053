/*
 * Reads a screenshot's pixels to find drawn title bars and judge one of them, and reads a
 * process's memory map for its libraries. DrawnTitleBars and OwnTitleBarAbove both recognise a bar
 * by the colour of its bottom line, and CloseBoxOf and OwnTitleBarAbove place the close box by the
 * same offset from the right end. Nothing is kept between calls. Failures to read or recognise
 * come back as text in the returned list, so an empty list from OwnTitleBarAbove means no
 * complaint.
 */
#include "drawntitlebarview.h"

#include "realprogram.h"
#include "waylandfacts.h"

#include <QFile>

#include <algorithm>
#include <iterator>

namespace DrawnTitleBarView {

namespace {

using WaylandFacts::DrawnTitleBarHeight;

// The drawn title bar's bottom line, active and inactive, and its close box:
// a square of 26 pixels, 6 from the bar's right end.
const QRgb BottomLines[] = {qRgb(0xbf, 0xb8, 0xb1), qRgb(0xd5, 0xd0, 0xcc)};
constexpr int CloseBoxFromRight = 6 + 13;

// The alpha byte is forced to opaque, as qRgb sets it, so that only red, green and blue decide.
bool IsBottomLine(QRgb colour)
{
    return std::find(std::begin(BottomLines), std::end(BottomLines), colour | 0xff000000u) != std::end(BottomLines);
}

} // namespace

QList<QRect> DrawnTitleBars(const QImage& screen, int width)
{
    QList<QRect> bars;
    // Starting at the first row with a whole bar's height above it keeps the top of a reported bar
    // from falling above the image.
    for (int y = DrawnTitleBarHeight - 1; y < screen.height(); ++y) {
        for (int x = 0; x < screen.width();) {
            const QRgb colour = screen.pixel(x, y) | 0xff000000u;
            int end = x;
            // The first pixel equals itself, so the run is at least one wide and the outer loop
            // moves on.
            while (end < screen.width() && (screen.pixel(end, y) | 0xff000000u) == colour)
                ++end;
            if (end - x >= width && IsBottomLine(colour))
                bars << QRect(x, y + 1 - DrawnTitleBarHeight, end - x, DrawnTitleBarHeight);
            x = end;
        }
    }
    return bars;
}

// QRect::right() is the last column inside the bar: a bar at x 100, 400 wide, ends at 499, so the
// box's middle is at 480.
QPoint CloseBoxOf(const QRect& bar) { return {bar.right() - CloseBoxFromRight, bar.top() + DrawnTitleBarHeight / 2}; }

// The letters of a caption stand at most a few columns apart; boxes stand
// farther apart.
QStringList OwnTitleBarAbove(const QImage& screen, const QRect& client)
{
    const int top = client.top() - DrawnTitleBarHeight;
    if (top < 0)
        return {QStringLiteral("no room for a title bar above the window")};
    if (!IsBottomLine(screen.pixel(client.left() + 1, client.top() - 1)))
        return {QStringLiteral("no drawn title bar right above the window")};
    QList<QList<int>> runs;
    for (int x = client.left(); x <= client.right(); ++x) {
        bool ink = false;
        // The caption's and the cross's rows, clear of the bar's edges (and
        // of a desktop's panel, which may cover the bar's top rows).
        for (int y = top + 6; y < client.top() - 6 && !ink; ++y)
            ink = qGray(screen.pixel(x, y)) < 180;
        if (!ink)
            continue;
        // Columns count from the client's left edge. Ink at 10 and 14 stays one run; at 10 and 15
        // it splits in two.
        if (runs.isEmpty() || x - client.left() - runs.last().last() > 4)
            runs.append(QList<int>());
        runs.last() << x - client.left();
    }
    QStringList wrong;
    if (runs.size() < 2)
        return {QStringLiteral("%1 marks in the title bar, not a caption and a close box").arg(runs.size())};
    // The rightmost run is taken as the close box; what remains, at least one run, is the caption.
    const QList<int> box = runs.takeLast();
    const int boxMiddle = (box.first() + box.last()) / 2;
    // In a client 400 wide the middle should be at 380, and 377 to 383 passes.
    if (qAbs(boxMiddle - (client.width() - 1 - CloseBoxFromRight)) > 3 || box.size() > 14)
        wrong << QStringLiteral("no close box at the bar's right end (a mark at %1 to %2)")
                     .arg(box.first())
                     .arg(box.last());
    // The caption's words may be several runs, so it is measured from the first run's start to the
    // last one's end. A stray mark left of the box therefore shifts this middle too.
    const int captionMiddle = (runs.first().first() + runs.last().last()) / 2;
    if (runs.last().last() - runs.first().first() < 30 || qAbs(captionMiddle - client.width() / 2) > 3)
        wrong << QStringLiteral("the caption spans %1 to %2, not the middle of a bar %3 wide")
                     .arg(runs.first().first())
                     .arg(runs.last().last())
                     .arg(client.width());
    return wrong;
}

QStringList GraphicsDriversMapped(qint64 pid)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    if (!maps.open(QIODevice::ReadOnly))
        return {maps.errorString()};
    const QByteArray mapped = maps.readAll();
    // Without this check, a process on another platform could pass for one that has merely loaded
    // no driver.
    if (!mapped.contains(RealProgram::WaylandPlatformLibrary))
        return {QStringLiteral("the game is not on Qt's Wayland platform")};
    QStringList drivers;
    for (const char* driver : WaylandFacts::GraphicsDriverLibraries)
        if (mapped.contains(driver))
            drivers << QString::fromLatin1(driver);
    return drivers;
}

} // namespace DrawnTitleBarView
