// The board while the help window or the win message is open: it takes no
// input, its buttons' letters included, even while Qt still counts it as the
// active window (the window system hands the focus to a new window late),
// and a letter typed right before the click that opens it does not land
// inside its loop; a board destroyed while such a window runs its loop
// leaves nothing behind that the handler that opened it would touch.
#include "boardfixture.h"
#include "inputclock.h"
#include "widgets/mnemonics.h"
#include "windows/help.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QRegularExpression>
#include <QToolButton>

namespace {

enum class TModal { Help, WinMessage };

// Time for a letter's click to come, were it pending or were the letter
// taken by the board: twice as long as its button shows pressed. The checks
// that wait so much prove that such a click does not come.
constexpr int LetterClickDueMs = 2 * TMnemonicsInLayoutOrder::PressedLookMs;

// Makes ready what opens the modal window of the given kind, and returns the
// button whose click opens it: the help button, or "&Submeter" after a try
// that matches the hidden code.
QAbstractButton* OpeningButton(TModal modal, TBoardFixture& f)
{
    if (modal == TModal::Help)
        return f.Board->findChild<QToolButton*>(QStringLiteral("sbHelp"));
    f.PaintWinningTry();
    return f.Button(QStringLiteral("btSubmeter"));
}

} // namespace

class TBoardModalTest : public QObject {
    Q_OBJECT

private slots:
    void letterRightBeforeModalIsDropped_data();
    void letterRightBeforeModalIsDropped();
    void lettersDoNotReachBoardBehindModal_data();
    void lettersDoNotReachBoardBehindModal();
    void boardDestroyedInsideModalLoop_data();
    void boardDestroyedInsideModalLoop();

private:
    TBoardFixture f;
};

// The modal windows, each with the board's letters typed at it; behind the
// help window a full try may be painted first, so that "&Submeter" is
// enabled and Alt+S submits, or not, and Alt+S leaves.
static void ModalLetterRows()
{
    QTest::addColumn<TModal>("modal");
    QTest::addColumn<bool>("fullTry");
    QTest::addColumn<int>("key");
    QTest::newRow("help, Alt+S submitting") << TModal::Help << true << int(Qt::Key_S);
    QTest::newRow("help, Alt+S leaving") << TModal::Help << false << int(Qt::Key_S);
    QTest::newRow("help, Alt+N") << TModal::Help << true << int(Qt::Key_N);
    QTest::newRow("help, Alt+D") << TModal::Help << false << int(Qt::Key_D);
    QTest::newRow("win message, Alt+S") << TModal::WinMessage << false << int(Qt::Key_S);
    QTest::newRow("win message, Alt+N") << TModal::WinMessage << false << int(Qt::Key_N);
}

// Starts a game and makes ready what opens the modal window; returns the
// button whose click opens it.
static QAbstractButton* Prepare(TBoardFixture& f, TModal modal, bool fullTry)
{
    if (!f.Start({0, 1, 2, 3}))
        return nullptr;
    if (modal == TModal::Help && fullTry) {
        for (int slot = 1; slot <= SlotCount; ++slot)
            f.Paint(slot, QStringLiteral("sbVermelho"));
    }
    return OpeningButton(modal, f);
}

void TBoardModalTest::letterRightBeforeModalIsDropped_data() { ModalLetterRows(); }

// The letter reaches the board first, its button shows pressed, and the
// click that opens the modal window follows at once, before the letter's
// click is due, yet it was made before the letter (a window manager held
// the press back): the letter's click is dropped, not run inside the modal
// loop nor after it.
void TBoardModalTest::letterRightBeforeModalIsDropped()
{
    QFETCH(TModal, modal);
    QFETCH(bool, fullTry);
    QFETCH(int, key);
    QAbstractButton* opening = Prepare(f, modal, fullTry);
    QVERIFY(opening);

    QStringList atOpen, later;
    TModalWatch watch(
        [&](QWidget*) {
            atOpen = f.Snapshot();
            QTest::qWait(LetterClickDueMs);
            later = f.Snapshot();
        },
        [](QWidget* open) { open->close(); });
    TKeyClock clock;
    QTest::keyClick(f.Board->windowHandle(), Qt::Key(key), Qt::AltModifier);
    ClickMadeAt(opening, clock.Last() - 30);

    QVERIFY(watch.Done());
    QCOMPARE(later, atOpen);
    // Nor once the modal window has closed.
    QTest::qWait(LetterClickDueMs);
    // Once the win message is closed the ended game disables "Submeter";
    // nothing else changes.
    if (modal == TModal::WinMessage)
        atOpen.replaceInStrings(QRegularExpression(QStringLiteral("^(btSubmeter .*) enabled 1$")),
                                QStringLiteral("\\1 enabled 0"));
    QCOMPARE(f.Snapshot(), atOpen);
    for (const char* name : {"btNovoJogo", "btSubmeter", "btSair", "Desisitir"})
        QVERIFY2(!f.Button(QLatin1String(name))->isDown(), name);
}

