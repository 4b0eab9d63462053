// Playing on the real board: presses, choices, submissions, the win message,
// giving up, new games, and the order of a submission's repaints.
#include "boardfixture.h"
#include "boardgeometry.h"
#include "widgets/centredmessagebox.h"
#include "winmessages.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>

// How a shape is pressed: a click, a whole double click (a click, then the
// second press as a double click, as a window system delivers it), or that
// second press alone.
enum class TClicks { One, Double, SecondOfDouble };
Q_DECLARE_METATYPE(TClicks)

namespace {

QString Name(const char* prefix, int a, int b = 0)
{
    return QLatin1String(prefix) + QString::number(a) + (b ? QString::number(b) : QString());
}

// Records what each repaint of the board showed of one row: the fills of its
// four holes and four pegs at the moment of the repaint, and which of those
// shapes were actually drawn by it.
class TRepaintRecorder : public QObject {
public:
    TRepaintRecorder(TBoardFixture& fixture, int row)
        : fixture_(fixture),
          row_(row)
    {
        // Repaints before the submission itself (of the pressed button, of
        // earlier choices) are not part of it: recording starts as the
        // button is released, right before its click is handled.
        connect(fixture_.Button("btSubmeter"), &QPushButton::released, this, [this] { recording_ = true; });
        fixture_.Board->installEventFilter(this);
        for (int n = 1; n <= 4; ++n) {
            fixture_.Shape(Name("r", row_, n))->installEventFilter(this);
            fixture_.Shape(Name("p", row_, n))->installEventFilter(this);
        }
    }
    ~TRepaintRecorder() override
    {
        fixture_.Board->removeEventFilter(this);
        for (int n = 1; n <= 4; ++n) {
            fixture_.Shape(Name("r", row_, n))->removeEventFilter(this);
            fixture_.Shape(Name("p", row_, n))->removeEventFilter(this);
        }
    }

    QList<QStringList> Frames;  // fills at each repaint
    QList<QStringList> Painted; // names drawn by each repaint

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Every synchronous repaint reaches the window as one update request,
        // then paints what changed.
        if (!recording_)
            return false;
        if (watched == fixture_.Board.get() && event->type() == QEvent::UpdateRequest) {
            QStringList frame;
            for (int n = 1; n <= 4; ++n)
                frame << fixture_.Fill(Name("r", row_, n)).name();
            for (int n = 1; n <= 4; ++n)
                frame << fixture_.Fill(Name("p", row_, n)).name();
            Frames << frame;
            Painted << QStringList();
        } else if (event->type() == QEvent::Paint && !Painted.isEmpty()) {
            Painted.last() << watched->objectName();
        }
        return false;
    }

private:
    TBoardFixture& fixture_;
    int row_;
    bool recording_ = false;
};

// The kinds of press a colour shape and an entry slot tell apart, the same
// for both: `plain` where the press counts.
void PressKindRows()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<Qt::KeyboardModifiers>("keys");
    QTest::addColumn<Qt::MouseButton>("held");
    QTest::addColumn<TClicks>("clicks");
    QTest::addColumn<bool>("plain");
    const Qt::KeyboardModifiers none;
    QTest::newRow("left") << Qt::LeftButton << none << Qt::NoButton << TClicks::One << true;
    QTest::newRow("right") << Qt::RightButton << none << Qt::NoButton << TClicks::One << false;
    QTest::newRow("middle") << Qt::MiddleButton << none << Qt::NoButton << TClicks::One << false;
    QTest::newRow("shift") << Qt::LeftButton << Qt::KeyboardModifiers(Qt::ShiftModifier) << Qt::NoButton << TClicks::One
                           << false;
    QTest::newRow("ctrl") << Qt::LeftButton << Qt::KeyboardModifiers(Qt::ControlModifier) << Qt::NoButton
                          << TClicks::One << false;
    QTest::newRow("alt") << Qt::LeftButton << Qt::KeyboardModifiers(Qt::AltModifier) << Qt::NoButton << TClicks::One
                         << false;
    QTest::newRow("right held") << Qt::LeftButton << none << Qt::RightButton << TClicks::One << false;
    QTest::newRow("middle held") << Qt::LeftButton << none << Qt::MiddleButton << TClicks::One << false;
    QTest::newRow("double click") << Qt::LeftButton << none << Qt::NoButton << TClicks::Double << true;
    QTest::newRow("second press of a double click")
        << Qt::LeftButton << none << Qt::NoButton << TClicks::SecondOfDouble << false;
}

