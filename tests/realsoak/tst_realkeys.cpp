// The board's letters in a real window under a window manager, on the
// sanitized build of the program:
// - "&Submeter" and "&Sair" share their S; Alt+S submits the try while
//   "Submeter" is enabled and leaves the game while it is disabled;
// - the click on "Ajuda" and a letter sent at once, the click first, leave
//   the help window showing and the board as it was;
// - a letter and the click on "Ajuda" sent at once, the letter first: the
//   letter's click comes first, as it was typed;
// - a held Alt+S submits the try once: its repeats do not leave the game.
#include "boardcolours.h"
#include "boardgeometry.h"
#include "boardview.h"
#include "realprogram.h"
#include "waituntil.h"
#include "xgame.h"
#include "xsession.h"

#include <QRegularExpression>
#include <QTest>

using namespace Board;
using namespace BoardView;
using RealProgram::ChangeWaitMs;
using RealProgram::HelpCaption;

namespace {

// The button other than "Ajuda" clicked first in a stretch of the press log,
// before "Ajuda" was: its letter's click came first. Empty if "Ajuda" came
// first or nothing was clicked.
QString LetterClickedFirst(const QString& log)
{
    static const QRegularExpression click(QStringLiteral("^presslog \\d+ click (\\S+) "),
                                          QRegularExpression::MultilineOption);
    const QRegularExpressionMatch first = click.match(log);
    return first.hasMatch() && first.captured(1) != QLatin1String("sbHelp") ? first.captured(1) : QString();
}

} // namespace

class TRealKeysTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void sharedLetterSubmitsWhileEnabled();
    void letterAndHelpClickAtOnce_data();
    void letterAndHelpClickAtOnce();
    void letterThenHelpClickAtOnce_data();
    void letterThenHelpClickAtOnce();
    void heldLetterActsOnce();
    void sharedLetterLeavesWhileDisabled();

private:
    // Waits until the view shows clearly a current row that is wanted (0
    // for none); the last clear row seen, if the time runs out first.
    std::optional<int> WaitForRow(const std::function<bool(int)>& wanted);
    // Paints the four entry slots of the row, each with another colour.
    void PaintTry(int row);

    std::unique_ptr<TXSession> session_;
    std::unique_ptr<QProcess> windowManager_;
    std::unique_ptr<TXGame> game_;
};

void TRealKeysTest::initTestCase()
{
    QVERIFY_EXECUTABLE();
    session_ = std::make_unique<TXSession>();
    QVERIFY2(session_->IsRunning(), qPrintable(session_->Error()));
    windowManager_ = session_->StartWindowManager();
    QVERIFY2(windowManager_, "openbox did not come up");
    game_ = std::make_unique<TXGame>(*session_);
    QVERIFY2(game_->Start(RealProgram::Executable()), qPrintable(game_->Error()));
    // The first game, once the board has painted it.
    QCOMPARE(WaitForRow([](int r) { return r == 1; }), std::optional<int>(1));
}

std::optional<int> TRealKeysTest::WaitForRow(const std::function<bool(int)>& wanted)
{
    std::optional<int> passed, last;
    WaitUntilRight<std::optional<int>>([this] { return CurrentRow(game_->View()); },
                                       [&wanted](const std::optional<int>& row) {
                                           return row && wanted(*row)
                                               ? QStringList()
                                               : QStringList{QStringLiteral("not the wanted row")};
                                       },
                                       ChangeWaitMs, passed, &last);
    return passed ? passed : last;
}

void TRealKeysTest::PaintTry(int row)
{
    for (int slot = 1; slot <= SlotCount; ++slot) {
        QVERIFY(game_->Press(Middle(EntrySlot(row, slot))));
        QVERIFY(game_->Press(Middle(ColourShapeAt(row, slot - 1))));
    }
    const QRgb lastColour = CodeColours[ColourBarShapes[SlotCount - 1].Code].Rgb;
    QTRY_COMPARE_WITH_TIMEOUT(QColor(ColourSeenAt(game_->View(), Middle(EntrySlot(row, SlotCount)))),
                              QColor(lastColour), ChangeWaitMs);
}

