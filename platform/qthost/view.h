// The core's View under the Qt host: a QWidget. These two turn one into the other, for
// the host and for the controls it hosts; nothing else looks inside a view.
#pragma once

#include "core/host_driver.h"

#include <QWidget>

namespace win32layer {

inline QWidget* AsWidget(View* view) { return reinterpret_cast<QWidget*>(view); }
inline View* AsView(QWidget* widget) { return reinterpret_cast<View*>(widget); }

} // namespace win32layer
