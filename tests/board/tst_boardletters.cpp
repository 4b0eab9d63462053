// The board's letters in the stream of input: a letter's button shows
// pressed for a moment before it is clicked, yet what the player does after
// the letter is handled after its click, and what the player did before it,
// before, whatever reaches the board first (a window manager may hold a
// press back while keys typed later overtake it). The window system's clock
// on each input tells the order.
#include "boardfixture.h"

#include "inputclock.h"
#include "widgets/mnemonics.h"

#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

class TBoardLettersTest : public QObject {
    Q_OBJECT

private slots:
    void init() { QVERIFY(f.Start({0, 1, 2, 3})); }
    void cleanup() { f.Board.reset(); }
    void inputAfterLetterComesAfterItsClick_data();
    void inputAfterLetterComesAfterItsClick();
    void heldLetterActsOnce_data();
    void heldLetterActsOnce();
    void lettersWithoutTimeEachAct();
    void pressWithoutTimeComesAfterLetter();

private:
    TBoardFixture f;
};

void TBoardLettersTest::inputAfterLetterComesAfterItsClick_data()
{
    QTest::addColumn<int>("letter");
    // A button pressed by its name, or a second letter ("alt+<letter>").
    QTest::addColumn<QString>("then");
    // How long after the letter the press was made; below 0, before it.
    QTest::addColumn<int>("madeAfterMs");
    QTest::addColumn<int>("newGames");
    QTest::addColumn<bool>("codeShown");
    QTest::newRow("Alt+D, then Novo Jogo: a new game") << int(Qt::Key_D) << "btNovoJogo" << 30 << 1 << false;
    QTest::newRow("Alt+N, then Desistir: the new game given up") << int(Qt::Key_N) << "Desisitir" << 30 << 1 << true;
    QTest::newRow("Alt+N, then Alt+D: the new game given up") << int(Qt::Key_N) << "alt+d" << 0 << 1 << true;
    QTest::newRow("Novo Jogo made before Alt+D, reaching the board after it: the new game given up")
        << int(Qt::Key_D) << "btNovoJogo" << -30 << 1 << true;
}

void TBoardLettersTest::inputAfterLetterComesAfterItsClick()
{
    QFETCH(int, letter);
    QFETCH(QString, then);
    QFETCH(int, madeAfterMs);
    QFETCH(int, newGames);
    QFETCH(bool, codeShown);
    const int reseeds = f.Random.Reseeds();
    TKeyClock clock;

    QTest::keyClick(f.Board->windowHandle(), Qt::Key(letter), Qt::AltModifier);
    QVERIFY2(f.Board->findChild<QAbstractButton*>(letter == Qt::Key_D ? "Desisitir" : "btNovoJogo")->isDown(),
             "the letter's click is not pending: the test proves nothing");
    if (then == QStringLiteral("alt+d"))
        QTest::keyClick(f.Board->windowHandle(), Qt::Key_D, Qt::AltModifier);
    else
        ClickMadeAt(f.Button(then), clock.Last() + madeAfterMs);

    // Every letter's click has come once no button shows pressed any more.
    const auto shownPressed = [this] {
        QStringList down;
        for (const char* name : {"btNovoJogo", "Desisitir"})
            if (f.Button(QLatin1String(name))->isDown())
                down << QLatin1String(name);
        return down;
    };
    QTRY_COMPARE(shownPressed(), QStringList());
    QCOMPARE(f.Random.Reseeds() - reseeds, newGames);
    QCOMPARE(f.Widget(QStringLiteral("Segredo1"))->isVisible(), codeShown);
}

void TBoardLettersTest::heldLetterActsOnce_data()
{
    QTest::addColumn<int>("letter");
    // Whether a full try is painted before the letter is held.
    QTest::addColumn<bool>("fullTry");
    // Whether Qt marks the repeats. X11 sends each repeat as a release and
    // a press of the same time, and Qt marks them only when it finds the
    // press already waiting as it reads the release: a busy program may not.
    QTest::addColumn<bool>("marked");
    // The source of chance is reseeded once by a submission, once by a new
    // game.
    QTest::addColumn<int>("reseeds");
    QTest::addColumn<int>("row");
    // Held over a full try, Alt+S submits it; "Submeter" is then disabled,
    // and a repeat of the S would go to "Sair" and end the game.
    QTest::newRow("Alt+S over a full try: submitted, the game goes on") << int(Qt::Key_S) << true << true << 1 << 2;
    QTest::newRow("Alt+S over a full try, the repeats unmarked") << int(Qt::Key_S) << true << false << 1 << 2;
    QTest::newRow("Alt+N: one new game") << int(Qt::Key_N) << false << true << 1 << 1;
    QTest::newRow("Alt+N, the repeats unmarked") << int(Qt::Key_N) << false << false << 1 << 1;
}

