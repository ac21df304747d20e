// The tests' own application object, where the program has its own: the pre-translation
// and the message boxes go through it, and its main window owns the About box.
#include "framework/afxwin.h"

namespace {

CWinApp testApp;

} // namespace
