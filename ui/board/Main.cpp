#include "board/Main.h"

#include "board/boardspeech.h"
#include "look/layoutfont.h"
#include "look/pictures.h"
#include "rules/submission.h"
#include "ui_Main.h"
#include "widgets/bevelpanel.h"
#include "widgets/centredmessagebox.h"
#include "widgets/circleshape.h"
#include "widgets/mnemonics.h"
#include "windows/apptitle.h"
#include "windows/help.h"
#include "windowsystem/modalblock.h"
#include "windowsystem/screencentre.h"

#include <QBitmap>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>

TGame* Game = nullptr;

namespace {

QColor ToQColor(TScreenColor color) { return QColor(color.Red, color.Green, color.Blue); }

QString Composed(const char* prefix, int first) { return QLatin1String(prefix) + QString::number(first); }

QString Composed(const char* prefix, int first, int second)
{
    return Composed(prefix, first) + QString::number(second);
}

// Board geometry: rows touch, row 1 at the bottom.
constexpr int BoardBottom = 460;
constexpr int RowHeight = 41;
constexpr int BoardPanelLeft = 51;
constexpr int BoardPanelWidth = 178;
constexpr int ResultPanelLeft = 5;
constexpr int ResultPanelWidth = 45;
constexpr int PegSize = 34;
constexpr int PegTop = 4;
constexpr int PegLefts[SlotCount] = {10, 51, 93, 134};
constexpr int HoleSize = 15;
constexpr QPoint HolePlaces[SlotCount] = {{4, 4}, {25, 4}, {4, 22}, {25, 22}};

TCircleShape* NewBoardShape(QWidget* parent, const QString& name, QRect place)
{
    auto* shape = new TCircleShape(parent);
    shape->setObjectName(name);
    shape->setGeometry(place);
    shape->setBrushColor(ToQColor(clSilver));
    shape->setPenColor(ToQColor(clBlack));
    return shape;
}

TBevelPanel* NewBoardPanel(QWidget* parent, const QString& name, QRect place)
{
    auto* panel = new TBevelPanel(parent);
    panel->setObjectName(name);
    panel->setGeometry(place);
    return panel;
}

} // namespace

TGame::TGame(QWidget* parent, TRandomSource& random)
    : QWidget(parent,
              Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                  | Qt::WindowCloseButtonHint),
      ui(std::make_unique<Ui::TGame>()),
      random_(random)
{
    InitPictureResources();
    SpeakAsGameWindow();
    ui->setupUi(this);
    setObjectName(QStringLiteral("Game"));
    // "&Submeter" and "&Sair" share their letter: the first takes it while it
    // is enabled. A letter's click still pending when the help window or the
    // win message opens is dropped, so nothing reaches the board while one is
    // open.
    new TMnemonicsInLayoutOrder(this);
    // The layout names the lid panel only so that the window can reach it;
    // on the board it carries no name.
    ui->lidPanel->setObjectName(QString());

    setFont(LayoutFont(TLayoutFace::Arial, 12));
    // The window keeps the size its layout gives it.
    setFixedSize(size());

    BuildBoardRows();
    // What screen readers hear of the parts laid out above (the rows name
    // theirs as they are built).
    for (int slot = 1; slot <= SlotCount; ++slot) {
        SpeakAsEntrySlot(*EntrySlot(slot), slot);
        SpeakAsHiddenPeg(*HiddenPeg(slot), slot);
    }
    for (TCircleShape* colour : ui->PainelCores->findChildren<TCircleShape*>())
        SpeakAsColourChoice(*colour);
    SetHelpGlyph();
    SetLidPicture();

    connect(ui->btNovoJogo, &QPushButton::clicked, this, &TGame::btNovoJogoClick);
    connect(ui->btSubmeter, &QPushButton::clicked, this, &TGame::btSubmeterClick);
    connect(ui->btSair, &QPushButton::clicked, this, &TGame::btSairClick);
    connect(ui->Desisitir, &QPushButton::clicked, this, &TGame::DesisitirClick);
    connect(ui->sbHelp, &QToolButton::clicked, this, &TGame::sbHelpClick);
    connect(ui->Atual1, &TCircleShape::mousePressed, this, &TGame::Atual1MouseDown);
    connect(ui->Atual2, &TCircleShape::mousePressed, this, &TGame::Atual2MouseDown);
    connect(ui->Atual3, &TCircleShape::mousePressed, this, &TGame::Atual3MouseDown);
    connect(ui->Atual4, &TCircleShape::mousePressed, this, &TGame::Atual4MouseDown);
    connect(ui->sbAzulPiscina, &TCircleShape::mousePressed, this, &TGame::sbAzulPiscinaMouseDown);
    connect(ui->sbVerde, &TCircleShape::mousePressed, this, &TGame::sbVerdeMouseDown);
    connect(ui->sbVermelho, &TCircleShape::mousePressed, this, &TGame::sbVermelhoMouseDown);
    connect(ui->sbLilas, &TCircleShape::mousePressed, this, &TGame::sbLilasMouseDown);
    connect(ui->Shape5, &TCircleShape::mousePressed, this, &TGame::Shape5MouseDown);
    connect(ui->sbAmarelo, &TCircleShape::mousePressed, this, &TGame::sbAmareloMouseDown);
}

