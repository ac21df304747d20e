// The floor for the program's start-up: a bare Qt window of the main window's size,
// shown and painted, with nothing else. As it enters main it prints main_ms=..., the
// time from exec, when run by startup_probe.
#include "bench/startup_clock.h"

#include <QApplication>
#include <QWidget>

#include <cstdio>

int main(int argc, char** argv)
{
    if (const double sinceStart = MsSinceProbeStart(); sinceStart >= 0) {
        std::printf("main_ms=%.1f\n", sinceStart);
        std::fflush(stdout);
    }
    QApplication application(argc, argv);
    QWidget window;
    window.resize(657, 414);
    window.show();
    return QApplication::exec();
}
