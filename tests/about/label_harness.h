// A small dialog of the tests' own, built from a template through the platform layer,
// whose STATIC controls the tests bind to link labels; probes that look at a label as
// the layer sees it (its colour answer, its font, its timers); real Qt input to drive it.
#pragma once

#include "about/linklabel.h"
#include "event_wait.h"
#include "qthost/host.h"
#include "win32/dlgtemplate.h"

#include <QPoint>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Opens the label's protected parts to the tests.
class LabelProbe : public CLinkLabel {
public:
    using CLinkLabel::FitToText;
    using CLinkLabel::m_fitToText;
    using CLinkLabel::m_handCursor;
    using CLinkLabel::m_hoverColor;
    using CLinkLabel::m_hoverTimerId;
    using CLinkLabel::m_linkColor;
    using CLinkLabel::m_plainFont;
    using CLinkLabel::m_pointerInside;
    using CLinkLabel::m_tooltip;
    using CLinkLabel::m_underlinedFont;
    using CLinkLabel::m_underlineMode;
    using CLinkLabel::m_url;
    using CLinkLabel::m_visited;
    using CLinkLabel::m_visitedColor;
    using CLinkLabel::OpenLink;
    using CLinkLabel::ReadKeyDefault;
    using CLinkLabel::ShowOpenFailure;
};

struct StaticItem {
    DWORD style; // added to WS_CHILD | WS_VISIBLE
    std::string text;
};

// The dialog, shown at a fixed place, its parent object, and its STATIC controls.
class LabelDialog {
public:
    explicit LabelDialog(const std::vector<StaticItem>& items);
    ~LabelDialog();

    HWND dialog() const { return m_dialog; }
    CWnd& window() { return m_parent; }
    HWND item(size_t i) const;
    // Binds the control to a new label, as DDX_Control does.
    LabelProbe& Bind(size_t i);

private:
    HWND m_dialog = nullptr;
    CWnd m_parent;
    std::vector<std::unique_ptr<LabelProbe>> m_labels;
};

struct ColourAnswer {
    COLORREF text;
    int bkMode;
    HBRUSH brush;
};
// The answer the label gives (through its parent) to the colour request of a paint.
ColourAnswer AskColour(HWND label);
bool IsUnderlined(HWND label);
HFONT FontOf(HWND label);

// Real pointer input: moves the pointer to the label's client point (screen pointer
// too) and sends Qt's mouse move; a press and release there.
void MoveMouseTo(HWND label, QPoint client);
void ClickAt(HWND label, QPoint client);
// Moves the pointer far from the label (no event: the label is not told).
void MovePointerAway();
