#pragma once

// Qt's Wayland platform before 6.8 asks the compositor to activate the focus
// window each time the focus moves inside it (every click on a button,
// every Tab), and for that makes an activation token whose object it never
// destroys: some hundred bytes lost at each move for as long as the program
// runs, and a token kept by the compositor as well. The window has the
// keyboard already, so the request does nothing for it. This ends Qt's
// listening for those moves; later releases make no such request, and an
// explicit activation (QWidget::activateWindow) still asks the compositor.
// Call it on Wayland, once the application is made.
void StopActivationRequestsOnFocusMoves();
