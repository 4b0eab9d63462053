// The win message box as the board shows it: its text alone, one plain "OK"
// that is both default and escape, for every message and for captions of
// ordinary length. When the board shows it, and what the board does around
// it, is tst_boardplay's winMessage; that a title bar shows its whole
// caption is seen in a real window, under a window manager: tst_windowplaces.

#include "widgets/centredmessagebox.h"
#include "winmessages.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

class TWinMessageBoxTest : public QObject {
    Q_OBJECT

private slots:
    void boxShowsItsTextAndOk_data();
    void boxShowsItsTextAndOk();
};

void TWinMessageBoxTest::boxShowsItsTextAndOk_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("message");
    QStringList messages{QString::fromUtf8(LuckyWinMessageText)};
    for (const QByteArray& text : WinMessageTexts)
        messages << QString::fromUtf8(text);
    for (const QString& caption :
         {QStringLiteral("Trovana"), QStringLiteral("trovana_asan"), QStringLiteral("Jogo de senhas do Joaquim")})
        for (const QString& message : messages)
            QTest::addRow("%s: %s", qPrintable(caption), qPrintable(message)) << caption << message;
}

void TWinMessageBoxTest::boxShowsItsTextAndOk()
{
    QFETCH(QString, caption);
    QFETCH(QString, message);
    QWidget owner;
    owner.show();
    TCentredMessageBox box(caption, message, &owner);
    QPushButton* ok = nullptr;
    QTimer::singleShot(0, &box, [&] {
        ok = qobject_cast<QPushButton*>(box.defaultButton());
        QTest::keyClick(&box, Qt::Key_Escape);
    });
    box.exec();

    QCOMPARE(box.windowTitle(), caption);
    QCOMPARE(box.icon(), QMessageBox::NoIcon);
    QCOMPARE(box.text(), message);
    QCOMPARE(box.buttons().size(), 1);
    QVERIFY(ok);
    QCOMPARE(box.escapeButton(), ok);
    QCOMPARE(ok->text(), QStringLiteral("OK"));
    QVERIFY2(ok->icon().isNull(), "the OK button shows an icon");
}

QTEST_MAIN(TWinMessageBoxTest)
#include "tst_winmessagebox.moc"