// Presses the shape at its middle as the row of PressKindRows says; whether
// the row's press is plain.
bool PressAsTheRowSays(TCircleShape* shape)
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(Qt::KeyboardModifiers, keys);
    QFETCH(Qt::MouseButton, held);
    QFETCH(TClicks, clicks);
    QFETCH(bool, plain);
    const QPoint centre = shape->rect().center();
    if (held != Qt::NoButton)
        QTest::mousePress(shape, held, {}, centre);
    if (clicks != TClicks::SecondOfDouble) {
        QTest::mousePress(shape, button, keys, centre);
        QTest::mouseRelease(shape, button, keys, centre);
    }
    if (clicks != TClicks::One)
        QTest::mouseDClick(shape, button, keys, centre);
    if (held != Qt::NoButton)
        QTest::mouseRelease(shape, held, {}, centre);
    return plain;
}

} // namespace

class TBoardPlayTest : public QObject {
    Q_OBJECT

private:
    TBoardFixture f;

    bool GameRuns() const { return f.Widget("PainelCores")->isVisible() && f.Widget("Atual")->isVisible(); }
    bool Revealed() const
    {
        QWidget* lid = f.Widget("Tampa")->parentWidget();
        const QObjectList order = lid->children();
        bool pegsShown = true;
        for (int i = 1; i <= 4; ++i)
            pegsShown = pegsShown && f.Widget(Name("Segredo", i))->isVisible();
        return pegsShown && order.first() == f.Widget("Tampa") && !GameRuns();
    }
    void CheckSecretShown(const QList<int>& secret)
    {
        for (int i = 1; i <= 4; ++i)
            QCOMPARE(f.Fill(Name("Segredo", i)), CodeColour(secret[i - 1]));
    }
    // Plays tries that do not win (code 5 twice is never the hidden code).
    void PlayLosingTries(int count)
    {
        for (int n = 0; n < count; ++n)
            f.PlayTry({"sbAzulPiscina", "sbAzulPiscina", "sbAzulPiscina", "sbAzulPiscina"});
    }

private slots:
    void init() { QVERIFY(f.Start({0, 1, 2, 3})); }
    void cleanup() { f.Board.reset(); }

    void firstActivationStartsAGame()
    {
        QCOMPARE(f.Random.Reseeds(), 1);
        QCOMPARE(f.Board->State().Row, 1);
        QCOMPARE(f.Widget("PainelCores")->y(), Board::ColourBarTop(1));
        QCOMPARE(f.Widget("Atual")->y(), Board::EntryRowTop(1));
        QVERIFY(GameRuns());
        for (int i = 1; i <= 4; ++i) {
            QCOMPARE(f.Fill(Name("Atual", i)), Silver);
            QVERIFY(!f.Widget(Name("Segredo", i))->isVisible());
        }
        CheckSecretShown({0, 1, 2, 3});
        QWidget* lid = f.Widget("Tampa")->parentWidget();
        QCOMPARE(lid->children().last(), f.Widget("Tampa"));
        QVERIFY(!f.Button("btSubmeter")->isEnabled());
    }

    // Only a plain left press chooses a colour.
    void colourPress_data() { PressKindRows(); }

    void colourPress()
    {
        // Three choices first, so that a fourth would enable the submission.
        for (int slot = 2; slot <= 4; ++slot)
            f.Paint(slot, "sbVerde");
        f.Press("Atual1");
        const bool plain = PressAsTheRowSays(f.Shape("sbVermelho"));
        QCOMPARE(f.Board->State().ChoiceCount, plain ? 4 : 3);
        QCOMPARE(f.Fill("Atual1"), plain ? CodeColour(3) : Silver);
        QCOMPARE(f.Button("btSubmeter")->isEnabled(), plain);
    }

