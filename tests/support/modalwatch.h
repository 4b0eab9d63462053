#pragma once

#include <QTimer>

#include <functional>
#include <memory>

class QWidget;

// Catches the next modal window: runs `inspect` on it while its own loop
// runs, then closes it with `close`. Set it up before the action that opens
// the window. The watch ends with the object, so that it cannot outlive the
// test that set it.
class TModalWatch {
public:
    TModalWatch(std::function<void(QWidget*)> inspect, std::function<void(QWidget*)> close);
    ~TModalWatch();
    TModalWatch(const TModalWatch&) = delete;
    TModalWatch& operator=(const TModalWatch&) = delete;

    // Whether a modal window came and was handled.
    bool Done() const { return done_; }

private:
    // Inspects and closes the modal window if one is up.
    void Look();

    std::function<void(QWidget*)> inspect_;
    std::function<void(QWidget*)> close_;
    std::unique_ptr<QTimer> poll_;
    std::unique_ptr<QObject> showFilter_;
    bool done_ = false;
};
