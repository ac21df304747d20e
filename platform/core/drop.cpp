/*
 * Turns a text/uri-list into local paths, keeps them behind an HDROP and answers the Win32 drop
 * calls from it. The list is split into lines, the lines naming files on this machine are
 * percent-decoded, and CreateDropHandle moves the resulting paths into the handle table.
 * DragQueryFileA then reads them by index until DragFinish frees the handle, after which lookups
 * of it find nothing.
 */
#include "core/drop.h"

#include "core/handle_table.h"
#include "core/textbuffer.h"
#include "win32/shellapi.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>

namespace {

struct Drop {
    using Handle = HDROP;
    static constexpr win32layer::HandleKind kKind = win32layer::HandleKind::Drop;
    std::vector<std::string> files;
};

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

// Decodes in one pass and never rescans its output: "%41" gives 4 * 16 + 1 = 65, 'A', while
// "%2541" gives "%41". A broken escape such as "%zz" or a final "%4" is kept as it stands.
std::string PercentDecode(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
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

bool StartsWithFileScheme(std::string_view line)
{
    static constexpr std::string_view scheme = "file://";
    return line.size() > scheme.size() && std::equal(scheme.begin(), scheme.end(), line.begin(), [](char a, char b) {
               return a == std::tolower(static_cast<unsigned char>(b));
           });
}

bool IsThisHost(const std::string& host)
{
    if (host.empty() || host == "localhost")
        return true;
    // One byte less is offered to gethostname, so the zeroed last byte still ends a name that was
    // cut short.
    char name[256] = {};
    return gethostname(name, sizeof name - 1) == 0 && host == name;
}

} // namespace

namespace win32layer {

std::vector<std::string> LocalFilesFromUriList(std::string_view list)
{
    // Read in place: a list may hold a name of megabytes, and copies of it cost.
    std::vector<std::string> files;
    for (size_t start = 0; start < list.size();) {
        size_t end = list.find('\n', start);
        if (end == std::string_view::npos)
            end = list.size();
        std::string_view line = list.substr(start, end - start);
        // Moves on before the checks below, so that their continue cannot loop on the same line.
        start = end + 1;
        while (!line.empty() && (line.back() == '\r' || line.back() == '\0'))
            line.remove_suffix(1);
        if (!StartsWithFileScheme(line))
            continue;
        const std::string_view rest = line.substr(std::string_view("file://").size());
        size_t slash = rest.find('/');
        if (slash == std::string_view::npos || !IsThisHost(std::string(rest.substr(0, slash))))
            continue;
        std::string path = PercentDecode(rest.substr(slash));
        // An escaped "%00" would cut the path short in C string calls, so such a name is dropped.
        if (!path.empty() && path.find('\0') == std::string::npos)
            files.push_back(std::move(path));
    }
    return files;
}

HDROP CreateDropHandle(std::vector<std::string> files)
{
    return AddHandle(std::make_unique<Drop>(Drop{std::move(files)}));
}

bool IsLiveDrop(HDROP drop) { return Lookup<Drop>(drop) != nullptr; }

} // namespace win32layer

UINT DragQueryFileA(HDROP handle, UINT index, LPSTR buffer, UINT size)
{
    const Drop* drop = win32layer::Lookup<Drop>(handle);
    if (!drop)
        return 0;
    // Must come before the range check, which would otherwise take this request for a count as a
    // bad index.
    if (index == 0xFFFFFFFFu)
        return static_cast<UINT>(drop->files.size());
    if (index >= drop->files.size())
        return 0;
    const std::string& name = drop->files[index];
    if (!buffer)
        return static_cast<UINT>(name.size());
    if (size == 0)
        return 0;
    return static_cast<UINT>(win32layer::CopyToBuffer(name, buffer, size));
}

// The removed object comes back in a unique_ptr that is dropped here, which destroys the names; a
// stale handle changes nothing.
void DragFinish(HDROP drop) { win32layer::RemoveHandle<Drop>(drop); }
