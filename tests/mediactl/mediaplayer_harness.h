// Drives a Media Player control the way its container does: created by class id,
// called through Invoke, its events recorded by a site of our own.
#pragma once

#include "framework/olecontrol.h"
#include "mediactl/mediaplayerdispids.h"

#include <QImage>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QWidget;

struct InvokeOutcome {
    HRESULT hr = S_OK;
    EXCEPINFO info;
    COleVariant result;
};

class MediaPlayerHarness final : public IOleControlSite {
public:
    explicit MediaPlayerHarness(QWidget* parent = nullptr);
    ~MediaPlayerHarness();

    void FireEvent(DISPID dispid, const DISPPARAMS& params) override;

    COleControl& control() { return *m_control; }
    QWidget* widget();
    // Destroys the control now, as closing its pane does.
    void Close() { m_control.reset(); }

    InvokeOutcome Call(DISPID dispid);
    InvokeOutcome Put(DISPID dispid, COleVariant value);
    InvokeOutcome Get(DISPID dispid);
    InvokeOutcome Load(const std::string& path) { return Put(kDispidFileName, COleVariant::FromBSTR(path)); }
    double Position();
    bool Muted();
    int EndOfStreamCount() const;
    // What the widget shows now.
    QImage Screenshot();

private:
    std::unique_ptr<COleControl> m_control;
    std::vector<std::pair<DISPID, DISPPARAMS>> m_events;
};

// Runs the Qt event loop until the condition holds or the timeout passes.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout = std::chrono::seconds(10));
// Runs the Qt event loop for a while.
void ProcessEventsFor(std::chrono::milliseconds duration);

std::string ClipPath(const std::string& name);

// A fresh empty folder, removed with its contents at the end.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    const std::string& path() const { return m_path; }
    std::string File(const std::string& name) const { return m_path + "/" + name; }
    bool IsEmpty() const;

private:
    std::string m_path;
};