// A held key comes as one press and then the window system's repeats of it:
// the letter acts once, as one press of the player's.
void TBoardLettersTest::heldLetterActsOnce()
{
    QFETCH(int, letter);
    QFETCH(bool, fullTry);
    QFETCH(bool, marked);
    QFETCH(int, reseeds);
    QFETCH(int, row);
    if (fullTry) {
        for (int slot = 1; slot <= SlotCount; ++slot)
            f.Paint(slot, QStringLiteral("sbVermelho"));
    }
    const int reseedsBefore = f.Random.Reseeds();
    QWindow* window = f.Board->windowHandle();
    const QString text = QKeySequence(letter).toString().toLower();
    // Keys as the window system delivers them, at a time of its clock.
    ulong time = 1000;
    const auto key = [&](QEvent::Type type, bool repeat) {
        QWindowSystemInterface::handleExtendedKeyEvent(window, time, type, letter, Qt::AltModifier, 0, 0, 0, text,
                                                       repeat && marked);
        QCoreApplication::processEvents();
    };

    key(QEvent::KeyPress, false);
    // The first press's click has come once its button shows pressed no more.
    QTRY_VERIFY(!f.Button(letter == Qt::Key_S ? QStringLiteral("btSubmeter") : QStringLiteral("btNovoJogo"))->isDown());
    for (int repeat = 0; repeat < 5; ++repeat) {
        time += 660 + 40 * ulong(repeat);
        key(QEvent::KeyRelease, true);
        key(QEvent::KeyPress, true);
    }
    time += 40;
    key(QEvent::KeyRelease, false);
    // Time for a repeat's click to happen, which it must not.
    QTest::qWait(2 * TMnemonicsInLayoutOrder::PressedLookMs);

    QVERIFY2(f.Board->isVisible(), "a repeat of the held letter closed the board");
    QCOMPARE(f.Random.Reseeds() - reseedsBefore, reseeds);
    QCOMPARE(f.Board->State().Row, row);
}

namespace {

// A key as a sender that tells no time delivers it: Wayland's virtual
// keyboards (wtype among them) give every key the time 0.
void KeyWithoutTime(QWindow* window, QEvent::Type type, int letter)
{
    QWindowSystemInterface::handleExtendedKeyEvent(window, 0, type, letter, Qt::AltModifier, 0, 0, 0,
                                                   QKeySequence(letter).toString().toLower());
    QCoreApplication::processEvents();
}

} // namespace

// Alt+S typed twice, a try painted before each: the second press is one of
// its own, not a repeat of the first, though both came at the same time.
void TBoardLettersTest::lettersWithoutTimeEachAct()
{
    for (int row = 1; row <= 2; ++row) {
        for (int slot = 1; slot <= SlotCount; ++slot)
            f.Paint(slot, QStringLiteral("sbVermelho"));
        KeyWithoutTime(f.Board->windowHandle(), QEvent::KeyPress, Qt::Key_S);
        KeyWithoutTime(f.Board->windowHandle(), QEvent::KeyRelease, Qt::Key_S);
        QTRY_COMPARE(f.Board->State().Row, row + 1);
    }
    QVERIFY(f.Board->isVisible());
}

// With no time to tell the order, input is taken in the order it came: a
// press that came while the letter's click was pending comes after it.
void TBoardLettersTest::pressWithoutTimeComesAfterLetter()
{
    const int reseeds = f.Random.Reseeds();
    KeyWithoutTime(f.Board->windowHandle(), QEvent::KeyPress, Qt::Key_N);
    QVERIFY2(f.Button(QStringLiteral("btNovoJogo"))->isDown(),
             "the letter's click is not pending: the test proves nothing");
    ClickMadeAt(f.Button(QStringLiteral("Desisitir")), 0);
    KeyWithoutTime(f.Board->windowHandle(), QEvent::KeyRelease, Qt::Key_N);

    QTRY_VERIFY(!f.Button(QStringLiteral("btNovoJogo"))->isDown());
    QCOMPARE(f.Random.Reseeds() - reseeds, 1);
    QVERIFY2(f.Widget(QStringLiteral("Segredo1"))->isVisible(), "the new game was not given up");
}

QTEST_MAIN(TBoardLettersTest)
#include "tst_boardletters.moc"
