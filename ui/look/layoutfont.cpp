#include "look/layoutfont.h"

#include <QFontMetricsF>
#include <QSizeF>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <memory>

namespace {

QStringList Families(TLayoutFace face)
{
    switch (face) {
    case TLayoutFace::Arial: return {QStringLiteral("Arial"), QStringLiteral("Liberation Sans")};
    case TLayoutFace::MSSansSerif: return {QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans")};
    case TLayoutFace::NarrowSans:
        // In the common sans faces each long line of the rules wraps once
        // more and leaves a stub; a narrow cut at the same height does not.
        // (Nimbus Sans Narrow is as narrow, but its lines are taller: the
        // rules would scroll.)
        return {QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans Narrow"),
                QStringLiteral("Arial Narrow")};
    }
    return {};
}

// The face that a narrow face is a cut of: Arial Narrow is Arial condensed.
TLayoutFace WideFace(TLayoutFace face) { return face == TLayoutFace::NarrowSans ? TLayoutFace::MSSansSerif : face; }

// Whether `text` in `font` shows each paragraph on one line, trailing blanks
// included, and fits the height, laid out as a text box lays it out.
bool Fits(const QTextDocument& text, const QFont& font, const QSizeF& room)
{
    const std::unique_ptr<QTextDocument> copy(text.clone());
    copy->setDefaultFont(font.resolve(text.defaultFont()));
    copy->setTextWidth(room.width());
    if (copy->size().height() > room.height())
        return false;
    // A line's blanks at its end may hang past the box's edge; counted here,
    // so that no line needs to.
    const QFontMetricsF metrics(copy->defaultFont());
    const qreal lineWidth = room.width() - 2 * copy->documentMargin();
    for (QTextBlock block = copy->begin(); block.isValid(); block = block.next()) {
        if (block.layout()->lineCount() != 1 || metrics.horizontalAdvance(block.text()) > lineWidth)
            return false;
    }
    return true;
}

// Smaller than this, the text is hard to read: a scroll bar is better.
constexpr int SmallestPixelSize = 8;

} // namespace

QFont LayoutFont(TLayoutFace face, int pixelSize)
{
    QFont font;
    font.setFamilies(Families(face) << QStringLiteral("sans-serif"));
    font.setPixelSize(pixelSize);
    return font;
}

QFont FittingLayoutFont(TLayoutFace face, int pixelSize, const QTextDocument& text, const QSizeF& room)
{
    const QFont asked = LayoutFont(face, pixelSize);
    for (int size = pixelSize; size >= SmallestPixelSize; --size) {
        const QFont font = LayoutFont(face, size);
        if (Fits(text, font, room))
            return font;
        // The font system condenses a face that has no condensed cut itself.
        QFont condensed = LayoutFont(WideFace(face), size);
        for (int stretch = QFont::Unstretched; stretch >= QFont::Condensed; --stretch) {
            condensed.setStretch(stretch);
            if (Fits(text, condensed, room))
                return condensed;
        }
    }
    return asked;
}
