// Stands in for user32's cursor calls: copies of a cursor, and the cursor of the window
// under the pointer (the one that gets WM_SETCURSOR as the pointer moves), which the
// host shows (HostDriver::ShowCursorUnderPointer).
#include "core/icon.h"
#include "core/window.h"

using namespace win32layer;

namespace {

HCURSOR& CurrentCursor()
{
    static HCURSOR cursor = nullptr;
    return cursor;
}

} // namespace

// A copy is the program's own, as icons it loads are, until DestroyCursor.
HICON CopyIcon(HICON icon)
{
    const Icon* original = Lookup<Icon>(icon);
    if (!original)
        return nullptr;
    Icon copy = *original;
    copy.shared = false;
    return AdoptIcon(std::move(copy));
}

BOOL DestroyCursor(HCURSOR cursor)
{
    if (CurrentCursor() == cursor)
        CurrentCursor() = nullptr;
    return DestroyIcon(cursor);
}

HCURSOR SetCursor(HCURSOR cursor)
{
    HCURSOR previous = CurrentCursor();
    const Icon* shape = Lookup<Icon>(cursor);
    if (!shape)
        return previous;
    CurrentCursor() = cursor;
    Driver().ShowCursorUnderPointer(*shape);
    return previous;
}
