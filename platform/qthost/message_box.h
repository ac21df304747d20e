// Message boxes on QMessageBox, for MessageBoxA and for a control that tells the user
// something itself. Qt's widgets.
#pragma once

#include "core/host_driver.h"

#include <QMessageBox>

#include <memory>
#include <string>

namespace win32layer {

// A box with the icon, caption and text given, the text shown as written: the file names
// in it are the user's, never markup. Not shown yet.
std::unique_ptr<QMessageBox> MakeMessageBox(QMessageBox::Icon icon, const std::string& caption, const std::string& text,
                                            QWidget* parent);

// A box over the owner's top-level window, modal to it, that the caller does not wait for
// (HostDriver::ShowMessageBoxUnwaited); it deletes itself when it is closed.
void ShowMessageBoxUnwaited(HWND owner, const std::string& text, const std::string& caption, UINT type);
// A box over the owner's window, modal to the application, for MessageBoxA
// (HostDriver::MakeMessageBox).
std::unique_ptr<HostMessageBox> MakeQtMessageBox(HWND owner, const std::string& text, const std::string& caption,
                                                 UINT type);

} // namespace win32layer