TGame::~TGame() = default;

// Ten rows, each a board panel with four pegs and a result panel with four
// holes, stacked from the top row down beneath the lid panel and the buttons.
// The board panels are numbered like the rows, from the bottom; the result
// panels run the other way, from the top down ("pr1" stands beside row 10).
// Nothing looks a result panel up by its name; the holes in it carry the
// row's number.
void TGame::BuildBoardRows()
{
    for (int row = RowCount; row >= 1; --row) {
        const int top = BoardBottom - RowHeight * row;
        auto* results = NewBoardPanel(ui->Panel1, Composed("pr", RowCount + 1 - row),
                                      QRect(ResultPanelLeft, top, ResultPanelWidth, RowHeight));
        for (int hole = 1; hole <= SlotCount; ++hole)
            SpeakAsResultHole(*NewBoardShape(results, Composed("r", row, hole),
                                             QRect(HolePlaces[hole - 1], QSize(HoleSize, HoleSize))),
                              row, hole);
        auto* board
            = NewBoardPanel(ui->Panel1, Composed("pp", row), QRect(BoardPanelLeft, top, BoardPanelWidth, RowHeight));
        for (int slot = 1; slot <= SlotCount; ++slot)
            SpeakAsBoardPeg(
                *NewBoardShape(board, Composed("p", row, slot), QRect(PegLefts[slot - 1], PegTop, PegSize, PegSize)),
                row, slot);
        SpeakAsBoardRow(*board, *results, row);
        results->stackUnder(ui->lidPanel);
        board->stackUnder(ui->lidPanel);
    }
}

// The glyph holds two images side by side, normal and disabled. In the plain
// picture its bottom-left pixel's colour is transparent; the larger rendering
// carries its own transparency.
void TGame::SetHelpGlyph()
{
    const qreal ratio = devicePixelRatioF();
    QPixmap glyph = PictureForScale(QStringLiteral(":/pictures/helpglyph.bmp"), ratio);
    if (!glyph.hasAlphaChannel())
        glyph = WithKeyColourTransparent(glyph);
    const int half = glyph.width() / 2;
    QPixmap normal = glyph.copy(0, 0, half, glyph.height());
    QPixmap disabled = glyph.copy(half, 0, half, glyph.height());
    normal.setDevicePixelRatio(glyph.devicePixelRatio());
    disabled.setDevicePixelRatio(glyph.devicePixelRatio());
    QIcon icon;
    icon.addPixmap(normal, QIcon::Normal);
    icon.addPixmap(disabled, QIcon::Disabled);
    ui->sbHelp->setIcon(icon);
}

void TGame::SetLidPicture()
{
    ui->Tampa->setPixmap(PictureForScale(QStringLiteral(":/pictures/lid.bmp"), devicePixelRatioF()));
}

TCircleShape* TGame::Shape(const QString& name) const { return ui->Panel1->findChild<TCircleShape*>(name); }

TBevelPanel* TGame::Panel(const QString& name) const
{
    return ui->Panel1->findChild<TBevelPanel*>(name, Qt::FindDirectChildrenOnly);
}

TCircleShape* TGame::EntrySlot(int slot) const
{
    TCircleShape* const entry[SlotCount] = {ui->Atual1, ui->Atual2, ui->Atual3, ui->Atual4};
    return entry[slot - 1];
}

