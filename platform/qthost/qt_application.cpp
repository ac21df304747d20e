#include "qthost/qt_application.h"

#include "qthost/host.h"

#include <fontconfig/fontconfig.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

namespace {
QtMessageHandler g_previousHandler = nullptr;

void WithoutRuntimeFolderWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.startsWith(QLatin1String("QStandardPaths: ")))
        return;
    if (g_previousHandler)
        g_previousHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}
// With no session bus named, Qt's and GIO's D-Bus clients (and the programs started for
// a link, which inherit the environment) would start one of their own through
// dbus-launch, which writes under HOME and outlives the program. They find the
// standard one in the runtime folder as ever; where there is none, they are told that
// there is no bus.
void StartNoSessionBus()
{
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address)
        return;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        struct stat info;
        if (stat((std::string(runtime) + "/bus").c_str(), &info) == 0 && S_ISSOCK(info.st_mode))
            return;
    }
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}
} // namespace

std::unique_ptr<QApplication> CreateQApplication(int& argc, char** argv)
{
    StartNoSessionBus();
    // Qt 6.4's platform start-up looks for a Flatpak marker in the runtime folder, and
    // when XDG_RUNTIME_DIR names none it can use, it makes $TMPDIR/runtime-<user> to
    // look in. For that look-up the temporary folder is /dev/null, in which nothing can
    // be made (a folder that does not exist would send Qt to the root instead); what Qt
    // says about it is not shown.
    const char* tmpdir = std::getenv("TMPDIR");
    const std::optional<std::string> savedTmpdir = tmpdir ? std::optional<std::string>(tmpdir) : std::nullopt;
    setenv("TMPDIR", "/dev/null", 1);
    g_previousHandler = qInstallMessageHandler(WithoutRuntimeFolderWarnings);
    // Qt reads the font configuration when a font is first asked for, which the main
    // window's first measure of its dialog font is: some 10 ms of parsing and of loading
    // caches on the UI thread. Read on a thread of its own while Qt connects to the
    // display, it is there by then; fontconfig keeps the one loaded on any thread.
    std::thread fontConfiguration([] { FcInit(); });
    auto application = std::make_unique<QApplication>(argc, argv);
    fontConfiguration.join();
    // A window made native (a pane's picture) makes its ancestors native, not its
    // siblings: the controls beside it stay drawn by Qt, as none of them overlaps it.
    QApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
    qInstallMessageHandler(g_previousHandler);
    if (savedTmpdir)
        setenv("TMPDIR", savedTmpdir->c_str(), 1);
    else
        unsetenv("TMPDIR");
    win32layer::InstallQtHost();
    return application;
}
