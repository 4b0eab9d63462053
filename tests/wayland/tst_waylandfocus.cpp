// The focus moving inside the board on Wayland (headless sway): the board
// has the keyboard, so the program asks the compositor for nothing. Qt 6.4's
// platform asked for an activation token at every move, and never destroyed
// the token's object: the program's memory grew with every button clicked
// and every Tab over a long session.
#include "boardgeometry.h"
#include "boardview.h"
#include "realprogram.h"
#include "swaysession.h"
#include "testsettings.h"
#include "tracedgame.h"
#include "waituntil.h"

#include <QFileInfo>
#include <QTest>

namespace {

// The activation tokens the client asked for, in its trace.
qsizetype ActivationTokens(const QByteArray& trace) { return trace.count(".get_activation_token("); }

QStringList Keys(const QString& key) { return {QStringLiteral("-k"), key}; }

} // namespace

class TWaylandFocusTest : public QObject {
    Q_OBJECT

private slots:
    void focusMovesAskNothing_data();
    void focusMovesAskNothing();
};

void TWaylandFocusTest::focusMovesAskNothing_data()
{
    QTest::addColumn<QString>("mover");
    QTest::newRow("Tab") << QStringLiteral("Tab");
    QTest::newRow("Shift+Tab") << QStringLiteral("shift+Tab");
}

void TWaylandFocusTest::focusMovesAskNothing()
{
    QFETCH(QString, mover);
    QVERIFY_EXECUTABLE();
    const QString pointer = TestSettings::Text(TestSettings::WlClick);
    QVERIFY2(QFileInfo(pointer).isExecutable(), "TROVANA_TEST_WLCLICK names no program");
    TSwaySession session(pointer);
    QVERIFY_SESSION_RUNNING(session);
    TTracedGame game(session);
    QVERIFY(game.Start());
    const auto board = game.WaitForBoard(Board::ClientSize);
    QVERIFY2(board, "the board did not appear");
    QVERIFY(QTest::qWaitFor([&] { return session.Window(RealProgram::BoardCaption)->focused; }, 5000));
    const auto view = [&] { return session.Screenshot().copy(board->content); };
    QImage seen;
    const auto started = [](const QImage& shown) {
        return BoardView::CurrentRow(shown) == std::optional<int>(1) ? QStringList()
                                                                     : QStringList{QStringLiteral("no game started")};
    };
    QVERIFY_NOTHING_WRONG(
        WaitUntilSeen(view, started, RealProgram::ChangeWaitMs, seen, QStringLiteral("waylandfocus")));
    const qsizetype before = ActivationTokens(game.Trace());

    // Ten moves among the board's controls, then giving up by the letter:
    // once the code shows, every key before it has been taken.
    QStringList moves;
    const QStringList parts = mover.split(QLatin1Char('+'));
    for (int move = 0; move < 10; ++move)
        moves << (parts.size() == 2 ? QStringList{QStringLiteral("-M"), parts[0], QStringLiteral("-k"), parts[1],
                                                  QStringLiteral("-m"), parts[0]}
                                    : Keys(parts[0]));
    QVERIFY(session.Keys(moves));
    QVERIFY(session.Keys({QStringLiteral("-M"), QStringLiteral("alt"), QStringLiteral("-k"), QStringLiteral("d"),
                          QStringLiteral("-m"), QStringLiteral("alt")}));
    QVERIFY_NOTHING_WRONG(
        WaitUntilSeen(view, BoardView::CodeUncovered, RealProgram::ChangeWaitMs, seen, QStringLiteral("waylandfocus")));

    QCOMPARE(ActivationTokens(game.Trace()) - before, qsizetype(0));
}

QTEST_GUILESS_MAIN(TWaylandFocusTest)
#include "tst_waylandfocus.moc"
