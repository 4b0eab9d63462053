// What a screen reader hears of the board, read through Qt's accessibility
// interfaces on the offscreen platform: the name of every part at the main
// moments of a game, what is showing, the hidden code kept untold, and the
// name changes announced while a try is painted.
#include "boardcolours.h"
#include "boardfixture.h"
#include "boardmoments.h"
#include "windows1252.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

using namespace BoardMoments;

namespace {

QAccessibleInterface* Interface(TBoardFixture& board, const QString& name)
{
    return QAccessible::queryAccessibleInterface(board.Widget(name));
}

// Shown, and not covered by what stands over it.
bool Showing(const QAccessibleInterface* node) { return !node->state().invisible && !node->state().offscreen; }

// Every node under the window, depth first.
void Walk(QAccessibleInterface* node, QList<QAccessibleInterface*>& nodes)
{
    nodes << node;
    for (int i = 0; i < node->childCount(); ++i) {
        if (QAccessibleInterface* child = node->child(i))
            Walk(child, nodes);
    }
}

QList<QAccessibleInterface*> Tree(TBoardFixture& board)
{
    QList<QAccessibleInterface*> nodes;
    Walk(QAccessible::queryAccessibleInterface(board.Board.get()), nodes);
    return nodes;
}

// The name changes announced while it lives, as "object: new name". A
// screen reader switches the platform's accessibility on; so does the log,
// since Qt hands out no events while it is off.
class TAnnouncementLog {
public:
    TAnnouncementLog()
    {
        lines_.clear();
        QAccessible::installUpdateHandler(&Record);
        Platform()->setActive(true);
    }
    ~TAnnouncementLog()
    {
        Platform()->setActive(false);
        QAccessible::installUpdateHandler(nullptr);
    }

    QStringList For(const QStringList& objects) const
    {
        QStringList picked;
        for (const QString& line : lines_) {
            if (objects.contains(line.section(QStringLiteral(": "), 0, 0)))
                picked << line;
        }
        return picked;
    }

private:
    static QPlatformAccessibility* Platform() { return QGuiApplicationPrivate::platformIntegration()->accessibility(); }
    static void Record(QAccessibleEvent* event)
    {
        if (event->type() != QAccessible::NameChanged || !event->object())
            return;
        if (QAccessibleInterface* node = event->accessibleInterface())
            lines_ << event->object()->objectName() + QStringLiteral(": ") + node->text(QAccessible::Name);
    }
    static inline QStringList lines_;
};

} // namespace

class TBoardSpeechTest : public QObject {
    Q_OBJECT

private slots:
    void names_data();
    void names();
    void hiddenCodeUntold_data();
    void hiddenCodeUntold();
    void shapesArePicturesWithoutActions();
    void paintedTryAnnounced();
    void revealAnnounced();

private:
    TBoardFixture board_;
};

