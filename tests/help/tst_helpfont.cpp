// How the help text's font is chosen for its box (FittingLayoutFont), in
// rooms cut to the text's own measures in the faces of this system: the face
// as asked where it fits, or the wide face it is a narrow cut of, condensed
// no more than it must be at the same size, or smaller, or, where nothing
// fits, the face as asked, with a scroll bar. Whatever it picks fits: each
// rule on one line, the whole text within the room's height.
#include "look/layoutfont.h"
#include "windows/help.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

#include <memory>

namespace {

constexpr int PixelSize = 12;

enum class TPick { Asked, SameSize, Smaller };

// In the face that the font system gives for `font`, as the text box draws it.
qreal WidestLine(const QTextDocument& text, const QFont& font)
{
    const QFontMetricsF metrics(font.resolve(text.defaultFont()));
    qreal widest = 0;
    for (QTextBlock block = text.begin(); block.isValid(); block = block.next())
        widest = qMax(widest, metrics.horizontalAdvance(block.text()));
    return widest;
}

// The text's height laid out in `font` at `width`.
qreal Height(const QTextDocument& text, const QFont& font, qreal width)
{
    const std::unique_ptr<QTextDocument> copy(text.clone());
    copy->setDefaultFont(font.resolve(text.defaultFont()));
    copy->setTextWidth(width);
    return copy->size().height();
}

} // namespace

class THelpFontTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void fontForRoom_data();
    void fontForRoom();

private:
    std::unique_ptr<TfHelp> help_;
    const QTextDocument* text_ = nullptr;
};

void THelpFontTest::initTestCase()
{
    help_ = std::make_unique<TfHelp>(nullptr);
    const auto* texto = help_->findChild<QTextEdit*>(QStringLiteral("Texto"));
    QVERIFY(texto);
    text_ = texto->document();
    QCOMPARE(text_->blockCount(), 27);
}

void THelpFontTest::fontForRoom_data()
{
    QTest::addColumn<QSizeF>("room");
    QTest::addColumn<TPick>("pick");
    const QFont asked = LayoutFont(TLayoutFace::NarrowSans, PixelSize);
    const QFont wide = LayoutFont(TLayoutFace::MSSansSerif, PixelSize);
    QFont condensed = wide;
    condensed.setStretch(QFont::Condensed);
    const qreal margins = 2 * text_->documentMargin();
    const qreal askedWidth = WidestLine(*text_, asked) + margins;
    const qreal wideWidth = WidestLine(*text_, wide) + margins;
    const qreal askedHeight = Height(*text_, asked, askedWidth);
    const qreal tall = 10 * askedHeight;
    QTest::newRow("room to spare") << QSizeF(askedWidth + 50, askedHeight + 50) << TPick::Asked;
    QTest::newRow("a pixel too narrow for the face as asked") << QSizeF(askedWidth - 1, tall) << TPick::SameSize;
    QTest::newRow("a pixel too narrow for the wide face condensed")
        << QSizeF(WidestLine(*text_, condensed) + margins - 1, tall) << TPick::Smaller;
    // Condensing leaves the height as it is.
    const qreal wider = qMax(askedWidth, wideWidth) + 50;
    QTest::newRow("a pixel too low for either face at this size")
        << QSizeF(wider, qMin(askedHeight, Height(*text_, wide, wider)) - 1) << TPick::Smaller;
    QTest::newRow("too small at any size") << QSizeF(20, 20) << TPick::Asked;
}

void THelpFontTest::fontForRoom()
{
    QFETCH(QSizeF, room);
    QFETCH(TPick, pick);
    const QFont font = FittingLayoutFont(TLayoutFace::NarrowSans, PixelSize, *text_, room);
    qInfo("%s, %d px, stretch %d", qPrintable(QFontInfo(font).family()), QFontInfo(font).pixelSize(), font.stretch());
    const QFont asked = LayoutFont(TLayoutFace::NarrowSans, PixelSize);
    if (pick == TPick::Asked) {
        QCOMPARE(font, asked);
        return;
    }
    QVERIFY(font != asked);
    const qreal lineWidth = room.width() - 2 * text_->documentMargin();
    if (pick == TPick::SameSize) {
        QCOMPARE(QFontInfo(font).pixelSize(), PixelSize);
        QVERIFY(font.stretch() >= QFont::Condensed && font.stretch() <= QFont::Unstretched);
        // Condensed no further than it must be: a step wider does not fit.
        if (font.stretch() < QFont::Unstretched) {
            QFont wider = font;
            wider.setStretch(font.stretch() + 1);
            QVERIFY(WidestLine(*text_, wider) > lineWidth);
        }
    } else {
        QVERIFY(QFontInfo(font).pixelSize() < PixelSize);
    }
    QVERIFY(WidestLine(*text_, font) <= lineWidth);
    QVERIFY(Height(*text_, font, room.width()) <= room.height());
}

QTEST_MAIN(THelpFontTest)
#include "tst_helpfont.moc"
