// The board as a screen reader hears it: the built program runs on a private
// X server with Qt's AT-SPI bridge switched on, inside a private D-Bus
// session with its own accessibility bus, and the test reads the board
// through libatspi as a screen reader does, while it plays with the mouse.
//
// The test functions run in order and play one session: a fresh game, one
// try, giving up. What the tree says is held against the pixels on screen.
//
// Run it inside its own session bus: dbus-run-session -- tst_atspi.

#include "atspitree.h"
#include "boardcolours.h"
#include "boardgeometry.h"
#include "realprogram.h"
#include "waituntil.h"
#include "windows1252.h"
#include "xsession.h"

#include <QProcess>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

using namespace Board;

namespace {

using RealProgram::ChangeWaitMs;

// The names announced on the bus by "object:property-change:accessible-name"
// events; a screen reader reads the new name from the event's source.
QStringList Announced;
void RecordAnnouncement(AtspiEvent* event, void*)
{
    if (event->source)
        Announced << TakeString(atspi_accessible_get_name(event->source, nullptr));
    g_boxed_free(ATSPI_TYPE_EVENT, event);
}

// The board's own shapes: pegs, holes, entry slots, hidden pegs, colours.
bool IsBoardShape(const TSpoken& node)
{
    if (node.role != QLatin1String("image"))
        return false;
    for (const char* start : {"Linha ", "Tentativa, ", "Segredo, ", "Cor "}) {
        if (node.name.startsWith(QLatin1String(start)))
            return true;
    }
    return false;
}

// The try that the test plays: slot and colour shape, in the order pressed.
struct TChoice {
    int slot;
    int shape;
};
using namespace BarShape;
constexpr TChoice Try[SlotCount] = {{1, Red}, {2, Yellow}, {3, Aqua}, {4, Lime}};

} // namespace

class TAtspiTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void freshBoard();
    void playTry();
    void giveUp();
    void cleanupTestCase();

private:
    bool Press(QPoint client) const { return desktop_->Press(client); }
    QImage View() const { return desktop_->View(); }
    TTree ReadBoard() const;
    // Reads the tree until the check finds nothing wrong, and keeps it in
    // heard_; at the time limit returns what was wrong last.
    QStringList WaitUntil(const std::function<QStringList(const TTree&)>& check);

    std::unique_ptr<TSpeakingDesktop> desktop_;
    AtspiEventListener* listener_ = nullptr;
    TTree heard_;
};

#define QVERIFY_HEARD(check) QVERIFY_NOTHING_WRONG(WaitUntil(check))

TTree TAtspiTest::ReadBoard() const
{
    TTree tree;
    ReadTree(desktop_->Application(), tree);
    return tree;
}

QStringList TAtspiTest::WaitUntil(const std::function<QStringList(const TTree&)>& check)
{
    return WaitUntilRight<TTree>([this] { return ReadBoard(); }, check, ChangeWaitMs, heard_);
}

void TAtspiTest::initTestCase()
{
    QString notUp;
    desktop_ = TSpeakingDesktop::Start(TWindowManager::None, notUp);
    QVERIFY2(desktop_, qPrintable(notUp));

    // Listen for name changes before the game starts, so that its bridge
    // sends them from the start.
    listener_ = atspi_event_listener_new(&RecordAnnouncement, nullptr, nullptr);
    GError* error = nullptr;
    QVERIFY2(atspi_event_listener_register(listener_, "object:property-change:accessible-name", &error),
             error ? error->message : "");

    QString notStarted;
    QVERIFY2(desktop_->StartGame(notStarted), qPrintable(notStarted));
}

