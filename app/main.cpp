#include "board/Main.h"
#include "accessibility/accessiblefactory.h"
#include "rules/randomsource.h"
#include "windows/apptitle.h"
#include "windows/logo.h"
#include "windowsystem/drawntitlebarwatch.h"
#include "windowsystem/focusactivation.h"
#include "windowsystem/paintatonce.h"
#include "windowsystem/waylanddecorations.h"
#include "windowsystem/waylandreaderhandoff.h"

#include <QApplication>

#ifdef TROVANA_PRESS_LOG
#include "presslog.h"
#endif

int main(int argc, char* argv[])
{
    // The one source of chance for the whole run, made before anything that
    // draws from it and gone only after everything else.
    TClockRandom random;
    // Before Qt picks its platform and makes the first window.
    const TTitleBarDrawer titleBars = ChooseWaylandDecorations();
    QApplication application(argc, argv);
    if (QGuiApplication::platformName() == QLatin1String("wayland")) {
        StopActivationRequestsOnFocusMoves();
        if (titleBars == TTitleBarDrawer::Program)
            GiveEveryWindowADrawnTitleBar(QStringLiteral("Fechar"));
        else if (titleBars == TTitleBarDrawer::AsAnswered)
            FollowEveryWindowsDecorationAnswer(QStringLiteral("Fechar"));
    }
    InstallWidgetAccessibility();
#ifdef TROVANA_PRESS_LOG
    InstallPressLog(application);
    TCodeLog codeLog(random, Game);
    TRandomSource& chance = codeLog;
#else
    TRandomSource& chance = random;
#endif
    // No display name: Qt would add it to every window caption.
    QApplication::setApplicationName(TitleFromExecutableName(QApplication::applicationFilePath()));
    QApplication::setWindowIcon(ApplicationIcon());

    // The splash window covers the building of the board, painted once and
    // left as it is: no message loop runs until the board is shown.
    fLogo = new TfLogo;
    fLogo->show();
    PaintAtOnce(fLogo);

    Game = new TGame(nullptr, chance);

    fLogo->hide();
    delete fLogo;
    fLogo = nullptr;

    // Closing the board ends the loop. Without a window manager nothing would
    // activate it, and its first activation starts the first game.
    Game->setAttribute(Qt::WA_DeleteOnClose);
    Game->show();
    Game->activateWindow();
    const int exitCode = QApplication::exec();
    TakeUpWaylandReadBeforeExit();
    return exitCode;
}
