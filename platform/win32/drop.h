// The host side of dropped files: reading the text/uri-list that file managers send
// and making the drop handle. Platform code only.
#pragma once

#include "win32/wintypes.h"

#include <QByteArray>
#include <QPoint>

#include <string>
#include <vector>

namespace win32host {

// The local file names in a text/uri-list, as raw bytes: a name need not be valid
// UTF-8, so the list is decoded here and not through QUrl.
std::vector<std::string> LocalFilesFromUriList(const QByteArray& uriList);

HDROP CreateDropHandle(std::vector<std::string> files, QPoint clientPoint);
bool IsLiveDrop(HDROP drop);

} // namespace win32host
