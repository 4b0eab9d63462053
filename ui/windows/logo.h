#pragma once

#include <QWidget>
#include <memory>

namespace Ui {
class TfLogo;
}

// The splash window: the lid picture over an empty progress bar, on screen
// only while the board is being built. The entry sequence does everything to
// it; it takes no input and has no border icons.
class TfLogo : public QWidget {
    Q_OBJECT

public:
    explicit TfLogo(QWidget* owner = nullptr);
    ~TfLogo() override;

    void setVisible(bool visible) override;

private:
    std::unique_ptr<Ui::TfLogo> ui;
};

// The splash window during start-up.
extern TfLogo* fLogo;
