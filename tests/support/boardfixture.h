#pragma once

#include "board/Main.h"
#include "boardcolours.h"
#include "modalwatch.h"
#include "scriptedrandom.h"
#include "widgets/bevelpanel.h"
#include "widgets/circleshape.h"

#include <QColor>
#include <QPushButton>
#include <QTest>

#include <initializer_list>
#include <memory>

// The real board window with a scripted source: the test decides the hidden
// code and where the marks land.
struct TBoardFixture {
    TScriptedRandom Random;
    std::unique_ptr<TGame> Board;

    // Shows the board and waits for its first activation, which starts a game
    // whose hidden code is `secret` (four different codes).
    bool Start(std::initializer_list<int> secret = {0, 1, 2, 3});

    // Components by name; a test that names a missing one stops.
    TCircleShape* Shape(const QString& name) const;
    TBevelPanel* Panel(const QString& name) const;
    QPushButton* Button(const QString& name) const;
    QWidget* Widget(const QString& name) const;

    QColor Fill(const QString& name) const { return Shape(name)->brushColor(); }
    QColor Outline(const QString& name) const { return Shape(name)->penColor(); }

    // A press and release of a mouse button (the left one unless told),
    // with the keys given, at the middle of a circle shape.
    void Press(const QString& name, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers keys = {});
    // Presses the entry slot, then the colour shape.
    void Paint(int slot, const QString& colourShape);
    // Paints the four slots with the given colour shapes and submits the try;
    // the holes come from `holeDraws` (four draws of 4), as the source is told.
    void PlayTry(const QStringList& colourShapes, std::initializer_list<int> holeDraws = {0, 1, 2, 3});
    // Paints the hidden code into the entry row, so that "Submeter" wins,
    // and tells the source where the marks land (holes 1 to 4 in turn).
    void PaintWinningTry();
    void Click(const QString& button);

    // Everything of the board and the game behind it that an input could
    // change, one line each: the game's state (the hidden code, the entry
    // row, the choices, the reseeds of the source), the board's visibility,
    // and every component of the board window with its place, visibility,
    // enabled state and, for a circle, its fill and outline. Two snapshots
    // alike: the input changed nothing. (A test of the real program sees the
    // board from outside only: BoardView::GameFace.)
    QStringList Snapshot() const;
};

// The colour shape of a code.
inline QString ColourShapeOfCode(int code) { return QLatin1String(CodeColours[code].Shape); }
