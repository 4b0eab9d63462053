// The board as built: every component's name, kind, parent, place and look,
// the rows, the stacking order and the window's own properties.
#include "boardfixture.h"
#include "boardgeometry.h"
#include "findnamed.h"
#include "iconpicture.h"
#include "windows/apptitle.h"

#include <QLabel>
#include <QToolButton>

// Checks the main window as its constructor leaves it, with no game started and the window never
// shown. Before each test function, and before each row of its data, init() builds a fresh board
// and cleanup() destroys it, so no check sees what another one did. The checks look widgets up by
// object name and compare parent, geometry, colours, captions and child order with literal values
// or the Board constants. The functions ending in _data supply the rows that the function of the
// same name fetches. The lid panel has no name and is reached as the parent of "Tampa".
class TBoardLayoutTest : public QObject {
    Q_OBJECT

private:
    // Built but never shown: the values as the layout gives them.
    TScriptedRandom random_;
    // Declared after random_, which its constructor is given, so the board is destroyed first even
    // if cleanup() has not run.
    std::unique_ptr<TGame> board_;

    // Searches the current board only, so a pointer it returns must not be kept past the cleanup()
    // of the same row. Without a template argument it looks for a plain QWidget, whatever the real
    // class.
    template <typename T = QWidget> T* Find(const QString& name) const { return FindNamed<T>(*board_, name); }

private slots:
    // The program's entry gives the application its icon; the board shows
    // it unless it sets another.
    void initTestCase() { QApplication::setWindowIcon(ApplicationIcon()); }
    void init() { board_ = std::make_unique<TGame>(nullptr, random_); }
    void cleanup() { board_.reset(); }

    // The window's caption, name, size, flags and face: tst_windowvalues.
    // Its icon is the program's (what the real window hands the window
    // system: tst_realwindow).
    void windowIcon()
    {
        // The comparison yields a text, empty when the pictures agree; comparing it with an empty
        // string makes a failure print the difference itself.
        QCOMPARE(IconDifference(board_->windowIcon().pixmap(QSize(32, 32)).toImage(), ProgramIconPicture), QString());
    }

