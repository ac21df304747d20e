// The About box as the tests find it on the screen and end it, whoever opened it.
#pragma once

#include "event_wait.h"
#include "win32/windows.h"

#include <functional>

// The About box, when it is up and shown; null otherwise.
HWND OpenAboutBox();

// Runs the body once the About box is up, from inside its modal loop.
struct WhenAboutBoxUp : WhenUp<HWND> {
    explicit WhenAboutBoxUp(std::function<void(HWND)> body)
        : WhenUp<HWND>(OpenAboutBox, std::move(body))
    {
    }
};

enum class Ending { OkButton, EnterKey, EscapeKey, CloseCommand, CloseBox };

// Ends the box the way a user does.
void End(HWND about, Ending how);