// Right after start-up: every part of the board is named, the colour bar
// and the entry row show over the pegs they cover, the hidden pegs neither
// show nor name a colour, and no shape offers an action.
void TAtspiTest::freshBoard()
{
    QVERIFY_HEARD([](const TTree& tree) {
        QStringList wrong;
        const auto frame = FindSpoken(tree, QStringLiteral("Trovana"));
        if (!frame || frame->role != QLatin1String("frame"))
            wrong << QStringLiteral("the window is no frame named \"Trovana\"");
        for (int row = 1; row <= 10; ++row) {
            for (int n = 1; n <= SlotCount; ++n) {
                // The entry row covers row 1's pegs, the colour bar row 2's.
                const QString peg = QStringLiteral("Linha %1, peça %2: vazio").arg(row).arg(n);
                const QString hole = QStringLiteral("Linha %1, furo %2: vazio").arg(row).arg(n);
                for (const auto& [name, shown] : {std::pair{peg, row > 2}, std::pair{hole, true}}) {
                    const auto node = FindSpoken(tree, name);
                    if (!node || node->name != name || node->showing != shown)
                        wrong << QStringLiteral("no %1 \"%2\"").arg(shown ? "showing" : "covered", name);
                }
            }
        }
        for (int shape = 0; shape < CodeCount; ++shape) {
            const auto node = FindSpoken(tree, QStringLiteral("Cor ") + BarWord(shape));
            if (!node || !node->showing)
                wrong << QStringLiteral("colour \"%1\" not showing").arg(BarWord(shape));
        }
        const auto selected = FindSpoken(tree, QStringLiteral("Tentativa, casa 1: vazia, selecionada"));
        if (!selected || !selected->showing)
            wrong << QStringLiteral("entry slot 1 not showing empty and selected");
        for (const TSpoken& node : tree) {
            if (IsBoardShape(node) && node.interfaces.contains(QLatin1String("Action")))
                wrong << QStringLiteral("\"%1\" offers actions").arg(node.name);
            if (!ToWindows1252(node.name))
                wrong << QStringLiteral("\"%1\" lies outside Windows-1252").arg(node.name);
            if (node.name.startsWith(QLatin1String("Segredo, peça")) && (node.showing || NamesAColour(node.name)))
                wrong << QStringLiteral("hidden peg tells: \"%1\"%2")
                             .arg(node.name, node.showing ? QStringLiteral(", showing") : QString());
            if (NamesAColour(node.name) && !node.name.startsWith(QLatin1String("Cor ")))
                wrong << QStringLiteral("a colour before any try: \"%1\"").arg(node.name);
        }
        return wrong;
    });
}

// One try played with the mouse: the names of row 1's pegs and marks say
// what the screen shows there, the screen reader was told of each as it was
// painted, and the hidden pegs still name no colour.
void TAtspiTest::playTry()
{
    for (int game = 1;; ++game) {
        QVERIFY2(game <= 3, "three games in a row were won by the first try");
        for (const TChoice& choice : Try) {
            QVERIFY(Press(Middle(EntrySlot(1, choice.slot))));
            QVERIFY(Press(Middle(ColourShapeAt(1, choice.shape))));
        }
        QVERIFY_HEARD([](const TTree& tree) {
            QStringList wrong;
            for (const TChoice& choice : Try) {
                const QString name
                    = QStringLiteral("Tentativa, casa %1: %2").arg(choice.slot).arg(BarWord(choice.shape));
                if (!FindSpoken(tree, name))
                    wrong << QStringLiteral("no \"%1\"").arg(name);
            }
            return wrong;
        });
        Announced.clear();
        QVERIFY(Press(Middle(SubmeterButton)));
        QVERIFY_HEARD([](const TTree& tree) {
            const auto last = FindSpoken(tree, QStringLiteral("Linha 1, peça 4: "));
            if (!last || last->name.endsWith(QLatin1String("vazio")))
                return QStringList{QStringLiteral("row 1 not painted yet")};
            return QStringList();
        });

        // The screen shows the try when the tree has it, or a moment later.
        QStringList heardRow;
        for (int n = 1; n <= SlotCount; ++n)
            heardRow << FindSpoken(heard_, QStringLiteral("Linha 1, peça %1: ").arg(n)).value_or(TSpoken{}).name;
        for (int n = 1; n <= SlotCount; ++n)
            heardRow << FindSpoken(heard_, QStringLiteral("Linha 1, furo %1: ").arg(n)).value_or(TSpoken{}).name;
        int blacks = 0;
        const auto seenRow = [this, &blacks] {
            const QImage view = View();
            QStringList names;
            for (int n = 1; n <= SlotCount; ++n)
                names << QStringLiteral("Linha 1, peça %1: %2")
                             .arg(n)
                             .arg(SpokenFillWord(ColourSeenAt(view, Middle(Peg(1, n))), "vazio"));
            blacks = 0;
            for (int n = 1; n <= SlotCount; ++n) {
                const QRgb hole = ColourSeenAt(view, Middle(Hole(1, n)));
                names << QStringLiteral("Linha 1, furo %1: %2").arg(n).arg(SpokenFillWord(hole, "vazio"));
                blacks += hole == BlackRgb ? 1 : 0;
            }
            return names;
        };
        QTRY_COMPARE_WITH_TIMEOUT(seenRow(), heardRow, ChangeWaitMs);
        if (blacks < SlotCount) {
            // Each painted peg and mark was announced by its new name.
            for (const QString& name : heardRow) {
                if (!name.endsWith(QLatin1String("vazio")))
                    QTRY_VERIFY2_WITH_TIMEOUT(Announced.contains(name), qPrintable(name), ChangeWaitMs);
            }
            break;
        }
        qInfo("The try found the hidden code; closing the win message and starting a new game.");
        TXSession& session = desktop_->Session();
        const QString caption = RealProgram::CaptionPattern(RealProgram::BoardCaption);
        std::optional<qulonglong> message;
        QTRY_VERIFY_WITH_TIMEOUT((message = session.OtherWindow(caption, desktop_->Window())).has_value(),
                                 ChangeWaitMs);
        QVERIFY(session.Focus(*message));
        QVERIFY(session.Key(QStringLiteral("Return")));
        QTRY_VERIFY_WITH_TIMEOUT(!session.OtherWindow(caption, desktop_->Window()), ChangeWaitMs);
        QVERIFY(Press(Middle(NovoJogoButton)));
        QVERIFY_HEARD([](const TTree& tree) {
            return FindSpoken(tree, QStringLiteral("Linha 1, peça 1: vazio"))
                ? QStringList()
                : QStringList{QStringLiteral("no new game")};
        });
    }

    QStringList board;
    for (const TSpoken& node : heard_)
        board << QStringLiteral("%1 \"%2\"%3")
                     .arg(node.role, node.name, node.showing ? QString() : QStringLiteral(" (not showing)"));
    qInfo("The board after one try, as the accessibility bus gave it:\n%s", qPrintable(board.join(QLatin1Char('\n'))));

    // Apart from the colour bar and the try itself (row 1 and nothing else),
    // no name tells a colour: not the hidden pegs, which still do not show.
    for (const TSpoken& node : heard_) {
        if (node.name.startsWith(QLatin1String("Segredo, peça")))
            QVERIFY2(!node.showing && !NamesAColour(node.name), qPrintable(node.name));
        else if (NamesAColour(node.name))
            QVERIFY2(node.name.startsWith(QLatin1String("Cor ")) || node.name.startsWith(QLatin1String("Linha 1, ")),
                     qPrintable(node.name));
    }
    QVERIFY(FindSpoken(heard_, QStringLiteral("Tentativa, casa 1: vazia, selecionada")));
}