    void components_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QRect>("place");
        // The name serves both as the row's tag and as its first column. The texts are turned into
        // QString because the streamed types must match the declared columns exactly.
        auto row = [](const char* name, const char* kind, const char* parent, QRect place) {
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(kind) << QString::fromLatin1(parent)
                                << place;
        };
        // Places are relative to the parent named in the row, not to the window. "Game" is the
        // object name of the board itself.
        row("Panel1", "TBevelPanel", "Game", QRect(QPoint(0, 0), Board::ClientSize));
        row("sbHelp", "QToolButton", "Panel1", {4, 5, 45, 41});
        // The label fills the lid inside its frame of 3: 3 + 172 + 3 gives the lid's width of 178,
        // and 3 + 40 + 3 its height of 46.
        row("Tampa", "QLabel", "", {3, 3, 172, 40});
        row("Segredo1", "TCircleShape", "", {10, 6, 34, 34});
        row("Segredo2", "TCircleShape", "", {51, 6, 34, 34});
        row("Segredo3", "TCircleShape", "", {93, 6, 34, 34});
        row("Segredo4", "TCircleShape", "", {134, 6, 34, 34});
        row("Desisitir", "QPushButton", "Panel1", {232, 55, 63, 23});
        row("btSair", "QPushButton", "Panel1", {232, 80, 63, 23});
        row("btNovoJogo", "QPushButton", "Panel1", {232, 105, 63, 25});
        row("btSubmeter", "QPushButton", "Panel1", {232, 133, 63, 25});
        // This panel is as high as its pegs, 34, and they sit at top 0, which leaves no room for a
        // frame; panelFrames() expects a frame width of 0 here.
        row("Atual", "TBevelPanel", "Panel1", {55, 299, 169, 34});
        row("Atual1", "TCircleShape", "Atual", {6, 0, 34, 34});
        row("Atual2", "TCircleShape", "Atual", {46, 0, 34, 34});
        row("Atual3", "TCircleShape", "Atual", {90, 0, 34, 34});
        row("Atual4", "TCircleShape", "Atual", {130, 0, 34, 34});
        row("PainelCores", "TBevelPanel", "Panel1", {54, 247, 171, 39});
        row("sbAzulPiscina", "TCircleShape", "PainelCores", {5, 7, 25, 25});
        row("sbVerde", "TCircleShape", "PainelCores", {32, 7, 25, 25});
        row("sbVermelho", "TCircleShape", "PainelCores", {59, 7, 25, 25});
        row("sbLilas", "TCircleShape", "PainelCores", {87, 7, 25, 25});
        row("Shape5", "TCircleShape", "PainelCores", {114, 7, 25, 25});
        row("sbAmarelo", "TCircleShape", "PainelCores", {141, 7, 25, 25});
    }

    // An empty parent name stands for the lid panel, which has no name.
    void components()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(QString, parent);
        QFETCH(QRect, place);
        QWidget* component = Find(name);
        QVERIFY(component);
        // Found as a QWidget, the component is then checked for its exact class: a subclass with
        // its own meta-object would fail here, though a cast would accept it.
        QCOMPARE(QString::fromLatin1(component->metaObject()->className()), kind);
        QCOMPARE(component->parentWidget()->objectName(), parent);
        QCOMPARE(component->geometry(), place);
        // An empty name alone would match any unnamed parent, so the lid is also pinned down by
        // its own parent and its place.
        if (parent.isEmpty()) {
            QCOMPARE(component->parentWidget()->parentWidget(), Find("Panel1"));
            QCOMPARE(component->parentWidget()->geometry(), QRect(51, 3, 178, 46));
        }
    }

    void boardRows_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("top");
        QTest::addColumn<QString>("resultPanel");
        // Row 10 is at the top and each row is 41 high, so top is 50 + 41 * (10 - row): row 7
        // gives 50 + 123 = 173. The result panels are numbered the other way, from the top down,
        // as 11 - row: row 7 has "pr4".
        for (const auto& [row, top, panel] : {std::tuple{10, 50, "pr1"},
                                              {9, 91, "pr2"},
                                              {8, 132, "pr3"},
                                              {7, 173, "pr4"},
                                              {6, 214, "pr5"},
                                              {5, 255, "pr6"},
                                              {4, 296, "pr7"},
                                              {3, 337, "pr8"},
                                              {2, 378, "pr9"},
                                              {1, 419, "pr10"}})
            QTest::addRow("row %d", row) << row << top << QString::fromLatin1(panel);
    }

    void boardRows()
    {
        QFETCH(int, row);
        QFETCH(int, top);
        QFETCH(QString, resultPanel);
        auto* board = Find<TBevelPanel>(QStringLiteral("pp%1").arg(row));
        QVERIFY(board);
        QCOMPARE(board->parentWidget()->objectName(), QStringLiteral("Panel1"));
        // The result panel covers x from 5 to 49 and the peg panel starts at 51, so one column
        // stays free between them.
        QCOMPARE(board->geometry(), QRect(51, top, 178, 41));
        auto* results = Find<TBevelPanel>(resultPanel);
        QVERIFY(results);
        QCOMPARE(results->parentWidget()->objectName(), QStringLiteral("Panel1"));
        QCOMPARE(results->geometry(), QRect(5, top, 45, 41));

        // Names count from 1 and the place tables from 0, hence n - 1.
        for (int n = 1; n <= 4; ++n) {
            auto* peg = Find<TCircleShape>(QStringLiteral("p%1%2").arg(row).arg(n));
            QVERIFY(peg);
            QCOMPARE(peg->parentWidget(), board);
            QCOMPARE(peg->geometry(), QRect(Board::PegLefts[n - 1], Board::PegTop, Board::PegSize, Board::PegSize));
            // Holes carry the number of their row, not of their panel: "r101" lies in "pr1", and
            // "r11" in "pr10".
            auto* hole = Find<TCircleShape>(QStringLiteral("r%1%2").arg(row).arg(n));
            QVERIFY(hole);
            QCOMPARE(hole->parentWidget(), results);
            QCOMPARE(hole->geometry(), QRect(Board::HolePlaces[n - 1], QSize(Board::HoleSize, Board::HoleSize)));
        }
    }

    // Every board peg, result hole, hidden peg and entry slot starts silver
    // with a black outline; the colour shapes carry their colours.
    void shapesAsBuilt()
    {
        const QList<TCircleShape*> shapes = board_->findChildren<TCircleShape*>();
        // Board pegs, result holes, hidden pegs, entry slots and colour shapes, 94 in all. An
        // extra or missing shape fails here, even one that no other check names.
        QCOMPARE(shapes.size(), 40 + 40 + 4 + 4 + 6);
        QStringList colourShapes;
        for (const TCodeColour& code : CodeColours)
            colourShapes << QLatin1String(code.Shape);
        for (TCircleShape* shape : shapes) {
            QCOMPARE(shape->penColor(), Black);
            if (!colourShapes.contains(shape->objectName()))
                QCOMPARE(shape->brushColor(), Silver);
        }
        // The names were gathered in the order of CodeColours, so the index into the list is the
        // colour's code.
        for (int code = 0; code < CodeCount; ++code)
            QCOMPARE(Find<TCircleShape>(colourShapes[code])->brushColor(), CodeColour(code));
    }

    // Composed names have a single reading.
    void lookupByName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QRect>("place");
        // The last digit is the place in the row and the digits before it are the row: "p101" is
        // peg 1 of row 10, while "p11" is peg 1 of row 1.
        QTest::newRow("p101") << "p101"
                              << "pp10" << QRect(10, 4, 34, 34);
        QTest::newRow("p11") << "p11"
                             << "pp1" << QRect(10, 4, 34, 34);
        QTest::newRow("p34") << "p34"
                             << "pp3" << QRect(134, 4, 34, 34);
        QTest::newRow("r104") << "r104"
                              << "pr1" << QRect(25, 22, 15, 15);
        QTest::newRow("r14") << "r14"
                             << "pr10" << QRect(25, 22, 15, 15);
        QTest::newRow("r102") << "r102"
                              << "pr1" << QRect(25, 4, 15, 15);
    }

    void lookupByName()
    {
        QFETCH(QString, name);
        QFETCH(QString, parent);
        QFETCH(QRect, place);
        const QList<QWidget*> found = board_->findChildren<QWidget*>(name);
        // Exactly one match rules out two widgets sharing a name. It also guards first(), which
        // must not be called on an empty list; a failed comparison leaves the function.
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first()->parentWidget()->objectName(), parent);
        QCOMPARE(found.first()->geometry(), place);
    }

    void panelFrames()
    {
        // The first and last panel of each series stand for the rest.
        for (const char* name : {"Panel1", "pp1", "pp10", "pr1", "pr10"}) {
            auto* panel = Find<TBevelPanel>(name);
            QCOMPARE(panel->outerBevel(), TBevelPanel::Raised);
            QCOMPARE(panel->innerBevel(), TBevelPanel::Lowered);
            QCOMPARE(panel->frameWidth(), 3);
        }
        auto* lid = Find("Tampa")->parentWidget();
        QCOMPARE(lid->objectName(), QString());
        QCOMPARE(qobject_cast<TBevelPanel*>(lid)->frameWidth(), 3);
        QCOMPARE(Find<TBevelPanel>("PainelCores")->outerBevel(), TBevelPanel::Raised);
        QCOMPARE(Find<TBevelPanel>("PainelCores")->innerBevel(), TBevelPanel::None);
        QCOMPARE(Find<TBevelPanel>("PainelCores")->frameWidth(), 1);
        QCOMPARE(Find<TBevelPanel>("Atual")->frameWidth(), 0);
    }

    // Later siblings are drawn above earlier ones.
    void stackingInPanel1()
    {
        QStringList order;
        // Qt keeps child widgets in stacking order, the lowest first, so the list of children can
        // be compared directly. The help button is skipped, and its place in the order is not
        // checked.
        for (QObject* child : Find("Panel1")->children()) {
            auto* widget = qobject_cast<QWidget*>(child);
            if (widget && widget->objectName() != QStringLiteral("sbHelp"))
                order << widget->objectName();
        }
        QStringList expected;
        // Each row gives its result panel, then its peg panel, from the top of the board down:
        // "pr1", "pp10", "pr2", "pp9" and so on to "pr10", "pp1".
        for (int row = 10; row >= 1; --row)
            expected << QStringLiteral("pr%1").arg(11 - row) << QStringLiteral("pp%1").arg(row);
        // The empty name is the lid, above the rows and below the buttons.
        expected << QString() << "btNovoJogo"
                 << "btSubmeter"
                 << "btSair"
                 << "Atual"
                 << "Desisitir"
                 << "PainelCores";
        QCOMPARE(order, expected);
    }

    void stackingInLid()
    {
        QStringList order;
        for (QObject* child : Find("Tampa")->parentWidget()->children())
            if (child->isWidgetType())
                order << child->objectName();
        // As built, the label lies behind the four hidden pegs. Starting a game moves it to the
        // end of this list, in front of them.
        QCOMPARE(order, (QStringList{"Tampa", "Segredo1", "Segredo2", "Segredo3", "Segredo4"}));
    }

    void captions_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("Desisitir") << "Desisitir"
                                   << "&Desistir" << true;
        QTest::newRow("btSair") << "btSair"
                                << "&Sair" << true;
        QTest::newRow("btNovoJogo") << "btNovoJogo"
                                    << "&Novo Jogo" << true;
        // Disabled as built, since no colour has been chosen yet. It shares the letter S with
        // "&Sair", so which of the two Alt+S reaches depends on this state.
        QTest::newRow("btSubmeter") << "btSubmeter"
                                    << "&Submeter" << false;
    }

    void captions()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(bool, enabled);
        auto* button = Find<QPushButton>(name);
        QCOMPARE(button->text(), text);
        QCOMPARE(button->isEnabled(), enabled);
        QVERIFY(button->icon().isNull());
        // The caption fits the button with room for its frame.
        QVERIFY2(button->fontMetrics().horizontalAdvance(QString(text).remove('&')) <= button->width() - 4,
                 qPrintable(text));
    }

    void helpButton()
    {
        auto* help = Find<QToolButton>("sbHelp");
        QCOMPARE(help->text(), QStringLiteral("Ajuda"));
        QCOMPARE(help->toolTip(), QStringLiteral("Informações sobre o jogo"));
        QCOMPARE(help->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        // Neither a click nor the Tab key may move the keyboard focus to this button.
        QCOMPARE(help->focusPolicy(), Qt::NoFocus);
        const QIcon icon = help->icon();
        QVERIFY(!icon.isNull());
        // The glyph's background is transparent; its disabled half differs.
        const QImage normal = icon.pixmap(16, 16, QIcon::Normal).toImage();
        const QImage disabled = icon.pixmap(16, 16, QIcon::Disabled).toImage();
        QCOMPARE(normal.size(), QSize(16, 16));
        // The bottom left pixel stands for the background; the size check before it keeps the
        // coordinates inside the image.
        QCOMPARE(qAlpha(normal.pixel(0, 15)), 0);
        QVERIFY(normal != disabled);
    }

    void onlyHelpHasHint()
    {
        for (QWidget* widget : board_->findChildren<QWidget*>()) {
            if (widget->objectName() == QStringLiteral("sbHelp"))
                continue;
            QVERIFY2(widget->toolTip().isEmpty(), qPrintable(widget->objectName()));
        }
        // findChildren() does not include the board itself, so its own hint is checked apart.
        QVERIFY(board_->toolTip().isEmpty());
    }

    void lidPicture()
    {
        auto* lid = Find<QLabel>("Tampa");
        // The picture is 164 by 42 and the label 172 by 40, so without scaling it would neither
        // fill the width nor fit the height.
        QVERIFY(lid->hasScaledContents());
        QCOMPARE(lid->pixmap().size(), QSize(164, 42));
    }

    // Nothing of the main panel's direct children is clipped off the client
    // area.
    void everythingInsideTheWindow()
    {
        // geometry() is relative to the parent. Panel1 starts at the window's origin, so the
        // places of its direct children are also window places; those of deeper widgets are not
        // and would make the comparison meaningless.
        for (QWidget* widget : Find("Panel1")->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            QVERIFY2(QRect(QPoint(0, 0), Board::ClientSize).contains(widget->geometry()),
                     qPrintable(widget->objectName()));
    }
};

// Creates the QApplication that widgets need before the first test function runs.
QTEST_MAIN(TBoardLayoutTest)
#include "tst_boardlayout.moc"
