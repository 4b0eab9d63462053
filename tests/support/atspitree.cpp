#include "atspitree.h"

#include "endprocesses.h"
#include "realprogram.h"
#include "xsession.h"

#include <QElapsedTimer>
#include <QTest>

QString TakeString(gchar* text)
{
    const QString copy = QString::fromUtf8(text ? text : "");
    g_free(text);
    return copy;
}

QString SpokenName(AtspiAccessible* node)
{
    if (!node)
        return {};
    GError* error = nullptr;
    const QString name = TakeString(atspi_accessible_get_name(node, &error));
    g_clear_error(&error);
    return name;
}

void ReadTree(AtspiAccessible* node, TTree& tree, int depth)
{
    GError* error = nullptr;
    TSpoken spoken;
    spoken.name = SpokenName(node);
    spoken.role = TakeString(atspi_accessible_get_role_name(node, &error));
    g_clear_error(&error);
    if (AtspiStateSet* states = atspi_accessible_get_state_set(node)) {
        spoken.showing = atspi_state_set_contains(states, ATSPI_STATE_SHOWING);
        g_object_unref(states);
    }
    if (GArray* interfaces = atspi_accessible_get_interfaces(node)) {
        for (guint i = 0; i < interfaces->len; ++i)
            spoken.interfaces << TakeString(g_array_index(interfaces, gchar*, i));
        g_array_free(interfaces, TRUE);
    }
    tree << spoken;
    const int children = atspi_accessible_get_child_count(node, &error);
    g_clear_error(&error);
    for (int i = 0; i < children && depth < 16; ++i) {
        if (AtspiAccessible* child = atspi_accessible_get_child_at_index(node, i, &error)) {
            ReadTree(child, tree, depth + 1);
            g_object_unref(child);
        }
        g_clear_error(&error);
    }
}

std::optional<TSpoken> FindSpoken(const TTree& tree, const QString& start)
{
    for (const TSpoken& node : tree) {
        if (node.name.startsWith(start))
            return node;
    }
    return std::nullopt;
}

std::unique_ptr<QProcess> StartAccessibilityBus(const TXSession& session, int timeoutMs)
{
    auto launcher
        = session.Start(QStringLiteral("/usr/libexec/at-spi-bus-launcher"), {QStringLiteral("--launch-immediately")});
    if (launcher->state() != QProcess::Running)
        return nullptr;
    const auto announced = [&session] {
        return session.Run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("AT_SPI_BUS")})
            .value_or(QString())
            .contains(QLatin1String("unix:"));
    };
    if (!QTest::qWaitFor(announced, timeoutMs))
        return nullptr;
    qputenv("DISPLAY", session.Display().toLocal8Bit());
    if (atspi_init() < 0)
        return nullptr;
    return launcher;
}

namespace {

// The application on the bus whose window is the frame `frameName`, read
// without libatspi's cache, so that every read asks the application. Owned
// by the caller (g_object_unref); null if none came within the time.
AtspiAccessible* WaitForApplication(const QString& frameName, int timeoutMs)
{
    AtspiAccessible* desktop = atspi_get_desktop(0);
    AtspiAccessible* application = nullptr;
    QElapsedTimer clock;
    clock.start();
    while (!application && clock.elapsed() < timeoutMs) {
        const int count = atspi_accessible_get_child_count(desktop, nullptr);
        for (int i = 0; i < count && !application; ++i) {
            AtspiAccessible* candidate = atspi_accessible_get_child_at_index(desktop, i, nullptr);
            if (!candidate)
                continue;
            // Every read goes to the application, none to libatspi's cache.
            atspi_accessible_set_cache_mask(candidate, ATSPI_CACHE_NONE);
            TTree top;
            ReadTree(candidate, top, 15);
            if (top.size() > 1 && top[1].name == frameName)
                application = candidate;
            else
                g_object_unref(candidate);
        }
        if (!application)
            QTest::qWait(200);
    }
    g_object_unref(desktop);
    return application;
}

} // namespace

std::unique_ptr<TSpeakingDesktop> TSpeakingDesktop::Start(TWindowManager windowManager, QString& error)
{
    if (!qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS")) {
        error = QStringLiteral("no session bus: run the test under dbus-run-session");
        return nullptr;
    }
    std::unique_ptr<TSpeakingDesktop> desktop(new TSpeakingDesktop);
    desktop->session_ = std::make_unique<TXSession>(RealProgram::ScreenSize.width(), RealProgram::ScreenSize.height());
    if (!desktop->session_->IsRunning()) {
        error = desktop->session_->Error();
        return nullptr;
    }
    if (windowManager == TWindowManager::Started) {
        desktop->windowManager_ = desktop->session_->StartWindowManager();
        if (!desktop->windowManager_) {
            error = QStringLiteral("the window manager did not come up");
            return nullptr;
        }
    }
    desktop->busLauncher_ = StartAccessibilityBus(*desktop->session_, RealProgram::ChangeWaitMs);
    if (!desktop->busLauncher_) {
        error = QStringLiteral("the accessibility bus did not come up");
        return nullptr;
    }
    return desktop;
}

TSpeakingDesktop::~TSpeakingDesktop()
{
    if (application_)
        g_object_unref(application_);
    EndProcesses({game_.get(), busLauncher_.get(), windowManager_.get()});
}

bool TSpeakingDesktop::StartGame(QString& error)
{
    const QString program = RealProgram::Executable();
    if (!RealProgram::ExecutableProblem().isEmpty()) {
        error = RealProgram::ExecutableProblem();
        return false;
    }
    QProcessEnvironment bridgeOn;
    bridgeOn.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    game_ = session_->Start(program, {}, bridgeOn);
    if (game_->state() != QProcess::Running) {
        error = program + QStringLiteral(": ") + game_->errorString();
        return false;
    }
    const auto window
        = session_->WaitForWindow(RealProgram::CaptionPattern(RealProgram::BoardCaption), RealProgram::StartWaitMs);
    const auto frame = window ? session_->Geometry(*window) : std::nullopt;
    if (!frame) {
        error = QStringLiteral("no window \"%1\" was shown").arg(RealProgram::BoardCaption);
        return false;
    }
    window_ = *window;
    frame_ = *frame;
    application_ = WaitForApplication(RealProgram::BoardCaption, RealProgram::StartWaitMs);
    if (!application_) {
        error = QStringLiteral("the game did not show on the accessibility bus");
        return false;
    }
    return true;
}

bool TSpeakingDesktop::Press(QPoint client) const { return session_->Click(OnScreen(client)); }

QImage TSpeakingDesktop::View() const
{
    const QImage screen = session_->Screenshot();
    return screen.isNull() ? screen : screen.copy(frame_);
}
