// The real source of chance, seeded from a clock that the test sets: the same
// reading gives the same game, different readings give different games, draws
// stay in range, and over many games the hidden codes, the hole orders and the
// win messages come out evenly.

#include "rulestestsupport.h"

#include <QByteArray>
#include <QObject>
#include <QTest>

#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <set>
#include <vector>

namespace {

constexpr std::uint64_t SomeTime = 1'700'000'000'123'456'789ULL; // a late-2023 reading in ns

// A bound that a chi-square statistic with `df` degrees of freedom exceeds
// with a probability of about 1e-7 when the counts come from a fair source.
// By Wilson and Hilferty, (X / df)^(1/3) is close to normal with mean
// 1 - 2/(9 df) and variance 2/(9 df); z = 5.2 is the normal point for 1e-7.
// The approximation errs on the safe side in this far tail: the true
// probability beyond the bound is 3e-8 for df 4, 7e-8 for df 23 and 1e-7
// for df 359.
// A plain normal bound, mean + z * sqrt(2 df), would be too tight for small
// df, whose right tail is long.
double ChiSquareBound(int df)
{
    const double z = 5.2;
    const double v = 2.0 / (9.0 * df);
    const double root = 1.0 - v + z * std::sqrt(v);
    return df * root * root * root;
}

double ChiSquare(const std::vector<long>& counts, double expected)
{
    double sum = 0;
    for (const long count : counts)
        sum += (count - expected) * (count - expected) / expected;
    return sum;
}

// The first draws after a seed, wide enough that two different sequences
// cannot agree by chance.
std::vector<int> Sequence(TRandomSource& random)
{
    std::vector<int> values;
    for (int i = 0; i < 8; ++i)
        values.push_back(random.Draw(1 << 30));
    return values;
}

// A sequence of draws as text, so that a failure prints both.
QString SequenceText(const std::vector<int>& values)
{
    QStringList texts;
    for (const int value : values)
        texts << QString::number(value);
    return texts.join(QLatin1Char(' '));
}

// The outcomes that came out (the counts above zero) are `outcomes` in
// number and about equally frequent: their chi-square lies under ChiSquareBound.
void CheckEvenlySpread(const std::vector<long>& counts, std::size_t outcomes, double perOutcome)
{
    std::vector<long> drawn;
    for (const long count : counts)
        if (count > 0)
            drawn.push_back(count);
    QCOMPARE(drawn.size(), outcomes);
    const double statistic = ChiSquare(drawn, perOutcome);
    const double bound = ChiSquareBound(int(outcomes) - 1);
    QVERIFY2(statistic < bound, qPrintable(QStringLiteral("chi-square %1, bound %2").arg(statistic).arg(bound)));
}

} // namespace

class TRulesRandomTest : public QObject {
    Q_OBJECT

private slots:
    void chiSquareBound();
    void sameReadingSameGame_data();
    void sameReadingSameGame();
    void clockReadAtEveryReseed();
    void differentReadingsDiffer();
    void seedIsReseedFromThatReading();
    void drawStaysInRange_data();
    void drawStaysInRange();
    void drawHasNoModuloBias();
    void systemClockSourceDraws();
    void hiddenCodesComeOutEvenly();
    void holeOrdersComeOutEvenly();
    void winMessagesComeOutEvenly();
};

// The bound against the points of the chi-square distribution beyond which
// a fair source falls with probability 1e-7 (computed from the incomplete
// gamma function): never below them, and not much above.
void TRulesRandomTest::chiSquareBound()
{
    const struct {
        int df;
        double point;
    } points[] = {{4, 38.24}, {23, 76.90}, {359, 516.08}};
    for (const auto& p : points) {
        const double bound = ChiSquareBound(p.df);
        QVERIFY2(bound >= p.point && bound < p.point * 1.08,
                 qPrintable(QStringLiteral("df %1: bound %2").arg(p.df).arg(bound)));
    }
}

void TRulesRandomTest::sameReadingSameGame_data()
{
    QTest::addColumn<quint64>("reading");
    QTest::newRow("0") << quint64(0);
    QTest::newRow("1") << quint64(1);
    QTest::newRow("2^32 - 1") << quint64(0xFFFFFFFFULL);
    QTest::newRow("2^32") << quint64(0x100000000ULL);
    QTest::newRow("a time of day") << quint64(SomeTime);
    QTest::newRow("largest") << quint64(UINT64_MAX);
}

