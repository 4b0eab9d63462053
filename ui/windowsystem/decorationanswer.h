#pragma once

#include <cstdint>
#include <functional>
#include <memory>

class QWindow;
struct zxdg_toplevel_decoration_v1;

// What a Wayland compositor answers for one window when asked who draws its
// title bar (the xdg-decoration protocol), asked on Qt's own connection
// without stating a preference: the compositor's first answer, and every
// later one (a user's rule, a setting changed while the program runs).
//
// Qt 6.4 asks the same question itself for every framed window but keeps the
// answer to itself, so the window is shown without Qt's question
// (PrepareToAsk) and asked here once Qt has made its surface (Ask).
class TDecorationAnswer {
public:
    // programDraws: the compositor leaves the title bar to the program.
    using TListener = std::function<void(bool programDraws)>;

    // Whether Qt's connection offers the protocol at all.
    static bool Offered();
    // Keeps Qt from asking for a window about to be shown, for as long as it
    // is shown: called as it is shown, before Qt makes its Wayland surface.
    static void PrepareToAsk(QWindow* window);
    // Asks for the window that Qt has made the surface of since, before the
    // window's first buffer (a compositor refuses a later question), and hands
    // the listener each answer, from Qt's own reading of the connection;
    // nothing when the window has no surface or the protocol is not offered.
    static std::unique_ptr<TDecorationAnswer> Ask(QWindow* window, TListener listener);

    // For a window painted before any message loop runs: waits until the
    // compositor has handled all the program has sent it so far, the
    // window's frames included, and then for one more round, and hands the
    // listener the answers that came meanwhile. A compositor may answer
    // only once it has put the window on the screen: sway applies a user's
    // rules as it maps the window, and sends the answer as it next idles,
    // after it has answered the first round.
    void TakeInAnswersToFramesSent();

    ~TDecorationAnswer();
    TDecorationAnswer(const TDecorationAnswer&) = delete;
    TDecorationAnswer& operator=(const TDecorationAnswer&) = delete;

private:
    explicit TDecorationAnswer(TListener listener);
    static void OnConfigure(void* data, zxdg_toplevel_decoration_v1* decoration, uint32_t mode);

    TListener listener_;
    zxdg_toplevel_decoration_v1* decoration_ = nullptr;
};