    // Each shape of the bar gives its own code and colour.
    void colourShapes_data()
    {
        QTest::addColumn<int>("code");
        for (int code = 0; code < 6; ++code)
            QTest::newRow(CodeColours[code].Shape) << code;
    }

    void colourShapes()
    {
        QFETCH(int, code);
        f.Paint(3, ColourShapeOfCode(code));
        QCOMPARE(int(f.Board->State().EntryCodes[3]), code);
        QCOMPARE(f.Fill("Atual3"), CodeColour(code));
        QCOMPARE(f.Fill("Atual1"), Silver);
    }

    void entrySlotPress_data() { PressKindRows(); }

    // Slot 2 is selected; a press on slot 3 moves the white outline there
    // only when it is a plain left press.
    void entrySlotPress()
    {
        f.Press("Atual2");
        const int selected = PressAsTheRowSays(f.Shape("Atual3")) ? 3 : 2;
        QCOMPARE(f.Board->State().SelectedSlot, selected);
        for (int slot = 1; slot <= 4; ++slot)
            QCOMPARE(f.Outline(Name("Atual", slot)), slot == selected ? White : Black);
        for (int slot = 1; slot <= 4; ++slot)
            QCOMPARE(f.Fill(Name("Atual", slot)), Silver);
    }

    // Four choices on slot 1 alone enable the submission; the untouched
    // slots stay silver and are scored and painted as blue.
    void unpaintedSlotsAreBlue()
    {
        f.Press("Atual1");
        for (const char* colour : {"sbVerde", "sbVermelho", "sbLilas"}) {
            f.Press(colour);
            QVERIFY(!f.Button("btSubmeter")->isEnabled());
        }
        f.Press("sbAmarelo");
        QVERIFY(f.Button("btSubmeter")->isEnabled());
        for (int slot = 2; slot <= 4; ++slot)
            QCOMPARE(f.Fill(Name("Atual", slot)), Silver);
        f.Random.Script({0, 1, 2, 3});
        f.Click("btSubmeter");
        QCOMPARE(f.Fill("p11"), CodeColour(1));
        for (int slot = 2; slot <= 4; ++slot)
            QCOMPARE(f.Fill(Name("p1", slot)), CodeColour(0));
        // Hidden 0,1,2,3 against 1,0,0,0: white, white, white, white.
        for (int hole = 1; hole <= 4; ++hole)
            QCOMPARE(f.Fill(Name("r1", hole)), White);
    }

    // A try of row 1 that does not win: its marks land in the drawn holes,
    // the pegs show the try, the bar and entry row move up a row.
    void submissionPaintsTheTry()
    {
        // Hidden blue, yellow, lime, red; try yellow, blue, fuchsia, red:
        // white, white, none, black into holes 3, 1, 4, 2.
        f.PlayTry({"sbAmarelo", "Shape5", "sbLilas", "sbVermelho"}, {2, 0, 3, 1});
        QCOMPARE(f.Fill("r13"), White);
        QCOMPARE(f.Fill("r11"), White);
        QCOMPARE(f.Fill("r14"), Silver);
        QCOMPARE(f.Fill("r12"), Black);
        const int codes[] = {1, 0, 4, 3};
        for (int slot = 1; slot <= 4; ++slot) {
            QCOMPARE(f.Fill(Name("p1", slot)), CodeColour(codes[slot - 1]));
            QCOMPARE(f.Fill(Name("Atual", slot)), Silver);
        }
        QCOMPARE(f.Widget("PainelCores")->y(), Board::ColourBarTop(2));
        QCOMPARE(f.Widget("Atual")->y(), Board::EntryRowTop(2));
        QVERIFY(!f.Button("btSubmeter")->isEnabled());
        QVERIFY(GameRuns());
        QCOMPARE(f.Board->State().Row, 2);
        // The white outline follows the selection back to slot 1.
        QCOMPARE(f.Outline("Atual1"), White);
        for (int slot = 2; slot <= 4; ++slot)
            QCOMPARE(f.Outline(Name("Atual", slot)), Black);
    }

