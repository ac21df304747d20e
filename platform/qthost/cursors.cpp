// Stands in for user32's cursor calls: copies of a cursor, and the cursor of the window
// under the pointer (the one that gets WM_SETCURSOR as the pointer moves), set on its
// QWidget as a QCursor.
#include "qthost/host.h"

#include <QApplication>
#include <QCursor>

using namespace win32layer;

namespace {

HCURSOR& CurrentCursor()
{
    static HCURSOR cursor = nullptr;
    return cursor;
}

QCursor QtCursorOf(const Icon& cursor)
{
    if (cursor.isCursor)
        return QCursor(cursor.shape);
    return QCursor(QPixmap::fromImage(cursor.image));
}

// A handler sets its cursor on every pointer move, and each setCursor reaches the
// display. A shaped cursor the widget already has is left as it is; the widget's own
// state is asked rather than a remembered one, so a cursor set or unset elsewhere
// meanwhile is never missed. Image cursors cannot be compared cheaply and are set.
bool AlreadyShows(const QWidget* widget, const Icon& cursor)
{
    return cursor.isCursor && widget->testAttribute(Qt::WA_SetCursor) && widget->cursor().shape() == cursor.shape;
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
    for (QWidget* w = QApplication::widgetAt(QCursor::pos()); w; w = w->parentWidget())
        if (FromWidget(w)) {
            if (!AlreadyShows(w, *shape))
                w->setCursor(QtCursorOf(*shape));
            break;
        }
    return previous;
}
