#include "xgame.h"

#include "boardgeometry.h"
#include "realprogram.h"
#include "xsession.h"

TXGame::~TXGame() { Kill(); }

bool TXGame::Start(const QString& program, const QProcessEnvironment& extra)
{
    return Adopt(session_.Start(program, {}, extra), program) && WaitForBoard();
}

bool TXGame::Launch(const QStringList& launcher, const QString& program)
{
    return Adopt(session_.Start(launcher.first(), launcher.mid(1) << program), launcher.first());
}

bool TXGame::WaitForBoard()
{
    place_ = {};
    const auto board
        = session_.WaitForWindow(RealProgram::CaptionPattern(RealProgram::BoardCaption), RealProgram::StartWaitMs);
    if (!board) {
        SetError(QStringLiteral("no board window was shown"));
        return false;
    }
    SetBoard(*board);
    const auto place = session_.Geometry(*board);
    if (!place) {
        SetError(QStringLiteral("the board window has no place on the screen"));
        return false;
    }
    place_ = *place;
    return true;
}

QImage TXGame::View() const
{
    const QImage screen = session_.Screenshot();
    return screen.isNull() ? screen : screen.copy(place_);
}

QStringList TXGame::PressArguments(QPoint client, const TPressKind& kind) const
{
    const QPoint at = OnScreen(client);
    QStringList arguments{QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())};
    if (!kind.HeldKey.isEmpty())
        arguments << QStringLiteral("keydown") << kind.HeldKey;
    // xdotool sleeps its delay after every click, the last one too, 100 ms
    // unless told: the clicks of a double click come 20 ms apart, and what
    // follows the last click is the caller's to time.
    arguments << QStringLiteral("click") << QStringLiteral("--delay")
              << (kind.Clicks > 1 ? QStringLiteral("20") : QStringLiteral("0"));
    if (kind.Clicks > 1)
        arguments << QStringLiteral("--repeat") << QString::number(kind.Clicks);
    arguments << QString::number(kind.Button);
    if (!kind.HeldKey.isEmpty())
        arguments << QStringLiteral("keyup") << kind.HeldKey;
    return arguments;
}

bool TXGame::Press(QPoint client, const TPressKind& kind) const { return XDoTool(PressArguments(client, kind)); }

bool TXGame::Keys(const QString& chord) const { return XDoTool({QStringLiteral("key"), chord}); }

bool TXGame::PressThenKeys(QPoint client, const QString& chord) const
{
    return XDoTool(PressArguments(client, {}) << QStringLiteral("key") << chord);
}

bool TXGame::Send(const QList<TInput>& inputs) const
{
    // A player's inputs come some milliseconds apart, and a letter's button
    // shows pressed for a moment before its click (TMnemonicsInLayoutOrder):
    // a player's next press comes after it.
    QStringList chain;
    for (const TInput& input : inputs) {
        if (input.Chord.isEmpty())
            chain << PressArguments(input.Client, {}) << QStringLiteral("sleep") << QStringLiteral("0.02");
        else
            chain << QStringLiteral("key") << input.Chord << QStringLiteral("sleep") << QStringLiteral("0.15");
    }
    return chain.isEmpty() || XDoTool(chain);
}

bool TXGame::XDoTool(const QStringList& arguments) const
{
    return session_.Run(QStringLiteral("xdotool"), arguments).has_value();
}

QList<qulonglong> TXGame::Windows(const QString& caption) const
{
    return session_.Windows(RealProgram::CaptionPattern(caption), true);
}

bool TXGame::RequestClose(qulonglong window) const { return session_.RequestClose(window); }

bool TXGame::Answer(qulonglong window) const
{
    // Without a window manager nothing gives the focus to a new window.
    return session_.Focus(window) && session_.Key(QStringLiteral("Return"));
}

QString TXGame::DescribeWindow(qulonglong window) const
{
    const QString id = QString::number(window);
    QString said = QStringLiteral("window %1").arg(id);
    if (const auto place = session_.Geometry(window))
        said += QStringLiteral(" at %1,%2 %3x%4")
                    .arg(place->x())
                    .arg(place->y())
                    .arg(place->width())
                    .arg(place->height());
    if (const auto properties
        = session_.Run(QStringLiteral("xprop"),
                       {QStringLiteral("-id"), id, QStringLiteral("WM_NAME"), QStringLiteral("_NET_WM_PID"),
                        QStringLiteral("_NET_WM_WINDOW_TYPE"), QStringLiteral("WM_TRANSIENT_FOR")}))
        said += QStringLiteral(" (") + properties->trimmed().replace(QLatin1Char('\n'), QStringLiteral(", "))
            + QLatin1Char(')');
    return said;
}

QStringList TXGame::DescribeDisplay() const
{
    QStringList shown;
    for (qulonglong window : session_.Windows(QStringLiteral("."), true))
        shown << DescribeWindow(window);
    return shown;
}

std::unique_ptr<QProcess> TXGame::StartCloseRequest(qulonglong window) const
{
    return session_.Start(QStringLiteral("wmctrl"),
                          {QStringLiteral("-i"), QStringLiteral("-c"), QString::number(window)});
}

std::unique_ptr<QProcess> TXGame::StartPress(QPoint client) const
{
    return session_.Start(QStringLiteral("xdotool"), PressArguments(client, {}));
}
