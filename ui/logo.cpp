/*
 * Builds the splash from its form; the destructor needs that complete type.
 */
#include "logo.h"

#include "ui_logo.h"

TfLogo* fLogo = nullptr;

TfLogo::TfLogo(QWidget* owner) : QWidget(owner), ui(std::make_unique<Ui::TfLogo>())
{
    ui->setupUi(this);
}

TfLogo::~TfLogo() = default;
