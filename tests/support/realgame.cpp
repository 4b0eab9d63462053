#include "realgame.h"

#include "boardcolours.h"
#include "boardgeometry.h"

#include <QRegularExpression>

#include <algorithm>

using namespace Board;

namespace {
constexpr int StartTimeoutMs = 30000;
}

TRealGame::~TRealGame() { Kill(); }

bool TRealGame::Start(const QString& program)
{
    Kill();
    log_.clear();
    process_ = session_.Start(program);
    if (process_->state() != QProcess::Running) {
        error_ = program + QStringLiteral(": ") + process_->errorString();
        return false;
    }
    const auto board = session_.WaitForWindow(QStringLiteral("^Trovana$"), StartTimeoutMs);
    if (!board) {
        error_ = QStringLiteral("no board window was shown");
        return false;
    }
    board_ = *board;
    const auto place = session_.Geometry(board_);
    if (!place || place->size() != ClientSize) {
        error_ = QStringLiteral("the board window has not the board's size");
        return false;
    }
    place_ = *place;
    return true;
}

bool TRealGame::Press(QPoint client, int button) const
{
    return session_.Click(OnScreen(client), button);
}

bool TRealGame::XDoTool(const QStringList& arguments) const
{
    return session_.Run(QStringLiteral("xdotool"), arguments).has_value();
}

QImage TRealGame::View() const
{
    const QImage screen = session_.Screenshot();
    return screen.isNull() ? screen : screen.copy(place_);
}

std::optional<int> TRealGame::CurrentRow(const QImage& view)
{
    const auto pixel = [&](QPoint point) {
        return view.rect().contains(point) ? (view.pixel(point) | 0xff000000u) : 0u;
    };
    const auto isPegOrSilver = [](QRgb colour) {
        return colour == SilverRgb
            || std::any_of(std::begin(CodeColours), std::end(CodeColours),
                           [colour](const TCodeColour& code) { return code.Rgb == colour; });
    };
    // Some places of the colour bar above the top row lie on the hidden pegs
    // once they are uncovered, so single colours there prove nothing; the
    // whole bar does.
    QList<int> rows;
    for (int row = 1; row <= 10; ++row) {
        int shapes = 0;
        for (int shape = 0; shape < 6; ++shape)
            shapes += pixel(Middle(ColourShapeAt(row, shape))) == CodeColours[ColourBarShapes[shape].Code].Rgb ? 1 : 0;
        if (shapes == 6)
            rows << row;
    }
    if (rows.size() > 1)
        return std::nullopt;
    if (rows.isEmpty())
        return 0;
    const int row = rows.first();
    for (int slot = 1; slot <= 4; ++slot) {
        if (!isPegOrSilver(pixel(Middle(EntrySlot(row, slot)))))
            return std::nullopt;
    }
    return row;
}

QList<qulonglong> TRealGame::Windows(const QString& caption) const
{
    return session_.Windows(QLatin1Char('^') + QRegularExpression::escape(caption) + QLatin1Char('$'), true);
}

std::optional<int> TRealGame::WaitForExit(int timeoutMs)
{
    if (!process_)
        return std::nullopt;
    const bool ended = process_->state() == QProcess::NotRunning || process_->waitForFinished(timeoutMs);
    log_ += QString::fromLocal8Bit(process_->readAllStandardError());
    if (!ended || process_->exitStatus() != QProcess::NormalExit)
        return std::nullopt;
    return process_->exitCode();
}

void TRealGame::Kill()
{
    if (process_ && process_->state() != QProcess::NotRunning) {
        process_->kill();
        process_->waitForFinished(5000);
    }
}

QStringList TRealGame::SanitizerReports() const
{
    static const QRegularExpression report(
        QStringLiteral("ERROR: (Address|Leak|UndefinedBehavior)Sanitizer|runtime error:|SUMMARY: \\w+Sanitizer"));
    QStringList lines;
    for (const QString& line : log_.split(QLatin1Char('\n'))) {
        if (report.match(line).hasMatch())
            lines << line;
    }
    return lines;
}
