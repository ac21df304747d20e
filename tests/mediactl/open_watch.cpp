/*
 * Turns inotify's open events back into paths: the constructor keeps each watch descriptor beside
 * its folder, and OpenedBesides reads the queue until it is empty and looks the folders up.
 */
#include "open_watch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <stdexcept>

OpenWatch::OpenWatch(const std::vector<std::string>& folders)
    : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
{
    if (m_fd < 0)
        throw std::runtime_error("inotify is not available");
    for (const std::string& folder : folders) {
        const int watch = inotify_add_watch(m_fd, folder.c_str(), IN_OPEN);
        if (watch < 0)
            throw std::runtime_error("cannot watch " + folder);
        m_folders.emplace_back(watch, folder);
    }
}

OpenWatch::~OpenWatch() { close(m_fd); }

std::vector<std::string> OpenWatch::OpenedBesides(const std::string& path)
{
    std::vector<std::string> opened;
    // Events are read in place through a cast pointer, so the buffer needs their alignment.
    alignas(inotify_event) char buffer[4096];
    for (ssize_t length; (length = read(m_fd, buffer, sizeof buffer)) > 0;) {
        for (ssize_t at = 0; at < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // Events vary in size: the fixed part is followed by len bytes of name.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            for (const auto& [watch, folder] : m_folders) {
                if (watch != event->wd)
                    continue;
                // No name means that the folder itself was opened.
                const std::string name = event->len ? folder + "/" + event->name : folder;
                if (name != path)
                    opened.push_back(name);
            }
        }
    }
    return opened;
}
