// The application's title from the executable's file name: the folder
// dropped, the name cut before its first point, the first character kept and
// the rest in lower case. Every window's caption and the win message's show
// it, so a renamed executable renames the game. (The real program's windows
// under another name: tst_startup.)
#include "windows/apptitle.h"

#include <QTest>

class TTitleTest : public QObject {
    Q_OBJECT

private slots:
    void titleFromExecutableName_data();
    void titleFromExecutableName();
};

void TTitleTest::titleFromExecutableName_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::newRow("plain") << QStringLiteral("/usr/games/trovana") << QStringLiteral("trovana");
    QTest::newRow("upper case with extension") << QStringLiteral("MEUJOGO.EXE") << QStringLiteral("Meujogo");
    QTest::newRow("several points") << QStringLiteral("/opt/MEU.JOGO.EXE") << QStringLiteral("Meu");
    QTest::newRow("no point") << QStringLiteral("/opt/bin/TROVANA") << QStringLiteral("Trovana");
    QTest::newRow("first letter kept small") << QStringLiteral("/opt/jOGO.bin") << QStringLiteral("jogo");
    QTest::newRow("leading point") << QStringLiteral("/home/ana/.trovana") << QString();
    QTest::newRow("non-ASCII letters") << QStringLiteral("/jogos/ÉCRAN.EXE") << QStringLiteral("Écran");
    QTest::newRow("non-ASCII later letters") << QStringLiteral("ADIVINHAÇÃO") << QStringLiteral("Adivinhação");
    QTest::newRow("first character outside the basic plane")
        << QStringLiteral("\U0001D400BC.EXE") << QStringLiteral("\U0001D400bc");
    QTest::newRow("folder with points") << QStringLiteral("/opt/trovana.d/v1.2/JOGO.bin") << QStringLiteral("Jogo");
    QTest::newRow("relative path, several folders")
        << QStringLiteral("../build/app.x/Trovana.Debug") << QStringLiteral("Trovana");
    QTest::newRow("digits and signs") << QStringLiteral("/tmp/JOGO_2-B.exe") << QStringLiteral("Jogo_2-b");
}

void TTitleTest::titleFromExecutableName()
{
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(TitleFromExecutableName(path), title);
}

QTEST_GUILESS_MAIN(TTitleTest)
#include "tst_title.moc"
