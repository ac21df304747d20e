// Stands in for GetKeyState: the state of the modifier keys and the mouse buttons as of
// the input message being handled, taken from the Qt event that made it (a held event
// keeps its own), never asked of the display when the handler asks.
#include "win32/host.h"

namespace {

struct KeyState {
    Qt::KeyboardModifiers modifiers;
    Qt::MouseButtons buttons;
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
        return state.buttons & Qt::LeftButton;
    case VK_RBUTTON:
        return state.buttons & Qt::RightButton;
    case VK_SHIFT:
        return state.modifiers & Qt::ShiftModifier;
    case VK_CONTROL:
        return state.modifiers & Qt::ControlModifier;
    case VK_MENU:
        return state.modifiers & Qt::AltModifier;
    default:
        return false;
    }
}

} // namespace

namespace win32host {
void SetCurrentKeyState(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons)
{
    CurrentKeyState() = {modifiers, buttons};
}
} // namespace win32host

SHORT GetKeyState(int virtualKey) { return IsDown(virtualKey) ? static_cast<SHORT>(0x8000) : 0; }
