// What a screen reader finds at a point of the board, offscreen: the object
// the screen shows there, whether the reader asks the board's hit test (as
// the AT-SPI bus does for "the object at this point") or takes the first
// object at the point in the order the board lists them (as Orca's mouse
// review does). The colour bar and the entry row stand over the rows; the
// lid stands over the hidden pegs until the code is uncovered.
#include "boardfixture.h"
#include "boardgeometry.h"
#include "boardmoments.h"

#include <QAccessible>
#include <QAccessibleInterface>

using namespace Board;
using namespace BoardMoments;

namespace {

// As the AT-SPI bridge answers GetAccessibleAtPoint: the window's hit test,
// then the hit test of what it found, as deep as it goes.
QAccessibleInterface* HitTest(QAccessibleInterface* window, QPoint screen)
{
    QAccessibleInterface* found = nullptr;
    for (QAccessibleInterface* next = window->childAt(screen.x(), screen.y()); next;
         next = next->childAt(screen.x(), screen.y()))
        found = next;
    return found;
}

// As a reader that walks the tree: the first shown child, in the order
// listed, whose place holds the point, and in it the same, down to a leaf.
QAccessibleInterface* FirstListed(QAccessibleInterface* node, QPoint screen)
{
    for (int i = 0; i < node->childCount(); ++i) {
        QAccessibleInterface* child = node->child(i);
        if (!child || child->state().invisible || child->state().offscreen || !child->rect().contains(screen))
            continue;
        QAccessibleInterface* inside = FirstListed(child, screen);
        return inside ? inside : child;
    }
    return nullptr;
}

QString NameOf(const QAccessibleInterface* node)
{
    return node ? node->text(QAccessible::Name) : QStringLiteral("(nothing)");
}

using namespace BarShape;

} // namespace

class TBoardHitTest : public QObject {
    Q_OBJECT

private slots:
    void shownObjectAtPoint_data();
    void shownObjectAtPoint();
    void coveredPegsNotShown_data();
    void coveredPegsNotShown();
    void uncoveredPegsShown_data();
    void uncoveredPegsShown();

private:
    TBoardFixture board_;
};

void TBoardHitTest::shownObjectAtPoint_data()
{
    QTest::addColumn<int>("moment");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QString>("name");

    struct TRow {
        TMoment moment;
        const char* place;
        QPoint point;
        const char* name;
    };
    const TRow rows[] = {
        // The colour bar over row 2 and the entry row over row 1.
        {Fresh, "bar's aqua over row 2", Middle(ColourShapeAt(1, Aqua)), "Cor azul-piscina"},
        {Fresh, "bar's red over row 2", Middle(ColourShapeAt(1, Red)), "Cor vermelho"},
        {Fresh, "bar's yellow over row 2", Middle(ColourShapeAt(1, Yellow)), "Cor amarelo"},
        {Fresh, "bar between shapes", Middle(ColourShapeAt(1, Aqua)) + QPoint(ColourShapeSize / 2 + 1, 0), "Cores"},
        {Fresh, "entry slot 1 over peg 1 of row 1", Middle(EntrySlot(1, 1)), "Tentativa, casa 1: vazia, selecionada"},
        {Fresh, "entry slot 4 over peg 4 of row 1", Middle(EntrySlot(1, 4)), "Tentativa, casa 4: vazia"},
        {Fresh, "entry row between slots", Middle(EntrySlot(1, 1)) + QPoint(EntrySlotSize / 2 + 2, 0), "Tentativa"},
        // The rows elsewhere.
        {Fresh, "row 3 peg 1", Middle(Peg(3, 1)), "Linha 3, peça 1: vazio"},
        {Fresh, "row 10 peg 4", Middle(Peg(10, 4)), "Linha 10, peça 4: vazio"},
        {Fresh, "row 1 hole 4", Middle(Hole(1, 4)), "Linha 1, furo 4: vazio"},
        {Fresh, "row 2 hole 1, beside the bar", Middle(Hole(2, 1)), "Linha 2, furo 1: vazio"},
        // The lid over the hidden pegs.
        {Fresh, "lid over hidden peg 1", Middle(HiddenPeg(1)), "Tampa"},
        {Fresh, "lid over hidden peg 4", Middle(HiddenPeg(4)), "Tampa"},
        {MidTry, "painted entry slot 1", Middle(EntrySlot(1, 1)), "Tentativa, casa 1: vermelho"},
        {MidTry, "selected entry slot 2", Middle(EntrySlot(1, 2)), "Tentativa, casa 2: amarelo, selecionada"},
        {MidTry, "bar's red", Middle(ColourShapeAt(1, Red)), "Cor vermelho"},
        // After a try the bar stands over row 3 and the entry row over row 2.
        {AfterTry, "played peg 1", Middle(Peg(1, 1)), "Linha 1, peça 1: vermelho"},
        {AfterTry, "played peg 4", Middle(Peg(1, 4)), "Linha 1, peça 4: azul"},
        {AfterTry, "black mark", Middle(Hole(1, 4)), "Linha 1, furo 4: preto"},
        {AfterTry, "white mark", Middle(Hole(1, 3)), "Linha 1, furo 3: branco"},
        {AfterTry, "bar's aqua over row 3 peg 1", Middle(ColourShapeAt(2, Aqua)), "Cor azul-piscina"},
        {AfterTry, "bar over row 3 at its peg 1", Middle(Peg(3, 1)), "Cor azul-piscina"},
        {AfterTry, "entry slot 1 over row 2", Middle(EntrySlot(2, 1)), "Tentativa, casa 1: vazia, selecionada"},
        {AfterTry, "lid", Middle(HiddenPeg(2)), "Tampa"},
        // "Desistir" uncovers the code and takes away the bar and the entry row.
        {AfterReveal, "uncovered peg 1", Middle(HiddenPeg(1)), "Segredo, peça 1: vermelho"},
        {AfterReveal, "uncovered peg 4", Middle(HiddenPeg(4)), "Segredo, peça 4: lilás"},
        {AfterReveal, "lid beside the uncovered pegs", LidPicture.topLeft() + QPoint(2, 2), "Tampa"},
        {AfterReveal, "row 2 peg 1, where the entry row stood", Middle(EntrySlot(2, 1)), "Linha 2, peça 1: vazio"},
        {AfterReveal, "row 3 peg 1, where the bar stood", Middle(ColourShapeAt(2, Aqua)), "Linha 3, peça 1: vazio"},
        {AfterReveal, "played peg 2", Middle(Peg(1, 2)), "Linha 1, peça 2: amarelo"},
        {AfterNewGame, "bar's aqua over row 2 again", Middle(ColourShapeAt(1, Aqua)), "Cor azul-piscina"},
        {AfterNewGame, "entry slot 1 over row 1 again", Middle(EntrySlot(1, 1)),
         "Tentativa, casa 1: vazia, selecionada"},
        {AfterNewGame, "lid again", Middle(HiddenPeg(1)), "Tampa"},
    };
    for (const TRow& row : rows)
        QTest::addRow("%s: %s", MomentNames[row.moment], row.place)
            << int(row.moment) << row.point << QString::fromUtf8(row.name);
}