// With a full try in the entry row, Alt+S submits it: the colour bar moves up
// a row, and the program keeps running.
void TRealKeysTest::sharedLetterSubmitsWhileEnabled()
{
    const std::optional<int> row = WaitForRow([](int r) { return r >= 1; });
    QVERIFY2(row && *row >= 1 && *row < 10, "no game under way");
    PaintTry(*row);
    QVERIFY(game_->Keys(QStringLiteral("alt+s")));
    // Four different colours find the hidden code once in 360 tries; then
    // the win message stands over the board and the colour bar is gone.
    const std::optional<int> after = WaitForRow([&](int r) { return r != *row; });
    QVERIFY2(after, "the board shows no clear row after Alt+S");
    if (*after == 0) {
        QVERIFY(game_->CloseWinMessageAndStartAgain());
    } else {
        QCOMPARE(*after, *row + 1);
    }
    // Time for the program to end, were Alt+S taken for "Sair": it must not.
    QTest::qWait(500);
    QVERIFY2(game_->IsRunning(), "the program ended on Alt+S while \"Submeter\" was enabled");
}

void TRealKeysTest::letterAndHelpClickAtOnce_data()
{
    QTest::addColumn<QString>("letter");
    QTest::addColumn<bool>("fullTry");
    QTest::newRow("Ajuda, Alt+S, Submeter enabled") << "alt+s" << true;
    QTest::newRow("Ajuda, Alt+S, Submeter disabled") << "alt+s" << false;
    QTest::newRow("Ajuda, Alt+N") << "alt+n" << true;
    QTest::newRow("Ajuda, Alt+D") << "alt+d" << false;
}