void TBoardSpeechTest::names_data()
{
    QTest::addColumn<int>("moment");
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("showing");

    struct TRow {
        TMoment moment;
        const char* object;
        const char* name;
        bool showing;
    };
    const TRow rows[] = {
        {Fresh, "sbAzulPiscina", "Cor azul-piscina", true},
        {Fresh, "sbVerde", "Cor verde", true},
        {Fresh, "sbVermelho", "Cor vermelho", true},
        {Fresh, "sbLilas", "Cor lilás", true},
        {Fresh, "Shape5", "Cor azul", true},
        {Fresh, "sbAmarelo", "Cor amarelo", true},
        {Fresh, "PainelCores", "Cores", true},
        {Fresh, "Atual", "Tentativa", true},
        {Fresh, "Atual1", "Tentativa, casa 1: vazia, selecionada", true},
        {Fresh, "Atual4", "Tentativa, casa 4: vazia", true},
        {Fresh, "p11", "Linha 1, peça 1: vazio", false}, // under the entry row
        {Fresh, "p21", "Linha 2, peça 1: vazio", false}, // under the colour bar
        {Fresh, "p31", "Linha 3, peça 1: vazio", true},
        {Fresh, "p104", "Linha 10, peça 4: vazio", true},
        {Fresh, "r11", "Linha 1, furo 1: vazio", true},
        {Fresh, "pp3", "Linha 3", true},
        {Fresh, "pp1", "Linha 1", false},
        {Fresh, "pr8", "Marcas da linha 3", true}, // result panels count from the top
        {Fresh, "Tampa", "Tampa", true},
        {Fresh, "Segredo1", "Segredo, peça 1: coberta", false},
        {Fresh, "Segredo4", "Segredo, peça 4: coberta", false},
        {MidTry, "Atual1", "Tentativa, casa 1: vermelho", true},
        {MidTry, "Atual2", "Tentativa, casa 2: amarelo, selecionada", true},
        {MidTry, "Atual3", "Tentativa, casa 3: vazia", true},
        {MidTry, "p11", "Linha 1, peça 1: vazio", false},
        {AfterTry, "p11", "Linha 1, peça 1: vermelho", true},
        {AfterTry, "p12", "Linha 1, peça 2: amarelo", true},
        {AfterTry, "p13", "Linha 1, peça 3: verde", true},
        {AfterTry, "p14", "Linha 1, peça 4: azul", true},
        {AfterTry, "r11", "Linha 1, furo 1: vazio", true},
        {AfterTry, "r12", "Linha 1, furo 2: vazio", true},
        {AfterTry, "r13", "Linha 1, furo 3: branco", true},
        {AfterTry, "r14", "Linha 1, furo 4: preto", true},
        {AfterTry, "p21", "Linha 2, peça 1: vazio", false},
        {AfterTry, "p31", "Linha 3, peça 1: vazio", false},
        {AfterTry, "p41", "Linha 4, peça 1: vazio", true},
        {AfterTry, "Atual1", "Tentativa, casa 1: vazia, selecionada", true},
        {AfterTry, "Atual4", "Tentativa, casa 4: vazia", true},
        {AfterTry, "Segredo1", "Segredo, peça 1: coberta", false},
        {AfterReveal, "Segredo1", "Segredo, peça 1: vermelho", true},
        {AfterReveal, "Segredo2", "Segredo, peça 2: azul-piscina", true},
        {AfterReveal, "Segredo3", "Segredo, peça 3: amarelo", true},
        {AfterReveal, "Segredo4", "Segredo, peça 4: lilás", true},
        {AfterReveal, "p11", "Linha 1, peça 1: vermelho", true},
        {AfterReveal, "r14", "Linha 1, furo 4: preto", true},
        {AfterReveal, "PainelCores", "Cores", false},
        {AfterReveal, "sbVerde", "Cor verde", false},
        {AfterReveal, "Atual1", "Tentativa, casa 1: vazia, selecionada", false},
        {AfterNewGame, "Segredo1", "Segredo, peça 1: coberta", false},
        {AfterNewGame, "p11", "Linha 1, peça 1: vazio", false},
        {AfterNewGame, "p31", "Linha 3, peça 1: vazio", true},
        {AfterNewGame, "r14", "Linha 1, furo 4: vazio", true},
        {AfterNewGame, "sbVerde", "Cor verde", true},
        {AfterNewGame, "Atual1", "Tentativa, casa 1: vazia, selecionada", true},
    };
    for (const TRow& row : rows)
        QTest::addRow("%s: %s", MomentNames[row.moment], row.object)
            << int(row.moment) << QString::fromUtf8(row.object) << QString::fromUtf8(row.name) << row.showing;
}

void TBoardSpeechTest::names()
{
    QFETCH(int, moment);
    QFETCH(QString, object);
    QFETCH(QString, name);
    QFETCH(bool, showing);

    Reach(board_, TMoment(moment));
    if (QTest::currentTestFailed())
        return;
    QAccessibleInterface* node = Interface(board_, object);
    QVERIFY(node);
    QCOMPARE(node->text(QAccessible::Name), name);
    QCOMPARE(Showing(node), showing);
}

void TBoardSpeechTest::hiddenCodeUntold_data()
{
    QTest::addColumn<int>("moment");
    QTest::addColumn<bool>("codeShown");
    QTest::addRow("fresh") << int(Fresh) << false;
    QTest::addRow("mid-try") << int(MidTry) << false;
    QTest::addRow("after try") << int(AfterTry) << false;
    QTest::addRow("after reveal") << int(AfterReveal) << true;
    QTest::addRow("after new game") << int(AfterNewGame) << false;
}

// Only what the screen shows is told: until the code is uncovered, every
// name in the tree is the same whatever the code is, and the hidden pegs are
// not showing. Uncovered, the hidden pegs show and name their colours. Every
// name is a text of the game, within Windows-1252.
void TBoardSpeechTest::hiddenCodeUntold()
{
    QFETCH(int, moment);
    QFETCH(bool, codeShown);

    QStringList told[2];
    const QList<int>* secrets[2] = {&Secret, &OtherSecret};
    for (int game = 0; game < 2; ++game) {
        Reach(board_, TMoment(moment), *secrets[game]);
        if (QTest::currentTestFailed())
            return;
        const QList<QAccessibleInterface*> tree = Tree(board_);
        int shapes = 0;
        for (QAccessibleInterface* node : tree) {
            const QString name = node->text(QAccessible::Name);
            QVERIFY2(ToWindows1252(name).has_value(), qPrintable(name));
            told[game] << name;
            shapes += qobject_cast<TCircleShape*>(node->object()) ? 1 : 0;
        }
        // Every peg, hole, slot and colour of the board is in the tree.
        QCOMPARE(shapes, board_.Board->findChildren<TCircleShape*>().size());
        for (int slot = 1; slot <= 4; ++slot) {
            const QAccessibleInterface* peg = Interface(board_, QStringLiteral("Segredo%1").arg(slot));
            const QString name = peg->text(QAccessible::Name);
            QCOMPARE(Showing(peg), codeShown);
            if (codeShown)
                QVERIFY2(name.endsWith(QStringLiteral(": ") + CodeWord((*secrets[game])[slot - 1])), qPrintable(name));
            else
                QVERIFY2(!NamesAColour(name), qPrintable(name));
        }
    }
    QCOMPARE(told[0].size(), told[1].size());
    if (!codeShown)
        QCOMPARE(told[0], told[1]);
}

