// Scoring of a submitted try: the marks of each slot, the outcome, the win
// message and the state that the submission leaves behind.

#include "referencemarks.h"
#include "rulestestsupport.h"
#include "windows1252.h"

#include <QByteArray>
#include <QObject>
#include <QTest>

#include <array>

namespace {

// The win messages by name, for the tables below.
const QByteArray& Lucky = LuckyWinMessageText;
// The index into WinMessageTexts is the answer of the draw of 5, so these five names stand for
// draws 0 to 4 in order; changing the order of that array breaks both tables below.
const QByteArray& Master = WinMessageTexts[0];
const QByteArray& Strategy = WinMessageTexts[1];
const QByteArray& Easy = WinMessageTexts[2];
const QByteArray& Thought = WinMessageTexts[3];
const QByteArray& Nothing = WinMessageTexts[4];

} // namespace

// Qt Test runs the private slots. A slot with a partner ending in _data runs once per table row,
// while everyGuessAgainstEveryHiddenCode has no table and runs once, looping by itself.
class TRulesScoringTest : public QObject {
    Q_OBJECT

private slots:
    void scoringCases_data();
    void scoringCases();
    void everyGuessAgainstEveryHiddenCode();
    void winMessages_data();
    void winMessages();
};

void TRulesScoringTest::scoringCases_data()
{
    // The rows keep their columns in lines of their own.
    // clang-format off
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("secret");
    QTest::addColumn<QString>("steps");
    // The script holds the answers of the random source. The first four become the holes, each one
    // higher than its draw: 2, 0, 3, 1 gives holes 3142. A fifth value is the draw for the win
    // message.
    QTest::addColumn<QList<int>>("script");
    QTest::addColumn<QString>("submitted");
    QTest::addColumn<QString>("marks");
    QTest::addColumn<QString>("holes");
    QTest::addColumn<int>("blacks");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QString>("draws");

    // The log expected when a submission draws the holes alone: after the R, four draws of 4. Rows
    // that go on, are lost or are won at row 1 expect this.
    const QString holeDraws = QStringLiteral("R D4 D4 D4 D4");
    // A win after row 1 draws once more, from 5, and only after the holes. That order matters,
    // because the script hands out its values in sequence.
    const QString holeAndMessageDraws = QStringLiteral("R D4 D4 D4 D4 D5");

    // Blue, yellow, lime, red hidden; four yellow guessed. The yellow at its
    // own place is black, and each other yellow earns a white from the same
    // hidden peg: nothing is used up.
    QTest::newRow("each slot alone: four yellow")
        << 3 << "0123" << SlotBySlot("1111") << QList<int>{0, 1, 2, 3}
        << "1111" << "WBWW" << "1234" << 1 << int(roContinue) << QByteArray() << holeDraws;
    QTest::newRow("each slot alone: four red, red hidden at slot 4")
        << 4 << "4053" << SlotBySlot("3333") << QList<int>{3, 2, 1, 0}
        << "3333" << "WWWB" << "4321" << 1 << int(roContinue) << QByteArray() << holeDraws;
    // Blue is hidden at slot 1 and guessed there, so it is black. The blues at slots 3 and 4 are
    // still white, since the black does not use up the hidden peg.
    QTest::newRow("each slot alone: two blacks, blue twice more")
        << 5 << "0123" << SlotBySlot("0100") << QList<int>{0, 1, 2, 3}
        << "0100" << "BBWW" << "1234" << 2 << int(roContinue) << QByteArray() << holeDraws;

    // Four choices on slot 1 alone: it keeps the last one, the never painted
    // slots 2..4 are submitted and marked as blue.
    QTest::newRow("unpainted slots as blue, blue hidden at slot 2")
        << 2 << "3012" << QStringLiteral("c1 c5 c4 c2") << QList<int>{0, 1, 2, 3}
        << "2000" << "WBWW" << "1234" << 1 << int(roContinue) << QByteArray() << holeDraws;
    // Slot 1 ends as red, which is hidden at slot 3 and earns a white. The other slots count as
    // blue, code 0, which is not hidden here, so they get no mark.
    QTest::newRow("unpainted slots as blue, blue not hidden")
        << 4 << "1234" << QStringLiteral("c0 c5 c1 c3") << QList<int>{0, 1, 2, 3}
        << "3000" << "WNNN" << "1234" << 0 << int(roContinue) << QByteArray() << holeDraws;
    // Choosing the same colour on the same slot still counts as a choice, so these four steps
    // complete the try although only slot 1 was touched.
    QTest::newRow("unpainted slots as blue, last choice blue at its place")
        << 6 << "0531" << QStringLiteral("c2 c2 c2 c0") << QList<int>{0, 1, 2, 3}
        << "0000" << "BWWW" << "1234" << 1 << int(roContinue) << QByteArray() << holeDraws;

    // A colour not hidden marks nothing, yet every slot still gets a hole.
    QTest::newRow("four aqua, not hidden")
        << 5 << "0123" << SlotBySlot("5555") << QList<int>{2, 0, 3, 1}
        << "5555" << "NNNN" << "3142" << 0 << int(roContinue) << QByteArray() << holeDraws;
    QTest::newRow("four blue, not hidden")
        << 6 << "1234" << SlotBySlot("0000") << QList<int>{1, 3, 0, 2}
        << "0000" << "NNNN" << "2413" << 0 << int(roContinue) << QByteArray() << holeDraws;

    QTest::newRow("all hidden colours rotated, none in place")
        << 2 << "0123" << SlotBySlot("1230") << QList<int>{0, 1, 2, 3}
        << "1230" << "WWWW" << "1234" << 0 << int(roContinue) << QByteArray() << holeDraws;
    QTest::newRow("all hidden colours swapped in pairs, none in place")
        << 8 << "5240" << SlotBySlot("2504") << QList<int>{0, 1, 2, 3}
        << "2504" << "WWWW" << "1234" << 0 << int(roContinue) << QByteArray() << holeDraws;
    // Slot by slot: 5 is in place, 3 is hidden at slot 3, 0 is not hidden, 2 is in place.
    QTest::newRow("black, white, none, black")
        << 7 << "5432" << SlotBySlot("5302") << QList<int>{0, 1, 2, 3}
        << "5302" << "BWNB" << "1234" << 2 << int(roContinue) << QByteArray() << holeDraws;

    // The fifth script value must stay unused: no draw of 5 at row 1.
    QTest::newRow("win at row 1")
        << 1 << "2403" << SlotBySlot("2403") << QList<int>{0, 1, 2, 3, 4}
        << "2403" << "BBBB" << "1234" << 4 << int(roWon) << Lucky << holeDraws;
    // The fifth script value is 0, so the message is the first of WinMessageTexts.
    QTest::newRow("win at row 2")
        << 2 << "1350" << SlotBySlot("1350") << QList<int>{1, 0, 3, 2, 0}
        << "1350" << "BBBB" << "2143" << 4 << int(roWon) << Master << holeAndMessageDraws;
    // Four blacks decide before the row does: a full match on the last row must not come out as
    // lost.
    QTest::newRow("win at row 10 is a win")
        << 10 << "4152" << SlotBySlot("4152") << QList<int>{0, 1, 2, 3, 2}
        << "4152" << "BBBB" << "1234" << 4 << int(roWon) << Easy << holeAndMessageDraws;

    QTest::newRow("row 10 with three blacks is lost")
        << 10 << "0123" << SlotBySlot("0124") << QList<int>{0, 1, 2, 3}
        << "0124" << "BBBN" << "1234" << 3 << int(roLost) << QByteArray() << holeDraws;
    // A count that uses up pegs could not give three blacks and a white. Here blue at slot 4 earns
    // its white from the hidden blue at slot 1, which is already matched.
    QTest::newRow("row 10 with three blacks and a white is lost")
        << 10 << "0123" << SlotBySlot("0120") << QList<int>{0, 1, 2, 3}
        << "0120" << "BBBW" << "1234" << 3 << int(roLost) << QByteArray() << holeDraws;
    QTest::newRow("row 10 with nothing right is lost")
        << 10 << "0123" << SlotBySlot("5555") << QList<int>{0, 1, 2, 3}
        << "5555" << "NNNN" << "1234" << 0 << int(roLost) << QByteArray() << holeDraws;
    // Only row 10 ends a game without a win, so this guards the limit from below.
    QTest::newRow("row 9 without a win goes on")
        << 9 << "3201" << SlotBySlot("3210") << QList<int>{0, 1, 2, 3}
        << "3210" << "BBWW" << "1234" << 2 << int(roContinue) << QByteArray() << holeDraws;
    // clang-format on
}

