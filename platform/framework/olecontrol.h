// Stands in for the OLE control container's view of a hosted ActiveX control: the
// control's Invoke entry point, its events and the class-id registry that dialog
// templates name controls by. The control brings its own view, which the container
// makes the control's window: this is the container's side, for the framework's
// container, the controls and their tests. The program sees only dispatch.h.
#pragma once

#include "framework/dispatch.h"
#include "win32/wintypes.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace win32layer {
struct View; // what a window is shown in, which only the host looks inside (core/host_driver.h)
}

// The container's side, given to the control: events go out through it.
class IOleControlSite {
public:
    virtual void FireEvent(DISPID dispid, const DISPPARAMS& params) = 0;
    // The window the container hosts the control in; none outside a container.
    virtual HWND ControlWindow() const { return nullptr; }

protected:
    ~IOleControlSite() = default;
};

// A hosted control. Invoke runs on the UI thread; on failure it returns an error
// HRESULT and fills the EXCEPINFO. The view is owned by the control.
class COleControl {
public:
    virtual ~COleControl() = default;

    virtual win32layer::View* GetControlView() = 0;
    // The dialog-initialisation data for the control (message 0x0376): its saved state.
    virtual void LoadSavedState(const std::vector<std::uint8_t>& state) = 0;
    virtual HRESULT Invoke(DISPID dispid, unsigned short flags, const DISPPARAMS& params, COleVariant* result,
                           EXCEPINFO* excepInfo) = 0;
    // The container is letting the control go: its window is being destroyed. It is
    // deleted once every window destroyed with it has been told, so what takes a while to
    // stop starts stopping here, in all of a window's controls at once.
    virtual void OnClose() {}

    void SetClientSite(IOleControlSite* site) { m_site = site; }

protected:
    void FireEvent(DISPID dispid, const DISPPARAMS& params)
    {
        if (m_site)
            m_site->FireEvent(dispid, params);
    }
    HWND ControlWindow() const { return m_site ? m_site->ControlWindow() : nullptr; }

private:
    IOleControlSite* m_site = nullptr;
};

// The class-id registry. A factory makes a control whose view is a child of parent.
using OleControlFactory = std::function<std::unique_ptr<COleControl>(win32layer::View* parent)>;

// Returns the factory the class id had before (none at the control's own registration),
// so that whoever stands in for a control can put the control back.
OleControlFactory AfxRegisterControlClass(const std::string& clsid, OleControlFactory factory);
std::unique_ptr<COleControl> AfxCreateControl(const std::string& clsid, win32layer::View* parent);
