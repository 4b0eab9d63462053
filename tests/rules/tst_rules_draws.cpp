// The exact draws that StartGame and SubmitRow make, in order, with a scripted
// source: one reseed first, then the draws with their repeats, and what each
// drawn value becomes.

#include "rulestestsupport.h"

#include <QByteArray>
#include <QObject>
#include <QTest>

#include <algorithm>
#include <climits>
#include <iterator>

namespace {

// "R D6 D6 ..." with `count` draws of n after one reseed.
QString ReseedThenDraws(int n, int count)
{
    QString log = QStringLiteral("R");
    for (int i = 0; i < count; ++i)
        log += QStringLiteral(" D%1").arg(n);
    return log;
}

} // namespace

class TRulesDrawsTest : public QObject {
    Q_OBJECT

private slots:
    void startGameDraws_data();
    void startGameDraws();
    void startGameWithValuesOutOfRange();
    void submitRowDraws_data();
    void submitRowDraws();
    void submitRowWithValuesOutOfRange_data();
    void submitRowWithValuesOutOfRange();
    void drawBelowKeepsInRange_data();
    void drawBelowKeepsInRange();
};

void TRulesDrawsTest::startGameDraws_data()
{
    QTest::addColumn<QString>("oldSecret");
    QTest::addColumn<QList<int>>("script");
    QTest::addColumn<QString>("secret");
    QTest::addColumn<int>("draws");

    QTest::newRow("no repeat") << "0000" << QList<int>{0, 1, 2, 3} << "0123" << 4;
    QTest::newRow("no repeat, high codes") << "0000" << QList<int>{5, 4, 3, 2} << "5432" << 4;
    // Slot 2 draws 2, 2 again before 5; slot 3 draws 5 and 2 before 0;
    // slot 4 draws 5, 2, 0 before 1.
    QTest::newRow("repeats in every slot") << "0000" << QList<int>{2, 2, 2, 5, 5, 2, 0, 5, 2, 0, 1} << "2501" << 11;
    QTest::newRow("slot 4 repeats every earlier code twice")
        << "0000" << QList<int>{0, 1, 2, 0, 1, 2, 2, 1, 0, 3} << "0123" << 10;
    QTest::newRow("slot 2 repeats many times") << "0000" << QList<int>{4, 4, 4, 4, 4, 4, 3, 1, 0} << "4310" << 9;
    // Only the slots drawn so far count: the hidden code of the game before
    // must not force a redraw.
    QTest::newRow("old hidden code ignored") << "0123" << QList<int>{3, 2, 1, 0} << "3210" << 4;
    QTest::newRow("old hidden code ignored, same code again") << "5401" << QList<int>{5, 4, 0, 1} << "5401" << 4;
}

void TRulesDrawsTest::startGameDraws()
{
    QFETCH(QString, oldSecret);
    QFETCH(QList<int>, script);
    QFETCH(QString, secret);
    QFETCH(int, draws);

    TGameState state;
    state.Secret = Codes(oldSecret);
    TScriptedRandom random(script);
    StartGame(state, random);
    QCOMPARE(random.Log(), ReseedThenDraws(6, draws));
    QVERIFY(!random.Overrun());
    QCOMPARE(random.Unused(), 0);
    QCOMPARE(StateText(state), QStringLiteral("secret %1 row 1 entry 0000 count 0 slot 1").arg(secret));
}

// A source that breaks its word still cannot give the game a hidden code
// with a repeat or beyond the six colours.
void TRulesDrawsTest::startGameWithValuesOutOfRange()
{
    TGameState state;
    TScriptedRandom random({9, -1, 6, 3, 6, 1000, -7, 4, INT_MIN, INT_MAX, 6, 1});
    StartGame(state, random);
    QVERIFY(!random.Overrun());
    QVERIFY(random.Log().startsWith(QStringLiteral("R D6 D6 D6 D6")));
    QCOMPARE(random.Log().count(QLatin1Char('R')), 1);
    for (int slot = 1; slot <= 4; ++slot) {
        QVERIFY2(IsPegColor(state.Secret[slot]), qPrintable(CodesText(state.Secret)));
        for (int other = 1; other < slot; ++other)
            QVERIFY2(state.Secret[slot] != state.Secret[other], qPrintable(CodesText(state.Secret)));
    }
    QCOMPARE(state.Row, 1);
}

