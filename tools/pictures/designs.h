#pragma once
// The game's pictures, drawn as paths in design units. Each design is drawn
// at any size by scaling the canvas; `detail` drops small decorations that
// would only blur at the smallest sizes.

#include "canvas.h"

#include <QRawFont>

struct Faces {
    QRawFont title;    // the game's name on the lid
    QRawFont question; // the question marks
};

enum class Detail { Small, Normal, Large };

namespace Lid {
constexpr qreal Width = 164;
constexpr qreal Height = 42;
void Draw(Canvas& canvas, const Faces& faces);
} // namespace Lid

namespace HelpGlyph {
constexpr qreal Side = 16; // one half: the glyph is two of these side by side
void Draw(Canvas& canvas, const Faces& faces, bool enabled, Detail detail);
} // namespace HelpGlyph

namespace MainIcon {
constexpr qreal Side = 32;
void Draw(Canvas& canvas, const Faces& faces, Detail detail);
} // namespace MainIcon

namespace HelpIcon {
constexpr qreal Side = 32;
void Draw(Canvas& canvas, const Faces& faces, Detail detail);
} // namespace HelpIcon