// Two games started at the same clock reading are the same game, down to the
// draws that follow; so are two submissions at one reading.
void TRulesRandomTest::sameReadingSameGame()
{
    QFETCH(quint64, reading);
    TClockRandom random([reading] { return std::uint64_t(reading); });
    TClockRandom other([reading] { return std::uint64_t(reading); });

    TGameState first;
    StartGame(first, random);
    const std::vector<int> firstDraws = Sequence(random);
    TGameState second;
    StartGame(second, random);
    const std::vector<int> secondDraws = Sequence(random);
    TGameState third;
    StartGame(third, other);

    QCOMPARE(CodesText(second.Secret), CodesText(first.Secret));
    QCOMPARE(CodesText(third.Secret), CodesText(first.Secret));
    QCOMPARE(SequenceText(firstDraws), SequenceText(secondDraws));

    TGameState a = GameAt(5, QStringLiteral("0123"));
    TGameState b = a;
    Play(a, SlotBySlot("4444"));
    Play(b, SlotBySlot("4444"));
    QCOMPARE(HolesText(SubmitRow(a, random).Holes), HolesText(SubmitRow(b, other).Holes));
}

// Every StartGame and every SubmitRow reads the clock once; draws do not.
void TRulesRandomTest::clockReadAtEveryReseed()
{
    int reads = 0;
    TClockRandom random([&reads] { return std::uint64_t(SomeTime + reads++); });
    const int atStart = reads;

    TGameState state;
    StartGame(state, random);
    QCOMPARE(reads, atStart + 1);
    Play(state, SlotBySlot("5555"));
    SubmitRow(state, random);
    QCOMPARE(reads, atStart + 2);
    Sequence(random);
    QCOMPARE(reads, atStart + 2);
    StartGame(state, random);
    QCOMPARE(reads, atStart + 3);
}

// Readings 1 ns apart, or apart only in their high half, start different
// sequences, and the games they start are not all the same.
void TRulesRandomTest::differentReadingsDiffer()
{
    const std::vector<std::uint64_t> readings = {
        0,
        1,
        2,
        3,
        0x100000000ULL,
        0x100000001ULL,
        0x200000000ULL,
        1ULL << 63,
        SomeTime,
        SomeTime + 1,
        SomeTime + 2,
        SomeTime + 3,
        SomeTime + 4,
        SomeTime + 5,
    };
    std::uint64_t reading = 0;
    TClockRandom random([&reading] { return reading; });

    std::set<std::vector<int>> sequences;
    for (const std::uint64_t r : readings) {
        reading = r;
        random.Reseed();
        sequences.insert(Sequence(random));
    }
    QCOMPARE(sequences.size(), readings.size());

    for (const std::uint64_t base : {std::uint64_t(0), SomeTime}) {
        std::set<QString> secrets;
        for (std::uint64_t i = 0; i < 8; ++i) {
            reading = base + i;
            TGameState state;
            StartGame(state, random);
            secrets.insert(CodesText(state.Secret));
        }
        QVERIFY2(secrets.size() > 1, qPrintable(QString::number(base)));
    }
}

void TRulesRandomTest::seedIsReseedFromThatReading()
{
    for (const std::uint64_t r : {std::uint64_t(7), std::uint64_t(0x123456789ULL), SomeTime}) {
        TClockRandom seeded([] { return std::uint64_t(42); });
        seeded.Seed(r);
        TClockRandom reseeded([r] { return r; });
        reseeded.Reseed();
        QCOMPARE(SequenceText(Sequence(seeded)), SequenceText(Sequence(reseeded)));
    }
}

void TRulesRandomTest::drawStaysInRange_data()
{
    QTest::addColumn<int>("n");
    for (const int n : {1, 2, 3, 4, 5, 6, 7, 10, 1000, 1 << 30, (1 << 30) + 1, INT_MAX})
        QTest::addRow("n %d", n) << n;
}

// Draws of n stay in 0..n-1 and, for small n, every value turns up.
void TRulesRandomTest::drawStaysInRange()
{
    QFETCH(int, n);
    TClockRandom random([] { return SomeTime; });
    std::vector<bool> seen(n <= 10 ? n : 0);
    for (int i = 0; i < 20000; ++i) {
        if (i % 1000 == 0)
            random.Seed(SomeTime + i);
        const int value = random.Draw(n);
        if (value < 0 || value >= n)
            QFAIL(qPrintable(QStringLiteral("draw of %1 gave %2").arg(n).arg(value)));
        if (n <= 10)
            seen[value] = true;
    }
    for (std::size_t value = 0; value < seen.size(); ++value)
        QVERIFY2(seen[value], qPrintable(QString::number(value)));
}

