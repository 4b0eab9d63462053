#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QWidget;
class TDecorationAnswer;

// Gives a top-level window the drawn title bar (drawntitlebar.h) while the
// Wayland compositor leaves its title bar to the program, and takes it off
// while the compositor draws one (decorationanswer.h): at the first answer
// and at every later one, so that the window always has exactly one title
// bar. Lives as long as its window, whose child it is.
//
// The window keeps its own size limits, which grow by the bar as it comes
// and shrink as it goes: a size the compositor gives it outside them (an old
// size sent with its answer) is answered with the nearest size within them,
// so that the bar never takes its room from what the window holds.
class TDecorationFollower : public QObject {
    Q_OBJECT

public:
    // closeName: what screen readers call the close box.
    TDecorationFollower(QWidget* window, const QString& closeName);
    ~TDecorationFollower() override;

    // The follower of a window, or null.
    static TDecorationFollower* Of(const QWidget& window);

    // Called as the window is shown, before Qt makes its Wayland surface.
    void Showing();

    // For a window painted once before any message loop runs (the splash):
    // the compositor may answer only once the window is on the screen (sway
    // applies a user's rules then). Called after the window's first paint,
    // it takes in and follows the answers to it (decorationanswer.h). True
    // when the window's title bar changed, and it needs painting again.
    bool FollowAnswerAtMap();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void KeepWithinLimits();
    void VisibleChanged(bool visible);
    void Ask();
    void Follow(bool programDraws);

    QWidget* window_;
    QString closeName_;
    std::unique_ptr<TDecorationAnswer> answer_;
    // Shown, and the compositor not asked yet.
    bool asking_ = false;
};
