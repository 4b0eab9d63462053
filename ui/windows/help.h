#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TfHelp;
}

// The help window: the rules of the game in a read-only text box. A new one
// is built for every showing, so nothing of an earlier one carries over.
class TfHelp : public QDialog {
    Q_OBJECT

public:
    explicit TfHelp(QWidget* owner);
    ~TfHelp() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::TfHelp> ui;
};

// The help window while it is open.
extern TfHelp* fHelp;
