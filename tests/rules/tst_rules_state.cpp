// The game state through a game: a fresh state, StartGame from any point,
// the choices of a try, giving up, and every operation called with what the
// window never passes.

#include "rulestestsupport.h"

#include <QObject>
#include <QTest>

#include <climits>

namespace {

// The seven points of a game the tests start from, and the state the game
// makes of each (StateAt below brings a state there).
struct TPoint {
    const char* Name;
    const char* State;
};
constexpr TPoint Points[] = {
    {"fresh", "secret 0000 row 0 entry 0000 count 0 slot 0"},
    {"started", "secret 2413 row 1 entry 0000 count 0 slot 1"},
    {"mid-try", "secret 2413 row 1 entry 0150 count 2 slot 2"},
    {"try complete", "secret 2413 row 1 entry 0152 count 4 slot 4"},
    {"after a try", "secret 2413 row 2 entry 0002 count 1 slot 4"},
    {"after a win", "secret 2413 row 3 entry 0000 count 0 slot 1"},
    {"after a loss", "secret 2413 row 11 entry 0000 count 0 slot 1"},
};

// Brings a state to a named point of a game, with the hidden code 2,4,1,3
// drawn by StartGame from a scripted source.
TGameState StateAt(const QString& point)
{
    TGameState state;
    if (point == QLatin1String("fresh"))
        return state;
    TScriptedRandom random({2, 4, 1, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0});
    StartGame(state, random);
    if (point == QLatin1String("started"))
        return state;
    if (point == QLatin1String("mid-try")) {
        Play(state, QStringLiteral("s3 c5 s2 c1"));
        return state;
    }
    if (point == QLatin1String("try complete")) {
        Play(state, QStringLiteral("s3 c5 s2 c1 s4 c4 c0 c2"));
        return state;
    }
    if (point == QLatin1String("after a try")) {
        Play(state, SlotBySlot("0000"));
        SubmitRow(state, random);
        Play(state, QStringLiteral("s4 c2"));
        return state;
    }
    if (point == QLatin1String("after a win")) {
        Play(state, SlotBySlot("0000"));
        SubmitRow(state, random);
        Play(state, SlotBySlot("2413"));
        SubmitRow(state, random);
        return state;
    }
    if (point == QLatin1String("after a loss")) {
        for (int row = 1; row <= 10; ++row) {
            TScriptedRandom holes({0, 1, 2, 3});
            Play(state, SlotBySlot("2410"));
            SubmitRow(state, holes);
        }
        return state;
    }
    qFatal("unknown point %s", qPrintable(point));
}

} // namespace

class TRulesStateTest : public QObject {
    Q_OBJECT

private slots:
    void pointsOfAGame_data();
    void pointsOfAGame();
    void startGameFromAnyPoint_data();
    void startGameFromAnyPoint();
    void choicesOfATry_data();
    void choicesOfATry();
    void giveUpChangesNothing_data();
    void giveUpChangesNothing();
    void selectSlotOutOfRange_data();
    void selectSlotOutOfRange();
    void chooseColorOutOfRange_data();
    void chooseColorOutOfRange();
    void chooseColorBeforeStartGame();
    void submitOutsidePrecondition_data();
    void submitOutsidePrecondition();
};

// The points that the other tests start from are what the game makes of
// them; a fresh state is all zero.
void TRulesStateTest::pointsOfAGame_data()
{
    QTest::addColumn<QString>("point");
    QTest::addColumn<QString>("state");
    for (const TPoint& point : Points)
        QTest::addRow("%s", point.Name) << QString::fromLatin1(point.Name) << QString::fromLatin1(point.State);
}

void TRulesStateTest::pointsOfAGame()
{
    QFETCH(QString, point);
    QFETCH(QString, state);
    QCOMPARE(StateText(StateAt(point)), state);
}

void TRulesStateTest::startGameFromAnyPoint_data()
{
    QTest::addColumn<QString>("point");
    QTest::addColumn<bool>("giveUpFirst");
    for (const TPoint& point : Points) {
        QTest::addRow("%s", point.Name) << QString::fromLatin1(point.Name) << false;
        QTest::addRow("%s, given up", point.Name) << QString::fromLatin1(point.Name) << true;
    }
}

