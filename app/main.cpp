#include "Main.h"
#include "apptitle.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(TitleFromExecutableName(QApplication::applicationFilePath()));
    Game = new TGame;
    Game->setAttribute(Qt::WA_DeleteOnClose);
    Game->show();
    Game->activateWindow();
    return QApplication::exec();
}
