#include "windows/help.h"

#include "look/layoutfont.h"
#include "look/pictures.h"
#include "look/windowicon.h"
#include "ui_help.h"
#include "widgets/hiddenselection.h"
#include "windows/apptitle.h"
#include "windowsystem/screencentre.h"

#include <QLayout>
#include <QShowEvent>
#include <QTextEdit>

TfHelp* fHelp = nullptr;

// A fixed frame that still carries the full set of title-bar buttons.
TfHelp::TfHelp(QWidget* owner)
    : QDialog(owner,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                  | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      ui(std::make_unique<Ui::TfHelp>())
{
    InitPictureResources();
    ui->setupUi(this);
    // The help icon, with its larger renderings where the program has them.
    setWindowIcon(WindowIcon(QStringLiteral(":/pictures/helpicon.bmp"), QStringLiteral("help-")));
    setFont(LayoutFont(TLayoutFace::MSSansSerif, 11));
    // The text box has a font of its own, a point larger than the window's,
    // in which the rules show line by line, as they were written, without a
    // scroll bar: measured in the box as the layout sizes it.
    layout()->activate();
    ui->Texto->setFont(
        FittingLayoutFont(TLayoutFace::NarrowSans, 12, *ui->Texto->document(), ui->Texto->maximumViewportSize()));
    new THiddenSelection(ui->Texto);
    // The only control: it has the focus whenever the window is active.
    ui->Texto->setFocus();
}

TfHelp::~TfHelp() = default;

void TfHelp::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        CentreOnScreen(this);
}