    void noColourOfTheCodeLeavesHolesSilver()
    {
        f.PlayTry({"sbLilas", "sbAzulPiscina", "sbLilas", "sbAzulPiscina"});
        for (int hole = 1; hole <= 4; ++hole)
            QCOMPARE(f.Fill(Name("r1", hole)), Silver);
    }

    // Holes one at a time, then the pegs, each on its own repaint; the
    // fourth peg shows with the closing repaint.
    void repaintOrder()
    {
        for (int slot = 1; slot <= 4; ++slot)
            f.Paint(slot, QStringList{"sbAmarelo", "Shape5", "sbLilas", "sbVermelho"}[slot - 1]);
        f.Random.Script({2, 0, 3, 1});
        auto recorder = std::make_unique<TRepaintRecorder>(f, 1);
        f.Click("btSubmeter");
        const QList<QStringList> frames = recorder->Frames;
        const QList<QStringList> painted = recorder->Painted;
        recorder.reset();

        const QString s = Silver.name(), w = White.name(), k = Black.name();
        const QString y = CodeColour(1).name(), b = CodeColour(0).name(), l = CodeColour(4).name(),
                      r = CodeColour(3).name();
        const QList<QStringList> expected{
            {s, s, w, s, s, s, s, s}, // slot 1: white into hole 3
            {w, s, w, s, s, s, s, s}, // slot 2: white into hole 1
            {w, s, w, s, s, s, s, s}, // slot 3: no mark, still a repaint
            {w, k, w, s, s, s, s, s}, // slot 4: black into hole 2
            {w, k, w, s, y, s, s, s}, // peg 1
            {w, k, w, s, y, b, s, s}, // peg 2
            {w, k, w, s, y, b, l, s}, // peg 3
            {w, k, w, s, y, b, l, r}, // closing repaint
        };
        QCOMPARE(frames, expected);
        // Each repaint drew the shape that had just changed.
        const QStringList changed{"r13", "r11", "", "r12", "p11", "p12", "p13", "p14"};
        for (int i = 0; i < changed.size(); ++i)
            if (!changed[i].isEmpty())
                QVERIFY2(painted[i].contains(changed[i]), qPrintable(changed[i]));
    }

    // The tenth try first hides the bar and entry row and puts the lid
    // behind the still hidden pegs, with a repaint of its own.
    void tenthTryRepaintsFirst()
    {
        PlayLosingTries(9);
        for (int slot = 1; slot <= 4; ++slot)
            f.Paint(slot, "sbVerde");
        f.Random.Script({0, 1, 2, 3});
        auto recorder = std::make_unique<TRepaintRecorder>(f, 10);
        f.Click("btSubmeter");
        const QList<QStringList> frames = recorder->Frames;
        recorder.reset();
        // Hidden lime is at slot 3: slots 1, 2, 4 white, slot 3 black.
        QCOMPARE(frames.size(), 9);
        const QString s = Silver.name();
        QCOMPARE(frames.first(), (QStringList{s, s, s, s, s, s, s, s}));
        QCOMPARE(frames.last().mid(0, 4), (QStringList{White.name(), White.name(), Black.name(), White.name()}));
    }

    void ninthTryMovesToTheTop()
    {
        PlayLosingTries(8);
        QCOMPARE(f.Widget("PainelCores")->y(), Board::ColourBarTop(9));
        QCOMPARE(f.Widget("Atual")->y(), Board::EntryRowTop(9));
        PlayLosingTries(1);
        QCOMPARE(f.Widget("PainelCores")->y(), Board::ColourBarTop(10));
        QCOMPARE(f.Widget("Atual")->y(), Board::EntryRowTop(10));
        QVERIFY(GameRuns());
    }

