// The drawn title bar on the program's real windows: room made for it (the
// window grows by the bar, what it holds moves down as a whole, and stays on
// whole device pixels at scales 1, 1.5 and 2) and given back when the bar is
// taken off, its caption in the middle, one close box where the window asks
// for one, which closes the window as a compositor's would (not while a
// modal window stands over it, clicked or pressed by a screen reader) and
// which a screen reader finds as a push button with its name; a window that
// follows a compositor's answers keeps the size its bar makes when the
// compositor sends the size from before the bar came or went; and the
// application-wide watch that gives every framed window its bar on its first
// show. Set TROVANA_TEST_SAVE_PREFIX (for instance /tmp/trovana-) to keep the
// pictures of the windows with their bars.

#include "board/Main.h"
#include "rules/randomsource.h"
#include "scriptedrandom.h"
#include "testsettings.h"
#include "widgets/centredmessagebox.h"
#include "windows/help.h"
#include "windows/logo.h"
#include "windowsystem/decorationfollower.h"
#include "windowsystem/drawntitlebar.h"
#include "windowsystem/drawntitlebarwatch.h"
#include "windowsystem/paintatonce.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QCloseEvent>
#include <QMenu>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <functional>
#include <memory>

namespace {

const QString CloseName = QStringLiteral("Fechar");
constexpr int BarHeight = TDrawnTitleBar::Height;

enum class TKind { Board, Help, WinMessage, Splash };

std::unique_ptr<QWidget> Make(TKind kind, TScriptedRandom& random)
{
    switch (kind) {
    case TKind::Board: return std::make_unique<TGame>(nullptr, random);
    case TKind::Help: return std::make_unique<TfHelp>(nullptr);
    case TKind::WinMessage:
        return std::make_unique<TCentredMessageBox>(QStringLiteral("Trovana"), QStringLiteral("Você ganhou!"), nullptr);
    case TKind::Splash: return std::make_unique<TfLogo>(nullptr);
    }
    return nullptr;
}

// Gives a window its bar when it is first shown, as the watch does: before
// the window's own show handling.
class TBarOnShow : public QObject {
public:
    explicit TBarOnShow(QWidget* window)
        : window_(window)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_ && event->type() == QEvent::Show)
            GiveDrawnTitleBar(window_, CloseName);
        return false;
    }

private:
    QWidget* window_;
};