void TBoardHitTest::shownObjectAtPoint()
{
    QFETCH(int, moment);
    QFETCH(QPoint, point);
    QFETCH(QString, name);

    Reach(board_, TMoment(moment));
    if (QTest::currentTestFailed())
        return;
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(board_.Board.get());
    const QPoint screen = board_.Board->mapToGlobal(point);
    QCOMPARE(NameOf(HitTest(window, screen)), name);
    QCOMPARE(NameOf(FirstListed(window, screen)), name);
}

void TBoardHitTest::coveredPegsNotShown_data()
{
    QTest::addColumn<int>("moment");
    QTest::addColumn<int>("row");
    QTest::addRow("fresh: row 1 under the entry row") << int(Fresh) << 1;
    QTest::addRow("fresh: row 2 under the bar") << int(Fresh) << 2;
    QTest::addRow("after try: row 2 under the entry row") << int(AfterTry) << 2;
    QTest::addRow("after try: row 3 under the bar") << int(AfterTry) << 3;
}

void TBoardHitTest::uncoveredPegsShown_data()
{
    QTest::addColumn<int>("moment");
    QTest::addColumn<int>("row");
    QTest::addRow("after try: row 1, played") << int(AfterTry) << 1;
    QTest::addRow("after reveal: row 2, where the entry row stood") << int(AfterReveal) << 2;
    QTest::addRow("after reveal: row 3, where the bar stood") << int(AfterReveal) << 3;
}

void TBoardHitTest::uncoveredPegsShown()
{
    QFETCH(int, moment);
    QFETCH(int, row);

    Reach(board_, TMoment(moment));
    if (QTest::currentTestFailed())
        return;
    for (int slot = 1; slot <= Board::SlotCount; ++slot) {
        QWidget* peg = board_.Widget(QStringLiteral("p%1%2").arg(row).arg(slot));
        const QAccessible::State state = QAccessible::queryAccessibleInterface(peg)->state();
        QVERIFY2(!state.invisible && !state.offscreen, qPrintable(peg->objectName()));
    }
}

// A peg that the colour bar or the entry row covers is not shown, though
// its rim peeks out below the entry row; a reader finds what covers it.
// Uncovered (the try played, the code given up), it shows again. What lies
// covered is always an empty peg.
void TBoardHitTest::coveredPegsNotShown()
{
    QFETCH(int, moment);
    QFETCH(int, row);

    Reach(board_, TMoment(moment));
    if (QTest::currentTestFailed())
        return;
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(board_.Board.get());
    for (int slot = 1; slot <= Board::SlotCount; ++slot) {
        const QAccessibleInterface* peg
            = QAccessible::queryAccessibleInterface(board_.Widget(QStringLiteral("p%1%2").arg(row).arg(slot)));
        const QString name = QStringLiteral("Linha %1, peça %2: vazio").arg(row).arg(slot);
        QCOMPARE(peg->text(QAccessible::Name), name);
        QVERIFY(!peg->state().invisible && peg->state().offscreen);
        const QPoint middle = board_.Board->mapToGlobal(Middle(Peg(row, slot)));
        QVERIFY(peg->rect().contains(middle));
        QVERIFY2(NameOf(HitTest(window, middle)) != name, "the covered peg is found over what covers it");
    }
}

QTEST_MAIN(TBoardHitTest)
#include "tst_boardhittest.moc"
