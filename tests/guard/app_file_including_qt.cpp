// Stands for a file of the app that reaches past the framework to Qt: the build guard
// expects its compilation to fail on the Qt header, after the app's own headers were
// found.
#include "playerwall/quadplayerdlg.h"

#include <QWidget>

int WidgetsOfTheDialog() { return sizeof(QWidget) + sizeof(CQuadPlayerDlg); }