// The window drawn at a scale, the way a screen of that scale gets it.
QImage Drawn(QWidget& window, qreal scale)
{
    QImage image(window.size() * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    window.render(&image);
    return image;
}

// The columns of an image that hold the caption's ink.
QList<int> InkColumns(const QImage& image, int fromX, int toX)
{
    QList<int> columns;
    for (int x = fromX; x < toX; ++x)
        for (int y = 0; y < image.height(); ++y)
            if (qGray(image.pixel(x, y)) < 200) {
                columns << x;
                break;
            }
    return columns;
}

TDrawnTitleBar* BarOf(const QWidget& window)
{
    return window.findChild<TDrawnTitleBar*>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace

class TDrawnTitleBarTest : public QObject {
    Q_OBJECT

private slots:
    // A text cursor that never blinks, so that two pictures of a window agree.
    void initTestCase() { QApplication::setCursorFlashTime(0); }
    void roomForTheBar_data();
    void roomForTheBar();
    void splashBarInItsSinglePaint();
    void compositorsOldSizeSetRight_data();
    void compositorsOldSizeSetRight();
    void captionInTheMiddle();
    void closeBoxClosesAsTheCompositorWould();
    void blockedWindowStays_data();
    void blockedWindowStays();
    void screenReaderFindsTheCloseBox();
    // Last: the watch stays for the rest of the program.
    void watchGivesEveryFramedWindowItsBar();

private:
    TScriptedRandom random_;
};

void TDrawnTitleBarTest::roomForTheBar_data()
{
    QTest::addColumn<TKind>("kind");
    QTest::addColumn<bool>("closeBox");
    QTest::addColumn<qreal>("scale");
    const std::pair<const char*, TKind> windows[] = {
        {"board", TKind::Board}, {"help", TKind::Help}, {"win message", TKind::WinMessage}, {"splash", TKind::Splash}};
    for (const auto& [name, kind] : windows)
        for (const qreal scale : {1.0, 1.5, 2.0})
            QTest::addRow("%s at %g", name, scale) << kind << (kind != TKind::Splash) << scale;
}

// The window with its bar is the window without it, moved down by the bar,
// to the device pixel: nothing is cut off, squeezed or blurred. The bar comes
// and goes while the window is shown, and leaves the window as it found it.
void TDrawnTitleBarTest::roomForTheBar()
{
    QFETCH(TKind, kind);
    QFETCH(bool, closeBox);
    QFETCH(qreal, scale);
    const std::unique_ptr<QWidget> plain = Make(kind, random_);
    plain->show();
    QVERIFY(QTest::qWaitForWindowExposed(plain.get()));
    const std::unique_ptr<QWidget> barred = Make(kind, random_);
    TBarOnShow onShow(barred.get());
    barred->show();
    QVERIFY(QTest::qWaitForWindowExposed(barred.get()));

    const TDrawnTitleBar* bar = BarOf(*barred);
    QVERIFY(bar);
    QCOMPARE(bar->geometry(), QRect(0, 0, plain->width(), BarHeight));
    QCOMPARE(barred->size(), plain->size() + QSize(0, BarHeight));
    QCOMPARE(bar->findChildren<QAbstractButton*>().size(), closeBox ? 1 : 0);
    QCOMPARE(bool(bar->CloseBox()), closeBox);
    // Given once only, however often the window is shown.
    barred->hide();
    barred->show();
    QCOMPARE(barred->findChildren<TDrawnTitleBar*>().size(), 1);
    QCOMPARE(barred->size(), plain->size() + QSize(0, BarHeight));

    // Each drawn as the active window (the help text's cursor shows then).
    QApplication::setActiveWindow(plain.get());
    const QImage before = Drawn(*plain, scale);
    QApplication::setActiveWindow(barred.get());
    const QImage after = Drawn(*barred, scale);
    if (const QString file = TestSettings::SavedPicture(
            QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-')));
        !file.isEmpty())
        after.save(file);
    const int shift = qRound(BarHeight * scale);
    QCOMPARE(after.height() - shift, before.height());
    QCOMPARE(after.copy(0, shift, after.width(), before.height()), before);

    // Taken off while shown, as where the compositor takes the title bar
    // over: the window is as it was without it; given again, as with it.
    TakeDrawnTitleBar(barred.get());
    QVERIFY(!BarOf(*barred));
    QTRY_COMPARE(barred->size(), plain->size());
    QCOMPARE(Drawn(*barred, scale), before);
    GiveDrawnTitleBar(barred.get(), CloseName);
    QTRY_COMPARE(barred->size(), plain->size() + QSize(0, BarHeight));
    QCOMPARE(Drawn(*barred, scale), after);
}

// The splash is painted at once, before any message loop runs: its bar,
// given as it is shown, is in every paint of it, the first included.
void TDrawnTitleBarTest::splashBarInItsSinglePaint()
{
    class TPaintCount : public QObject {
    public:
        int paints = 0;

    protected:
        bool eventFilter(QObject*, QEvent* event) override
        {
            paints += event->type() == QEvent::Paint ? 1 : 0;
            return false;
        }
    } barPaints, splashPaints;
    TfLogo splash(nullptr);
    TBarOnShow onShow(&splash);
    splash.show();
    TDrawnTitleBar* bar = BarOf(splash);
    QVERIFY(bar);
    bar->installEventFilter(&barPaints);
    splash.installEventFilter(&splashPaints);
    PaintAtOnce(&splash);
    QVERIFY(splashPaints.paints >= 1);
    QCOMPARE(barPaints.paints, splashPaints.paints);
}

void TDrawnTitleBarTest::compositorsOldSizeSetRight_data()
{
    QTest::addColumn<TKind>("kind");
    QTest::newRow("board") << TKind::Board;
    QTest::newRow("help") << TKind::Help;
    QTest::newRow("win message") << TKind::WinMessage;
    QTest::newRow("splash") << TKind::Splash;
}

// A compositor may send its answer with the size the window had before the
// bar came or went (sway does), and Qt's Wayland client from 6.8 on gives
// the window that size as it comes. A window that follows the answers keeps
// the size its bar makes, and is drawn whole under the bar or without it.
// The offscreen platform gives a window a size as a compositor's configure
// does, through the window system and unbounded by the window's limits.
void TDrawnTitleBarTest::compositorsOldSizeSetRight()
{
    QFETCH(TKind, kind);
    const std::unique_ptr<QWidget> plain = Make(kind, random_);
    plain->show();
    QVERIFY(QTest::qWaitForWindowExposed(plain.get()));
    const std::unique_ptr<QWidget> window = Make(kind, random_);
    new TDecorationFollower(window.get(), CloseName);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QWindow* handle = window->windowHandle();
    QApplication::setActiveWindow(plain.get());
    const QImage whole = Drawn(*plain, 1);
    const QSize barred = plain->size() + QSize(0, BarHeight);

    // The compositor's size comes once the window has taken the size it
    // chose itself, as it does over the connection.
    const auto compositorGives = [&](QSize old, QSize kept) {
        QTRY_COMPARE(handle->size(), kept);
        QSignalSpy heights(handle, &QWindow::heightChanged);
        handle->resize(old);
        QTRY_VERIFY(!heights.isEmpty());
        QTRY_COMPARE(handle->size(), kept);
        QCOMPARE(window->size(), kept);
    };
    GiveDrawnTitleBar(window.get(), CloseName);
    compositorGives(plain->size(), barred);
    if (QTest::currentTestFailed())
        return;
    QApplication::setActiveWindow(window.get());
    const QImage drawn = Drawn(*window, 1);
    QCOMPARE(drawn.copy(0, BarHeight, drawn.width(), whole.height()), whole);

    TakeDrawnTitleBar(window.get());
    compositorGives(barred, plain->size());
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(Drawn(*window, 1), whole);
}

void TDrawnTitleBarTest::captionInTheMiddle()
{
    QWidget window;
    window.resize(300, 100);
    window.setWindowTitle(QStringLiteral("Informações"));
    GiveDrawnTitleBar(&window, CloseName);
    TDrawnTitleBar* bar = BarOf(window);
    const QImage drawn = bar->grab().toImage();
    // The ink left of the close box: the caption, centred on the window.
    const QList<int> caption = InkColumns(drawn, 0, bar->CloseBox()->x());
    QVERIFY(caption.size() > 30);
    QVERIFY2(qAbs((caption.first() + caption.last()) / 2 - window.width() / 2) <= 2,
             qPrintable(QStringLiteral("caption from %1 to %2").arg(caption.first()).arg(caption.last())));
    // A new caption shows.
    window.setWindowTitle(QStringLiteral("I"));
    QVERIFY(InkColumns(bar->grab().toImage(), 0, bar->CloseBox()->x()).size() < caption.size() / 4);
}

// The close box asks the window to close as the compositor's would: a window
// that refuses stays, the board's close ends it.
void TDrawnTitleBarTest::closeBoxClosesAsTheCompositorWould()
{
    class TRefusing : public QWidget {
    protected:
        void closeEvent(QCloseEvent* event) override
        {
            ++asked;
            event->ignore();
        }

    public:
        int asked = 0;
    } refusing;
    refusing.resize(200, 100);
    refusing.show();
    QVERIFY(QTest::qWaitForWindowExposed(&refusing));
    GiveDrawnTitleBar(&refusing, CloseName);
    QTest::mouseClick(BarOf(refusing)->CloseBox(), Qt::LeftButton);
    QCOMPARE(refusing.asked, 1);
    QVERIFY(refusing.isVisible());

    auto* board = new TGame(nullptr, random_);
    board->setAttribute(Qt::WA_DeleteOnClose);
    TBarOnShow onShow(board);
    const QPointer<TGame> alive(board);
    board->show();
    QVERIFY(QTest::qWaitForWindowExposed(board));
    QTest::mouseClick(BarOf(*board)->CloseBox(), Qt::LeftButton);
    QTRY_VERIFY(alive.isNull());
}

void TDrawnTitleBarTest::blockedWindowStays_data()
{
    QTest::addColumn<TKind>("over");
    QTest::addColumn<bool>("reader");
    QTest::newRow("help, a click") << TKind::Help << false;
    QTest::newRow("help, a screen reader's press") << TKind::Help << true;
    QTest::newRow("win message, a click") << TKind::WinMessage << false;
    QTest::newRow("win message, a screen reader's press") << TKind::WinMessage << true;
}

// The board's close box under a modal window (the help window, the win
// message) closes nothing, as a window manager refuses to close a window that
// a modal one blocks; once the modal window is gone it closes the board. The
// click goes straight to the box, as a screen reader's press does, past the
// blocking of input that keeps the mouse off a blocked window.
void TDrawnTitleBarTest::blockedWindowStays()
{
    QFETCH(TKind, over);
    QFETCH(bool, reader);
    auto* board = new TGame(nullptr, random_);
    board->setAttribute(Qt::WA_DeleteOnClose);
    const QPointer<TGame> alive(board);
    TBarOnShow onShow(board);
    board->show();
    QVERIFY(QTest::qWaitForWindowExposed(board));
    const QPointer<QAbstractButton> closeBox = BarOf(*board)->CloseBox();
    const auto press = [&] {
        if (reader)
            QAccessible::queryAccessibleInterface(closeBox)->actionInterface()->doAction(
                QAccessibleActionInterface::pressAction());
        else
            QTest::mouseClick(closeBox, Qt::LeftButton);
    };

    // As the board opens them: owned by it, application-modal.
    const QPointer<QWidget> modal = Make(over, random_).release();
    modal->setParent(board, modal->windowFlags());
    modal->setWindowModality(Qt::ApplicationModal);
    modal->show();
    QVERIFY(QTest::qWaitForWindowExposed(modal));
    QCOMPARE(QApplication::activeModalWidget(), modal.data());
    press();
    // A reader's press lets the box go 100 ms later, and that is the click.
    QTRY_VERIFY(!closeBox || !closeBox->isDown());
    QTest::qWait(50);
    QVERIFY2(alive && board->isVisible(), "the board closed under a modal window");
    QVERIFY(modal->isVisible());

    delete modal;
    press();
    QTRY_VERIFY(alive.isNull());
}

void TDrawnTitleBarTest::screenReaderFindsTheCloseBox()
{
    TfHelp help(nullptr);
    TBarOnShow onShow(&help);
    help.show();
    QVERIFY(QTest::qWaitForWindowExposed(&help));
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&help);
    QVERIFY(window);
    // Found from the window down, as a reader walks the tree.
    QAccessibleInterface* found = nullptr;
    std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* node) {
        for (int child = 0; child < node->childCount() && !found; ++child) {
            QAccessibleInterface* under = node->child(child);
            if (under->role() == QAccessible::Button && under->text(QAccessible::Name) == CloseName)
                found = under;
            else
                walk(under);
        }
    };
    walk(window);
    QVERIFY2(found, "no push button named Fechar in the window");
    QVERIFY(found->actionInterface());
    QVERIFY(found->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    found->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QTRY_VERIFY(!help.isVisible());
}

void TDrawnTitleBarTest::watchGivesEveryFramedWindowItsBar()
{
    GiveEveryWindowADrawnTitleBar(CloseName);
    QWidget window;
    window.resize(200, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(BarOf(window));
    QCOMPARE(window.height(), 100 + BarHeight);

    QWidget frameless(nullptr, Qt::Window | Qt::FramelessWindowHint);
    frameless.show();
    QMenu popup;
    popup.addAction(QStringLiteral("Um"));
    popup.popup(QPoint(10, 10));
    QVERIFY(QTest::qWaitForWindowExposed(&popup));
    QVERIFY(!BarOf(frameless));
    QVERIFY(!BarOf(popup));
}

QTEST_MAIN(TDrawnTitleBarTest)
#include "tst_drawntitlebar.moc"
