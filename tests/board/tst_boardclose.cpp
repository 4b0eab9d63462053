// Closing the board ends the program's loop with exit code 0, whatever input
// is still on its way to it: the release of a press made before the close
// (Qt still delivers it to the button that took the press), a click made
// after it, a letter whose click is pending. Once the board is closed
// nothing acts on it: no help window, no win message, no change of the game.
// Qt's own quit on the last window's close is posted, and a window shown
// before it is delivered cancels it: a program that opened the help window
// after its board had closed lived on with no window at all.
#include "boardfixture.h"
#include "modalwatch.h"
#include "widgets/mnemonics.h"

#include <QApplication>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

namespace {

// What comes to the board around its close.
enum class TInput {
    // A press before the close, its release after it.
    PressBeforeReleaseAfter,
    // A whole click after the close.
    ClickAfter,
    // The button's letter before the close, its click still pending.
    LetterBefore,
};

// The exit code of a loop that nothing ended.
constexpr int LoopNeverEnded = 3;
// Far longer than the loop takes to end once the board is closed.
constexpr int LongestLoopMs = 10000;

// The board as the game shows it, without what a closed board changes by
// itself: its visibility, and the enabled state of its parts.
QStringList GameShown(const TBoardFixture& f)
{
    static const QRegularExpression closing(QStringLiteral("( board visible \\d| enabled \\d)"));
    QStringList shown = f.Snapshot();
    shown.replaceInStrings(closing, QString());
    return shown;
}

} // namespace

class TBoardCloseTest : public QObject {
    Q_OBJECT

private slots:
    void init() { QVERIFY(f.Start({0, 1, 2, 3})); }
    void cleanup() { f.Board.reset(); }
    void inputAroundCloseActsOnNothing_data();
    void inputAroundCloseActsOnNothing();
    void closeRefusedUnderModal_data();
    void closeRefusedUnderModal();

private:
    TBoardFixture f;
};

void TBoardCloseTest::inputAroundCloseActsOnNothing_data()
{
    QTest::addColumn<QString>("button");
    // Whether the entry row holds the hidden code, so that "Submeter" wins.
    QTest::addColumn<bool>("winningTry");
    QTest::addColumn<TInput>("input");
    QTest::newRow("Ajuda pressed before the close, released after it")
        << "sbHelp" << false << TInput::PressBeforeReleaseAfter;
    QTest::newRow("Ajuda clicked after the close") << "sbHelp" << false << TInput::ClickAfter;
    QTest::newRow("a winning Submeter pressed before the close, released after it")
        << "btSubmeter" << true << TInput::PressBeforeReleaseAfter;
    QTest::newRow("a winning Submeter clicked after the close") << "btSubmeter" << true << TInput::ClickAfter;
    QTest::newRow("Alt+S on a winning try, its click pending at the close")
        << "btSubmeter" << true << TInput::LetterBefore;
    QTest::newRow("Alt+N, its click pending at the close") << "btNovoJogo" << false << TInput::LetterBefore;
}

void TBoardCloseTest::inputAroundCloseActsOnNothing()
{
    QFETCH(QString, button);
    QFETCH(bool, winningTry);
    QFETCH(TInput, input);
    if (winningTry)
        f.PaintWinningTry();
    auto* target = f.Board->findChild<QAbstractButton*>(button);
    QVERIFY(target);
    QVERIFY(target->isEnabled());

    // Any modal window shown from here on is caught, and closed.
    QString shown;
    TModalWatch watch([&](QWidget* modal) { shown = modal->windowTitle(); }, [](QWidget* modal) { modal->close(); });
    const QStringList before = GameShown(f);
    const QPoint middle = target->rect().center();

    // The loop runs as the program's does; the input comes from inside it.
    QTimer::singleShot(0, f.Board.get(), [&] {
        if (input == TInput::PressBeforeReleaseAfter)
            QTest::mousePress(target, Qt::LeftButton, {}, middle);
        if (input == TInput::LetterBefore) {
            QTest::keyClick(f.Board->windowHandle(), Qt::Key(QKeySequence::mnemonic(target->text())[0].key()),
                            Qt::AltModifier);
            QVERIFY2(target->isDown(), "the letter's click is not pending: the row proves nothing");
        }
        // As the window system asks a window to close: its close box, the
        // window manager's or the compositor's close.
        f.Board->windowHandle()->close();
        if (input == TInput::PressBeforeReleaseAfter)
            QTest::mouseRelease(target, Qt::LeftButton, {}, middle);
        if (input == TInput::ClickAfter)
            QTest::mouseClick(target, Qt::LeftButton, {}, middle);
    });
    QTimer::singleShot(LongestLoopMs, qApp, [] { QCoreApplication::exit(LoopNeverEnded); });
    const int exitCode = QApplication::exec();

    QCOMPARE(exitCode, 0);
    QVERIFY(!f.Board->isVisible());
    // Time for a pending click to happen, which it must not.
    QTest::qWait(3 * TMnemonicsInLayoutOrder::PressedLookMs);
    QVERIFY2(!watch.Done(), qPrintable(QStringLiteral("\"%1\" was shown after the board closed").arg(shown)));
    QCOMPARE(GameShown(f), before);
}

void TBoardCloseTest::closeRefusedUnderModal_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("the help window") << "sbHelp";
    QTest::newRow("the win message") << "btSubmeter";
}

// While the help window or the win message stands over the board, a close
// request for the board is refused, also the one that Qt lets through to a
// window a modal one blocks (QWindow::close(): how Qt's Wayland platform
// takes the compositor's close request). The board stays, and takes input
// again once the modal window is closed.
void TBoardCloseTest::closeRefusedUnderModal()
{
    QFETCH(QString, button);
    if (button == QLatin1String("btSubmeter"))
        f.PaintWinningTry();
    bool closed = true;
    bool visible = false;
    TModalWatch watch(
        [&](QWidget*) {
            closed = f.Board->windowHandle()->close();
            QCoreApplication::processEvents();
            visible = f.Board->isVisible();
        },
        [](QWidget* modal) { modal->close(); });
    QTest::mouseClick(f.Board->findChild<QAbstractButton*>(button), Qt::LeftButton);

    QVERIFY(watch.Done());
    QVERIFY2(!closed, "the board took a close under the modal window");
    QVERIFY(visible);
    QVERIFY(f.Board->isVisible());
    QVERIFY(f.Board->isEnabled());
    const int reseeds = f.Random.Reseeds();
    f.Click(QStringLiteral("btNovoJogo"));
    QCOMPARE(f.Random.Reseeds(), reseeds + 1);
}

QTEST_MAIN(TBoardCloseTest)
#include "tst_boardclose.moc"
