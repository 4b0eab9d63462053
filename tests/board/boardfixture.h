#pragma once

#include "Main.h"
#include "bevelpanel.h"
#include "circleshape.h"
#include "scriptedrandom.h"

#include <QColor>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <initializer_list>
#include <memory>

// The real board window with a scripted source: the test decides the hidden
// code and where the marks land.
struct TBoardFixture {
    TScriptedRandom Random;
    std::unique_ptr<TGame> Board;

    // Shows the board and waits for its first activation, which starts a game
    // whose hidden code is `secret` (four different codes).
    bool Start(std::initializer_list<int> secret = {0, 1, 2, 3});

    TCircleShape* Shape(const QString& name) const;
    TBevelPanel* Panel(const QString& name) const;
    QPushButton* Button(const QString& name) const;
    QWidget* Widget(const QString& name) const;

    QColor Fill(const QString& name) const { return Shape(name)->brushColor(); }
    QColor Outline(const QString& name) const { return Shape(name)->penColor(); }

    // Plain left presses on the entry slot, then the colour shape.
    void Press(const QString& name, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers keys = {});
    void Paint(int slot, const QString& colourShape);
    // Paints the four slots with the given colour shapes and submits the try;
    // the holes go to `holes` (four draws of 4), as the source is told.
    void PlayTry(const QStringList& colourShapes, std::initializer_list<int> holeDraws = {0, 1, 2, 3});
    void Click(const QString& button);

};

// Runs `inspect` on the next modal window that opens, then closes it with
// `close`. The watch ends with the object, so that it cannot outlive the
// test that set it.
class TModalWatch {
public:
    TModalWatch(std::function<void(QWidget*)> inspect, std::function<void(QWidget*)> close);
    ~TModalWatch();
    bool Done() const { return done_; }

private:
    std::unique_ptr<QTimer> poll_;
    bool done_ = false;
};

// The colour shape of each code, in code order.
extern const char* const ColourShapeOfCode[6];
