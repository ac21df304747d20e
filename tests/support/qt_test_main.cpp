// The gtest main for tests of Qt code. Creates the QApplication (offscreen, on a screen
// of 3840x2160, unless told otherwise), then sets LC_NUMERIC to "C" as the application does (libmpv refuses to
// start under a locale with another decimal point), and makes every Qt warning a test
// failure unless the running test has said it expects them. Started for a test's child
// half, it runs that half alone.
#include "qt_test_main.h"

#include "child_half.h"
#include "qthost/qt_application.h"

#include <QApplication>
#include <QString>

#include <gtest/gtest.h>

#include <atomic>
#include <clocale>

namespace {
std::atomic<int> g_expecting{0};
std::atomic<int> g_expectedWarnings{0};

void FailOnQtWarning(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtDebugMsg || type == QtInfoMsg)
        return;
    // The offscreen platform's own word that it ignores what it cannot do (size hints,
    // raising, grabbing the keyboard for a popup menu).
    if (message.startsWith(QLatin1String("This plugin does not support")))
        return;
    if (g_expecting.load() > 0) {
        ++g_expectedWarnings;
        return;
    }
    ADD_FAILURE() << "Qt warning: " << message.toStdString();
}
} // namespace

ExpectQtWarnings::ExpectQtWarnings()
{
    if (g_expecting++ == 0)
        g_expectedWarnings = 0;
}

ExpectQtWarnings::~ExpectQtWarnings() { --g_expecting; }

int ExpectQtWarnings::count() const { return g_expectedWarnings.load(); }

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    SelectChildHalf(argc, argv);
    // The tests need no display; one can still be chosen from outside.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" VIERRO_OFFSCREEN_SCREEN);
    const std::unique_ptr<QApplication> app = CreateQApplication(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    qInstallMessageHandler(FailOnQtWarning);
    return RUN_ALL_TESTS();
}
