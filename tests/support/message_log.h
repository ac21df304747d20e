// The recording windows that message-sequence tests compare with their tables: each
// window records what reaches its procedure, and the framework's pre-translation what it
// sees, in one list in the order it came. Painting is left out: it comes whenever Qt
// repaints, and is not what such tables are about.
#pragma once

#include "win32/windows.h"

#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

enum class Stage { PreTranslation, Procedure };

struct Seen {
    std::string window;
    UINT message;
    WPARAM wParam; // 0 for a drop, whose handle ends with its message: its file says it
    LPARAM lParam;
    Stage stage = Stage::Procedure;
    std::string dropped = {}; // a drop's first file, read when it came
    bool operator==(const Seen&) const = default;
};

void PrintTo(const Seen& seen, std::ostream* out);

class MessageLog {
public:
    MessageLog();
    ~MessageLog();
    MessageLog(const MessageLog&) = delete;
    MessageLog& operator=(const MessageLog&) = delete;

    // A top-level window, with a window menu by default; one with WS_EX_ACCEPTFILES takes
    // the drops Qt offers it.
    HWND CreateTop(const std::string& name, DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU, DWORD exStyle = 0);
    HWND CreateChild(const std::string& name, HWND parent);

    // The window handles the message itself, with no default processing.
    void Take(HWND hwnd, UINT message) { m_taken.insert({hwnd, message}); }
    // Called in the procedure for each message recorded, while it is being handled.
    void WhileHandling(std::function<void(UINT message)> look) { m_look = std::move(look); }

    // The window's procedure got the message with this wParam.
    bool Got(HWND hwnd, UINT message, WPARAM wParam) const;

    std::vector<Seen> seen;
    std::vector<HDROP> drops; // as handed to the procedures

private:
    static LRESULT RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void Record(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, Stage stage);
    std::string NameOf(HWND hwnd) const;

    static inline MessageLog* s_log = nullptr;
    std::map<HWND, std::string> m_names;
    std::set<std::pair<HWND, UINT>> m_taken;
    std::function<void(UINT)> m_look;
};
