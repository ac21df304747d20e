/*
 * Wraps one control for a test: Call, Put and Get each make a single Invoke and hand back its
 * status, error info and result together, and Position and Muted read through Get. Events arrive
 * through FireEvent and are only ever appended, so EndOfStreamCount covers the harness's whole
 * life, across loads. After Close there is no control left, and the methods that reach it must not
 * be called.
 */
#include "mediaplayer_harness.h"

#include "event_wait.h"

#include "mediactl/mediaplayerctrl.h"
#include "qthost/view.h"
#include "win32/mediaplayer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>

MediaPlayerHarness::MediaPlayerHarness(QWidget* parent)
    : m_control(AfxCreateControl(CLSID_MEDIAPLAYER, win32layer::AsView(parent)))
{
    if (!m_control)
        throw std::runtime_error("the Media Player class id is not registered");
    m_control->SetClientSite(this);
}

MediaPlayerHarness::~MediaPlayerHarness() = default;

QWidget* MediaPlayerHarness::widget() { return win32layer::AsWidget(m_control->GetControlView()); }

void MediaPlayerHarness::FireEvent(DISPID dispid, const DISPPARAMS& params) { m_events.emplace_back(dispid, params); }

InvokeOutcome MediaPlayerHarness::Call(DISPID dispid)
{
    InvokeOutcome outcome;
    outcome.hr = m_control->Invoke(dispid, DISPATCH_METHOD, {}, &outcome.result, &outcome.info);
    return outcome;
}

InvokeOutcome MediaPlayerHarness::Put(DISPID dispid, COleVariant value)
{
    InvokeOutcome outcome;
    // A property put gives no value back, so the outcome's result keeps its default.
    outcome.hr = m_control->Invoke(dispid, DISPATCH_PROPERTYPUT, {std::move(value)}, nullptr, &outcome.info);
    return outcome;
}

InvokeOutcome MediaPlayerHarness::Get(DISPID dispid)
{
    InvokeOutcome outcome;
    outcome.hr = m_control->Invoke(dispid, DISPATCH_PROPERTYGET, {}, &outcome.result, &outcome.info);
    return outcome;
}

double MediaPlayerHarness::Position()
{
    const InvokeOutcome outcome = Get(kDispidCurrentPosition);
    EXPECT_EQ(outcome.hr, S_OK);
    EXPECT_EQ(outcome.result.vt(), VT_R8);
    // EXPECT_EQ lets the test run on, so the type is checked again: std::get would throw on any
    // other. -1.0 marks the failed reading.
    return outcome.result.vt() == VT_R8 ? std::get<double>(outcome.result.value) : -1.0;
}

bool MediaPlayerHarness::Muted()
{
    const InvokeOutcome outcome = Get(kDispidMute);
    EXPECT_EQ(outcome.hr, S_OK);
    EXPECT_EQ(outcome.result.vt(), VT_BOOL);
    return outcome.result.vt() == VT_BOOL && std::get<bool>(outcome.result.value);
}

int MediaPlayerHarness::EndOfStreamCount() const
{
    int count = 0;
    for (const auto& [dispid, params] : m_events) {
        if (dispid != kEventEndOfStream)
            continue;
        EXPECT_EQ(params.size(), 1u);
        // The emptiness check comes first because front() on an empty list is undefined. An event
        // with wrong parameters fails the test but is still counted.
        EXPECT_TRUE(!params.empty() && params.front().vt() == VT_I4);
        ++count;
    }
    return count;
}

QImage MediaPlayerHarness::Screenshot() { return widget()->grab().toImage(); }

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    return WaitFor(condition, static_cast<int>(timeout.count()));
}

void ProcessEventsFor(std::chrono::milliseconds duration) { Pump(static_cast<int>(duration.count())); }

std::string ClipPath(const std::string& name) { return std::string(VIERRO_CLIPS_DIR) + "/" + name; }

TempFolder::TempFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "vierro-test-XXXXXX").string();
    // mkdtemp writes the unique name over the X's in the string's own buffer, so afterwards
    // pattern is the folder's path.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
}

TempFolder::~TempFolder()
{
    // With an error code remove_all reports failure without throwing a filesystem error, which
    // would end the program if it left a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

bool TempFolder::IsEmpty() const { return std::filesystem::is_empty(m_path); }
