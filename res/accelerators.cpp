// The main window's keys, as a resource script's accelerator table has them: mpv's own
// keys for moving through a clip, its speed and what is heard, where the window does not
// use the key already.
#include "res/resources.h"

#include "res/resource.h"
#include "win32/winuser.h"

// A key a line, as a resource script lays the table out.
// clang-format off
std::vector<ACCEL> MainAccelerators()
{
    return {
        {FVIRTKEY,                     VK_LEFT,       ID_SEEK_BACK_5},
        {FVIRTKEY,                     VK_RIGHT,      ID_SEEK_FORWARD_5},
        {FVIRTKEY,                     VK_DOWN,       ID_SEEK_BACK_60},
        {FVIRTKEY,                     VK_UP,         ID_SEEK_FORWARD_60},
        {FVIRTKEY | FSHIFT,            VK_LEFT,       ID_SEEK_BACK_1},
        {FVIRTKEY | FSHIFT,            VK_RIGHT,      ID_SEEK_FORWARD_1},
        {0,                            ',',           ID_STEP_BACK},
        {0,                            '.',           ID_STEP_FORWARD},
        {0,                            '[',           ID_SPEED_SLOWER},
        {0,                            ']',           ID_SPEED_FASTER},
        {0,                            '{',           ID_SPEED_HALF},
        {0,                            '}',           ID_SPEED_DOUBLE},
        {FVIRTKEY,                     VK_BACK,       ID_SPEED_NORMAL},
        {0,                            '0',           ID_HEAR_ALL},
        {0,                            '1',           ID_HEAR_PANE0},
        {0,                            '2',           ID_HEAR_PANE1},
        {0,                            '3',           ID_HEAR_PANE2},
        {0,                            '4',           ID_HEAR_PANE3},
        {FVIRTKEY | FCONTROL,          VK_OEM_COMMA,  ID_SHIFT_BACK_FRAME},
        {FVIRTKEY | FCONTROL,          VK_OEM_PERIOD, ID_SHIFT_FORWARD_FRAME},
        {FVIRTKEY | FCONTROL | FSHIFT, VK_LEFT,       ID_SHIFT_BACK_1},
        {FVIRTKEY | FCONTROL | FSHIFT, VK_RIGHT,      ID_SHIFT_FORWARD_1},
        {FVIRTKEY | FCONTROL,          '0',           ID_CLEAR_OFFSETS},
    };
}
// clang-format on
