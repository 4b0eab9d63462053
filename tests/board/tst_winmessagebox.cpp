// The win message box as the board shows it: its text alone, one plain "OK"
// that is both default and escape, and wide enough for its whole caption in
// a title bar, for every message and for captions of ordinary length.

#include "widgets/centredmessagebox.h"
#include "winmessages.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPushButton>
#include <QTest>
#include <QTimer>

class TWinMessageBoxTest : public QObject {
    Q_OBJECT

private slots:
    void boxFitsItsCaption_data();
    void boxFitsItsCaption();
};

void TWinMessageBoxTest::boxFitsItsCaption_data()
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

void TWinMessageBoxTest::boxFitsItsCaption()
{
    QFETCH(QString, caption);
    QFETCH(QString, message);
    QWidget owner;
    owner.show();
    TCentredMessageBox box(caption, message, &owner);
    QSize shown;
    QPushButton* ok = nullptr;
    QTimer::singleShot(0, &box, [&] {
        shown = box.size();
        ok = qobject_cast<QPushButton*>(box.defaultButton());
        QTest::keyClick(&box, Qt::Key_Escape);
    });
    box.exec();

    QCOMPARE(box.icon(), QMessageBox::NoIcon);
    QCOMPARE(box.text(), message);
    QCOMPARE(box.buttons().size(), 1);
    QVERIFY(ok);
    QCOMPARE(box.escapeButton(), ok);
    QCOMPARE(ok->text(), QStringLiteral("OK"));
    QVERIFY2(ok->icon().isNull(), "the OK button shows an icon");
    // Room for the caption in bold and for a title bar's icon and three
    // buttons, which take at least 16 px each.
    QFont bold = QApplication::font("QMdiSubWindowTitleBar");
    bold.setBold(true);
    const int captionWidth = QFontMetrics(bold).horizontalAdvance(caption);
    QVERIFY2(shown.width() >= captionWidth + 4 * 16,
             qPrintable(QStringLiteral("%1 px wide for a caption of %2 px").arg(shown.width()).arg(captionWidth)));
}

QTEST_MAIN(TWinMessageBoxTest)
#include "tst_winmessagebox.moc"