void TRulesDrawsTest::submitRowDraws_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("guess");
    QTest::addColumn<QList<int>>("script");
    QTest::addColumn<QString>("holes");
    QTest::addColumn<QString>("draws");
    QTest::addColumn<int>("message"); // -1 none, 5 the row 1 text, 0..4 the table

    const QString four = ReseedThenDraws(4, 4);

    QTest::newRow("in order") << 3 << "5555" << QList<int>{0, 1, 2, 3} << "1234" << four << -1;
    QTest::newRow("reversed") << 3 << "5555" << QList<int>{3, 2, 1, 0} << "4321" << four << -1;
    // Value 2 is 3 again until 1; value 3 is 3 or 1 again until 0; value 4
    // is 3, 1 or 0 again until 2.
    QTest::newRow("repeats in every value")
        << 4 << "1111" << QList<int>{3, 3, 1, 3, 1, 0, 3, 1, 0, 2} << "4213" << ReseedThenDraws(4, 10) << -1;
    QTest::newRow("last value found late")
        << 9 << "0000" << QList<int>{1, 2, 3, 1, 1, 2, 2, 3, 3, 0} << "2341" << ReseedThenDraws(4, 10) << -1;
    QTest::newRow("lost at row 10: no draw of 5") << 10 << "1400" << QList<int>{2, 0, 3, 1} << "3142" << four << -1;

    QTest::newRow("win at row 1: no draw of 5") << 1 << "1403" << QList<int>{2, 0, 3, 1} << "3142" << four << 5;
    QTest::newRow("win at row 1 after repeats: no draw of 5")
        << 1 << "1403" << QList<int>{0, 0, 3, 3, 0, 1, 1, 1, 0, 3, 2} << "1423" << ReseedThenDraws(4, 11) << 5;
    // The draw of 5 comes after all hole draws, repeats included.
    QTest::newRow("win at row 2 after repeats, draw of 5 last")
        << 2 << "1403" << QList<int>{1, 1, 0, 0, 1, 3, 2, 4} << "2143" << ReseedThenDraws(4, 7) + QStringLiteral(" D5")
        << 4;
    QTest::newRow("win at row 10, draw of 5 last")
        << 10 << "1403" << QList<int>{3, 2, 1, 0, 1} << "4321" << four + QStringLiteral(" D5") << 1;
}

void TRulesDrawsTest::submitRowDraws()
{
    QFETCH(int, row);
    QFETCH(QString, guess);
    QFETCH(QList<int>, script);
    QFETCH(QString, holes);
    QFETCH(QString, draws);
    QFETCH(int, message);

    TGameState state = GameAt(row, QStringLiteral("1403"));
    Play(state, SlotBySlot(guess.toLatin1().constData()));
    TScriptedRandom random(script);
    const TRowResult result = SubmitRow(state, random);

    QCOMPARE(random.Log(), draws);
    QVERIFY(!random.Overrun());
    QCOMPARE(random.Unused(), 0);
    QCOMPARE(HolesText(result.Holes), holes);
    const QByteArray text = QByteArray::fromStdString(result.Message);
    if (message < 0)
        QCOMPARE(text, QByteArray());
    else if (message == 5)
        QCOMPARE(text, LuckyWinMessageText);
    else
        QCOMPARE(text, WinMessageTexts[message]);
}

void TRulesDrawsTest::submitRowWithValuesOutOfRange_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QList<int>>("script");

    QTest::newRow("holes beyond 4") << 3 << QList<int>{4, 5, 2, -1, 1, 3, 0, INT_MAX, 7};
    QTest::newRow("holes below 0") << 5 << QList<int>{-1, -4, 2, INT_MIN, 3, 1, 0, 2};
    QTest::newRow("draw of 5 beyond the table") << 6 << QList<int>{0, 1, 2, 3, 5};
    QTest::newRow("draw of 5 far beyond the table") << 7 << QList<int>{3, 2, 1, 0, INT_MAX};
    QTest::newRow("draw of 5 below the table") << 8 << QList<int>{0, 1, 2, 3, -1};
}

// A source that breaks its word still gives four different holes and a win
// message from the table.
void TRulesDrawsTest::submitRowWithValuesOutOfRange()
{
    QFETCH(int, row);
    QFETCH(QList<int>, script);

    TGameState state = GameAt(row, QStringLiteral("1403"));
    Play(state, SlotBySlot("1403"));
    TScriptedRandom random(script);
    const TRowResult result = SubmitRow(state, random);
    QVERIFY(!random.Overrun());
    QVERIFY2(IsHoleOrder(result.Holes), qPrintable(HolesText(result.Holes)));
    QVERIFY(random.Log().endsWith(QStringLiteral(" D5")));
    const QByteArray text = QByteArray::fromStdString(result.Message);
    QVERIFY2(std::find(std::begin(WinMessageTexts), std::end(WinMessageTexts), text) != std::end(WinMessageTexts),
             text.constData());
}

void TRulesDrawsTest::drawBelowKeepsInRange_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("inRange");

    for (const int n : {1, 4, 5, 6}) {
        for (int value = 0; value < n; ++value)
            QTest::addRow("n %d, value %d", n, value) << n << value << true;
        for (const int value : {-1, n, n + 1, 255, INT_MIN, INT_MAX})
            QTest::addRow("n %d, value %d", n, value) << n << value << false;
    }
}

// A value in range passes unchanged; any other is brought inside 0..n-1.
// Either way it is one draw of n.
void TRulesDrawsTest::drawBelowKeepsInRange()
{
    QFETCH(int, n);
    QFETCH(int, value);
    QFETCH(bool, inRange);

    TScriptedRandom random({value});
    const int drawn = DrawBelow(random, n);
    QCOMPARE(random.Log(), QStringLiteral("D%1").arg(n));
    QVERIFY2(drawn >= 0 && drawn < n, qPrintable(QString::number(drawn)));
    if (inRange)
        QCOMPARE(drawn, value);
}

QTEST_APPLESS_MAIN(TRulesDrawsTest)
#include "tst_rules_draws.moc"