void TRulesScoringTest::scoringCases()
{
    QFETCH(int, row);
    QFETCH(QString, secret);
    QFETCH(QString, steps);
    QFETCH(QList<int>, script);
    QFETCH(QString, submitted);
    QFETCH(QString, marks);
    QFETCH(QString, holes);
    QFETCH(int, blacks);
    QFETCH(int, outcome);
    QFETCH(QByteArray, message);
    QFETCH(QString, draws);

    TGameState state = GameAt(row, secret);
    const QString answers = Play(state, steps);
    // The last choice has to answer true, meaning that four choices were made. Without that
    // SubmitRow would score nothing and the comparisons below would test an empty result.
    QCOMPARE(answers.right(1), QStringLiteral("t"));
    TScriptedRandom random(script);

    const TRowResult result = SubmitRow(state, random);

    // The result names the row that was scored, while the state has already moved on to the next
    // one.
    QCOMPARE(result.ScoredRow, row);
    QCOMPARE(CodesText(result.SubmittedCodes), submitted);
    QCOMPARE(MarksText(result.Marks), marks);
    QCOMPARE(HolesText(result.Holes), holes);
    QCOMPARE(result.BlackCount, blacks);
    // Outcomes go through int because the table column is an int and QCOMPARE wants the same type
    // on both sides.
    QCOMPARE(int(result.Outcome), outcome);
    QCOMPARE(QByteArray::fromStdString(result.Message), message);
    // The log fixes the number, the order and the range of the draws, so an extra or missing draw
    // fails even when the marks are right.
    QCOMPARE(random.Log(), draws);
    QVERIFY(!random.Overrun());
    CheckRowResult(result, Codes(secret));
    // A failed check inside CheckRowResult returns only from that helper, so the test has to stop
    // here by itself.
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(StateText(state), StateAfterSubmission(secret, row));
}

