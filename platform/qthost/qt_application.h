// Starts Qt's application object for the program (and its tests) without Qt making a
// runtime folder (the program keeps nothing at run time) or starting a session bus, and
// with it the Qt host under the message core. Qt Widgets only.
#pragma once

#include <QApplication>

#include <memory>

// argc must outlive the application, as for QApplication itself.
std::unique_ptr<QApplication> CreateQApplication(int& argc, char** argv);
