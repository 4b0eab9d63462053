#pragma once

#include "boardfixture.h"

#include <QList>
#include <QStringList>
#include <QTest>

#include <initializer_list>

// The game the offscreen accessibility tests play: the hidden code red,
// aqua, yellow, fuchsia; a try of red, yellow, lime and blue earns a black
// mark for slot 1 and a white one for slot 2. The holes are drawn in
// reverse, so slot 1's mark lands in hole 4 and slot 2's in hole 3. Another
// code earns the try the same marks.
namespace BoardMoments {

inline const QList<int> Secret = {pcVermelho, pcAzulPiscina, pcAmarelo, pcLilas};
inline const QList<int> OtherSecret = {pcVermelho, pcLilas, pcAzulPiscina, pcAmarelo};
inline const QStringList Try = {"sbVermelho", "sbAmarelo", "sbVerde", "Shape5"};
inline const std::initializer_list<int> ReversedHoles = {3, 2, 1, 0};

// The moments of a game at which the board is read; mid-try, slots 1 and 2
// are painted red and yellow.
enum TMoment { Fresh, MidTry, AfterTry, AfterReveal, AfterNewGame };
inline const char* const MomentNames[] = {"fresh", "mid-try", "after try", "after reveal", "after new game"};

inline void Reach(TBoardFixture& board, TMoment moment, const QList<int>& secret = Secret)
{
    QVERIFY(board.Start({secret[0], secret[1], secret[2], secret[3]}));
    if (moment == MidTry) {
        board.Paint(1, QStringLiteral("sbVermelho"));
        board.Paint(2, QStringLiteral("sbAmarelo"));
        return;
    }
    if (moment == Fresh)
        return;
    board.PlayTry(Try, ReversedHoles);
    if (moment == AfterTry)
        return;
    board.Click(QStringLiteral("Desisitir"));
    if (moment == AfterReveal)
        return;
    // The new game hides the code in reverse: another code for another game.
    board.Random.Script({secret[3], secret[2], secret[1], secret[0]});
    board.Click(QStringLiteral("btNovoJogo"));
}

} // namespace BoardMoments
