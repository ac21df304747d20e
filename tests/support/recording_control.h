// A test double of the media control, registered under its class id for the length of
// a test: it records every call it gets in one shared log, takes the content size the
// test gives it when AutoSize is put, keeps the file name it was given, and fails the
// calls the test names.
#pragma once

#include "framework/olecontrol.h"

#include <QSize>

#include <map>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

struct ControlCall {
    int paneId; // the control's place in creation order: 0, 1, 2, ...
    DISPID dispid;
    std::string argument;
    bool operator==(const ControlCall&) const = default;
};

// As a failing comparison prints a call: pane, member, argument.
inline void PrintTo(const ControlCall& call, std::ostream* os)
{
    *os << "{pane " << call.paneId << ", " << call.dispid << ", \"" << call.argument << "\"}";
}

class RecordingControls {
public:
    // The class id the double is registered under: the media control's.
    static const char* const kClassId;

    RecordingControls();  // registers the double
    ~RecordingControls(); // puts the real control back

    std::vector<ControlCall> calls;
    // (pane, dispid) pairs that fail.
    std::set<std::pair<int, DISPID>> failing;
    // The size each pane takes when AutoSize is put; default 224 x 170.
    std::vector<QSize> contentSize{4, QSize(224, 170)};
    // What a property get answers, by dispid; none for the others.
    std::map<DISPID, COleVariant> answers;
    std::vector<class RecordingControl*> controls;
    // "closed N" when the container lets pane N go, "deleted N" when it is deleted.
    std::vector<std::string> lifetime;

    void FireEndOfStream(int pane);
    // The calls made since the first `from` were recorded.
    std::vector<ControlCall> CallsSince(size_t from) const
    {
        return {calls.begin() + static_cast<std::ptrdiff_t>(from), calls.end()};
    }

private:
    OleControlFactory m_previous;
};
