// Stands in for GetKeyState: the state of the modifier keys and the mouse buttons as of
// the input message being handled, as the host's event that made it says (a held event
// keeps its own), never asked of the display when the handler asks.
#include "core/window.h"

namespace {

struct KeyState {
    WPARAM mouseKeys = 0;
    bool altDown = false;
};

KeyState& CurrentKeyState()
{
    static KeyState state;
    return state;
}

bool IsDown(int virtualKey)
{
    const KeyState& state = CurrentKeyState();
    switch (virtualKey) {
    case VK_LBUTTON:
        return state.mouseKeys & MK_LBUTTON;
    case VK_RBUTTON:
        return state.mouseKeys & MK_RBUTTON;
    case VK_SHIFT:
        return state.mouseKeys & MK_SHIFT;
    case VK_CONTROL:
        return state.mouseKeys & MK_CONTROL;
    case VK_MENU:
        return state.altDown;
    default:
        return false;
    }
}

} // namespace

namespace win32layer {
void SetCurrentKeyState(WPARAM mouseKeys, bool altDown) { CurrentKeyState() = {mouseKeys, altDown}; }
} // namespace win32layer

SHORT GetKeyState(int virtualKey) { return IsDown(virtualKey) ? static_cast<SHORT>(0x8000) : 0; }
