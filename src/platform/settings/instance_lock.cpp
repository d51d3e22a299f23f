/*
 * Locks a file in the data folder without waiting and keeps the lock for as long as its descriptor
 * stays open. acquire returns null only when the lock is already held; other failures give an
 * object with descriptor -1 that locks nothing, so the game can still start.
 */
#include "platform/settings/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/core/log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// The holder writes its pid into the file, for the message the next one gives.
std::string holderOf(int fd) {
    char buf[32] = {};
    ssize_t n = pread(fd, buf, sizeof buf - 1, 0);
    if (n <= 0) return "";
    std::string pid(buf, size_t(n));
    // For a blank text the search gives npos, and npos + 1 is 0, so everything is erased.
    pid.erase(pid.find_last_not_of(" \n") + 1);
    return pid.find_first_not_of("0123456789") == std::string::npos ? pid : "";
}

}  // namespace

std::unique_ptr<DataDirLock> DataDirLock::acquire(const fs::path& dir, std::string* why) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    fs::path file = dir / kLockFileName;
    int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // A descriptor open for reading is enough for flock; only writing the pid then fails.
    if (fd < 0) fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        log::debug("no lock on ", dir, " (", std::strerror(errno), "); it cannot be written");
        return std::unique_ptr<DataDirLock>(new DataDirLock(-1));
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Kept now, because holderOf and close may change errno.
        int err = errno;
        std::string pid = holderOf(fd);
        close(fd);
        if (err != EWOULDBLOCK) {
            log::warn("cannot lock ", file, " (", std::strerror(err), "); going on without");
            return std::unique_ptr<DataDirLock>(new DataDirLock(-1));
        }
        *why = "another plimbo" + (pid.empty() ? "" : " (process " + pid + ")") +
               " is using the data folder " + dir.string();
        return nullptr;
    }
    std::string pid = std::to_string(getpid()) + "\n";
    // Emptied first, or a shorter pid would leave old digits behind: "99" over "12345" would read
    // as 99, a line break and 45. This runs only once the lock is held.
    if (ftruncate(fd, 0) != 0 || pwrite(fd, pid.data(), pid.size(), 0) < 0)
        log::debug("cannot write the pid into ", file);
    return std::unique_ptr<DataDirLock>(new DataDirLock(fd));
}

DataDirLock::~DataDirLock() {
    if (fd_ >= 0) close(fd_);
}

void holdDataDirOrExit(const fs::path& dir) {
    // Static, so the lock outlives this call and lasts until the process ends.
    static std::unique_ptr<DataDirLock> held;
    std::string why;
    held = DataDirLock::acquire(dir, &why);
    if (held) return;
    log::error(why, "; close that one first, or give this one another folder with --data-dir");
    std::exit(1);
}

}  // namespace engine
