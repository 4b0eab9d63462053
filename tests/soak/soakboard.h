#pragma once

#include "soakmodel.h"

#include <QList>
#include <QString>

class QPushButton;
class QWidget;
class TCircleShape;
struct TBoardFixture;

// The components the soak looks at, found once per board by their names.
struct TSoakParts {
    TCircleShape* Slot[5]{};     // 1..4
    TCircleShape* Colour[6]{};   // by code
    TCircleShape* Hidden[5]{};   // 1..4
    TCircleShape* Peg[11][5]{};  // row 1..10, slot 1..4
    TCircleShape* Hole[11][5]{}; // row 1..10, hole 1..4
    QWidget* Tampa = nullptr;
    QWidget* Lid = nullptr;
    QWidget* Bar = nullptr;
    QWidget* Entry = nullptr;
    QPushButton* Submit = nullptr;
    QPushButton* NewGame = nullptr;
    QPushButton* GiveUp = nullptr;
    QPushButton* Leave = nullptr;
    QWidget* Help = nullptr;
    QList<QWidget*> Inert; // shapes and panels without handlers

    void Find(const TBoardFixture& f);
    // The entry slot (1..4) this shape is, or 0.
    int SlotNumber(const TCircleShape* shape) const;
    // The code of this colour shape, or -1.
    int CodeOfShape(const TCircleShape* shape) const;
};

// Everything the board shows of the game, against the model: the state, the
// buttons, what is shown and where, the fills and outlines, every row's pegs
// and marks. Returns what differs, or nothing.
QString CheckBoard(const TSoakParts& parts, const QWidget& board, const TGameState& state, const TSoakModel& model);
