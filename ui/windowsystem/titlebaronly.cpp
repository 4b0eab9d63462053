#include "windowsystem/titlebaronly.h"

#include "windowsystem/x11display.h"

#include <QWidget>

namespace {

// The Motif window manager hints, as window managers still read them.
struct TMotifHints {
    uint32_t flags;
    uint32_t functions;
    uint32_t decorations;
    int32_t inputMode;
    uint32_t status;
};
constexpr uint32_t HintsFunctions = 1u << 0;
constexpr uint32_t HintsDecorations = 1u << 1;
constexpr uint32_t DecorationBorder = 1u << 1;
constexpr uint32_t DecorationTitle = 1u << 3;

} // namespace

void AskForTitleBarWithoutButtons(QWidget* window)
{
    const std::optional<TX11Display> display = TX11Display::OfApplication();
    if (!display)
        return;
    // No functions at all, and of the decorations the border and the title
    // alone: no menu, minimise or maximise button.
    const TMotifHints hints{HintsFunctions | HintsDecorations, 0, DecorationBorder | DecorationTitle, 0, 0};
    const xcb_atom_t motifHints = display->Atom(TX11Atom::MotifWmHints);
    xcb_change_property(display->Connection(), XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()), motifHints,
                        motifHints, 32, sizeof hints / 4, &hints);
}
