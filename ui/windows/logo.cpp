#include "windows/logo.h"

#include "look/layoutfont.h"
#include "look/pictures.h"
#include "ui_logo.h"
#include "windowsystem/screencentre.h"
#include "windowsystem/titlebaronly.h"

TfLogo* fLogo = nullptr;

TfLogo::TfLogo(QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ui(std::make_unique<Ui::TfLogo>())
{
    InitPictureResources();
    ui->setupUi(this);
    // The lid picture at its own size, from its larger rendering on dense
    // screens.
    ui->Tampa->setPixmap(PictureForScale(QStringLiteral(":/pictures/lid.bmp"), devicePixelRatioF()));

    setFont(LayoutFont(TLayoutFace::MSSansSerif, 11));
}

TfLogo::~TfLogo() = default;

void TfLogo::setVisible(bool visible)
{
    // Placed before it is shown, so that the window is made in its place,
    // with its title bar asked for.
    if (visible && !isVisible())
        CentreOnScreen(this, &AskForTitleBarWithoutButtons);
    QWidget::setVisible(visible);
}
