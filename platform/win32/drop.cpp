/*
 * Turns a dropped text/uri-list into local paths and serves them to the program through the
 * shell's drop calls. LocalFilesFromUriList filters and decodes the list, CreateDropHandle wraps
 * the names and the drop point in a heap object, and the query calls read from it until DragFinish
 * frees it. A set of live handles, shared by these functions without a lock, is checked before a
 * handle is dereferenced, so a finished or unknown one yields zero or FALSE.
 */
#include "win32/drop.h"

#include "win32/shellapi.h"
#include "win32/textbuffer.h"

#include <QList>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <unordered_set>

struct HDROP__ {
    std::vector<std::string> files;
    POINT point;
};

namespace {

std::unordered_set<HDROP>& LiveDrops()
{
    static std::unordered_set<HDROP> drops;
    return drops;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Decodes once, to raw bytes: "%41" gives 4 * 16 + 1 = 65, "A", and "%2541" gives "%41". A percent
// sign without two hex digits after it is kept as it stands.
std::string PercentDecode(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            int hi = HexValue(text[i + 1]);
            int lo = HexValue(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out.push_back(static_cast<char>(hi * 16 + lo));
                i += 2;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

bool IsThisHost(const std::string& host)
{
    if (host.empty() || host == "localhost")
        return true;
    char name[256] = {};
    return gethostname(name, sizeof name - 1) == 0 && host == name;
}

} // namespace

namespace win32host {

std::vector<std::string> LocalFilesFromUriList(const QByteArray& uriList)
{
    std::vector<std::string> files;
    static constexpr char scheme[] = "file://";
    for (const QByteArray& rawLine : uriList.split('\n')) {
        std::string line = rawLine.toStdString();
        while (!line.empty() && (line.back() == '\r' || line.back() == '\0'))
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        // The scheme matches in either case, and something must follow it.
        if (line.size() <= std::strlen(scheme)
            || !std::equal(scheme, scheme + std::strlen(scheme), line.begin(),
                           [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); }))
            continue;
        std::string rest = line.substr(std::strlen(scheme));
        size_t slash = rest.find('/');
        if (slash == std::string::npos || !IsThisHost(rest.substr(0, slash)))
            continue;
        std::string path = PercentDecode(rest.substr(slash));
        // A "%00" would cut the name short when it is read as a C string, so such an entry is
        // dropped.
        if (!path.empty() && path.find('\0') == std::string::npos)
            files.push_back(std::move(path));
    }
    return files;
}

HDROP CreateDropHandle(std::vector<std::string> files, QPoint clientPoint)
{
    auto* drop = new HDROP__{std::move(files), {clientPoint.x(), clientPoint.y()}};
    LiveDrops().insert(drop);
    return drop;
}

bool IsLiveDrop(HDROP drop) { return drop && LiveDrops().count(drop); }

} // namespace win32host

UINT DragQueryFileA(HDROP drop, UINT index, LPSTR buffer, UINT size)
{
    if (!win32host::IsLiveDrop(drop))
        return 0;
    // This index asks for the number of files. For a real index, a null buffer asks for the name's
    // length in bytes, without the terminator.
    if (index == 0xFFFFFFFFu)
        return static_cast<UINT>(drop->files.size());
    if (index >= drop->files.size())
        return 0;
    const std::string& name = drop->files[index];
    if (!buffer)
        return static_cast<UINT>(name.size());
    if (size == 0)
        return 0;
    return static_cast<UINT>(win32host::CopyToBuffer(name, buffer, size));
}

BOOL DragQueryPoint(HDROP drop, POINT* point)
{
    if (!win32host::IsLiveDrop(drop) || !point)
        return FALSE;
    *point = drop->point;
    return TRUE;
}

void DragFinish(HDROP drop)
{
    if (!win32host::IsLiveDrop(drop))
        return;
    LiveDrops().erase(drop);
    delete drop;
}
