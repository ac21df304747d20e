// The control container, for platform code: makes the ActiveX controls that dialog
// templates name, hosts each in a window, and routes their events to the dialog.
#pragma once

#include "core/dialog_builder.h"
#include "framework/olecontrol.h"

// The dialog builder's factory for ActiveX items, with the template's saved states.
win32layer::DialogItemFactory AfxDialogControlFactory(const std::vector<DialogInitEntry>* dialogInit);
COleControl* AfxControlOf(HWND hwnd);
