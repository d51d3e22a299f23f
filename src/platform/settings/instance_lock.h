#pragma once
// One game per data folder. A second game on the same folder would keep its own copy of the
// progress and overwrite the first one's with it. The lock is an flock(2) on "plimbo.lock" in
// the folder, which the system drops when the process ends, however it ends.

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class DataDirLock {
  public:
    // The lock on dir (made when missing), or null with *why when another process holds it.
    // A folder where no lock file can be made at all (read-only) is not locked: nothing can be
    // saved there anyway.
    static std::unique_ptr<DataDirLock> acquire(const std::filesystem::path& dir, std::string* why);
    ~DataDirLock();
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

  private:
    explicit DataDirLock(int fd) : fd_(fd) {}
    int fd_;
};

inline constexpr const char* kLockFileName = "plimbo.lock";

// At start-up: holds the lock until the process ends or, when another game has the folder, says
// so and exits with status 1.
void holdDataDirOrExit(const std::filesystem::path& dir);

}  // namespace engine