    void tenthTryLosesWithoutMessage()
    {
        PlayLosingTries(9);
        bool boxSeen = false;
        TModalWatch watch([&](QWidget*) { boxSeen = true; }, [](QWidget* box) { box->close(); });
        f.PlayTry({"Shape5", "sbAmarelo", "sbVerde", "sbLilas"});
        QVERIFY(!boxSeen);
        QVERIFY(Revealed());
        CheckSecretShown({0, 1, 2, 3});
        QVERIFY(!f.Button("btSubmeter")->isEnabled());
        QCOMPARE(f.Board->State().Row, 11);
        // Three blacks at row 10.
        int blacks = 0;
        for (int hole = 1; hole <= 4; ++hole)
            blacks += f.Fill(Name("r10", hole)) == Black;
        QCOMPARE(blacks, 3);
    }

    // The win message: caption the application's title, the message of the
    // try, in the box tst_winmessagebox checks (its text alone, one OK that
    // is default and escape); the code is uncovered behind it.
    void winMessage_data()
    {
        QTest::addColumn<int>("losingTries");
        QTest::addColumn<int>("messageDraw");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("closeBy");
        auto text = [](const QByteArray& message) { return QString::fromUtf8(message); };
        QTest::newRow("row 1") << 0 << -1 << text(LuckyWinMessageText) << "click";
        QTest::newRow("row 2, draw 0") << 1 << 0 << text(WinMessageTexts[0]) << "enter";
        QTest::newRow("row 3, draw 1") << 2 << 1 << text(WinMessageTexts[1]) << "escape";
        QTest::newRow("row 5, draw 2") << 4 << 2 << text(WinMessageTexts[2]) << "click";
        QTest::newRow("row 9, draw 3") << 8 << 3 << text(WinMessageTexts[3]) << "click";
        QTest::newRow("row 10, draw 4") << 9 << 4 << text(WinMessageTexts[4]) << "escape";
    }

    void winMessage()
    {
        QFETCH(int, losingTries);
        QFETCH(int, messageDraw);
        QFETCH(QString, message);
        QFETCH(QString, closeBy);
        QCoreApplication::setApplicationName(QStringLiteral("Meujogo"));
        PlayLosingTries(losingTries);

        QString caption, text;
        bool revealedBehind = false, boardBlocked = false;
        TModalWatch watch(
            [&](QWidget* modal) {
                auto* box = dynamic_cast<TCentredMessageBox*>(modal);
                QVERIFY(box);
                caption = box->windowTitle();
                text = box->text();
                revealedBehind = Revealed();
                boardBlocked = !f.Board->isEnabled() || QApplication::activeModalWidget() == box;
            },
            [&](QWidget* modal) {
                auto* box = static_cast<QMessageBox*>(modal);
                if (closeBy == QStringLiteral("click"))
                    QTest::mouseClick(box->defaultButton(), Qt::LeftButton);
                else
                    QTest::keyClick(box, closeBy == QStringLiteral("enter") ? Qt::Key_Return : Qt::Key_Escape);
            });
        f.PaintWinningTry();
        if (messageDraw >= 0)
            f.Random.Append(messageDraw);
        f.Click("btSubmeter");

        QVERIFY(watch.Done());
        QCOMPARE(caption, QStringLiteral("Meujogo"));
        QCOMPARE(text, message);
        QVERIFY(revealedBehind);
        QVERIFY(boardBlocked);
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QVERIFY(Revealed());
        QVERIFY(!f.Button("btSubmeter")->isEnabled());
        QCOMPARE(f.Board->State().Row, losingTries + 2);
        // Closing the message starts no game: what follows the close (the
        // board active again) gets a moment to run, and must bring none.
        QTest::qWait(20);
        QCOMPARE(f.Random.Reseeds(), 1 + losingTries + 1);
    }

    void giveUpUncoversTheCode_data()
    {
        QTest::addColumn<int>("choices");
        QTest::newRow("before any choice") << 0;
        QTest::newRow("in the middle of a try") << 2;
        QTest::newRow("with the submission offered") << 4;
    }

