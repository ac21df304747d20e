// Message boxes on QMessageBox: modal, with the icon for their type; the owner is
// disabled while the box is up, as on the original platform.
#include "qthost/host.h"

#include <QMessageBox>

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND:
        icon = QMessageBox::Critical;
        break;
    case MB_ICONQUESTION:
        icon = QMessageBox::Question;
        break;
    case MB_ICONEXCLAMATION:
        icon = QMessageBox::Warning;
        break;
    case MB_ICONASTERISK:
        icon = QMessageBox::Information;
        break;
    default:
        break;
    }
    HWND top = win32host::TopLevelOf(owner);
    QWidget* parent = win32host::WidgetOf(top);
    QMessageBox box(icon, QString::fromUtf8(caption ? caption : ""), QString::fromUtf8(text ? text : ""),
                    QMessageBox::Ok, parent);
    box.setWindowModality(Qt::ApplicationModal);
    bool reenable = top && IsWindowEnabled(top);
    if (reenable)
        EnableWindow(top, FALSE);
    box.exec();
    if (reenable && win32host::IsLive(top))
        EnableWindow(top, TRUE);
    return IDOK;
}
