// Wrapper objects for handles the program does not own, for the length of the message:
// each made on first asking and all dropped together once the queue is idle again. The
// one way the framework wraps a handle (windows it did not make, device contexts, fonts,
// menus); a window's own object is kept with the window.
#pragma once

#include "core/host_driver.h"

#include <map>
#include <memory>

template <class Handle, class Wrapper>
class CTemporaryMap {
public:
    // attach binds a new wrapper to its handle; release, if given, unbinds it before it
    // goes, so that a wrapper which would delete its handle leaves it alone.
    using Attach = void (*)(Wrapper&, Handle);
    using Release = void (*)(Wrapper&);

    explicit CTemporaryMap(Attach attach, Release release = nullptr)
        : m_attach(attach)
        , m_release(release)
    {
    }
    ~CTemporaryMap() { Clear(); }
    CTemporaryMap(const CTemporaryMap&) = delete;
    CTemporaryMap& operator=(const CTemporaryMap&) = delete;

    Wrapper* FromHandle(Handle handle)
    {
        if (!handle)
            return nullptr;
        std::unique_ptr<Wrapper>& wrapper = m_wrappers[handle];
        if (!wrapper) {
            if (m_wrappers.size() == 1)
                win32layer::Driver().PostToQueue([this] { Clear(); });
            wrapper = std::make_unique<Wrapper>();
            m_attach(*wrapper, handle);
        }
        return wrapper.get();
    }

private:
    void Clear()
    {
        if (m_release)
            for (auto& [handle, wrapper] : m_wrappers)
                m_release(*wrapper);
        m_wrappers.clear();
    }

    std::map<Handle, std::unique_ptr<Wrapper>> m_wrappers;
    Attach m_attach;
    Release m_release;
};
