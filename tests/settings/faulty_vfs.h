#pragma once
// A disk that fails on purpose: an SQLite VFS over the system's own that, while installed, is
// every connection's default and turns chosen operations into the errors a full disk or a
// failing drive gives. The store above it runs its real code paths.

namespace settings_test {

class FaultyDisk {
  public:
    FaultyDisk();   // installs the VFS as the default
    ~FaultyDisk();  // puts the system's back
    FaultyDisk(const FaultyDisk&) = delete;
    FaultyDisk& operator=(const FaultyDisk&) = delete;

    // No space left: writes fail with SQLITE_FULL, and the WAL's shared memory cannot be made.
    void setFull(bool full);
    // Reading the database fails with SQLITE_IOERR_READ.
    void setReadsFail(bool fail);
};

}  // namespace settings_test
