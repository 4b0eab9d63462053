// Prints the faces that the program's windows get on this system, with the
// measures that place their text: the face that stands in for each face the
// layouts name (look/layoutfont.h), the application's face (the win
// message's text, the title bars the program draws) and Qt's face for title
// bars (the win message's width). For tools/looks/take-pictures.sh's facts.
#include "look/layoutfont.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QRawFont>

#include <cstdio>

namespace {

void Print(const char* what, const QFont& font)
{
    const QFontInfo info(font);
    const QFontMetrics metrics(font);
    const QRawFont raw = QRawFont::fromFont(font);
    std::printf("%s: %s %s, %d px; ascent %d, descent %d, leading %d, line spacing %d; "
                "\"Boa estratégia !!\" %d px wide; design units per em %g\n",
                what, qPrintable(info.family()), qPrintable(info.styleName()), info.pixelSize(), metrics.ascent(),
                metrics.descent(), metrics.leading(), metrics.lineSpacing(),
                metrics.horizontalAdvance(QStringLiteral("Boa estratégia !!")), raw.unitsPerEm());
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    Print("board (Arial 12 px)", LayoutFont(TLayoutFace::Arial, 12));
    Print("splash and help window (MS Sans Serif 11 px)", LayoutFont(TLayoutFace::MSSansSerif, 11));
    Print("help text (narrow 12 px)", LayoutFont(TLayoutFace::NarrowSans, 12));
    Print("application", QApplication::font());
    QFont bar = QApplication::font("QMdiSubWindowTitleBar");
    bar.setBold(true);
    Print("title bars, bold", bar);
    return 0;
}
