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

enum class TPick { Asked, Condensed, Smaller };

// The face that the font system resolves `font` to, with its stretch.
QFont Resolved(const QFont& font)
{
    const QFontInfo info(font);
    QFont face(info.family());
    face.setPixelSize(info.pixelSize());
    face.setStretch(font.stretch());
    return face;
}

qreal WidestLine(const QTextDocument& text, const QFont& font)
{
    const QFontMetricsF metrics(Resolved(font));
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
    QFont condensed = LayoutFont(TLayoutFace::MSSansSerif, PixelSize);
    condensed.setStretch(QFont::Condensed);
    const qreal margins = 2 * text_->documentMargin();
    const qreal askedWidth = WidestLine(*text_, asked) + margins;
    const qreal askedHeight = Height(*text_, asked, askedWidth + 50);
    const qreal tall = 10 * askedHeight;
    QTest::newRow("room to spare") << QSizeF(askedWidth + 50, askedHeight + 50) << TPick::Asked;
    QTest::newRow("a pixel too narrow for the face as asked") << QSizeF(askedWidth - 1, tall) << TPick::Condensed;
    QTest::newRow("a pixel too narrow for the face condensed")
        << QSizeF(WidestLine(*text_, condensed) + margins - 1, tall) << TPick::Smaller;
    QTest::newRow("a pixel too low for the face as asked")
        << QSizeF(askedWidth + 50, askedHeight - 1) << TPick::Smaller;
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
    if (pick == TPick::Condensed) {
        QCOMPARE(QFontInfo(font).pixelSize(), PixelSize);
        QVERIFY(font.stretch() >= QFont::Condensed && font.stretch() < QFont::Unstretched);
        // No narrower than it must be: a step wider does not fit.
        QFont wider = font;
        wider.setStretch(font.stretch() + 1);
        QVERIFY(WidestLine(*text_, wider) > room.width() - 2 * text_->documentMargin());
    } else {
        QVERIFY(QFontInfo(font).pixelSize() < PixelSize);
    }
    QVERIFY(WidestLine(*text_, font) <= room.width() - 2 * text_->documentMargin());
    QVERIFY(Height(*text_, font, room.width()) <= room.height());
}

QTEST_MAIN(THelpFontTest)
#include "tst_helpfont.moc"
