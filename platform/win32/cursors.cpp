// Stands in for user32's cursor calls: copies of a cursor, and the cursor of the window
// under the pointer (the one that gets WM_SETCURSOR as the pointer moves), set on its
// QWidget as a QCursor.
#include "win32/host.h"

#include <QApplication>
#include <QCursor>

using namespace win32host;

namespace {

HCURSOR& CurrentCursor()
{
    static HCURSOR cursor = nullptr;
    return cursor;
}

QCursor QtCursorOf(HCURSOR cursor)
{
    if (cursor->isCursor)
        return QCursor(cursor->shape);
    return QCursor(QPixmap::fromImage(cursor->image));
}

} // namespace

// A copy is the program's own, as icons it loads are, until DestroyCursor.
HICON CopyIcon(HICON icon) { return icon ? AdoptIcon(*icon) : nullptr; }

BOOL DestroyCursor(HCURSOR cursor)
{
    if (CurrentCursor() == cursor)
        CurrentCursor() = nullptr;
    return DestroyIcon(cursor);
}

HCURSOR SetCursor(HCURSOR cursor)
{
    HCURSOR previous = CurrentCursor();
    if (!cursor)
        return previous;
    CurrentCursor() = cursor;
    for (QWidget* w = QApplication::widgetAt(QCursor::pos()); w; w = w->parentWidget())
        if (FromWidget(w)) {
            w->setCursor(QtCursorOf(cursor));
            break;
        }
    return previous;
}
