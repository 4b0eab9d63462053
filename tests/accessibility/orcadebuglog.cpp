#include "orcadebuglog.h"

#include <QRegularExpression>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

TOrcaDebugLog::TOrcaDebugLog()
{
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0)
        return;
    const char* name = ptsname(master_);
    if (!name)
        return;
    slave_ = open(name, O_RDWR | O_NOCTTY);
    if (slave_ < 0)
        return;
    // Lines as written: no "\r" added, nothing echoed.
    termios mode{};
    if (tcgetattr(slave_, &mode) == 0) {
        cfmakeraw(&mode);
        tcsetattr(slave_, TCSANOW, &mode);
    }
    path_ = QString::fromLocal8Bit(name);
    reader_ = std::thread(&TOrcaDebugLog::ReadUntilStopped, this);
}

TOrcaDebugLog::~TOrcaDebugLog()
{
    stop_ = true;
    if (reader_.joinable())
        reader_.join();
    if (slave_ >= 0)
        close(slave_);
    if (master_ >= 0)
        close(master_);
}

void TOrcaDebugLog::ReadUntilStopped()
{
    char buffer[65536];
    while (!stop_) {
        pollfd waiting{master_, POLLIN, 0};
        if (poll(&waiting, 1, 100) <= 0 || !(waiting.revents & POLLIN))
            continue;
        const ssize_t count = read(master_, buffer, sizeof buffer);
        if (count <= 0)
            continue;
        unfinished_.append(buffer, count);
        QStringList finished;
        for (qsizetype end = unfinished_.indexOf('\n'); end >= 0; end = unfinished_.indexOf('\n')) {
            finished << QString::fromUtf8(unfinished_.left(end));
            unfinished_.remove(0, end + 1);
        }
        const std::lock_guard<std::mutex> lock(mutex_);
        lines_ << finished;
    }
}

QStringList TOrcaDebugLog::LinesFrom(int first) const
{
    const std::lock_guard<std::mutex> lock(mutex_);
    return lines_.mid(first);
}

int TOrcaDebugLog::LineCount() const
{
    const std::lock_guard<std::mutex> lock(mutex_);
    return int(lines_.size());
}

bool TOrcaDebugLog::Listening(int first) const
{
    // Orca 43 says it starts its registry; from Orca 47 on, its loop of
    // AT-SPI events.
    static const QRegularExpression listening(QStringLiteral("ORCA: Starting (registry|Atspi main event loop)"));
    return !LinesFrom(first).filter(listening).isEmpty();
}

QStringList TOrcaDebugLog::ReviewAt(int first, QPoint screen, QPoint window) const
{
    // How Orca's releases log a review. Orca 43
    // names the point on the screen: "MOUSE REVIEW: Object at (x, y) is ...".
    // Orca 48 names it in the window it found there, the window first:
    // "MOUSE REVIEW: Object in [frame: '...'] at (x, y) is ...", and Orca 51
    // spaces it out: "at ( x , y ) is". A review ends with the event's end:
    // "^^^^^ PROCESS OBJECT EVENT mouse:abs ^^^^^", or with Orca 51 on
    // at-spi2-core 2.60 and later, which report the pointer themselves,
    // "^^^^^ PROCESS POINTER-MOVED EVENT ^^^^^".
    const QRegularExpression reviewed(
        QStringLiteral("MOUSE REVIEW: Object (at \\(%1, %2\\)|in .* at \\( ?%3 ?, ?%4 ?\\)) is ")
            .arg(screen.x())
            .arg(screen.y())
            .arg(window.x())
            .arg(window.y()));
    static const QRegularExpression done(
        QStringLiteral("^\\^{5} PROCESS (OBJECT EVENT mouse:abs|POINTER-MOVED EVENT) "));
    const QStringList lines = LinesFrom(first);
    qsizetype start = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].contains(reviewed))
            start = i;
        else if (start >= 0 && lines[i].contains(done))
            return lines.mid(start, i - start);
    }
    return {};
}

QString TOrcaDebugLog::LastSpoken(const QStringList& lines)
{
    // What Orca speaks, as its releases log it: Orca 43 "SPEECH OUTPUT:
    // 'text'", with " voice=..." at times; Orca 48 "SPEECH OUTPUT: 'text'
    // {'established': False}"; Orca 51 the same without the space.
    static const QRegularExpression spoken(QStringLiteral("SPEECH OUTPUT: '(.*?)'( ?\\{| voice=|$)"));
    QString last;
    for (const QString& line : lines) {
        const auto match = spoken.match(line);
        if (match.hasMatch())
            last = match.captured(1);
    }
    return last;
}
