#pragma once

#include <QWidget>
#include <memory>

namespace Ui {
class TfLogo;
}

// The splash window shown while the board is being built.
class TfLogo : public QWidget {
    Q_OBJECT

public:
    explicit TfLogo(QWidget* owner = nullptr);
    ~TfLogo() override;

private:
    std::unique_ptr<Ui::TfLogo> ui;
};

// The splash window during start-up.
extern TfLogo* fLogo;
