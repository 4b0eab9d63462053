// What the AT-SPI bus answers when a screen reader asks what lies at a
// point of the running board (Component.GetAccessibleAtPoint on the game's
// frame, in screen coordinates), at the centre of every shape, held against
// the pixels there: the colour bar and the entry row where they stand over a
// row, the lid over the hidden pegs, the row's own pegs and holes elsewhere.
//
// The test functions run in order and play one game: the start, a try half
// painted, a try submitted, giving up. The try repeats a colour, so it never
// wins (the hidden code has four different colours).
//
// Run it inside its own session bus: dbus-run-session -- tst_atspipoint.

#include "atspitree.h"
#include "boardcolours.h"
#include "boardgeometry.h"
#include "realprogram.h"
#include "waituntil.h"
#include "xsession.h"

#include <QProcess>
#include <QTest>

#include <memory>

using namespace Board;

namespace {

// The longest wait for the bus's answers to agree with the screen after an
// input: the program, the accessibility bus and its registry all take their
// turn on a busy machine.
constexpr int AgreementWaitMs = 20000;

using namespace BarShape;

// What the board shows: the row the colour bar and the entry row stand on,
// or neither once the code is uncovered.
struct TStage {
    int row = 1;
    bool playing = true;
};

// A shape's centre and the name it gives itself, up to what it shows.
struct TShapePlace {
    QPoint centre;
    QString ownName;
};

QList<TShapePlace> ShapePlaces(const TStage& stage)
{
    QList<TShapePlace> places;
    for (int row = 1; row <= RowCount; ++row) {
        for (int n = 1; n <= SlotCount; ++n) {
            places << TShapePlace{Middle(Peg(row, n)), QStringLiteral("Linha %1, peça %2: ").arg(row).arg(n)};
            places << TShapePlace{Middle(Hole(row, n)), QStringLiteral("Linha %1, furo %2: ").arg(row).arg(n)};
        }
    }
    for (int n = 1; n <= SlotCount; ++n)
        places << TShapePlace{Middle(HiddenPeg(n)), QStringLiteral("Segredo, peça %1: ").arg(n)};
    if (stage.playing) {
        for (int n = 1; n <= SlotCount; ++n)
            places << TShapePlace{Middle(EntrySlot(stage.row, n)), QStringLiteral("Tentativa, casa %1: ").arg(n)};
        for (int shape = 0; shape < CodeCount; ++shape)
            places << TShapePlace{Middle(ColourShapeAt(stage.row, shape)), QStringLiteral("Cor ")};
    }
    return places;
}

// What a reader should find at a point, from what stands there and the
// colour the screen shows.
QString ShownAt(QPoint point, const QString& ownName, const TStage& stage, const QImage& view)
{
    const QRgb pixel = ColourSeenAt(view, point);
    if (stage.playing) {
        if (LidPicture.contains(point))
            return QStringLiteral("Tampa");
        if (ColourBar(stage.row).contains(point)) {
            for (int shape = 0; shape < CodeCount; ++shape) {
                if (ColourShapeAt(stage.row, shape).contains(point))
                    return QStringLiteral("Cor ") + SpokenFillWord(pixel, "");
            }
            return QStringLiteral("Cores");
        }
        if (EntryRow(stage.row).contains(point)) {
            for (int n = 1; n <= SlotCount; ++n) {
                if (EntrySlot(stage.row, n).contains(point))
                    return QStringLiteral("Tentativa, casa %1: %2").arg(n).arg(SpokenFillWord(pixel, "vazia"));
            }
            return QStringLiteral("Tentativa");
        }
    }
    return ownName + SpokenFillWord(pixel, "vazio");
}

// The selected entry slot says so after what it shows; nothing else adds.
bool Agrees(const QString& answer, const QString& shown)
{
    return answer == shown
        || (shown.startsWith(QLatin1String("Tentativa, casa")) && answer == shown + QStringLiteral(", selecionada"));
}

// A look at the board: the window's pixels and what the bus answered at
// each shape's centre, taken one right after the other.
struct TLook {
    QImage view;
    QStringList answers;
};

} // namespace

class TAtspiPointTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void atStart();
    void midTry();
    void afterTry();
    void afterGivingUp();
    void cleanupTestCase();

private:
    bool Press(QPoint client) const { return desktop_->Press(client); }
    QString AnswerAt(QPoint client) const;
    // Looks until every shape's centre answers what the pixels show there
    // and the moment's own answers have come; at the time limit returns what
    // was wrong last.
    QStringList CheckEveryShape(const TStage& stage, const QList<QPair<QPoint, QString>>& moment);

    std::unique_ptr<TSpeakingDesktop> desktop_;
    AtspiAccessible* frame_ = nullptr;
};

