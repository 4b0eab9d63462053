#include "help.h"

#include "ui_help.h"

TfHelp* fHelp = nullptr;

TfHelp::TfHelp(QWidget* owner) : QDialog(owner), ui(std::make_unique<Ui::TfHelp>())
{
    ui->setupUi(this);
}

TfHelp::~TfHelp() = default;
