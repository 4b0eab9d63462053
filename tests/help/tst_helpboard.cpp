// The help window opened from the board, closed by its close box or by Esc:
// it is modal, so that the board takes no input while it is open, and it is
// made afresh each time, so that nothing of the last one (a selection, a
// scrolled text) is left in the next; the board is as it was once it closes.
#include "boardfixture.h"
#include "findnamed.h"
#include "windows/help.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <functional>

namespace {

// A press at the middle of a component, as the window system would deliver
// it: through the window, where a modal window blocks it.
void PressThroughWindow(TGame& board, QWidget* component)
{
    const QPoint place = component->mapTo(&board, component->rect().center());
    QTest::mouseClick(board.windowHandle(), Qt::LeftButton, {}, place);
}

// Clicks the help button; while the help window runs its modal loop, calls
// `whileOpen` with it and then closes it with `close`.
void WithHelpOpen(TGame& board, const std::function<void(TfHelp*)>& whileOpen,
                  const std::function<void(TfHelp*)>& close)
{
    bool opened = false;
    {
        TModalWatch watch(
            [&](QWidget* modal) {
                auto* help = qobject_cast<TfHelp*>(modal);
                opened = help != nullptr;
                if (help)
                    whileOpen(help);
            },
            [&](QWidget* modal) {
                if (auto* help = qobject_cast<TfHelp*>(modal))
                    close(help);
                else
                    modal->close();
            });
        QTest::mouseClick(FindNamed<QToolButton>(board, "sbHelp"), Qt::LeftButton);
    }
    QVERIFY2(opened, "the help button opened no modal help window");
}

} // namespace

class THelpBoardTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void helpIsModalAndFreshEachTime_data();
    void helpIsModalAndFreshEachTime();

private:
    TBoardFixture f;
};

void THelpBoardTest::init()
{
    QVERIFY(f.Start());
    // A try under way, so that a new game would show; pressed the way the
    // test presses while the help window is open, to show that it can reach.
    PressThroughWindow(*f.Board, f.Shape("Atual3"));
    PressThroughWindow(*f.Board, f.Shape("sbVerde"));
    QCOMPARE(f.Board->State().SelectedSlot, 3);
    QCOMPARE(f.Board->State().ChoiceCount, 1);
}

void THelpBoardTest::cleanup() { f.Board.reset(); }

void THelpBoardTest::helpIsModalAndFreshEachTime_data()
{
    QTest::addColumn<bool>("byEscape");
    QTest::newRow("closed by its close box") << false;
    QTest::newRow("closed by Esc") << true;
}

void THelpBoardTest::helpIsModalAndFreshEachTime()
{
    QFETCH(bool, byEscape);
    TGame& board = *f.Board;
    const QStringList before = f.Snapshot();
    const auto close = [byEscape](TfHelp* help) {
        if (byEscape)
            QTest::keyClick(FindNamed<QTextEdit>(*help, "Texto"), Qt::Key_Escape);
        else
            help->close();
    };

    QPointer<TfHelp> first;
    WithHelpOpen(
        board,
        [&](TfHelp* help) {
            first = help;
            QCOMPARE(fHelp, help);
            QCOMPARE(help->parentWidget(), &board);
            QVERIFY(help->isModal());
            QVERIFY(help->isVisible());
            // The board takes no input meanwhile: a new game and a colour.
            PressThroughWindow(board, f.Button("btNovoJogo"));
            PressThroughWindow(board, f.Shape("sbVermelho"));
            QCOMPARE(f.Snapshot(), before);
            // Leave something behind that a reused window would still show.
            QTextEdit* texto = FindNamed<QTextEdit>(*help, "Texto");
            QTest::keySequence(texto, QKeySequence::SelectAll);
            texto->verticalScrollBar()->setValue(texto->verticalScrollBar()->maximum());
        },
        close);
    QVERIFY2(first.isNull() || !first->isVisible(), "the help window is still shown");
    QTRY_VERIFY2(first.isNull(), "the help window was not destroyed");
    QCOMPARE(fHelp, nullptr);
    QCOMPARE(f.Snapshot(), before);

    // Back to the board. (That coming back starts no game, after the help
    // window or another window, is tst_boardplay's reactivationStartsNoGame.)
    QTRY_VERIFY(board.isActiveWindow());

    WithHelpOpen(
        board,
        [&](TfHelp* help) {
            QVERIFY(help != first);
            QCOMPARE(fHelp, help);
            QTextEdit* texto = FindNamed<QTextEdit>(*help, "Texto");
            QVERIFY(!texto->textCursor().hasSelection());
            QCOMPARE(texto->verticalScrollBar()->value(), 0);
        },
        close);
    QCOMPARE(fHelp, nullptr);
    QCOMPARE(f.Snapshot(), before);
}

QTEST_MAIN(THelpBoardTest)
#include "tst_helpboard.moc"
