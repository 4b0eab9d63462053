#include "look/layoutfont.h"

#include <QStringList>

namespace {

QStringList Families(TLayoutFace face)
{
    switch (face) {
    case TLayoutFace::Arial: return {QStringLiteral("Arial"), QStringLiteral("Liberation Sans")};
    case TLayoutFace::MSSansSerif: return {QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans")};
    case TLayoutFace::NarrowSans:
        // In the common sans faces each long line of the rules wraps once
        // more and leaves a stub; a narrow cut at the same height does not.
        return {QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans Narrow"),
                QStringLiteral("Arial Narrow")};
    }
    return {};
}

} // namespace

QFont LayoutFont(TLayoutFace face, int pixelSize)
{
    QFont font;
    font.setFamilies(Families(face) << QStringLiteral("sans-serif"));
    font.setPixelSize(pixelSize);
    return font;
}