// The board is played with the mouse alone: its shapes are pictures and its
// panels groups, and none offers screen readers anything to do.
void TBoardSpeechTest::shapesArePicturesWithoutActions()
{
    Reach(board_, Fresh);
    const QList<TCircleShape*> shapes = board_.Board->findChildren<TCircleShape*>();
    QCOMPARE(shapes.size(), 80 + 4 + 4 + 6);
    for (TCircleShape* shape : shapes) {
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(shape);
        QVERIFY(node);
        QCOMPARE(node->role(), QAccessible::Graphic);
        QVERIFY2(!node->actionInterface(), qPrintable(shape->objectName()));
        QVERIFY2(!node->text(QAccessible::Name).isEmpty(), qPrintable(shape->objectName()));
    }
    for (const char* panel : {"pp1", "pr10", "Atual", "PainelCores"}) {
        QAccessibleInterface* node = Interface(board_, QLatin1String(panel));
        QCOMPARE(node->role(), QAccessible::Grouping);
        QVERIFY2(!node->actionInterface(), panel);
    }
    QCOMPARE(QAccessible::queryAccessibleInterface(board_.Board.get())->role(), QAccessible::Window);
}

// A submission tells screen readers of each mark and peg as it is painted,
// in the order it paints them, and of nothing that keeps its name: the
// colour bar moving up, the hidden pegs.
void TBoardSpeechTest::paintedTryAnnounced()
{
    Reach(board_, MidTry);
    board_.Paint(3, QStringLiteral("sbVerde"));
    board_.Paint(4, QStringLiteral("Shape5"));
    const TAnnouncementLog log;
    board_.Random.Script(ReversedHoles);
    board_.Click(QStringLiteral("btSubmeter"));

    QStringList rowOne;
    for (int n = 1; n <= 4; ++n)
        rowOne << QStringLiteral("r1%1").arg(n) << QStringLiteral("p1%1").arg(n);
    QCOMPARE(log.For(rowOne),
             QStringList({
                 "r14: Linha 1, furo 4: preto",
                 "r13: Linha 1, furo 3: branco",
                 "p11: Linha 1, peça 1: vermelho",
                 "p12: Linha 1, peça 2: amarelo",
                 "p13: Linha 1, peça 3: verde",
                 "p14: Linha 1, peça 4: azul",
             }));
    // The entry slots empty for the next try, then the white outline goes
    // back to slot 1.
    QCOMPARE(log.For({"Atual1", "Atual2", "Atual3", "Atual4"}),
             QStringList({"Atual1: Tentativa, casa 1: vazia", "Atual2: Tentativa, casa 2: vazia",
                          "Atual3: Tentativa, casa 3: vazia", "Atual4: Tentativa, casa 4: vazia, selecionada",
                          "Atual1: Tentativa, casa 1: vazia, selecionada", "Atual4: Tentativa, casa 4: vazia"}));
    QCOMPARE(log.For({"Segredo1", "Segredo2", "Segredo3", "Segredo4", "sbVerde", "p21"}), QStringList());
}

// Uncovering the code announces the hidden pegs' colours.
void TBoardSpeechTest::revealAnnounced()
{
    Reach(board_, AfterTry);
    const TAnnouncementLog log;
    board_.Click(QStringLiteral("Desisitir"));

    QCOMPARE(log.For({"Segredo1", "Segredo2", "Segredo3", "Segredo4"}),
             QStringList({"Segredo1: Segredo, peça 1: vermelho", "Segredo2: Segredo, peça 2: azul-piscina",
                          "Segredo3: Segredo, peça 3: amarelo", "Segredo4: Segredo, peça 4: lilás"}));
    QCOMPARE(log.For({"sbVerde", "Atual1", "p11"}), QStringList());
}

QTEST_MAIN(TBoardSpeechTest)
#include "tst_boardspeech.moc"