// The click on "Ajuda" and the letter go out at once, the letter right
// behind the click: the letter may be handled after the click, or before it
// (the window manager holds a press back while it decides on the focus, and
// keys overtake it), yet before the button it names is clicked. Repeated,
// because the timing varies. Each time the help window shows, the program
// runs on, and once the help window is closed the board is as it was.
//
// Should the click on "Ajuda" reach the program only after the letter's
// click, as on a busy machine, "Sair" has rightly ended the program first.
// The press log tells such a try, which proves nothing, from a fault: the
// program must not end once it has had the click on "Ajuda".
void TRealKeysTest::letterAndHelpClickAtOnce()
{
    QFETCH(QString, letter);
    QFETCH(bool, fullTry);
    const auto prepare = [&] {
        if (!game_->IsRunning())
            QVERIFY2(game_->Start(RealProgram::Executable()), qPrintable(game_->Error()));
        QVERIFY(game_->Press(Middle(NovoJogoButton)));
        // The new game: row 1 with its entry row empty. The last try may
        // stand at row 1 already, painted, until the program gets to the press.
        QImage fresh;
        QVERIFY_NOTHING_WRONG(WaitUntilSeen(
            [this] { return game_->View(); },
            [](const QImage& view) { return Mismatches(view, ColourBarAbove(1) + EntryRowOver(1, AllSilver)); },
            ChangeWaitMs, fresh, QStringLiteral("realkeys")));
        if (fullTry)
            PaintTry(1);
        else
            QVERIFY(game_->Press(Middle(EntrySlot(1, 2))));
        // Takes in what the program has logged so far (its click on "Novo
        // Jogo"), so that the log of the next attempt starts after it.
        QTest::qWait(100);
        game_->Log();
    };
    prepare();
    if (QTest::currentTestFailed())
        return;
    QList<QRgb> before = GameFace(game_->View(), 1);
    const auto helpClicks = [this] { return game_->Log().count(QStringLiteral("release sbHelp ")); };

    int overlapping = 0;
    for (int attempt = 1; overlapping < 5; ++attempt) {
        QVERIFY2(attempt <= 15, "the click on \"Ajuda\" came too late ten times");
        const qsizetype clicksBefore = helpClicks();
        const qsizetype logBefore = game_->Log().size();
        const QPoint help = game_->OnScreen(Middle(HelpButton));
        const QStringList click{QStringLiteral("mousemove"), QString::number(help.x()), QString::number(help.y()),
                                QStringLiteral("click"), QStringLiteral("1")};
        const QStringList key{QStringLiteral("key"), letter};
        QVERIFY(game_->XDoTool(click + key));
        QTRY_VERIFY_WITH_TIMEOUT(!game_->Windows(HelpCaption).isEmpty() || !game_->IsRunning(), ChangeWaitMs);
        if (!game_->IsRunning()) {
            QCOMPARE(game_->WaitForExit(ChangeWaitMs), std::optional<int>(0));
            QVERIFY2(helpClicks() == clicksBefore,
                     qPrintable(QStringLiteral("the program ended after its click on \"Ajuda\": ") + game_->Log()));
            qInfo("attempt %d: the letter's click came before the click on \"Ajuda\" reached the program", attempt);
            prepare();
            if (QTest::currentTestFailed())
                return;
            before = GameFace(game_->View(), 1);
            continue;
        }
        // Time for the letter's click to end the program or to open a second
        // help window: neither may come.
        QTest::qWait(300);
        QVERIFY2(game_->IsRunning(), qPrintable(QStringLiteral("the program ended: ") + game_->Log()));
        const QList<qulonglong> helpWindows = game_->Windows(HelpCaption);
        QCOMPARE(helpWindows.size(), 1);
        // The same when the letter's button ran before the click on "Ajuda"
        // (a new game, a submission, the code uncovered): a try that proves
        // nothing.
        if (const QString first = LetterClickedFirst(game_->Log().mid(logBefore)); !first.isEmpty()) {
            qInfo("attempt %d: the letter clicked %s before the click on \"Ajuda\"", attempt, qPrintable(first));
            QVERIFY(session_->RequestClose(helpWindows.first()));
            QTRY_VERIFY_WITH_TIMEOUT(game_->Windows(HelpCaption).isEmpty(), ChangeWaitMs);
            prepare();
            if (QTest::currentTestFailed())
                return;
            before = GameFace(game_->View(), 1);
            continue;
        }
        ++overlapping;
        // Closed by the window manager's close request and by Esc in turn.
        if (overlapping % 2)
            QVERIFY(session_->RequestClose(helpWindows.first()));
        else
            QVERIFY(session_->Key(QStringLiteral("Escape")));
        QTRY_VERIFY_WITH_TIMEOUT(game_->Windows(HelpCaption).isEmpty(), ChangeWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(GameFace(game_->View(), 1), before, ChangeWaitMs);
    }
    QVERIFY(game_->IsRunning());
}

void TRealKeysTest::letterThenHelpClickAtOnce_data()
{
    QTest::addColumn<QString>("letter");
    QTest::newRow("Alt+S with Submeter disabled, Ajuda: the program ends") << "alt+s";
    QTest::newRow("Alt+N after a full try, Ajuda: a new game behind the help window") << "alt+n";
}

// The letter and the click on "Ajuda" go out at once, the letter first: it
// is handled first, though its button shows pressed for a moment before its
// click and the click on "Ajuda" reaches the program within that moment.
// "Sair" ends the program, and "Ajuda" is not clicked; "Novo Jogo" starts a
// new game, and the help window shows over it.
void TRealKeysTest::letterThenHelpClickAtOnce()
{
    QFETCH(QString, letter);
    const bool leaves = letter == QStringLiteral("alt+s");
    for (int attempt = 1; attempt <= 3; ++attempt) {
        if (!game_->IsRunning())
            QVERIFY2(game_->Start(RealProgram::Executable()), qPrintable(game_->Error()));
        QVERIFY(game_->Press(Middle(NovoJogoButton)));
        QCOMPARE(WaitForRow([](int r) { return r == 1; }), std::optional<int>(1));
        const QList<QRgb> newGame = GameFace(game_->View(), 1);
        if (leaves)
            QVERIFY(game_->Press(Middle(EntrySlot(1, 2))));
        else
            PaintTry(1);
        const auto helpPresses = [this] { return game_->Log().count(QStringLiteral("press sbHelp ")); };
        const qsizetype pressesBefore = helpPresses();
        const QPoint help = game_->OnScreen(Middle(HelpButton));
        QVERIFY(game_->XDoTool({QStringLiteral("key"), letter, QStringLiteral("mousemove"), QString::number(help.x()),
                                QString::number(help.y()), QStringLiteral("click"), QStringLiteral("1")}));
        if (leaves) {
            QCOMPARE(game_->WaitForExit(ChangeWaitMs), std::optional<int>(0));
            QVERIFY2(game_->SanitizerReports().isEmpty(), qPrintable(game_->Log()));
            QVERIFY2(helpPresses() == pressesBefore,
                     qPrintable(QStringLiteral("\"Ajuda\" got the press after \"Sair\": ") + game_->Log()));
            continue;
        }
        QTRY_COMPARE_WITH_TIMEOUT(game_->Windows(HelpCaption).size(), qsizetype(1), ChangeWaitMs);
        QVERIFY(session_->RequestClose(game_->Windows(HelpCaption).first()));
        QTRY_VERIFY_WITH_TIMEOUT(game_->Windows(HelpCaption).isEmpty(), ChangeWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(GameFace(game_->View(), 1), newGame, ChangeWaitMs);
    }
}

// Alt+S held over a full try for longer than the keyboard waits before it
// repeats a key (0.66 s here): the try is submitted once, and the repeats,
// which the X server marks as such, do not go on to "Sair".
void TRealKeysTest::heldLetterActsOnce()
{
    const std::optional<int> row = WaitForRow([](int r) { return r >= 1; });
    QVERIFY2(row && *row >= 1 && *row < 10, "no game under way");
    PaintTry(*row);
    QVERIFY(game_->XDoTool({QStringLiteral("keydown"), QStringLiteral("alt+s"), QStringLiteral("sleep"),
                            QStringLiteral("1"), QStringLiteral("keyup"), QStringLiteral("alt+s")}));
    // A second for the repeats to act, which they must not.
    QVERIFY2(!game_->WaitForExit(1000), "a held Alt+S ended the game");
    const std::optional<int> after = WaitForRow([&](int r) { return r != *row; });
    QVERIFY2(after, "the board shows no clear row after a held Alt+S");
    if (*after == 0)
        QVERIFY(game_->CloseWinMessageAndStartAgain()); // the try found the hidden code
    else
        QCOMPARE(*after, *row + 1);
}

// After giving up "Submeter" is disabled and passes the letter on to "Sair":
// the program ends normally, with nothing for the sanitizers to report.
void TRealKeysTest::sharedLetterLeavesWhileDisabled()
{
    QVERIFY(game_->Press(Middle(DesistirButton)));
    QCOMPARE(WaitForRow([](int r) { return r == 0; }), std::optional<int>(0));
    QVERIFY(game_->Keys(QStringLiteral("alt+s")));
    const std::optional<int> exitCode = game_->WaitForExit(ChangeWaitMs);
    QVERIFY2(exitCode, "the program did not end normally on Alt+S");
    QCOMPARE(*exitCode, 0);
    QVERIFY2(game_->SanitizerReports().isEmpty(), qPrintable(game_->Log()));
}

QTEST_GUILESS_MAIN(TRealKeysTest)
#include "tst_realkeys.moc"