// Every hidden code that a game can draw (four different codes) against every
// guess the player can enter (repeats allowed), scored at rows 1 to 10 in
// turn, checked against the rule worked out here slot by slot.
void TRulesScoringTest::everyGuessAgainstEveryHiddenCode()
{
    // Restarts 0, 1, 2, ... at every reseed: holes 1, 2, 3, 4 and a draw of 5
    // that answers 4.
    TScriptedRandom random({}, TScriptedRandom::RestartCountAtReseed);
    int hiddenCodes = 0;
    long scored = 0;
    for (int a = 0; a < 6; ++a)
        for (int b = 0; b < 6; ++b)
            for (int c = 0; c < 6; ++c)
                for (int d = 0; d < 6; ++d) {
                    // Skips codes with a repeated colour, which SubmitRow refuses to score. Of the
                    // 1296 combinations, 6 * 5 * 4 * 3 = 360 remain.
                    if (a == b || a == c || a == d || b == c || b == d || c == d)
                        continue;
                    ++hiddenCodes;
                    const std::array<int, 4> hidden{a, b, c, d};
                    const TFour<TPegColor> secret = Codes(QStringLiteral("%1%2%3%4").arg(a).arg(b).arg(c).arg(d));
                    for (int guessNumber = 0; guessNumber < 6 * 6 * 6 * 6; ++guessNumber) {
                        std::array<int, 4> guess;
                        // Reads guessNumber as a base 6 number with slot 1 as the lowest digit: 8
                        // gives 2, 1, 0, 0. Counting to 1296 thus yields each guess exactly once.
                        for (int i = 0, rest = guessNumber; i < 4; ++i, rest /= 6)
                            guess[i] = rest % 6;

                        QString expectedMarks;
                        // The expected marks come from the reference rule and not from SubmitRow,
                        // so the two can disagree.
                        for (const TReferenceMark mark : ReferenceMarks(guess, hidden))
                            expectedMarks += mark == TReferenceMark::Black ? QLatin1Char('B')
                                : mark == TReferenceMark::White            ? QLatin1Char('W')
                                                                           : QLatin1Char('N');
                        const int expectedBlacks = ReferenceMarkCount(guess, hidden).Blacks;
                        const bool sameCode = guess == hidden;

                        // The row follows the running count, not the guess. As 1296 leaves 6 when
                        // divided by 10, the second hidden code starts at row 7, and a given guess
                        // meets different rows.
                        const int row = 1 + int(scored % 10);
                        TGameState state;
                        state.Secret = secret;
                        state.Row = row;
                        state.SelectedSlot = 1;
                        // Entering the guess through the game's own calls raises ChoiceCount to 4,
                        // which SubmitRow requires.
                        for (int slot = 1; slot <= 4; ++slot) {
                            SelectSlot(state, slot);
                            ChooseColor(state, guess[slot - 1]);
                        }
                        // SubmitRow clears the entry row, so the codes to compare with and to
                        // print on failure must be copied first.
                        const TGameState before = state;
                        const TRowResult result = SubmitRow(state, random);
                        ++scored;

                        const QString marks = MarksText(result.Marks);
                        // The win is tested before the row, so a match at row 10 is expected as
                        // roWon.
                        const TRowOutcome expectedOutcome = sameCode ? roWon : row == 10 ? roLost : roContinue;
                        // Besides the marks, this demands that four blacks occur exactly when
                        // guess and hidden code are equal, and that the state is ready for the
                        // next try with the hidden code unchanged.
                        if (marks != expectedMarks || result.BlackCount != expectedBlacks
                            || (result.BlackCount == 4) != sameCode || result.Outcome != expectedOutcome
                            || result.ScoredRow != row || result.SubmittedCodes != before.EntryCodes
                            || state.Row != row + 1 || state.ChoiceCount != 0 || state.SelectedSlot != 1
                            || state.EntryCodes != TFour<TPegColor>{} || state.Secret != before.Secret) {
                            QFAIL(qPrintable(QStringLiteral("hidden %1 guess %2 at row %3: marks %4 (want %5), "
                                                            "blacks %6 (want %7), outcome %8 (want %9), after: %10")
                                                 .arg(CodesText(before.Secret), CodesText(before.EntryCodes))
                                                 .arg(row)
                                                 .arg(marks, expectedMarks)
                                                 .arg(result.BlackCount)
                                                 .arg(expectedBlacks)
                                                 .arg(int(result.Outcome))
                                                 .arg(int(expectedOutcome))
                                                 .arg(StateText(state))));
                        }
                        CheckRowResult(result, before.Secret);
                        if (QTest::currentTestFailed())
                            QFAIL(qPrintable(QStringLiteral("hidden %1 guess %2 at row %3")
                                                 .arg(CodesText(before.Secret), CodesText(before.EntryCodes))
                                                 .arg(row)));
                    }
                }
    QCOMPARE(hiddenCodes, 360);
    // 466560 submissions in all. This catches a loop that skips cases, which would otherwise pass
    // unnoticed.
    QCOMPARE(scored, 360L * 1296L);
}

