#include "windows/logo.h"

#include "look/layoutfont.h"
#include "look/pictures.h"
#include "ui_logo.h"
#include "windowsystem/screencentre.h"
#include "windowsystem/titlebaronly.h"

#include <QShowEvent>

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

void TfLogo::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous()) {
        // The hints first: the frame asked for next depends on them.
        AskForTitleBarWithoutButtons(this);
        CentreOnScreen(this);
    }
}
