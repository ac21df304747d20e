// Dropped files: reading the text/uri-list that file managers send and making the drop
// handle that WM_DROPFILES carries. Plain C++; platform code only.
#pragma once

#include "win32/wintypes.h"

#include <string>
#include <string_view>
#include <vector>

namespace win32layer {

// The local file names in a text/uri-list, as raw bytes: a name need not be valid
// UTF-8, so the list is decoded here and not through QUrl.
std::vector<std::string> LocalFilesFromUriList(std::string_view uriList);

HDROP CreateDropHandle(std::vector<std::string> files);
bool IsLiveDrop(HDROP drop);

} // namespace win32layer
