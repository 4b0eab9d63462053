// The rules were written line by line for the help box's width: each of the
// 27 lines shows as one line, in the face that the font system really gives
// the box, and the whole text fits without a scroll bar. A face wider than
// the one asked for would wrap lines in the middle. Run as the system is, and
// with faces hidden from the font system (TROVANA_TEST_HELP_HIDDEN_FACES), as
// on a system that lacks the narrow face: the window must still find a font
// in which the rules fit. (How the box wraps and scrolls is its settings, in
// tst_help's textBoxValues; how the font is chosen, tst_helpfont.)
#include "testsettings.h"
#include "windows/help.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

#include <algorithm>

namespace {

QTextEdit* Texto(const TfHelp& help) { return help.findChild<QTextEdit*>(QStringLiteral("Texto")); }

QStringList HiddenFaces()
{
    return TestSettings::Text(TestSettings::HelpHiddenFaces).split(QLatin1Char(','), Qt::SkipEmptyParts);
}

// A fontconfig setup that is the system's own but for `faces`, which it
// leaves out wherever they are installed.
QByteArray SetupWithout(const QStringList& faces)
{
    const QString systemSetup = qEnvironmentVariableIsSet("FONTCONFIG_FILE") ? qEnvironmentVariable("FONTCONFIG_FILE")
                                                                             : QStringLiteral("/etc/fonts/fonts.conf");
    QByteArray setup = "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                       "<fontconfig>\n  <include>"
        + systemSetup.toHtmlEscaped().toUtf8() + "</include>\n  <selectfont><rejectfont>\n";
    for (const QString& face : faces)
        setup += "    <pattern><patelt name=\"family\"><string>" + face.trimmed().toHtmlEscaped().toUtf8()
            + "</string></patelt></pattern>\n";
    return setup + "  </rejectfont></selectfont>\n</fontconfig>\n";
}

} // namespace

class THelpLinesTest : public QObject {
    Q_OBJECT

public:
    // Before the application starts: fontconfig reads its setup once.
    static void initMain();

private slots:
    void initTestCase();
    void cleanupTestCase() { help_.reset(); }
    void eachLineFitsTheBox_data();
    void eachLineFitsTheBox();
    void wholeTextFitsWithoutScrollBars();

private:
    std::unique_ptr<TfHelp> help_;
};

void THelpLinesTest::initMain()
{
    const QStringList hidden = HiddenFaces();
    if (hidden.isEmpty())
        return;
    static QTemporaryDir folder;
    QFile setup(QDir(folder.path()).filePath(QStringLiteral("fonts.conf")));
    if (!folder.isValid() || !setup.open(QIODevice::WriteOnly) || setup.write(SetupWithout(hidden)) < 0)
        qFatal("cannot write a fontconfig setup to %s", qPrintable(folder.path()));
    setup.close();
    qputenv("FONTCONFIG_FILE", QFile::encodeName(setup.fileName()));
}

void THelpLinesTest::initTestCase()
{
    // The faces are really gone, or this run shows nothing more than the
    // other. (Listed as "Family [Foundry]" where two foundries have one.)
    const QStringList families = QFontDatabase::families();
    for (const QString& face : HiddenFaces()) {
        const QString family = face.trimmed();
        QVERIFY2(std::none_of(families.begin(), families.end(),
                              [&](const QString& listed) {
                                  return listed == family || listed.startsWith(family + QStringLiteral(" ["));
                              }),
                 qPrintable(family + QStringLiteral(" is not hidden")));
    }
    help_ = std::make_unique<TfHelp>(nullptr);
    help_->show();
    QVERIFY(QTest::qWaitForWindowExposed(help_.get()));
    QVERIFY(Texto(*help_));
    const QFont font = Texto(*help_)->font();
    qInfo("The rules in %s, %d px, stretch %d", qPrintable(QFontInfo(font).family()), QFontInfo(font).pixelSize(),
          font.stretch());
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
    // one asked for: a wider face put in its place fails here. Condensed as
    // the box's font asks, where the window condensed it to fit.
    const QFontInfo resolved(texto->font());
    QFont face(resolved.family());
    face.setPixelSize(resolved.pixelSize());
    face.setStretch(texto->font().stretch());
    QCOMPARE(resolved.pixelSize(), 12);
    const qreal usableWidth = texto->viewport()->width() - 2 * texto->document()->documentMargin();
    const qreal width = QFontMetricsF(face).horizontalAdvance(block.text());
    QVERIFY2(width <= usableWidth,
             qPrintable(QStringLiteral("%1: %2 px wide in %3 (stretch %4), the box has %5 px")
                            .arg(block.text())
                            .arg(width)
                            .arg(resolved.family())
                            .arg(face.stretch())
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