QString TAtspiPointTest::AnswerAt(QPoint client) const
{
    AtspiComponent* component = atspi_accessible_get_component_iface(frame_);
    if (!component)
        return QStringLiteral("(no component)");
    const QPoint screen = desktop_->OnScreen(client);
    GError* error = nullptr;
    AtspiAccessible* found
        = atspi_component_get_accessible_at_point(component, screen.x(), screen.y(), ATSPI_COORD_TYPE_SCREEN, &error);
    g_object_unref(component);
    QString answer = error ? QStringLiteral("(error: %1)").arg(QString::fromUtf8(error->message))
        : found            ? SpokenName(found)
                           : QStringLiteral("(nothing)");
    // What is found is shown, not covered.
    if (found) {
        AtspiStateSet* states = atspi_accessible_get_state_set(found);
        if (!states || !atspi_state_set_contains(states, ATSPI_STATE_SHOWING))
            answer += QStringLiteral(" (not showing)");
        if (states)
            g_object_unref(states);
    }
    g_clear_error(&error);
    if (found)
        g_object_unref(found);
    return answer;
}

QStringList TAtspiPointTest::CheckEveryShape(const TStage& stage, const QList<QPair<QPoint, QString>>& moment)
{
    const QList<TShapePlace> places = ShapePlaces(stage);
    const auto take = [&] {
        TLook look;
        for (const TShapePlace& place : places)
            look.answers << AnswerAt(place.centre);
        for (const auto& [point, name] : moment)
            look.answers << AnswerAt(point);
        look.view = desktop_->View();
        return look;
    };
    const auto check = [&](const TLook& look) {
        QStringList wrong;
        if (look.view.isNull())
            return QStringList{QStringLiteral("no screenshot")};
        for (int i = 0; i < places.size(); ++i) {
            const QString shown = ShownAt(places[i].centre, places[i].ownName, stage, look.view);
            if (!Agrees(look.answers[i], shown))
                wrong << QStringLiteral("at (%1, %2) the bus answers \"%3\" where the screen shows \"%4\"")
                             .arg(places[i].centre.x())
                             .arg(places[i].centre.y())
                             .arg(look.answers[i], shown);
        }
        for (int i = 0; i < moment.size(); ++i) {
            if (!Agrees(look.answers[places.size() + i], moment[i].second))
                wrong << QStringLiteral("not yet \"%1\" but \"%2\"")
                             .arg(moment[i].second, look.answers[places.size() + i]);
        }
        return wrong;
    };
    TLook passed;
    return WaitUntilRight<TLook>(take, check, AgreementWaitMs, passed);
}

void TAtspiPointTest::initTestCase()
{
    QString error;
    desktop_ = TSpeakingDesktop::Start(TWindowManager::None, error);
    QVERIFY2(desktop_, qPrintable(error));
    QVERIFY2(desktop_->StartGame(error), qPrintable(error));
    frame_ = atspi_accessible_get_child_at_index(desktop_->Application(), 0, nullptr);
    QVERIFY(frame_);
}

void TAtspiPointTest::atStart() { QVERIFY_NOTHING_WRONG(CheckEveryShape({1, true}, {})); }

void TAtspiPointTest::midTry()
{
    QVERIFY(Press(Middle(EntrySlot(1, 1))));
    QVERIFY(Press(Middle(ColourShapeAt(1, Red))));
    QVERIFY(Press(Middle(EntrySlot(1, 2))));
    QVERIFY(Press(Middle(ColourShapeAt(1, Yellow))));
    QVERIFY_NOTHING_WRONG(
        CheckEveryShape({1, true},
                        {{Middle(EntrySlot(1, 1)), QStringLiteral("Tentativa, casa 1: ") + BarWord(Red)},
                         {Middle(EntrySlot(1, 2)), QStringLiteral("Tentativa, casa 2: ") + BarWord(Yellow)}}));
}

void TAtspiPointTest::afterTry()
{
    QVERIFY(Press(Middle(EntrySlot(1, 3))));
    QVERIFY(Press(Middle(ColourShapeAt(1, Red))));
    QVERIFY(Press(Middle(EntrySlot(1, 4))));
    QVERIFY(Press(Middle(ColourShapeAt(1, Aqua))));
    QVERIFY(Press(Middle(SubmeterButton)));
    QVERIFY_NOTHING_WRONG(
        CheckEveryShape({2, true}, {{Middle(Peg(1, 4)), QStringLiteral("Linha 1, peça 4: ") + BarWord(Aqua)}}));
}

void TAtspiPointTest::afterGivingUp()
{
    QVERIFY(Press(Middle(DesistirButton)));
    QVERIFY_NOTHING_WRONG(CheckEveryShape({2, false}, {}));
    // The lid is gone from the hidden pegs: each answers by its own name.
    for (int n = 1; n <= SlotCount; ++n)
        QVERIFY2(AnswerAt(Middle(HiddenPeg(n))).startsWith(QStringLiteral("Segredo, peça %1: ").arg(n)),
                 "the lid answers");
}

void TAtspiPointTest::cleanupTestCase()
{
    if (frame_)
        g_object_unref(frame_);
    desktop_.reset();
}

QTEST_GUILESS_MAIN(TAtspiPointTest)
#include "tst_atspipoint.moc"