// For n = 3 * 2^29, a draw that just took a 32-bit value modulo n would give
// a value below 2^30 (two thirds of the range) with probability 3/4 instead
// of 2/3. With 20000 draws the share has a standard deviation of 0.0033, so
// a band of 0.02 around 2/3 holds for a fair source (6 deviations) and
// excludes 3/4.
void TRulesRandomTest::drawHasNoModuloBias()
{
    const int n = 3 << 29;
    const int draws = 20000;
    TClockRandom random([] { return SomeTime; });
    int low = 0;
    for (int i = 0; i < draws; ++i)
        low += random.Draw(n) < (1 << 30);
    const double share = double(low) / draws;
    QVERIFY2(std::abs(share - 2.0 / 3.0) < 0.02, qPrintable(QString::number(share)));
}

// The source the program makes, on the system clock, draws in range.
void TRulesRandomTest::systemClockSourceDraws()
{
    TClockRandom source;
    source.Reseed();
    for (int i = 0; i < 100; ++i) {
        const int value = source.Draw(6);
        QVERIFY(value >= 0 && value < 6);
    }
}

// Game i reads i from the clock. Every code turns up in every slot, no hidden
// code holds a code twice, and all 360 hidden codes come out about equally.
void TRulesRandomTest::hiddenCodesComeOutEvenly()
{
    const int perCode = 200;
    const int games = 360 * perCode;
    std::uint64_t reading = 0;
    TClockRandom random([&reading] { return reading; });

    std::vector<long> byCode(6 * 6 * 6 * 6, 0);
    long bySlot[4][6] = {};
    for (int game = 0; game < games; ++game) {
        reading = std::uint64_t(game);
        TGameState state;
        StartGame(state, random);
        int index = 0;
        for (int slot = 1; slot <= 4; ++slot) {
            const int code = state.Secret[slot];
            if (!IsPegColor(code))
                QFAIL(qPrintable(CodesText(state.Secret)));
            for (int other = 1; other < slot; ++other)
                if (state.Secret[other] == state.Secret[slot])
                    QFAIL(qPrintable(QStringLiteral("game %1: %2").arg(game).arg(CodesText(state.Secret))));
            ++bySlot[slot - 1][code];
            index = index * 6 + code;
        }
        ++byCode[std::size_t(index)];
    }

    for (int slot = 0; slot < 4; ++slot)
        for (int code = 0; code < 6; ++code)
            QVERIFY2(bySlot[slot][code] > 0,
                     qPrintable(QStringLiteral("code %1 never in slot %2").arg(code).arg(slot + 1)));

    CheckEvenlySpread(byCode, 360, perCode);
}

// Submission i reads i from the clock: all 24 orders of the holes come out
// about equally.
void TRulesRandomTest::holeOrdersComeOutEvenly()
{
    const int perOrder = 500;
    const int submissions = 24 * perOrder;
    std::uint64_t reading = 0;
    TClockRandom random([&reading] { return reading; });

    std::vector<long> byOrder(256, 0);
    for (int i = 0; i < submissions; ++i) {
        reading = std::uint64_t(i);
        TGameState state = GameAt(1 + i % 10, QStringLiteral("0123"));
        Play(state, SlotBySlot("4444"));
        const TRowResult result = SubmitRow(state, random);
        if (!IsHoleOrder(result.Holes))
            QFAIL(qPrintable(HolesText(result.Holes)));
        int index = 0;
        for (int slot = 1; slot <= 4; ++slot)
            index = index * 4 + result.Holes[slot] - 1;
        ++byOrder[std::size_t(index)];
    }

    CheckEvenlySpread(byOrder, 24, perOrder);
}

// Wins at rows 2 to 10, win i reading i from the clock: all five messages
// come out about equally.
void TRulesRandomTest::winMessagesComeOutEvenly()
{
    const int perMessage = 1000;
    const int wins = 5 * perMessage;
    std::uint64_t reading = 0;
    TClockRandom random([&reading] { return reading; });

    std::vector<long> byMessage(5, 0);
    for (int i = 0; i < wins; ++i) {
        reading = std::uint64_t(i);
        TGameState state = GameAt(2 + i % 9, QStringLiteral("3520"));
        Play(state, SlotBySlot("3520"));
        const QByteArray message = QByteArray::fromStdString(SubmitRow(state, random).Message);
        const auto found = std::find(std::begin(WinMessageTexts), std::end(WinMessageTexts), message);
        if (found == std::end(WinMessageTexts))
            QFAIL(message.constData());
        ++byMessage[std::size_t(found - std::begin(WinMessageTexts))];
    }

    for (std::size_t value = 0; value < byMessage.size(); ++value)
        QVERIFY2(byMessage[value] > 0, WinMessageTexts[value].constData());
    CheckEvenlySpread(byMessage, 5, perMessage);
}

QTEST_APPLESS_MAIN(TRulesRandomTest)
#include "tst_rules_random.moc"
