// Storage that answers slowly, as a disk spinning up or a network mount does: opening a
// file in its folder takes the given time, on whichever thread opens it (the engine's
// own threads included). It stands in for the C library's open() in the whole test
// process, which must export its symbols (ENABLE_EXPORTS) so that the shared libraries
// reach it too; files elsewhere open as ever.
#pragma once

#include <chrono>
#include <string>

class SlowStorage {
public:
    explicit SlowStorage(std::chrono::milliseconds delay);
    ~SlowStorage();
    SlowStorage(const SlowStorage&) = delete;
    SlowStorage& operator=(const SlowStorage&) = delete;

    // A copy of the file on this storage.
    std::string CopyOf(const std::string& source, const std::string& name) const;

private:
    std::string m_folder;
};
