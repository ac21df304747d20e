// The drag over the program's windows and the list of files its source sends, asked for
// once a drag: on X, by the layer itself as soon as the drag comes in (x11_drag_data.h),
// the window answering meanwhile; elsewhere (Wayland), of Qt at the drop, whose read
// gives up on a source that has not answered for a second.
#pragma once

#include "qthost/x11_drag_data.h"

#include <functional>
#include <optional>

class QMimeData;
class QWidget;

namespace win32layer {

// A drag is over a window that takes files: come in (entered), or moved. Its list is
// asked for when it comes in, or when it is found to be another drag than the one asked.
void DragOverWindow(const QWidget* window, const QMimeData* offer, bool entered);
// Whether the drag may be dropped: it offers a list, and what has come of it (if it has)
// names local files or failed, which the drop then says.
bool DragMayDrop(const QMimeData* offer);
// The drag has left with no drop.
void DragLeft();
// The drop's list, if it has come or failed; if it is still coming, nothing, and later
// is called with it once it has. The drag's asking ends with the drop. A list with no
// entries is a failure of its source.
std::optional<DragList> TakeDroppedList(const QMimeData* offer, std::function<void(const DragList&)> later);

} // namespace win32layer
