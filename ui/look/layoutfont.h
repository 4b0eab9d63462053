#pragma once

#include <QFont>

class QSizeF;
class QTextDocument;

// The faces that the windows' layouts name. Each asks for the face by its
// own name first, then for faces of the same metrics that Linux systems
// carry (fonts-liberation), then for any sans-serif face.
enum class TLayoutFace {
    Arial,       // the board
    MSSansSerif, // the splash and help windows
    NarrowSans,  // the help text, laid out line by line for a narrow cut of MSSansSerif
};

// A font of that face at the layout's height in pixels.
QFont LayoutFont(TLayoutFace face, int pixelSize);

// A font for `text`, written line by line for a box whose viewport is
// `room`, in which each paragraph of the text shows on one line and the whole
// text fits the box's height: the face as asked wherever it fits. Where it
// does not (a system without the narrow face gives a wider one), the face it
// is a cut of, condensed no more than it must be, down to QFont::Condensed;
// where neither fits at that size, the same a pixel smaller, and so on; the
// face as asked when nothing fits.
QFont FittingLayoutFont(TLayoutFace face, int pixelSize, const QTextDocument& text, const QSizeF& room);
