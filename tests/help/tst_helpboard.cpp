#include "board/Main.h"
#include "findnamed.h"
#include "modalwatch.h"
#include "widgets/circleshape.h"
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

// What the player can see of the board and the game behind it.
QStringList BoardPicture(const TGame& board)
{
    const TGameState& state = board.State();
    QStringList picture;
    QString secret;
    for (int slot = 1; slot <= SlotCount; ++slot)
        secret += QString::number(state.Secret[slot]) + QString::number(state.EntryCodes[slot]);
    picture << QStringLiteral("state %1 row %2 choices %3 slot %4")
                   .arg(secret)
                   .arg(state.Row)
                   .arg(state.ChoiceCount)
                   .arg(state.SelectedSlot);
    const QList<QWidget*> widgets = board.findChildren<QWidget*>();
    for (const QWidget* widget : widgets) {
        if (widget->window() != &board)
            continue; // the help window is the board's child too
        QString line = QStringLiteral("%1 %2 visible %3 enabled %4")
                           .arg(widget->objectName())
                           .arg(QVariant(widget->geometry()).toString())
                           .arg(widget->isVisibleTo(&board))
                           .arg(widget->isEnabled());
        if (const auto* shape = qobject_cast<const TCircleShape*>(widget))
            line += QStringLiteral(" fill %1 outline %2").arg(shape->brushColor().name(), shape->penColor().name());
        picture << line;
    }
    return picture;
}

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

class THelpFromBoardTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void helpIsModalAndFreshEachTime_data();
    void helpIsModalAndFreshEachTime();

private:
    TClockRandom random_;
    TGame* board_ = nullptr;
};

void THelpFromBoardTest::init()
{
    board_ = new TGame(nullptr, random_);
    board_->show();
    QVERIFY(QTest::qWaitForWindowActive(board_));
    QCOMPARE(board_->State().Row, 1);
    // A try under way, so that a new game would show; pressed the way the
    // test presses while the help window is open, to show that it can reach.
    PressThroughWindow(*board_, FindNamed<TCircleShape>(*board_, "Atual3"));
    PressThroughWindow(*board_, FindNamed<TCircleShape>(*board_, "sbVerde"));
    QCOMPARE(board_->State().SelectedSlot, 3);
    QCOMPARE(board_->State().ChoiceCount, 1);
}

void THelpFromBoardTest::cleanup()
{
    delete board_;
    board_ = nullptr;
}

void THelpFromBoardTest::helpIsModalAndFreshEachTime_data()
{
    QTest::addColumn<bool>("byEscape");
    QTest::newRow("closed by its close box") << false;
    QTest::newRow("closed by Esc") << true;
}

void THelpFromBoardTest::helpIsModalAndFreshEachTime()
{
    QFETCH(bool, byEscape);
    TGame& board = *board_;
    const QStringList before = BoardPicture(board);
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
            PressThroughWindow(board, FindNamed<QPushButton>(board, "btNovoJogo"));
            PressThroughWindow(board, FindNamed<TCircleShape>(board, "sbVermelho"));
            QCOMPARE(BoardPicture(board), before);
            // Leave something behind that a reused window would still show.
            QTextEdit* texto = FindNamed<QTextEdit>(*help, "Texto");
            QTest::keySequence(texto, QKeySequence::SelectAll);
            texto->verticalScrollBar()->setValue(texto->verticalScrollBar()->maximum());
        },
        close);
    QVERIFY2(first.isNull() || !first->isVisible(), "the help window is still shown");
    QTRY_VERIFY2(first.isNull(), "the help window was not destroyed");
    QCOMPARE(fHelp, nullptr);
    QCOMPARE(BoardPicture(board), before);

    // Back to the board, and away and back again: no new game starts.
    QTRY_VERIFY(board.isActiveWindow());
    QWidget elsewhere;
    elsewhere.show();
    QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
    board.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&board));
    QCOMPARE(BoardPicture(board), before);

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
    QCOMPARE(BoardPicture(board), before);
}

QTEST_MAIN(THelpFromBoardTest)
#include "tst_helpboard.moc"
