// Stands in for the registry's read calls over HKEY_CLASSES_ROOT, as a view of the
// desktop's MIME associations through GIO: g_app_info_get_default_for_type for the
// web page types, and the desktop entry's Exec line (GDesktopAppInfo) turned into the
// original form of a command line, "%1" where the address goes. Entries of programs
// that run in a terminal are not in the view: their command would start them without one.
#include "win32/winreg.h"

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

#include <cstring>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

struct HKEY__ {
    std::vector<std::string> path; // the key's names below HKEY_CLASSES_ROOT
};

namespace {

std::set<const HKEY__*>& OpenKeys()
{
    static std::set<const HKEY__*> keys;
    return keys;
}

struct GObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
using AppInfo = std::unique_ptr<GAppInfo, GObjectUnref>;
using DesktopAppInfo = std::unique_ptr<GDesktopAppInfo, GObjectUnref>;

bool SameName(const std::string& a, const char* b) { return g_ascii_strcasecmp(a.c_str(), b) == 0; }

// A program whose entry says it runs in a terminal: the command line the view gives is
// started directly, with no terminal, where such a program would take over the one
// Vierro was started from, or hang without one.
bool NeedsTerminal(GAppInfo* info)
{
    return G_IS_DESKTOP_APP_INFO(info) && g_desktop_app_info_get_boolean(G_DESKTOP_APP_INFO(info), "Terminal");
}

// The desktop's handler of web pages, passing over those that need a terminal: the
// default, else the first of the others that take web pages.
std::optional<std::string> WebPageHandlerId()
{
    AppInfo chosen(g_app_info_get_default_for_type("text/html", FALSE));
    if (!chosen || NeedsTerminal(chosen.get())) {
        chosen.reset();
        GList* all = g_app_info_get_all_for_type("text/html");
        for (GList* item = all; item && !chosen; item = item->next)
            if (!NeedsTerminal(G_APP_INFO(item->data)))
                chosen.reset(G_APP_INFO(g_object_ref(item->data)));
        g_list_free_full(all, g_object_unref);
    }
    const char* id = chosen ? g_app_info_get_id(chosen.get()) : nullptr;
    if (!id)
        return std::nullopt;
    return std::string(id);
}

// The desktop entry's command line in the original form: the file and address codes
// become "%1", "%%" a percent sign, other codes (icon, name, entry file) nothing, and
// Flatpak's forwarding markers go, so that the address can be put where "%1" stands.
std::string OriginalCommandLine(const std::string& exec)
{
    std::vector<std::string> words;
    std::string word;
    bool quoted = false;
    for (size_t i = 0; i < exec.size(); ++i) {
        char c = exec[i];
        if (quoted && c == '\\' && i + 1 < exec.size()) {
            word += c;
            word += exec[++i];
            continue;
        }
        if (c == '"')
            quoted = !quoted;
        if (!quoted && (c == ' ' || c == '\t')) {
            if (!word.empty())
                words.push_back(word);
            word.clear();
            continue;
        }
        word += c;
    }
    if (!word.empty())
        words.push_back(word);

    std::string line;
    for (const std::string& w : words) {
        if (w == "@@" || w == "@@u")
            continue;
        std::string converted;
        for (size_t i = 0; i < w.size(); ++i) {
            if (w[i] != '%' || i + 1 == w.size()) {
                converted += w[i];
                continue;
            }
            char code = w[++i];
            if (code == '%')
                converted += '%';
            else if (code == 'u' || code == 'U' || code == 'f' || code == 'F')
                converted += "%1";
        }
        if (converted.empty())
            continue;
        if (!line.empty())
            line += ' ';
        line += converted;
    }
    return line;
}

struct KeyView {
    bool exists = false;
    std::optional<std::string> value;
};

KeyView Look(const std::vector<std::string>& path)
{
    if (path.empty())
        return {true, std::nullopt};
    if (path.size() == 1 && (SameName(path[0], ".htm") || SameName(path[0], ".html"))) {
        std::optional<std::string> id = WebPageHandlerId();
        return {id.has_value(), id};
    }
    static const char* const kCommandPath[] = {"shell", "open", "command"};
    if (path.size() > 1 + std::size(kCommandPath))
        return {};
    for (size_t i = 1; i < path.size(); ++i)
        if (!SameName(path[i], kCommandPath[i - 1]))
            return {};
    if (!g_str_has_suffix(path[0].c_str(), ".desktop"))
        return {};
    DesktopAppInfo entry(g_desktop_app_info_new(path[0].c_str()));
    if (!entry || NeedsTerminal(G_APP_INFO(entry.get())))
        return {};
    if (path.size() < 1 + std::size(kCommandPath))
        return {true, std::nullopt};
    std::unique_ptr<char, decltype(&g_free)> exec(g_desktop_app_info_get_string(entry.get(), "Exec"), g_free);
    if (!exec)
        return {true, std::nullopt};
    return {true, OriginalCommandLine(exec.get())};
}

// The names of the key's subkey, or nothing for a handle that is not a key.
std::optional<std::vector<std::string>> PathOf(HKEY key, LPCSTR subKey)
{
    std::vector<std::string> path;
    if (key != HKEY_CLASSES_ROOT) {
        if (!OpenKeys().count(key))
            return std::nullopt;
        path = key->path;
    }
    std::string rest = subKey ? subKey : "";
    size_t start = 0;
    while (start < rest.size()) {
        size_t end = rest.find('\\', start);
        if (end == std::string::npos)
            end = rest.size();
        path.push_back(rest.substr(start, end - start));
        start = end + 1;
    }
    return path;
}

} // namespace

LONG RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD, REGSAM, PHKEY result)
{
    if (!result)
        return ERROR_INVALID_HANDLE;
    std::optional<std::vector<std::string>> path = PathOf(key, subKey);
    if (!path)
        return ERROR_INVALID_HANDLE;
    if (!Look(*path).exists)
        return ERROR_FILE_NOT_FOUND;
    auto* opened = new HKEY__{*path};
    OpenKeys().insert(opened);
    *result = opened;
    return ERROR_SUCCESS;
}

LONG RegQueryValueA(HKEY key, LPCSTR subKey, LPSTR data, LONG* dataSize)
{
    std::optional<std::vector<std::string>> path = PathOf(key, subKey);
    if (!path)
        return ERROR_INVALID_HANDLE;
    KeyView view = Look(*path);
    if (!view.exists || !view.value)
        return ERROR_FILE_NOT_FOUND;
    LONG needed = static_cast<LONG>(view.value->size() + 1);
    if (data) {
        if (!dataSize || *dataSize < needed) {
            if (dataSize)
                *dataSize = needed;
            return ERROR_MORE_DATA;
        }
        std::memcpy(data, view.value->c_str(), static_cast<size_t>(needed));
    }
    if (dataSize)
        *dataSize = needed;
    return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY key)
{
    if (key == HKEY_CLASSES_ROOT)
        return ERROR_SUCCESS;
    if (!OpenKeys().erase(key))
        return ERROR_INVALID_HANDLE;
    delete key;
    return ERROR_SUCCESS;
}
