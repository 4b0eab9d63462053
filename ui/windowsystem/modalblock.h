#pragma once

class QWidget;

// Whether a modal window stands over `window`, as Qt keeps input from it:
// an application-modal one over every window but itself and the windows it
// owns, a window-modal one over the windows it belongs to. Such a window
// takes no close either; Qt lets one through all the same when it comes by
// QWindow::close(), the way Qt's Wayland platform takes the compositor's
// close request and a drawn title bar's close box would.
bool BlockedByModal(const QWidget& window);
