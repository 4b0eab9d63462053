#include "help.h"

#include "apptitle.h"
#include "pictures.h"
#include "screencentre.h"
#include "ui_help.h"

#include <QShowEvent>

TfHelp* fHelp = nullptr;


namespace {

QFont SansSerif(int pixelSize)
{
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"), QStringLiteral("sans-serif")});
    font.setPixelSize(pixelSize);
    return font;
}

// The rules are laid out line by line for a face narrower than the common
// sans faces: in those each long line wraps once more and leaves a stub. A
// narrow cut at the same pixel height keeps every line on one line.
QFont NarrowSansSerif(int pixelSize)
{
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans Narrow"),
                      QStringLiteral("Arial Narrow"), QStringLiteral("sans-serif")});
    font.setPixelSize(pixelSize);
    return font;
}

} // namespace

// A fixed frame that still carries the full set of title-bar buttons.
TfHelp::TfHelp(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                         | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      ui(std::make_unique<Ui::TfHelp>())
{
    InitPictureResources();
    ui->setupUi(this);
    // The help icon, with its larger renderings where the program has them.
    setWindowIcon(IconWithLargerRenderings(QStringLiteral(":/pictures/helpicon.bmp"), QStringLiteral("help-*.png")));
    setFont(SansSerif(11));
    // The text box has a font of its own, a point larger than the window's.
    ui->Texto->setFont(NarrowSansSerif(12));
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
