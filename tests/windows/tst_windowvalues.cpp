// The values every window of the program has, one row per window: the board,
// the splash and the help window as their layouts build them, and centred on
// the screen by their outer size once shown.
#include "board/Main.h"
#include "boardgeometry.h"
#include "realprogram.h"
#include "scriptedrandom.h"
#include "windows/help.h"
#include "windows/logo.h"

#include <QMetaEnum>
#include <QScreen>
#include <QTest>

#include <memory>

// The program's windows, as the tables name them.
enum class TWindow { Board, Splash, Help };
Q_DECLARE_METATYPE(TWindow)

namespace {

// A source of chance for the board; no game starts in these tests.
TScriptedRandom Random;

std::unique_ptr<QWidget> Build(TWindow window)
{
    switch (window) {
    case TWindow::Board: return std::make_unique<TGame>(nullptr, Random);
    case TWindow::Splash: return std::make_unique<TfLogo>();
    case TWindow::Help: return std::make_unique<TfHelp>(nullptr);
    }
    return nullptr;
}

void AddWindowColumn() { QTest::addColumn<TWindow>("window"); }

void AddWindowRows()
{
    QTest::newRow("board") << TWindow::Board;
    QTest::newRow("splash") << TWindow::Splash;
    QTest::newRow("help") << TWindow::Help;
}

// A window flag by its name, for messages.
QByteArray FlagName(Qt::WindowType flag) { return QMetaEnum::fromType<Qt::WindowType>().valueToKey(flag); }

} // namespace

class TWindowValuesTest : public QObject {
    Q_OBJECT

private slots:
    void windowValues_data();
    void windowValues();
    void centredWhenShown_data();
    void centredWhenShown();
};

void TWindowValuesTest::windowValues_data()
{
    AddWindowColumn();
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<Qt::WindowFlags>("type");
    // The title bar's buttons and menu the window asks for, and those it
    // must not have.
    QTest::addColumn<Qt::WindowFlags>("hints");
    QTest::addColumn<Qt::WindowFlags>("noHints");
    QTest::addColumn<QString>("fontFamily");
    QTest::addColumn<int>("fontPixels");

    const Qt::WindowFlags minMax = Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint;
    QTest::newRow("board") << TWindow::Board << QStringLiteral("Game") << RealProgram::BoardCaption << Board::ClientSize
                           << Qt::WindowFlags(Qt::Window)
                           << Qt::WindowFlags(Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint) << minMax
                           << QStringLiteral("Arial") << 12;
    // A title bar with the caption, and no border icons at all.
    QTest::newRow("splash") << TWindow::Splash << QStringLiteral("fLogo") << RealProgram::SplashCaption
                            << QSize(172, 69) << Qt::WindowFlags(Qt::Window)
                            << Qt::WindowFlags(Qt::CustomizeWindowHint | Qt::WindowTitleHint)
                            << (Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | minMax
                                | Qt::WindowContextHelpButtonHint)
                            << QStringLiteral("MS Sans Serif") << 11;
    QTest::newRow("help") << TWindow::Help << QStringLiteral("fHelp") << RealProgram::HelpCaption << QSize(611, 429)
                          << Qt::WindowFlags(Qt::Dialog)
                          << (Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | minMax
                              | Qt::WindowCloseButtonHint)
                          << Qt::WindowFlags(Qt::WindowContextHelpButtonHint) << QStringLiteral("MS Sans Serif") << 11;
}

// Built and not shown: the values as the layout gives them. The size is
// fixed; the face is plain.
void TWindowValuesTest::windowValues()
{
    QFETCH(TWindow, window);
    QFETCH(QString, objectName);
    QFETCH(QString, caption);
    QFETCH(QSize, size);
    QFETCH(Qt::WindowFlags, type);
    QFETCH(Qt::WindowFlags, hints);
    QFETCH(Qt::WindowFlags, noHints);
    QFETCH(QString, fontFamily);
    QFETCH(int, fontPixels);
    const std::unique_ptr<QWidget> built = Build(window);

    QCOMPARE(built->objectName(), objectName);
    QCOMPARE(built->windowTitle(), caption);
    QVERIFY(built->isWindow());
    QVERIFY(!built->isVisible());
    QCOMPARE(built->size(), size);
    QCOMPARE(built->minimumSize(), size);
    QCOMPARE(built->maximumSize(), size);

    const Qt::WindowFlags flags = built->windowFlags();
    QCOMPARE(flags & Qt::WindowType_Mask, type);
    for (int bit = 0; bit < 32; ++bit) {
        const auto hint = Qt::WindowType(1u << bit);
        if (hints.testFlag(hint))
            QVERIFY2(flags.testFlag(hint), FlagName(hint) + " missing");
        if (noHints.testFlag(hint))
            QVERIFY2(!flags.testFlag(hint), FlagName(hint) + " set");
    }

    const QFont font = built->font();
    QCOMPARE(font.families().value(0), fontFamily);
    QCOMPARE(font.pixelSize(), fontPixels);
    QVERIFY(!font.bold() && !font.italic());
}

void TWindowValuesTest::centredWhenShown_data()
{
    AddWindowColumn();
    AddWindowRows();
}

// Centred on the screen by the outer size, frame included (none here), and
// never pushed off its top-left corner.
void TWindowValuesTest::centredWhenShown()
{
    QFETCH(TWindow, window);
    const std::unique_ptr<QWidget> shown = Build(window);
    shown->show();
    QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
    const QRect screen = shown->screen()->geometry();
    const QSize outer = shown->frameGeometry().size();
    QCOMPARE(shown->frameGeometry().topLeft(),
             QPoint(screen.left() + qMax(0, (screen.width() - outer.width()) / 2),
                    screen.top() + qMax(0, (screen.height() - outer.height()) / 2)));
}

QTEST_MAIN(TWindowValuesTest)
#include "tst_windowvalues.moc"
