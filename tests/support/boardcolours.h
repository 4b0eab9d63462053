#pragma once

#include "boardgeometry.h"

#include <QColor>
#include <QImage>
#include <QString>

// The board's screen colours: the platform's named colours the game uses,
// with the RGB values the game's rules give them.

constexpr QRgb SilverRgb = qRgb(192, 192, 192); // an empty peg, hole or entry slot
constexpr QRgb BlackRgb = qRgb(0, 0, 0);        // a black mark; a plain outline
constexpr QRgb WhiteRgb = qRgb(255, 255, 255);  // a white mark; the selected slot's outline
inline const QColor Silver(SilverRgb);
inline const QColor Black(BlackRgb);
inline const QColor White(WhiteRgb);

// The colour of each code, with the name of its colour shape on the bar and
// the game's Portuguese word for it (UTF-8), which a screen reader speaks.
struct TCodeColour {
    const char* Name;
    const char* Shape;
    QRgb Rgb;
    const char* Word;
};
constexpr int CodeCount = 6;
constexpr TCodeColour CodeColours[CodeCount] = {
    {"blue", "Shape5", qRgb(0, 0, 255), "azul"},        {"yellow", "sbAmarelo", qRgb(255, 255, 0), "amarelo"},
    {"lime", "sbVerde", qRgb(0, 255, 0), "verde"},      {"red", "sbVermelho", qRgb(255, 0, 0), "vermelho"},
    {"fuchsia", "sbLilas", qRgb(255, 0, 255), "lilás"}, {"aqua", "sbAzulPiscina", qRgb(0, 255, 255), "azul-piscina"},
};
// The words for the marks.
constexpr const char* BlackMarkWord = "preto";
constexpr const char* WhiteMarkWord = "branco";

// The word for a code's colour, and for the colour of the bar's shape at a
// place (0 to 5 from the left).
inline QString CodeWord(int code) { return QString::fromUtf8(CodeColours[code].Word); }
inline QString BarWord(int shape) { return CodeWord(Board::ColourBarShapes[shape].Code); }

// Whether a name a screen reader gets tells a colour of the codes.
inline bool NamesAColour(const QString& name)
{
    for (int code = 0; code < CodeCount; ++code) {
        if (name.contains(CodeWord(code)))
            return true;
    }
    return false;
}

// The word a screen reader should say of a fill seen on screen: a code's
// colour or a mark; `empty` for silver, the empty fill.
inline QString SpokenFillWord(QRgb colour, const char* empty)
{
    colour |= 0xff000000u;
    for (const TCodeColour& code : CodeColours) {
        if (code.Rgb == colour)
            return QString::fromUtf8(code.Word);
    }
    if (colour == BlackRgb)
        return QLatin1String(BlackMarkWord);
    if (colour == WhiteRgb)
        return QLatin1String(WhiteMarkWord);
    if (colour == SilverRgb)
        return QString::fromUtf8(empty);
    return QColor(colour).name();
}

// The colour of a picture at a point, opaque; 0 outside the picture.
inline QRgb ColourSeenAt(const QImage& view, QPoint point)
{
    return view.rect().contains(point) ? (view.pixel(point) | 0xff000000u) : 0;
}

// The colour shown for a code.
inline QColor CodeColour(int code) { return QColor(CodeColours[code].Rgb); }

// A colour by its name on the board ("silver", "aqua", ...), or its #rrggbb.
inline QString ColourName(QRgb colour)
{
    colour |= 0xff000000u;
    if (colour == SilverRgb)
        return QStringLiteral("silver");
    if (colour == BlackRgb)
        return QStringLiteral("black");
    if (colour == WhiteRgb)
        return QStringLiteral("white");
    for (const TCodeColour& code : CodeColours)
        if (code.Rgb == colour)
            return QLatin1String(code.Name);
    return QColor(colour).name();
}
inline QString ColourName(const QColor& colour) { return ColourName(colour.rgb()); }