void TBoardModalTest::lettersDoNotReachBoardBehindModal_data() { ModalLetterRows(); }

void TBoardModalTest::lettersDoNotReachBoardBehindModal()
{
    QFETCH(TModal, modal);
    QFETCH(bool, fullTry);
    QFETCH(int, key);
    QAbstractButton* opening = Prepare(f, modal, fullTry);
    QVERIFY(opening);

    QStringList before, during;
    bool stillOpen = false;
    TModalWatch watch(
        [&](QWidget* open) {
            before = f.Snapshot();
            // The moment before the window system moves the focus: Qt still
            // takes the board for the active window.
            QApplication::setActiveWindow(f.Board.get());
            QCOMPARE(QApplication::activeWindow(), f.Board.get());
            // Typed at the board's native window, the way the window system
            // delivers it.
            QTest::keyClick(f.Board->windowHandle(), Qt::Key(key), Qt::AltModifier);
            QTest::qWait(LetterClickDueMs);
            during = f.Snapshot();
            stillOpen = open->isVisible() && QApplication::activeModalWidget() == open;
        },
        [](QWidget* open) { open->close(); });
    QTest::mouseClick(opening, Qt::LeftButton);

    QVERIFY(watch.Done());
    QVERIFY2(stillOpen, "the modal window was closed by a key meant for the board");
    QCOMPARE(during, before);
    QVERIFY(f.Board->isVisible());

    // Once the modal window has closed, the same letter reaches the board.
    if (key == Qt::Key_N) {
        const int reseeds = f.Random.Reseeds();
        f.Board->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.Board.get()));
        QTest::keyClick(f.Board->windowHandle(), Qt::Key_N, Qt::AltModifier);
        QTRY_COMPARE(f.Random.Reseeds(), reseeds + 1);
    }
}

void TBoardModalTest::boardDestroyedInsideModalLoop_data()
{
    QTest::addColumn<TModal>("modal");
    // Whether the window is opened by its button's letter, whose pending
    // click a later press carries out, rather than by a click.
    QTest::addColumn<bool>("byLetter");
    QTest::newRow("help window") << TModal::Help << false;
    QTest::newRow("win message") << TModal::WinMessage << false;
    QTest::newRow("win message of a letter's click carried out by a press") << TModal::WinMessage << true;
}

// The board is deleted from inside the modal window's loop, the way a
// closed board is deleted (no close reaches it while the modal window
// stands). The handler that opened the modal window must return without touching
// the board (the sanitized build reports any use of its memory); so must the
// letters' filter, a child of the board, when the letter's click that opened
// the window ran from inside the filter, on a press that came after it.
void TBoardModalTest::boardDestroyedInsideModalLoop()
{
    QFETCH(TModal, modal);
    QFETCH(bool, byLetter);
    QVERIFY(f.Start({0, 1, 2, 3}));
    QAbstractButton* opening = OpeningButton(modal, f);
    // The board now ends its own life; the fixture lets go of it.
    const QPointer<TGame> board = f.Board.release();

    QPointer<QWidget> modalWindow;
    TModalWatch watch([&](QWidget* open) { modalWindow = open; }, [&](QWidget*) { board->deleteLater(); });
    if (byLetter) {
        TKeyClock clock;
        QTest::keyClick(board->windowHandle(), Qt::Key(QKeySequence::mnemonic(opening->text())[0].key()),
                        Qt::AltModifier);
        QVERIFY2(opening->isDown(), "the letter's click is not pending: the row proves nothing");
        // A press alone: the board, and the place pressed, are gone after it.
        QWidget* pressed = board->findChild<QWidget*>(QStringLiteral("Segredo1"));
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), pressed->mapToGlobal(QPointF(1, 1)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        press.setTimestamp(clock.Last() + 30);
        QCoreApplication::sendEvent(pressed, &press);
    } else {
        QTest::mouseClick(opening, Qt::LeftButton);
    }

    QVERIFY(watch.Done());
    QTRY_VERIFY2(board.isNull(), "the closed board was not destroyed");
    QVERIFY(modalWindow.isNull());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QCOMPARE(fHelp, nullptr);
}

QTEST_MAIN(TBoardModalTest)
#include "tst_boardmodal.moc"
