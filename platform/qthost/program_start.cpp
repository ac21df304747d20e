// The program's start of Qt, as the core's StartHost asks for it: on the platform chosen
// for the session's displays, with the program's name. What Qt says while it connects to
// the display is held, and passed on once it has; when it finds none, one line instead of
// Qt's screen of advice and its abort. Registered when the program links the host.
#include "qthost/display_platform.h"
#include "qthost/host.h"
#include "qthost/qt_application.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct HeldQtMessage {
    QtMsgType type;
    const char* category; // Qt's categories are static strings
    std::string text;
};

struct DisplayStart {
    std::string program;
    std::vector<HeldQtMessage> messages;
};

DisplayStart& TheDisplayStart()
{
    static DisplayStart start;
    return start;
}

// Qt ends the process with an abort when it finds no display to show windows on, after
// a screen of advice; the program says so in one line and exits with status 1 instead.
void HoldOrReportNoDisplay(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    DisplayStart& start = TheDisplayStart();
    if (type != QtFatalMsg) {
        start.messages.push_back({type, context.category, message.toStdString()});
        return;
    }
    std::string why = start.messages.empty() ? message.toStdString() : start.messages.front().text;
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        why = "DISPLAY is not set";
    std::fprintf(stderr, "%s: no display to show the window on (%s)\n", start.program.c_str(), why.c_str());
    std::_Exit(1);
}

void PassOnHeldQtMessages()
{
    for (const HeldQtMessage& message : TheDisplayStart().messages)
        qt_message_output(message.type, QMessageLogContext(nullptr, 0, nullptr, message.category),
                          QString::fromStdString(message.text));
    TheDisplayStart().messages.clear();
}

// Qt keeps the arguments it was given for as long as the application object lives.
class QtSession final : public win32layer::HostSession {
public:
    QtSession(const char* argv0, const std::string& program)
        : m_argv0(argv0)
        , m_platform(ChooseDisplayPlatform())
    {
        m_argv = {m_argv0.data()};
        if (!m_platform.empty())
            m_argv.insert(m_argv.end(), {m_platformOption.data(), m_platform.data()});
        m_argc = static_cast<int>(m_argv.size());
        m_argv.push_back(nullptr);
        TheDisplayStart().program = program;
        if (const std::string problem = ScaleSettingsProblem(); !problem.empty()) {
            std::fprintf(stderr, "%s: %s\n", program.c_str(), problem.c_str());
            std::_Exit(1);
        }
        const QtMessageHandler previous = qInstallMessageHandler(&HoldOrReportNoDisplay);
        m_application = CreateQApplication(m_argc, m_argv.data());
        qInstallMessageHandler(previous);
        PassOnHeldQtMessages();
        ReportDisplayLimits(program.c_str(), QGuiApplication::platformName().toStdString());
    }

private:
    std::string m_argv0;
    std::string m_platformOption = "-platform";
    std::string m_platform;
    std::vector<char*> m_argv;
    int m_argc = 0;
    std::unique_ptr<QApplication> m_application; // last: it goes before its arguments
};

std::unique_ptr<win32layer::HostSession> StartQtForProgram(const char* argv0, const std::string& program)
{
    return std::make_unique<QtSession>(argv0, program);
}

const bool registered = (win32layer::InstallHostStarter(&StartQtForProgram), true);

} // namespace