// The win message the player sees, picked by the row and the draw of 5; each
// must be the exact text and fit the one-byte character set of the game's
// texts with the length the text has there.
void TRulesScoringTest::winMessages_data()
{
    QTest::addColumn<int>("row");
    // A draw of -1 means that the script gets no fifth value.
    QTest::addColumn<int>("draw");
    QTest::addColumn<QByteArray>("message");
    // The length counts characters, not UTF-8 bytes.
    QTest::addColumn<int>("length");

    QTest::newRow("row 1, no draw") << 1 << -1 << Lucky << 14;
    QTest::newRow("draw 0") << 2 << 0 << Master << 18;
    QTest::newRow("draw 1") << 5 << 1 << Strategy << 17;
    QTest::newRow("draw 2") << 10 << 2 << Easy << 14;
    QTest::newRow("draw 3") << 7 << 3 << Thought << 14;
    QTest::newRow("draw 4") << 3 << 4 << Nothing << 33;
}

void TRulesScoringTest::winMessages()
{
    QFETCH(int, row);
    QFETCH(int, draw);
    QFETCH(QByteArray, message);
    QFETCH(int, length);

    // The hidden code is also the guess, so each row wins and only the row number and the draw
    // choose the message.
    TGameState state = GameAt(row, QStringLiteral("5310"));
    Play(state, SlotBySlot("5310"));
    QList<int> script{0, 1, 2, 3};
    if (draw >= 0)
        script << draw;
    TScriptedRandom random(script);
    const TRowResult result = SubmitRow(state, random);
    QCOMPARE(int(result.Outcome), int(roWon));
    // With nothing left over and no overrun, the submission took exactly the scripted draws: four
    // at row 1, five at the later rows.
    QCOMPARE(random.Unused(), 0);
    QVERIFY(!random.Overrun());

    const QByteArray bytes = QByteArray::fromStdString(result.Message);
    QCOMPARE(bytes, message);

    // Valid UTF-8, every character printable in Windows-1252.
    const QString text = QString::fromUtf8(bytes);
    // Bytes that are not valid UTF-8 decode to the replacement character and would not encode back
    // to the same bytes.
    QCOMPARE(text.toUtf8(), bytes);
    // A replacement character correctly encoded in the text itself would survive the round trip,
    // so it is ruled out separately.
    QVERIFY(!text.contains(QChar::ReplacementCharacter));
    for (const QChar c : text)
        QVERIFY2(IsPrintableWindows1252(c),
                 qPrintable(QStringLiteral("U+%1 in %2").arg(uint(c.unicode()), 4, 16, QLatin1Char('0')).arg(text)));
    // Each character has just been found in the one-byte set, so the number of UTF-16 units equals
    // the length in that set.
    QCOMPARE(int(text.size()), length);
}

// Runs the tests without creating an application object. The moc output is included after it
// because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_APPLESS_MAIN(TRulesScoringTest)
#include "tst_rules_scoring.moc"
