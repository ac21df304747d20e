// Stands in for shell32's ShellExecuteA: an address, or a file by its name, opened by
// the desktop's default handler through GIO (the handler of the address's scheme, else
// of the file it names, as g_app_info_launch_default_for_uri finds it), which starts
// the handler, in a terminal if its entry asks for one, and does not wait for it. The
// handler gets none of the program's standard streams and a session of its own, so it
// can neither write into nor take over the terminal Vierro was started from. GIO's
// failures become the shell's codes.
#include "win32/shellexecute.h"
#include "win32/winerror.h"

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

HINSTANCE Result(int code) { return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(code)); }

int ShellCode(const GError* error)
{
    if (error->domain == G_IO_ERROR) {
        switch (error->code) {
        case G_IO_ERROR_NOT_SUPPORTED: // no application handles it
            return SE_ERR_NOASSOC;
        case G_IO_ERROR_PERMISSION_DENIED:
            return SE_ERR_ACCESSDENIED;
        default:
            return SE_ERR_FNF;
        }
    }
    if (error->domain == G_SPAWN_ERROR) {
        switch (error->code) {
        case G_SPAWN_ERROR_ACCES:
        case G_SPAWN_ERROR_PERM:
            return SE_ERR_ACCESSDENIED;
        case G_SPAWN_ERROR_NOEXEC:
            return ERROR_BAD_FORMAT;
        case G_SPAWN_ERROR_NOMEM:
            return SE_ERR_OOM;
        default:
            return SE_ERR_FNF;
        }
    }
    return SE_ERR_FNF;
}

struct GObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};

std::unique_ptr<GAppInfo, GObjectUnref> DefaultHandler(const std::string& uri)
{
    std::unique_ptr<char, decltype(&g_free)> scheme(g_uri_parse_scheme(uri.c_str()), g_free);
    GAppInfo* handler = scheme ? g_app_info_get_default_for_uri_scheme(scheme.get()) : nullptr;
    if (!handler) {
        std::unique_ptr<GFile, GObjectUnref> file(g_file_new_for_uri(uri.c_str()));
        handler = g_file_query_default_handler(file.get(), nullptr, nullptr);
    }
    return std::unique_ptr<GAppInfo, GObjectUnref>(handler);
}

bool Launch(GAppInfo* handler, const std::string& uri, GError** error)
{
    GList uris{const_cast<char*>(uri.c_str()), nullptr, nullptr};
    if (!G_IS_DESKTOP_APP_INFO(handler))
        return g_app_info_launch_uris(handler, &uris, nullptr, error);
    // Standard input is /dev/null unless asked for.
    return g_desktop_app_info_launch_uris_as_manager(
        G_DESKTOP_APP_INFO(handler), &uris, nullptr,
        static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_STDOUT_TO_DEV_NULL | G_SPAWN_STDERR_TO_DEV_NULL),
        [](gpointer) { setsid(); }, nullptr, nullptr, nullptr, error);
}

} // namespace

// Parameters are not passed on: documents and addresses take none.
HINSTANCE ShellExecuteA(HWND, LPCSTR operation, LPCSTR file, LPCSTR, LPCSTR directory, int)
{
    if (operation && std::strcmp(operation, "open") != 0)
        return Result(SE_ERR_NOASSOC);
    if (!file || !*file)
        return Result(SE_ERR_FNF);

    std::string uri;
    if (std::unique_ptr<char, decltype(&g_free)> scheme(g_uri_parse_scheme(file), g_free); scheme) {
        uri = file;
    } else {
        std::unique_ptr<char, decltype(&g_free)> cwd(g_get_current_dir(), g_free);
        GFile* named = g_file_new_for_commandline_arg_and_cwd(file, directory ? directory : cwd.get());
        bool exists = g_file_query_exists(named, nullptr);
        std::unique_ptr<char, decltype(&g_free)> named_uri(g_file_get_uri(named), g_free);
        g_object_unref(named);
        if (!exists)
            return Result(SE_ERR_FNF);
        uri = named_uri.get();
    }

    const auto handler = DefaultHandler(uri);
    if (!handler)
        return Result(SE_ERR_NOASSOC);
    GError* error = nullptr;
    if (Launch(handler.get(), uri, &error))
        return Result(42);
    int code = ShellCode(error);
    g_error_free(error);
    return Result(code);
}
