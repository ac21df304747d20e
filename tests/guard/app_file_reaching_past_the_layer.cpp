// Stands for a file of the app that reaches past the framework, to Qt or to the layer's
// own core or host (the header the build names): the build guard expects its compilation
// to fail on that header, after the app's own headers were found.
#include "playerwall/quadplayerdlg.h"

#include GUARDED_HEADER

int TheAppsDialog() { return sizeof(CQuadPlayerDlg); }
