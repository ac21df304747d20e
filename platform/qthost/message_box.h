// Message boxes on QMessageBox, for the window's MessageBoxA and for a control that tells
// the user something itself. Qt's widgets.
#pragma once

#include <QMessageBox>

#include <memory>
#include <string>

namespace win32host {

// A box with the icon, caption and text given, the text shown as written: the file names
// in it are the user's, never markup. Not shown yet.
std::unique_ptr<QMessageBox> MakeMessageBox(QMessageBox::Icon icon, const std::string& caption, const std::string& text,
                                            QWidget* parent);

} // namespace win32host
