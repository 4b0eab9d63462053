#pragma once

#include "rules/gamestate.h"
#include "rules/randomsource.h"
#include "rules/submission.h"
#include "widgets/mousepress.h"

#include <QWidget>
#include <memory>

namespace Ui {
class TGame;
}
class TCircleShape;
class TBevelPanel;

// The game window: the board, the lid with the hidden pegs, the entry row,
// the colour bar and the buttons. It owns the one game state; the board
// itself is the only record of earlier tries.
class TGame : public QWidget {
    Q_OBJECT

public:
    // The window draws every hidden code and every order of the marks from
    // `random`, which must outlive it.
    TGame(QWidget* parent, TRandomSource& random);
    ~TGame() override;

    const TGameState& State() const { return state_; }

    void setVisible(bool visible) override;

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Starts the game on the board's first activation only.
    void FirstActivation();

    // Event handlers.
    void FormActivate();
    void btNovoJogoClick();
    void btSubmeterClick();
    void btSairClick();
    void DesisitirClick();
    void sbHelpClick();

    // Press handlers of the entry slots and the colour bar. Two layers for the
    // colours, as on the board: a press handler takes the press and hands a
    // plain left press to its colour's choice routine, which does the choice.
    void Atual1MouseDown(const TMousePress& press) { EntrySlotMouseDown(1, press); }
    void Atual2MouseDown(const TMousePress& press) { EntrySlotMouseDown(2, press); }
    void Atual3MouseDown(const TMousePress& press) { EntrySlotMouseDown(3, press); }
    void Atual4MouseDown(const TMousePress& press) { EntrySlotMouseDown(4, press); }
    void sbAzulPiscinaMouseDown(const TMousePress& press)
    {
        if (press.IsPlainLeft())
            sbAzulPiscinaClick();
    }
    void sbVerdeMouseDown(const TMousePress& press)
    {
        if (press.IsPlainLeft())
            sbVerdeClick();
    }
    void sbVermelhoMouseDown(const TMousePress& press)
    {
        if (press.IsPlainLeft())
            sbVermelhoClick();
    }
    void sbLilasMouseDown(const TMousePress& press)
    {
        if (press.IsPlainLeft())
            sbLilasClick();
    }
    void Shape5MouseDown(const TMousePress& press)
    {
        if (press.IsPlainLeft())
            sbAzulClick();
    }
    void sbAmareloMouseDown(const TMousePress& press)
    {
        if (press.IsPlainLeft())
            sbAmareloClick();
    }

    // Colour choice routines, one per colour of the bar.
    void sbAzulPiscinaClick() { PaintSelectedSlot(pcAzulPiscina); }
    void sbVerdeClick() { PaintSelectedSlot(pcVerde); }
    void sbVermelhoClick() { PaintSelectedSlot(pcVermelho); }
    void sbLilasClick() { PaintSelectedSlot(pcLilas); }
    void sbAzulClick() { PaintSelectedSlot(pcAzul); }
    void sbAmareloClick() { PaintSelectedSlot(pcAmarelo); }

    // Paints the selected entry slot and counts the choice in the rules.
    void PaintSelectedSlot(TPegColor code);
    void EntrySlotMouseDown(int slot, const TMousePress& press);

    // A new game drawn and shown.
    void StartNewGame();

    // Display steps shared by the handlers.
    void StartOfGameDisplay();
    void PlaceAtRow(int row);
    void ClearEntryRow();
    void OutlineSelectedSlot();
    void ClearBoardRows();
    void EndOfGameDisplay();
    void Reveal();
    void ShowWinMessage(const QString& message);

    // The steps of a submission, in the order the player sees them.
    void MoveEntryOn(const TRowResult& result);
    void PaintMarks(const TRowResult& result);
    void PaintPlayedPegs(const TRowResult& result);
    bool ShowOutcome(const TRowResult& result);

    // Board components by their composed names.
    TCircleShape* Shape(const QString& name) const;
    TBevelPanel* Panel(const QString& name) const;
    // The entry slots and the hidden pegs, 1..4.
    TCircleShape* EntrySlot(int slot) const;
    TCircleShape* HiddenPeg(int slot) const;

    void BuildBoardRows();
    void SetHelpGlyph();
    // The lid picture, from its larger rendering on dense screens.
    void SetLidPicture();

    std::unique_ptr<Ui::TGame> ui;
    TRandomSource& random_;
    TGameState state_;
    bool activated_ = false;
};

// The game window of the program.
extern TGame* Game;
