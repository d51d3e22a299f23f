/*
 * Wraps the default SQLite VFS. xOpen has the real VFS open the file into the space behind a File
 * header, and the I/O methods then forward to that inner file, unless one of two switches makes
 * them return an error first. The switches, the real VFS and the registered copy are globals, so
 * only one FaultyDisk may exist at a time: a second would take the first for the system's VFS.
 */
#include "faulty_vfs.h"

#include <sqlite3.h>

#include <atomic>
#include <stdexcept>

namespace settings_test {
namespace {

// Atomic, because a test may flip the switches while another thread is inside SQLite.
std::atomic<bool> full{false};
std::atomic<bool> readsFail{false};
sqlite3_vfs* real = nullptr;
sqlite3_vfs faulty;

// Our file, with the system's file right after it in the same block.
struct File {
    sqlite3_file base;
    bool mainDb;
    // The inner file starts where this header ends, which holds only because szOsFile asks SQLite
    // for room for both.
    sqlite3_file* inner() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

sqlite3_file* in(sqlite3_file* f) {
    return reinterpret_cast<File*>(f)->inner();
}

int xClose(sqlite3_file* f) {
    return in(f)->pMethods->xClose(in(f));
}
int xRead(sqlite3_file* f, void* buf, int n, sqlite3_int64 at) {
    // Only the main database file fails; reads of a WAL or journal still go through.
    if (readsFail && reinterpret_cast<File*>(f)->mainDb) return SQLITE_IOERR_READ;
    return in(f)->pMethods->xRead(in(f), buf, n, at);
}
int xWrite(sqlite3_file* f, const void* buf, int n, sqlite3_int64 at) {
    // Unlike the read switch this covers every file opened through the VFS, so WAL writes fail as
    // well.
    if (full) return SQLITE_FULL;
    return in(f)->pMethods->xWrite(in(f), buf, n, at);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
    return in(f)->pMethods->xTruncate(in(f), size);
}
int xSync(sqlite3_file* f, int flags) {
    return in(f)->pMethods->xSync(in(f), flags);
}
int xFileSize(sqlite3_file* f, sqlite3_int64* size) {
    return in(f)->pMethods->xFileSize(in(f), size);
}
int xLock(sqlite3_file* f, int level) {
    return in(f)->pMethods->xLock(in(f), level);
}
int xUnlock(sqlite3_file* f, int level) {
    return in(f)->pMethods->xUnlock(in(f), level);
}
int xCheckReservedLock(sqlite3_file* f, int* out) {
    return in(f)->pMethods->xCheckReservedLock(in(f), out);
}
int xFileControl(sqlite3_file* f, int op, void* arg) {
    return in(f)->pMethods->xFileControl(in(f), op, arg);
}
int xSectorSize(sqlite3_file* f) {
    return in(f)->pMethods->xSectorSize(in(f));
}
int xDeviceCharacteristics(sqlite3_file* f) {
    return in(f)->pMethods->xDeviceCharacteristics(in(f));
}
int xShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    if (full) return SQLITE_IOERR_SHMSIZE;
    return in(f)->pMethods->xShmMap(in(f), page, size, extend, out);
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return in(f)->pMethods->xShmLock(in(f), offset, n, flags);
}
void xShmBarrier(sqlite3_file* f) {
    in(f)->pMethods->xShmBarrier(in(f));
}
int xShmUnmap(sqlite3_file* f, int del) {
    return in(f)->pMethods->xShmUnmap(in(f), del);
}
// No memory-mapped reads: every read must pass xRead.
int xFetch(sqlite3_file*, sqlite3_int64, int, void** out) {
    *out = nullptr;
    // Success with a null pointer means that no mapping is available, and SQLite then falls back
    // to xRead.
    return SQLITE_OK;
}
int xUnfetch(sqlite3_file* f, sqlite3_int64 at, void* p) {
    return in(f)->pMethods->xUnfetch(in(f), at, p);
}

// The entries are positional. Version 3 tells SQLite that the shared-memory methods and the fetch
// pair are present.
const sqlite3_io_methods kMethods = {
    3,
    xClose,
    xRead,
    xWrite,
    xTruncate,
    xSync,
    xFileSize,
    xLock,
    xUnlock,
    xCheckReservedLock,
    xFileControl,
    xSectorSize,
    xDeviceCharacteristics,
    xShmMap,
    xShmLock,
    xShmBarrier,
    xShmUnmap,
    xFetch,
    xUnfetch,
};

int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    auto* file = reinterpret_cast<File*>(f);
    // SQLite calls xClose only when pMethods is set, even after a failed open. It therefore starts
    // null and is filled in exactly when the inner file has methods, so that xClose never forwards
    // to a file without them.
    file->base.pMethods = nullptr;
    file->mainDb = flags & SQLITE_OPEN_MAIN_DB;
    int rc = real->xOpen(real, name, file->inner(), flags, outFlags);
    if (file->inner()->pMethods) file->base.pMethods = &kMethods;
    return rc;
}

}  // namespace

FaultyDisk::FaultyDisk() {
    real = sqlite3_vfs_find(nullptr);
    if (!real) throw std::runtime_error("no SQLite VFS");
    // The copy keeps the system's functions for deleting files, time and the rest; only opening is
    // replaced.
    faulty = *real;
    faulty.zName = "plimbo-faulty-disk";
    faulty.szOsFile = int(sizeof(File)) + real->szOsFile;
    faulty.xOpen = xOpen;
    faulty.pNext = nullptr;
    sqlite3_vfs_register(&faulty, 1);
}

FaultyDisk::~FaultyDisk() {
    // The switches outlive this object, so they are cleared for the next one to start with a
    // working disk.
    full = false;
    readsFail = false;
    sqlite3_vfs_unregister(&faulty);
    sqlite3_vfs_register(real, 1);
}

void FaultyDisk::setFull(bool f) {
    full = f;
}
void FaultyDisk::setReadsFail(bool f) {
    readsFail = f;
}

}  // namespace settings_test
