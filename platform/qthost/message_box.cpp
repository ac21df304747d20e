// Message boxes on QMessageBox, with the icon for their type: the one MessageBoxA waits
// for (core/message_box.cpp disables the owner meanwhile) and the one no caller waits for.
#include "qthost/message_box.h"

#include "qthost/host.h"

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

class QtMessageBox final : public win32layer::HostMessageBox {
public:
    explicit QtMessageBox(std::unique_ptr<QMessageBox> box)
        : m_box(std::move(box))
    {
    }
    void Run() override { m_box->exec(); }

private:
    std::unique_ptr<QMessageBox> m_box;
};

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

std::unique_ptr<win32layer::HostMessageBox> win32layer::MakeQtMessageBox(HWND owner, const std::string& text,
                                                                         const std::string& caption, UINT type)
{
    auto box = MakeMessageBox(IconFor(type), caption, text, WidgetOf(owner));
    box->setWindowModality(Qt::ApplicationModal);
    return std::make_unique<QtMessageBox>(std::move(box));
}
