// The Qt host as the message core and the layer above it see it (core/host_driver.h):
// the pointer, the focus and the screen as Qt knows them, posted messages on Qt's event
// loop behind what is held, the host's default processing, the desktop's bell, and the
// rest of the door handed to the host's own files. Installed with Qt's application
// object, and the GDI's Qt half with it.
#include "qthost/host.h"
#include "qthost/message_box.h"
#include "qthost/message_hold.h"
#include "qthost/view.h"

#include <QApplication>
#include <QScreen>

namespace {

// Keeps no state of its own: an override either asks Qt on the spot or hands its arguments on to a
// win32layer function, so a single object can serve the whole process.
class QtDriver final : public win32layer::HostDriver {
public:
    POINT CursorPos() override
    {
        QPoint p = PointerNow();
        return {p.x(), p.y()};
    }

    HWND FocusWindow() override
    {
        // Qt may give the focus to an inner widget that is no window to the core. The walk climbs
        // from it through its parents, and the nearest one found in the widget map answers; the
        // result is null when no widget has the focus or none on the way up is mapped.
        for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
            if (HWND hwnd = win32layer::FromWidget(w))
                return hwnd;
        return nullptr;
    }

    SIZE ScreenSize() override
    {
        const QScreen* screen = QGuiApplication::primaryScreen();
        // The whole screen, panels included, in Qt's logical pixels: at a scale of 2, a screen of
        // 3840 by 2160 gives 1920 by 1080. Without a primary screen the size is 0 by 0.
        return screen ? SIZE{screen->geometry().width(), screen->geometry().height()} : SIZE{};
    }

    void PostToQueue(std::function<void()> work) override
    {
        // Queued, so the work does not run inside this call even when it is posted from the UI
        // thread, and a post from another thread still runs on the application's. Only when the
        // event loop gets to it does it take its place through DeliverInTurn.
        QMetaObject::invokeMethod(
            qApp, [work = std::move(work)] { win32layer::DeliverInTurn(qApp, work); }, Qt::QueuedConnection);
    }

    void DeliveriesEnded() override { win32layer::ReleaseHeldWhenDue(); }

    LRESULT DefaultProcessing(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        return win32layer::QtDefaultProcessing(hwnd, msg, wParam, lParam);
    }

    std::optional<UINT_PTR> ShowPopupMenu(HWND hwnd, const std::vector<win32layer::PopupMenuEntry>& entries,
                                          POINT screenPoint,
                                          const std::optional<win32layer::PopupMenuLook>& look) override
    {
        return win32layer::ShowQtPopupMenu(hwnd, entries, screenPoint, look);
    }

    win32layer::HostDialog CreateDialogWindow(const DialogTemplate& tmpl, HWND owner) override
    {
        return win32layer::CreateQtDialogWindow(tmpl, owner);
    }

    HWND CreateBuiltinControl(HWND dialog, const DialogItemTemplate& item, const RECT& pixels) override
    {
        return win32layer::CreateBuiltinControl(dialog, item, pixels);
    }

    void RunModalLoop(HWND dialog) override { win32layer::RunQtModalLoop(dialog); }

    HWND CreateControlWindow(win32layer::View* view, HWND parent, int id, DWORD style, DWORD exStyle,
                             const RECT& pixels) override
    {
        return win32layer::CreateControlWindow(win32layer::AsWidget(view), parent, id, style, exStyle, pixels);
    }

    // A handle without a window gives a null widget, and the cast keeps it null, so the caller
    // gets a null view.
    win32layer::View* ViewOf(HWND hwnd) override { return win32layer::AsView(win32layer::WidgetOf(hwnd)); }

    HWND CreateToolTipWindow(HWND owner, DWORD style) override { return win32layer::CreateToolTipWindow(owner, style); }

    void ShowMessageBoxUnwaited(HWND owner, const std::string& text, const std::string& caption, UINT type) override
    {
        win32layer::ShowMessageBoxUnwaited(owner, text, caption, type);
    }

    std::unique_ptr<win32layer::HostMessageBox> MakeMessageBox(HWND owner, const std::string& text,
                                                               const std::string& caption, UINT type) override
    {
        return win32layer::MakeQtMessageBox(owner, text, caption, type);
    }

    void ShowCursorUnderPointer(const win32layer::Icon& cursor) override
    {
        win32layer::ShowQtCursorUnderPointer(cursor);
    }

    void Beep() override { QApplication::beep(); }

    bool WaitWithMessagesHeld(const std::function<bool()>& done,
                              std::chrono::steady_clock::time_point deadline) override
    {
        return win32layer::WaitWithMessagesHeld(done, deadline);
    }
    bool CloseWaiting() override { return win32layer::CloseWaiting(); }

    // Handed over at once, without the pass through the event loop that PostToQueue makes first.
    void DeliverInTurn(std::function<void()> work) override { win32layer::DeliverInTurn(qApp, std::move(work)); }

    int RunEventLoop() override { return QApplication::exec(); }

    void SetApplicationName(const std::string& name) override
    {
        QApplication::setApplicationName(QString::fromStdString(name));
    }
};

} // namespace

namespace win32layer {

void InstallQtHost()
{
    // Static, because the core is given only its address: the driver has to stay in place after
    // this function returns. A second call would install the same object again.
    static QtDriver driver;
    InstallHostDriver(&driver);
    InstallQtGdi();
}

} // namespace win32layer