// StartGame ends whatever was going on: a new hidden code, row 1, a clean
// entry row, and four new choices are needed before a submission.
void TRulesStateTest::startGameFromAnyPoint()
{
    QFETCH(QString, point);
    QFETCH(bool, giveUpFirst);

    TGameState state = StateAt(point);
    if (giveUpFirst)
        GiveUp(state);
    TScriptedRandom random({5, 3, 0, 1});
    StartGame(state, random);
    QCOMPARE(StateText(state), QStringLiteral("secret 5301 row 1 entry 0000 count 0 slot 1"));
    QCOMPARE(Play(state, QStringLiteral("s2 c1 c2 s3 c4 c4")), QStringLiteral("ffft"));
}

void TRulesStateTest::choicesOfATry_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("answers");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("slot");

    QTest::newRow("no choice yet") << ""
                                   << ""
                                   << "0000" << 0 << 1;
    QTest::newRow("selections alone") << "s3 s2 s4"
                                      << ""
                                      << "0000" << 0 << 4;
    QTest::newRow("four choices without selecting fill slot 1") << "c1 c2 c3 c4"
                                                                << "ffft"
                                                                << "4000" << 4 << 1;
    QTest::newRow("one choice per slot") << SlotBySlot("5243") << "ffft"
                                         << "5243" << 4 << 4;
    QTest::newRow("first three false whichever slots") << "s4 c5 s1 c5 s4 c5 s2 c1"
                                                       << "ffft"
                                                       << "5105" << 4 << 2;
    QTest::newRow("yellow then red on slot 2 counts twice") << "s2 c1 c3"
                                                            << "ff"
                                                            << "0300" << 2 << 2;
    const QString fifthChoice = SlotBySlot("1234") + " c5";
    QTest::newRow("fifth choice overwrites and answers true") << fifthChoice << "ffftt"
                                                              << "1235" << 4 << 4;
    QTest::newRow("later choices stay at 4 and still overwrite") << "c1 c2 c3 c4 c5 c0 s3 c2 c4"
                                                                 << "fffttttt"
                                                                 << "0040" << 4 << 3;
    QTest::newRow("selecting the selected slot again") << "s4 c2 s4 s4 c3"
                                                       << "ff"
                                                       << "0003" << 2 << 4;
    QTest::newRow("selection moves, codes stay") << "s1 c4 s3 c2 s1 s2 s3"
                                                 << "ff"
                                                 << "4020" << 2 << 3;
}

void TRulesStateTest::choicesOfATry()
{
    QFETCH(QString, steps);
    QFETCH(QString, answers);
    QFETCH(QString, entry);
    QFETCH(int, count);
    QFETCH(int, slot);

    TGameState state = StateAt(QStringLiteral("started"));
    const TFour<TPegColor> secret = state.Secret;
    QString given;
    for (const QString& step : steps.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const TGameState before = state;
        given += Play(state, step);
        // A selection moves the selection and nothing else.
        if (step.startsWith(QLatin1Char('s'))) {
            TGameState expected = before;
            expected.SelectedSlot = step.mid(1).toInt();
            QCOMPARE(StateText(state), StateText(expected));
        }
    }
    QCOMPARE(given, answers);
    QCOMPARE(CodesText(state.EntryCodes), entry);
    QCOMPARE(state.ChoiceCount, count);
    QCOMPARE(state.SelectedSlot, slot);
    QCOMPARE(state.Row, 1);
    QCOMPARE(CodesText(state.Secret), CodesText(secret));
}

void TRulesStateTest::giveUpChangesNothing_data()
{
    QTest::addColumn<QString>("point");
    for (const TPoint& point : Points)
        QTest::addRow("%s", point.Name) << QString::fromLatin1(point.Name);
}

void TRulesStateTest::giveUpChangesNothing()
{
    QFETCH(QString, point);
    TGameState state = StateAt(point);
    const QString before = StateText(state);
    GiveUp(state);
    QCOMPARE(StateText(state), before);
    GiveUp(state);
    QCOMPARE(StateText(state), before);
}

void TRulesStateTest::selectSlotOutOfRange_data()
{
    QTest::addColumn<int>("slot");
    for (const int slot : {0, 5, -1, 6, INT_MIN, INT_MAX})
        QTest::addRow("slot %d", slot) << slot;
}