    void giveUpUncoversTheCode()
    {
        QFETCH(int, choices);
        for (int n = 1; n <= choices; ++n)
            f.Paint(n, "sbVermelho");
        const TGameState before = f.Board->State();
        f.Click("Desisitir");
        QVERIFY(Revealed());
        CheckSecretShown({0, 1, 2, 3});
        QVERIFY(!f.Button("btSubmeter")->isEnabled());
        QCOMPARE(f.Board->State().Row, before.Row);
        QCOMPARE(f.Board->State().ChoiceCount, before.ChoiceCount);
        // A second give-up changes nothing visible.
        f.Click("Desisitir");
        QVERIFY(Revealed());
        QVERIFY(!f.Button("btSubmeter")->isEnabled());
    }

    void newGameClearsTheBoard()
    {
        PlayLosingTries(9);
        f.PlayTry({"sbVerde", "sbVerde", "sbVerde", "sbVerde"}); // tenth, lost
        QVERIFY(Revealed());
        f.Random.Script({5, 4, 3, 2});
        f.Click("btNovoJogo");
        for (int row = 1; row <= 10; ++row)
            for (int n = 1; n <= 4; ++n) {
                QCOMPARE(f.Fill(Name("p", row, n)), Silver);
                QCOMPARE(f.Fill(Name("r", row, n)), Silver);
            }
        QVERIFY(GameRuns());
        QCOMPARE(f.Widget("PainelCores")->y(), Board::ColourBarTop(1));
        QCOMPARE(f.Widget("Atual")->y(), Board::EntryRowTop(1));
        for (int i = 1; i <= 4; ++i)
            QVERIFY(!f.Widget(Name("Segredo", i))->isVisible());
        QCOMPARE(f.Widget("Tampa")->parentWidget()->children().last(), f.Widget("Tampa"));
        CheckSecretShown({5, 4, 3, 2});
        QCOMPARE(f.Board->State().Row, 1);
    }

    void newGameInTheMiddleOfATry()
    {
        for (int slot = 1; slot <= 4; ++slot)
            f.Paint(slot, "sbVerde");
        QVERIFY(f.Button("btSubmeter")->isEnabled());
        f.Click("btNovoJogo");
        QVERIFY(!f.Button("btSubmeter")->isEnabled());
        for (int slot = 1; slot <= 4; ++slot)
            QCOMPARE(f.Fill(Name("Atual", slot)), Silver);
        for (int n = 1; n <= 3; ++n) {
            f.Paint(n, "sbVerde");
            QVERIFY(!f.Button("btSubmeter")->isEnabled());
        }
        f.Paint(4, "sbVerde");
        QVERIFY(f.Button("btSubmeter")->isEnabled());
    }

    // Coming back to the board starts nothing: after the help window, and
    // after another window has been active.
    void reactivationStartsNoGame()
    {
        f.Paint(1, "sbLilas");
        const TGameState before = f.Board->State();
        const QStringList snapshot = f.Snapshot();

        TModalWatch watch([](QWidget*) {}, [](QWidget* help) { help->close(); });
        QTest::mouseClick(f.Board->findChild<QWidget*>("sbHelp"), Qt::LeftButton);
        QVERIFY(watch.Done());
        // The offscreen platform does not hand activation back by itself.
        f.Board->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.Board.get()));

        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        f.Board->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.Board.get()));

        QCOMPARE(f.Random.Reseeds(), 1);
        QCOMPARE(f.Board->State().Secret, before.Secret);
        QCOMPARE(f.Board->State().EntryCodes, before.EntryCodes);
        QCOMPARE(f.Board->State().ChoiceCount, 1);
        QCOMPARE(f.Fill("Atual1"), CodeColour(4));
        QVERIFY(GameRuns());
        QCOMPARE(f.Snapshot(), snapshot);
    }

    void leaveClosesTheBoard()
    {
        f.Paint(1, "sbLilas");
        f.Click("btSair");
        QVERIFY(!f.Board->isVisible());
    }
};

QTEST_MAIN(TBoardPlayTest)
#include "tst_boardplay.moc"
