#pragma once

class QWidget;
class TCircleShape;

// What a screen reader says of each part of the board, in the game's words:
// the window gives each part its role once, when it builds the board, and the
// part then names what it shows at every moment ("Linha 3, peça 2: vermelho").
void SpeakAsBoardRow(QWidget& pegs, QWidget& marks, int row);
void SpeakAsBoardPeg(TCircleShape& peg, int row, int slot);
void SpeakAsResultHole(TCircleShape& hole, int row, int number);
void SpeakAsEntrySlot(TCircleShape& slot, int number);
// A hidden peg tells its colour only while it is uncovered.
void SpeakAsHiddenPeg(TCircleShape& peg, int number);
void SpeakAsColourChoice(TCircleShape& shape);

// Screen readers present the game window as a window (a frame, read out by
// its caption when it becomes active), not as Qt's default filler.
void SpeakAsGameWindow();
