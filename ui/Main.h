#pragma once

#include "gamestate.h"
#include "mousepress.h"
#include "randomsource.h"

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
    explicit TGame(QWidget* parent = nullptr, TRandomSource& random = ProcessRandom());
    ~TGame() override;

    const TGameState& State() const { return state_; }

protected:
    void changeEvent(QEvent* event) override;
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
    void Atual1MouseDown(const TMousePress& press) { EntrySlotMouseDown(1, press); }
    void Atual2MouseDown(const TMousePress& press) { EntrySlotMouseDown(2, press); }
    void Atual3MouseDown(const TMousePress& press) { EntrySlotMouseDown(3, press); }
    void Atual4MouseDown(const TMousePress& press) { EntrySlotMouseDown(4, press); }
    void sbAzulPiscinaMouseDown(const TMousePress& press) { if (press.IsPlainLeft()) sbAzulPiscinaClick(); }
    void sbVerdeMouseDown(const TMousePress& press) { if (press.IsPlainLeft()) sbVerdeClick(); }
    void sbVermelhoMouseDown(const TMousePress& press) { if (press.IsPlainLeft()) sbVermelhoClick(); }
    void sbLilasMouseDown(const TMousePress& press) { if (press.IsPlainLeft()) sbLilasClick(); }
    void Shape5MouseDown(const TMousePress& press) { if (press.IsPlainLeft()) sbAzulClick(); }
    void sbAmareloMouseDown(const TMousePress& press) { if (press.IsPlainLeft()) sbAmareloClick(); }

    // Colour choice routines, one per colour of the bar.
    void sbAzulPiscinaClick() { ChooseColour(pcAzulPiscina); }
    void sbVerdeClick() { ChooseColour(pcVerde); }
    void sbVermelhoClick() { ChooseColour(pcVermelho); }
    void sbLilasClick() { ChooseColour(pcLilas); }
    void sbAzulClick() { ChooseColour(pcAzul); }
    void sbAmareloClick() { ChooseColour(pcAmarelo); }

    void ChooseColour(TPegColor code);
    void EntrySlotMouseDown(int slot, const TMousePress& press);

    // Display steps shared by the handlers.
    void StartOfGameDisplay();
    void PlaceAtRow(int row);
    void Reveal();
    void ShowWinMessage(const QString& message);
    void OutlineSelectedSlot();

    // Board components by their composed names.
    TCircleShape* Shape(const QString& name) const;
    TBevelPanel* Panel(const QString& name) const;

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
