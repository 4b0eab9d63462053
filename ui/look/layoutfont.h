#pragma once

#include <QFont>

// The faces that the windows' layouts name. Each asks for the face by its
// own name first, then for faces of the same metrics that Linux systems
// carry (fonts-liberation), then for any sans-serif face.
enum class TLayoutFace {
    Arial,       // the board
    MSSansSerif, // the splash and help windows
    NarrowSans,  // the help text, laid out line by line for a narrow face
};

// A font of that face at the layout's height in pixels.
QFont LayoutFont(TLayoutFace face, int pixelSize);
