// The splash window as its layout builds it, offscreen: a panel that fills
// it, the lid picture at its own size in the middle of its strip, the
// progress bar empty. The splash is all a player sees while the board is
// built. Its caption, name, size, flags, face and place on the screen are in
// tst_windowvalues; its coming and going in tst_startup.
#include "findnamed.h"
#include "widgets/bevelpanel.h"
#include "windows/logo.h"

#include <QLabel>
#include <QProgressBar>
#include <QTest>

class TSplashTest : public QObject {
    Q_OBJECT

private slots:
    void panelFillsTheWindow();
    void lidPictureAtItsOwnSizeCentred();
    void progressBarEmpty();
};

void TSplashTest::panelFillsTheWindow()
{
    TfLogo splash;
    const auto* panel = FindNamed<TBevelPanel>(splash, "Panel1");
    QVERIFY(panel);
    QCOMPARE(panel->parentWidget(), &splash);
    QCOMPARE(panel->geometry(), QRect(0, 0, 172, 69));
    QCOMPARE(panel->outerBevel(), TBevelPanel::Lowered);
    QCOMPARE(panel->innerBevel(), TBevelPanel::Raised);
    QCOMPARE(panel->borderWidth(), 1);
    QCOMPARE(panel->frameWidth(), 3);
    QCOMPARE(FindNamed<QLabel>(splash, "Tampa")->parentWidget(), panel);
    QCOMPARE(FindNamed<QProgressBar>(splash, "pb")->parentWidget(), panel);
}

// The picture strip is two pixels wider than the picture: the picture sits
// one pixel in from either side, unstretched.
void TSplashTest::lidPictureAtItsOwnSizeCentred()
{
    TfLogo splash;
    auto* tampa = FindNamed<QLabel>(splash, "Tampa");
    QVERIFY(tampa);
    QCOMPARE(tampa->geometry(), QRect(3, 3, 166, 42));
    QVERIFY(!tampa->hasScaledContents());
    QCOMPARE(tampa->pixmap().size(), QSize(164, 42));

    const QImage lid = QImage(QStringLiteral(":/pictures/lid.bmp")).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(lid.size(), QSize(164, 42));
    const QImage shown = splash.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.copy(4, 3, 164, 42), lid);
}

void TSplashTest::progressBarEmpty()
{
    TfLogo splash;
    const auto* pb = FindNamed<QProgressBar>(splash, "pb");
    QVERIFY(pb);
    QCOMPARE(pb->geometry(), QRect(3, 50, 166, 16));
    QCOMPARE(pb->minimum(), 0);
    QCOMPARE(pb->maximum(), 100);
    QCOMPARE(pb->value(), 0);
    QVERIFY(!pb->isTextVisible());
}

QTEST_MAIN(TSplashTest)
#include "tst_splash.moc"