// "Desistir" uncovers the code: the hidden pegs show and name the colours
// that the screen shows at their places; the colour bar and the entry row no
// longer show.
void TAtspiTest::giveUp()
{
    QVERIFY(Press(Middle(DesistirButton)));
    QVERIFY_HEARD([](const TTree& tree) {
        QStringList wrong;
        for (int slot = 1; slot <= SlotCount; ++slot) {
            const auto peg = FindSpoken(tree, QStringLiteral("Segredo, peça %1: ").arg(slot));
            if (!peg || !peg->showing || !NamesAColour(peg->name))
                wrong
                    << QStringLiteral("hidden peg %1 not uncovered: \"%2\"").arg(slot).arg(peg ? peg->name : QString());
        }
        for (const TSpoken& node : tree) {
            if ((node.name.startsWith(QLatin1String("Cor ")) || node.name.startsWith(QLatin1String("Tentativa")))
                && node.showing)
                wrong << QStringLiteral("still showing: \"%1\"").arg(node.name);
        }
        return wrong;
    });
    QStringList heard;
    for (int slot = 1; slot <= SlotCount; ++slot)
        heard << FindSpoken(heard_, QStringLiteral("Segredo, peça %1: ").arg(slot)).value_or(TSpoken{}).name;
    const auto seen = [this] {
        const QImage view = View();
        QStringList names;
        for (int slot = 1; slot <= SlotCount; ++slot)
            names << QStringLiteral("Segredo, peça %1: %2")
                         .arg(slot)
                         .arg(SpokenFillWord(ColourSeenAt(view, Middle(HiddenPeg(slot))), "vazio"));
        return names;
    };
    QTRY_COMPARE_WITH_TIMEOUT(seen(), heard, ChangeWaitMs);
}

void TAtspiTest::cleanupTestCase()
{
    if (listener_) {
        atspi_event_listener_deregister(listener_, "object:property-change:accessible-name", nullptr);
        g_object_unref(listener_);
    }
    desktop_.reset();
}

QTEST_GUILESS_MAIN(TAtspiTest)
#include "tst_atspi.moc"
