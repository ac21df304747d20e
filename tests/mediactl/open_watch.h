// Notices every file opened in a few folders (inotify's IN_OPEN), and each time one of
// the folders itself is opened, as for listing it. The kernel queues the notice as the
// file is opened, so once a load has returned, every open it made is there to be read.
#pragma once

#include <string>
#include <vector>

class OpenWatch {
public:
    explicit OpenWatch(const std::vector<std::string>& folders);
    ~OpenWatch();
    OpenWatch(const OpenWatch&) = delete;
    OpenWatch& operator=(const OpenWatch&) = delete;

    // The paths opened since the last call, but for the one given; a folder opened
    // itself is given as its path.
    std::vector<std::string> OpenedBesides(const std::string& path);

private:
    int m_fd = -1;
    std::vector<std::pair<int, std::string>> m_folders; // watch descriptor, path
};
