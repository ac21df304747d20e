// The cursor of the window under the pointer (the one that gets WM_SETCURSOR as the
// pointer moves; core/cursors.cpp keeps which it is), set on its QWidget as a QCursor.
#include "qthost/host.h"

#include <QApplication>
#include <QCursor>

using namespace win32layer;

namespace {

Qt::CursorShape QtShapeOf(CursorShape shape)
{
    return shape == CursorShape::PointingHand ? Qt::PointingHandCursor : Qt::ArrowCursor;
}

QCursor QtCursorOf(const Icon& cursor)
{
    if (cursor.shape != CursorShape::Image)
        return QCursor(QtShapeOf(cursor.shape));
    return QCursor(QPixmap::fromImage(QImageOf(cursor.image)));
}

// A handler sets its cursor on every pointer move, and each setCursor reaches the
// display. A shaped cursor the widget already has is left as it is; the widget's own
// state is asked rather than a remembered one, so a cursor set or unset elsewhere
// meanwhile is never missed. Image cursors cannot be compared cheaply and are set.
bool AlreadyShows(const QWidget* widget, const Icon& cursor)
{
    return cursor.shape != CursorShape::Image && widget->testAttribute(Qt::WA_SetCursor) &&
           widget->cursor().shape() == QtShapeOf(cursor.shape);
}

} // namespace

void win32layer::ShowQtCursorUnderPointer(const Icon& cursor)
{
    for (QWidget* w = QApplication::widgetAt(QCursor::pos()); w; w = w->parentWidget())
        if (FromWidget(w)) {
            if (!AlreadyShows(w, cursor))
                w->setCursor(QtCursorOf(cursor));
            break;
        }
}
