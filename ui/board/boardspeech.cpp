/*
 * Gives the parts of the board their spoken names. A row gets fixed text, while a shape gets a
 * function that reads its fill, outline or visibility when called, so a repaint needs no second
 * call here. Fills become words by matching the rules' screen colours. The window's role comes
 * from a factory installed for the whole application.
 */
#include "board/boardspeech.h"

#include "rules/colourwords.h"
#include "widgets/circleshape.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QColor>
#include <QWidget>

namespace {

TScreenColor FromQColor(const QColor& colour)
{
    // Alpha is dropped, so fills are matched on red, green and blue alone.
    return {std::uint8_t(colour.red()), std::uint8_t(colour.green()), std::uint8_t(colour.blue())};
}

// The word for a fill: a peg colour or a mark; silver, the empty fill, has none.
QString FillWord(const QColor& fill)
{
    const TScreenColor screen = FromQColor(fill);
    for (int code = 0; code < PegColorCount; ++code) {
        if (ScreenColor(TPegColor(code)) == screen)
            return QString::fromUtf8(ColourWord(TPegColor(code)));
    }
    // Marks are tried after pegs, so a colour that both shared would be spoken as the peg.
    for (TPegMark mark : {pmBlack, pmWhite}) {
        if (MarkScreenColor(mark) == screen)
            return QString::fromUtf8(MarkWord(mark));
    }
    return {};
}

QAccessibleInterface* GameWindowInterface(const QString& className, QObject* object)
{
    if (className == QLatin1String("TGame"))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    // Null leaves other classes to Qt's remaining factories.
    return nullptr;
}

QString FillOr(const TCircleShape& shape, const char* empty)
{
    const QString word = FillWord(shape.brushColor());
    return word.isEmpty() ? QString::fromUtf8(empty) : word;
}

} // namespace

void SpeakAsBoardRow(QWidget& pegs, QWidget& marks, int row)
{
    pegs.setAccessibleName(QStringLiteral("Linha %1").arg(row));
    marks.setAccessibleName(QStringLiteral("Marcas da linha %1").arg(row));
}

void SpeakAsBoardPeg(TCircleShape& peg, int row, int slot)
{
    // The numbers are captured by copy because the function outlives this call.
    peg.setNamer([row, slot](const TCircleShape& shape) {
        return QStringLiteral("Linha %1, peça %2: %3").arg(row).arg(slot).arg(FillOr(shape, "vazio"));
    });
}

void SpeakAsResultHole(TCircleShape& hole, int row, int number)
{
    hole.setNamer([row, number](const TCircleShape& shape) {
        return QStringLiteral("Linha %1, furo %2: %3").arg(row).arg(number).arg(FillOr(shape, "vazio"));
    });
}

void SpeakAsEntrySlot(TCircleShape& slot, int number)
{
    slot.setNamer([number](const TCircleShape& shape) {
        QString name = QStringLiteral("Tentativa, casa %1: %2").arg(number).arg(FillOr(shape, "vazia"));
        // Selection is told by the outline alone: slot 2, red and outlined as selected, gives
        // "Tentativa, casa 2: vermelho, selecionada".
        if (FromQColor(shape.penColor()) == EntryOutline(true))
            name += QStringLiteral(", selecionada");
        return name;
    });
}

// While the lid covers the code the peg is hidden, and its fill, already the
// hidden colour, must not be told.
void SpeakAsHiddenPeg(TCircleShape& peg, int number)
{
    peg.setNamer([number](const TCircleShape& shape) {
        const QString shown = shape.isHidden() ? QStringLiteral("coberta") : FillOr(shape, "vazio");
        return QStringLiteral("Segredo, peça %1: %2").arg(number).arg(shown);
    });
}

void SpeakAsColourChoice(TCircleShape& shape)
{
    // There is no word for empty here, so the fill must already be a colour that has a word.
    shape.setNamer(
        [](const TCircleShape& colour) { return QStringLiteral("Cor %1").arg(FillWord(colour.brushColor())); });
}

void SpeakAsGameWindow()
{
    // The static's initialiser runs once, so a repeated call installs nothing more.
    static const bool installed = [] {
        QAccessible::installFactory(&GameWindowInterface);
        return true;
    }();
    (void)installed;
}
