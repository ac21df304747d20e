// Message boxes on QMessageBox: modal, with the icon for their type; the owner is
// disabled while the box is up, as on the original platform.
#include "qthost/message_box.h"

#include "qthost/host.h"
#include "qthost/message_hold.h"

namespace win32layer {

std::unique_ptr<QMessageBox> MakeMessageBox(QMessageBox::Icon icon, const std::string& caption, const std::string& text,
                                            QWidget* parent)
{
    auto box = std::make_unique<QMessageBox>(icon, QString::fromUtf8(caption), QString::fromUtf8(text), QMessageBox::Ok,
                                             parent);
    box->setTextFormat(Qt::PlainText);
    return box;
}

} // namespace win32layer

namespace {

QMessageBox::Icon IconFor(UINT type)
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
    return icon;
}

} // namespace

void win32layer::ShowMessageBoxUnwaited(HWND owner, const std::string& text, const std::string& caption, UINT type)
{
    // Window-modal and not waited for: the other windows' work goes on meanwhile, and
    // nothing runs nested inside the caller.
    QMessageBox* box = MakeMessageBox(IconFor(type), caption, text, WidgetOf(TopLevelOf(owner))).release();
    QObject::connect(box, &QDialog::finished, box, &QObject::deleteLater);
    box->open();
}

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    // The user has closed the window while a call waited: the close goes first, and
    // what the given-up call would report is not put in its way.
    if (win32layer::CloseWaiting())
        return IDOK;
    HWND top = win32layer::TopLevelOf(owner);
    QWidget* parent = win32layer::WidgetOf(top);
    const std::unique_ptr<QMessageBox> box =
        win32layer::MakeMessageBox(IconFor(type), caption ? caption : "", text ? text : "", parent);
    box->setWindowModality(Qt::ApplicationModal);
    bool reenable = top && IsWindowEnabled(top);
    if (reenable)
        EnableWindow(top, FALSE);
    box->exec();
    if (reenable && win32layer::IsLive(top))
        EnableWindow(top, TRUE);
    return IDOK;
}