// A slot outside 1..4 changes nothing, and the next choice still fills the
// slot selected before.
void TRulesStateTest::selectSlotOutOfRange()
{
    QFETCH(int, slot);
    TGameState state = StateAt(QStringLiteral("mid-try"));
    const QString before = StateText(state);
    SelectSlot(state, slot);
    QCOMPARE(StateText(state), before);
    QCOMPARE(ChooseColor(state, pcVermelho), false);
    QCOMPARE(StateText(state), QStringLiteral("secret 2413 row 1 entry 0350 count 3 slot 2"));
}

void TRulesStateTest::chooseColorOutOfRange_data()
{
    QTest::addColumn<QString>("point");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("answer");

    // 256 and 262 are 0 and 6 in one byte: a code cut to a byte must not
    // slip through as blue.
    for (const int code : {-1, 6, 7, 255, 256, 262, -256, INT_MIN, INT_MAX}) {
        QTest::addRow("started, code %d", code) << "started" << code << false;
        QTest::addRow("mid-try, code %d", code) << "mid-try" << code << false;
        QTest::addRow("try complete, code %d", code) << "try complete" << code << true;
    }
}

// A code outside 0..5 changes nothing; the answer still tells whether the
// try may be submitted.
void TRulesStateTest::chooseColorOutOfRange()
{
    QFETCH(QString, point);
    QFETCH(int, code);
    QFETCH(bool, answer);

    TGameState state = StateAt(point);
    const QString before = StateText(state);
    QCOMPARE(ChooseColor(state, code), answer);
    QCOMPARE(StateText(state), before);
}

// Before the first StartGame no slot is selected: a choice changes nothing
// and the try cannot be submitted, however often it is made.
void TRulesStateTest::chooseColorBeforeStartGame()
{
    TGameState state;
    for (int round = 0; round < 2; ++round)
        for (int code = 0; code < 6; ++code) {
            QCOMPARE(ChooseColor(state, code), false);
            QCOMPARE(StateText(state), QStringLiteral("secret 0000 row 0 entry 0000 count 0 slot 0"));
        }
}

void TRulesStateTest::submitOutsidePrecondition_data()
{
    QTest::addColumn<QString>("secret");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("count");

    QTest::newRow("before the first game") << "0000" << 0 << "0000" << 0;
    QTest::newRow("row 0") << "2413" << 0 << "2413" << 4;
    QTest::newRow("row 11, after the last try") << "2413" << 11 << "2413" << 4;
    QTest::newRow("row 12") << "2413" << 12 << "1111" << 4;
    QTest::newRow("row -5") << "2413" << -5 << "5201" << 4;
    QTest::newRow("no choice") << "2413" << 3 << "0000" << 0;
    QTest::newRow("three choices") << "2413" << 3 << "2410" << 3;
    QTest::newRow("three choices at row 10") << "2413" << 10 << "2413" << 3;
    QTest::newRow("hidden code with a repeat") << "2412" << 4 << "2412" << 4;
    QTest::newRow("hidden code all blue") << "0000" << 1 << "0000" << 4;
    QTest::newRow("hidden code beyond the colours") << "2416" << 2 << "2410" << 4;
}

// Outside its precondition SubmitRow scores nothing: the state stays as it
// is, the source is not touched, and the result carries the entry codes and
// nothing else.
void TRulesStateTest::submitOutsidePrecondition()
{
    QFETCH(QString, secret);
    QFETCH(int, row);
    QFETCH(QString, entry);
    QFETCH(int, count);

    TGameState state;
    state.Secret = Codes(secret);
    state.Row = row;
    state.EntryCodes = Codes(entry);
    state.ChoiceCount = count;
    state.SelectedSlot = 3;
    const QString before = StateText(state);
    TScriptedRandom random({3, 2, 1, 0, 4});

    const TRowResult result = SubmitRow(state, random);

    QCOMPARE(StateText(state), before);
    QCOMPARE(random.Log(), QString());
    QCOMPARE(result.ScoredRow, 0);
    QCOMPARE(result.IsLastRow, false);
    QCOMPARE(CodesText(result.SubmittedCodes), entry);
    QCOMPARE(MarksText(result.Marks), QStringLiteral("NNNN"));
    QCOMPARE(HolesText(result.Holes), QStringLiteral("1234"));
    QCOMPARE(result.BlackCount, 0);
    QCOMPARE(int(result.Outcome), int(roContinue));
    QCOMPARE(QByteArray::fromStdString(result.Message), QByteArray());
}

QTEST_APPLESS_MAIN(TRulesStateTest)
#include "tst_rules_state.moc"
