// The rules were written line by line for the help box's width: each of the
// 27 lines shows as one line, in the face that the font system really gives
// the box, and the whole text fits without a scroll bar. A face wider than
// the one asked for would wrap lines in the middle. (How the box wraps and
// scrolls is its settings, in tst_help's textBoxValues.)
#include "windows/help.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

namespace {

QTextEdit* Texto(const TfHelp& help) { return help.findChild<QTextEdit*>(QStringLiteral("Texto")); }

} // namespace

class THelpLinesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { help_.reset(); }
    void eachLineFitsTheBox_data();
    void eachLineFitsTheBox();
    void wholeTextFitsWithoutScrollBars();

private:
    std::unique_ptr<TfHelp> help_;
};

void THelpLinesTest::initTestCase()
{
    help_ = std::make_unique<TfHelp>(nullptr);
    help_->show();
    QVERIFY(QTest::qWaitForWindowExposed(help_.get()));
    QVERIFY(Texto(*help_));
}

void THelpLinesTest::eachLineFitsTheBox_data()
{
    QTest::addColumn<int>("line");
    const QTextDocument* text = Texto(*help_)->document();
    QCOMPARE(text->blockCount(), 27);
    for (int line = 1; line <= text->blockCount(); ++line)
        QTest::addRow("line %d", line) << line;
}

void THelpLinesTest::eachLineFitsTheBox()
{
    QFETCH(int, line);
    const QTextEdit* texto = Texto(*help_);
    const QTextBlock block = texto->document()->findBlockByNumber(line - 1);

    // Measured in the face that fontconfig resolved for the box, not in the
    // one asked for: a wider face put in its place fails here.
    const QFontInfo resolved(texto->font());
    QFont face(resolved.family());
    face.setPixelSize(resolved.pixelSize());
    QCOMPARE(resolved.pixelSize(), 12);
    const qreal usableWidth = texto->viewport()->width() - 2 * texto->document()->documentMargin();
    const qreal width = QFontMetricsF(face).horizontalAdvance(block.text());
    QVERIFY2(width <= usableWidth,
             qPrintable(QStringLiteral("%1: %2 px wide in %3, the box has %4 px")
                            .arg(block.text())
                            .arg(width)
                            .arg(resolved.family())
                            .arg(usableWidth)));
    // And the box lays it out so.
    QCOMPARE(block.layout()->lineCount(), 1);
}

// Laid out to the box's width, nothing to scroll either way.
void THelpLinesTest::wholeTextFitsWithoutScrollBars()
{
    const QTextEdit* texto = Texto(*help_);
    QCOMPARE(texto->document()->textWidth(), qreal(texto->viewport()->width()));
    QCOMPARE(texto->horizontalScrollBar()->maximum(), 0);
    QVERIFY(texto->document()->size().height() <= texto->viewport()->height());
    QVERIFY(!texto->verticalScrollBar()->isVisible());
}

QTEST_MAIN(THelpLinesTest)
#include "tst_helplines.moc"