TCircleShape* TGame::HiddenPeg(int slot) const
{
    TCircleShape* const pegs[SlotCount] = {ui->Segredo1, ui->Segredo2, ui->Segredo3, ui->Segredo4};
    return pegs[slot - 1];
}

// Placed before it is first shown, so that the window is made in its place.
// A board shown again after its close takes input again.
void TGame::setVisible(bool visible)
{
    if (visible && !isVisible() && !activated_)
        CentreOnScreen(this);
    if (visible)
        setEnabled(true);
    QWidget::setVisible(visible);
}

void TGame::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (event->spontaneous() || activated_)
        return;
    // The program shows its board as the active window, and showing it is
    // its first activation. X11 reports the activation only once the window
    // is on the screen and painted, if at all (a window manager may keep the
    // focus elsewhere), so the first activation is taken here, before the
    // first paint: the first picture of the board is the first game.
    FirstActivation();
}

void TGame::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FirstActivation();
}

// The board is the program's main window: once it is closed, the program
// ends. Input still on its way acts on nothing: a release whose press came
// before the close, a click that Qt still delivers to the hidden window, a
// letter whose click is pending (disabled buttons are not clicked). The
// program asks for its end itself rather than leave it to Qt's quit on the
// last window's close: Qt cancels that quit when a window is shown before
// the quit is handled, and a window that has an owner (the help window, the
// win message) does not ask for it again as it closes. The request is
// handled once the close is done, in whatever loop runs then, and ends
// every loop.
void TGame::closeEvent(QCloseEvent* event)
{
    // The help window and the win message keep the board under them, also
    // from a close that Qt lets through (the compositor's, on Wayland).
    if (BlockedByModal(*this)) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
    setEnabled(false);
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

// Only the first activation starts a game; coming back to the board later
// (from the help window, the win message or another program) starts none.
void TGame::FirstActivation()
{
    if (activated_)
        return;
    activated_ = true;
    FormActivate();
}

void TGame::FormActivate() { StartNewGame(); }

void TGame::StartNewGame()
{
    StartGame(state_, random_);
    StartOfGameDisplay();
}

// The lid over the hidden pegs, which take the new code's colours unseen, and
// a fresh entry row over row 1 with the colour bar above it.
void TGame::StartOfGameDisplay()
{
    for (int slot = 1; slot <= SlotCount; ++slot)
        HiddenPeg(slot)->hide();
    ui->Tampa->raise();
    for (int slot = 1; slot <= SlotCount; ++slot)
        HiddenPeg(slot)->lower();
    ui->PainelCores->show();
    ui->Atual->show();
    PlaceAtRow(state_.Row);
    for (int slot = 1; slot <= SlotCount; ++slot)
        HiddenPeg(slot)->setBrushColor(ToQColor(ScreenColor(state_.Secret[slot])));
    ClearEntryRow();
    ui->btSubmeter->setEnabled(false);
}

void TGame::PlaceAtRow(int row)
{
    const TBevelPanel* board = Panel(Composed("pp", row));
    ui->PainelCores->move(ui->PainelCores->x(), board->y() - ui->PainelCores->height() - 1);
    ui->Atual->move(ui->Atual->x(), board->y() + 3);
}

// Every slot of the entry row empty, silver, the outline on the selected one.
void TGame::ClearEntryRow()
{
    for (int slot = 1; slot <= SlotCount; ++slot)
        EntrySlot(slot)->setBrushColor(ToQColor(clSilver));
    OutlineSelectedSlot();
}

// The outline follows the selection: to slot 1 when a game starts and after
// every try, to the pressed slot on a press.
void TGame::OutlineSelectedSlot()
{
    for (int slot = 1; slot <= SlotCount; ++slot)
        EntrySlot(slot)->setPenColor(ToQColor(EntryOutline(slot == state_.SelectedSlot)));
}

void TGame::PaintSelectedSlot(TPegColor code)
{
    EntrySlot(state_.SelectedSlot)->setBrushColor(ToQColor(ScreenColor(code)));
    if (::ChooseColor(state_, code))
        ui->btSubmeter->setEnabled(true);
}

void TGame::EntrySlotMouseDown(int slot, const TMousePress& press)
{
    if (press.IsPlainLeft())
        SelectSlot(state_, slot);
    OutlineSelectedSlot();
}

// A try, in the order the player sees it: the entry row moves on, the marks
// land in their holes, the try's colours fill the row, and the outcome shows.
void TGame::btSubmeterClick()
{
    const TRowResult result = SubmitRow(state_, random_);
    if (result.ScoredRow < 1)
        return; // nothing was scored; the button is never enabled then

    MoveEntryOn(result);
    PaintMarks(result);
    PaintPlayedPegs(result);
    if (!ShowOutcome(result))
        return;
    repaint();
    ui->btSubmeter->setEnabled(false);
}

// After the tenth try no row is left to move to: the board is repainted
// without the entry before the marks are painted in.
void TGame::MoveEntryOn(const TRowResult& result)
{
    if (result.IsLastRow) {
        EndOfGameDisplay();
        repaint();
    } else {
        PlaceAtRow(result.ScoredRow + 1);
        ClearEntryRow();
    }
}

// Each slot's mark in the hole drawn for it, the board repainted after each.
void TGame::PaintMarks(const TRowResult& result)
{
    for (int slot = 1; slot <= SlotCount; ++slot) {
        Shape(Composed("r", result.ScoredRow, result.Holes[slot]))
            ->setBrushColor(ToQColor(MarkScreenColor(result.Marks[slot])));
        repaint();
    }
}

// The try's colours in the row's pegs, the board repainted after each but the
// last.
void TGame::PaintPlayedPegs(const TRowResult& result)
{
    for (int slot = 1; slot <= SlotCount; ++slot) {
        Shape(Composed("p", result.ScoredRow, slot))->setBrushColor(ToQColor(ScreenColor(result.SubmittedCodes[slot])));
        if (slot < SlotCount)
            repaint();
    }
}

// A won or lost game uncovers the code, and a win shows its message. The
// message runs a loop of its own, and the board may be gone when it returns
// (the program told to end meanwhile): false then.
bool TGame::ShowOutcome(const TRowResult& result)
{
    if (result.Outcome == roContinue)
        return true;
    Reveal();
    if (result.Outcome != roWon)
        return true;
    const QPointer<TGame> board(this);
    ShowWinMessage(QString::fromStdString(result.Message));
    return !board.isNull();
}

// The end of a game, however it ends: the colour bar and the entry row go,
// and the lid goes behind the hidden pegs.
void TGame::EndOfGameDisplay()
{
    ui->Tampa->lower();
    for (int slot = 1; slot <= SlotCount; ++slot)
        HiddenPeg(slot)->raise();
    ui->PainelCores->hide();
    ui->Atual->hide();
}

// The end of a game with the hidden code shown.
void TGame::Reveal()
{
    EndOfGameDisplay();
    for (int slot = 1; slot <= SlotCount; ++slot)
        HiddenPeg(slot)->show();
}

void TGame::ShowWinMessage(const QString& message)
{
    // Owned by the board, so it goes with the board if the board is
    // destroyed while the message is open.
    const QPointer<TCentredMessageBox> box = new TCentredMessageBox(ApplicationTitle(), message, this);
    box->setObjectName(QStringLiteral("winMessage"));
    box->setWindowModality(Qt::ApplicationModal);
    box->exec();
    delete box;
}

void TGame::btNovoJogoClick()
{
    StartNewGame();
    ClearBoardRows();
}

// Every peg and hole of the ten rows empty again.
void TGame::ClearBoardRows()
{
    for (int position = 1; position <= SlotCount; ++position) {
        for (int row = 1; row <= RowCount; ++row) {
            Shape(Composed("r", row, position))->setBrushColor(ToQColor(clSilver));
            Shape(Composed("p", row, position))->setBrushColor(ToQColor(clSilver));
        }
    }
}

void TGame::DesisitirClick()
{
    GiveUp(state_);
    Reveal();
    ui->btSubmeter->setEnabled(false);
}

void TGame::btSairClick() { close(); }

void TGame::sbHelpClick()
{
    // The help window is owned by the board: should the board be destroyed
    // while the help window's loop runs, both are gone when it returns.
    const QPointer<TGame> board(this);
    const QPointer<TfHelp> help = new TfHelp(this);
    fHelp = help;
    help->exec();
    fHelp = nullptr;
    if (!board)
        return;
    // The board is the active window again, also where no window manager
    // hands the focus back; it is no first activation, so no game starts.
    activateWindow();
    delete help;
}
