/*
 * Puts a layer in front of SQLite's default VFS that forwards its calls but can act as a disk
 * without free space. Constructing the object makes the layer the default, so databases opened
 * afterwards without naming a VFS pass through Open, which ties each file to the real layer's own
 * state and methods. While the switch is on, writes, size hints and the creation of named files
 * return SQLITE_FULL and are counted. Switch, counter and layer are shared by the whole process,
 * hence one object at a time.
 */
#include "support/FullDiskVfs.h"

#include <sqlite3.h>

#include <cstring>
#include <stdexcept>

namespace Testing {

namespace {

// The VFS that was the default at construction. It stays set after destruction, because files
// still open go on forwarding to it.
sqlite3_vfs* real = nullptr;
sqlite3_vfs wrapper{};
sqlite3_io_methods methods{};
bool methodsMade = false;
bool full = false;
int refusedCount = 0;

// A file of the wrapper: the real file's state follows this header.
struct WrappedFile {
    // Must stay the first member: SQLite knows the file only as a sqlite3_file*, and the casts
    // below turn that pointer back into the header.
    sqlite3_file base;
    const sqlite3_io_methods* real;  // the real layer's methods for this file (journals have their own)
    // One past the header is where the real layer's state begins, in the extra room that szOsFile
    // asks for.
    sqlite3_file* inner() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

sqlite3_file* Inner(sqlite3_file* file) {
    return reinterpret_cast<WrappedFile*>(file)->inner();
}

const sqlite3_io_methods* Real(sqlite3_file* file) {
    return reinterpret_cast<WrappedFile*>(file)->real;
}

int Refuse() {
    ++refusedCount;
    return SQLITE_FULL;
}

int Close(sqlite3_file* f) {
    return Real(f)->xClose(Inner(f));
}
int Read(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
    return Real(f)->xRead(Inner(f), data, amount, offset);
}
// A refused write never reaches the real file, so its content stays as it was.
int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    return full ? Refuse() : Real(f)->xWrite(Inner(f), data, amount, offset);
}
// Works on a full disk too, since setting a file's size here is not counted as a write.
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    return Real(f)->xTruncate(Inner(f), size);
}
int Sync(sqlite3_file* f, int flags) {
    return Real(f)->xSync(Inner(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return Real(f)->xFileSize(Inner(f), size);
}
int Lock(sqlite3_file* f, int level) {
    return Real(f)->xLock(Inner(f), level);
}
int Unlock(sqlite3_file* f, int level) {
    return Real(f)->xUnlock(Inner(f), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
    return Real(f)->xCheckReservedLock(Inner(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    // Growing the file ahead of writes is a write too.
    if (full && op == SQLITE_FCNTL_SIZE_HINT) return Refuse();
    return Real(f)->xFileControl(Inner(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
    return Real(f)->xSectorSize(Inner(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
    return Real(f)->xDeviceCharacteristics(Inner(f));
}
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** at) {
    return Real(f)->xShmMap(Inner(f), region, size, extend, at);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Real(f)->xShmLock(Inner(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
    Real(f)->xShmBarrier(Inner(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    return Real(f)->xShmUnmap(Inner(f), deleteFlag);
}

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    // SQLite calls xClose after a failed open if pMethods is set. Null keeps it from closing a
    // file that the early returns below never opened.
    file->pMethods = nullptr;
    // A full disk opens the files it has but cannot create one.
    int exists = 0;
    // Temporary files may come without a name; they skip this check and open even when full. A
    // failed xAccess is not taken as proof that the file is missing.
    if (full && name && real->xAccess(real, name, SQLITE_ACCESS_EXISTS, &exists) == SQLITE_OK && !exists)
        return Refuse();
    sqlite3_file* inner = Inner(file);
    int rc = real->xOpen(real, name, inner, flags, outFlags);
    if (rc != SQLITE_OK) return rc;
    // One table serves all files, so it is filled once; what differs from file to file is kept in
    // the header's real pointer.
    if (!methodsMade) {
        methodsMade = true;
        methods = {};
        // Version 2 includes the shared-memory calls that WAL mode needs. The memory-mapping calls
        // of version 3 are left out, so SQLite does not bypass Read and Write through a mapping.
        methods.iVersion = 2;
        methods.xClose = Close;
        methods.xRead = Read;
        methods.xWrite = Write;
        methods.xTruncate = Truncate;
        methods.xSync = Sync;
        methods.xFileSize = FileSize;
        methods.xLock = Lock;
        methods.xUnlock = Unlock;
        methods.xCheckReservedLock = CheckReservedLock;
        methods.xFileControl = FileControl;
        methods.xSectorSize = SectorSize;
        methods.xDeviceCharacteristics = DeviceCharacteristics;
        methods.xShmMap = ShmMap;
        methods.xShmLock = ShmLock;
        methods.xShmBarrier = ShmBarrier;
        methods.xShmUnmap = ShmUnmap;
    }
    // Can be read only after the real open, which is what fills in inner->pMethods.
    reinterpret_cast<WrappedFile*>(file)->real = inner->pMethods;
    file->pMethods = &methods;
    return SQLITE_OK;
}

// Deleting takes no space, so it goes through on a full disk as well.
int Delete(sqlite3_vfs*, const char* name, int syncDir) {
    return real->xDelete(real, name, syncDir);
}
int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
    return real->xAccess(real, name, flags, out);
}
int FullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return real->xFullPathname(real, name, size, out);
}
int Randomness(sqlite3_vfs*, int size, char* out) {
    return real->xRandomness(real, size, out);
}
int Sleep(sqlite3_vfs*, int microseconds) {
    return real->xSleep(real, microseconds);
}
int CurrentTime(sqlite3_vfs*, double* now) {
    return real->xCurrentTime(real, now);
}
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* now) {
    return real->xCurrentTimeInt64(real, now);
}
int GetLastError(sqlite3_vfs*, int size, char* out) {
    return real->xGetLastError ? real->xGetLastError(real, size, out) : 0;
}

}  // namespace

FullDiskVfs::FullDiskVfs() {
    sqlite3_initialize();
    // If the wrapper were already the default, it would become its own real layer and each call
    // would forward to itself without end.
    if (sqlite3_vfs_find(nullptr) == &wrapper) throw std::logic_error("one FullDiskVfs at a time");
    real = sqlite3_vfs_find(nullptr);
    wrapper = {};
    wrapper.iVersion = 2;
    // SQLite allocates this many bytes per file, so it must cover the header and the real layer's
    // state behind it.
    wrapper.szOsFile = static_cast<int>(sizeof(WrappedFile)) + real->szOsFile;
    wrapper.mxPathname = real->mxPathname;
    wrapper.zName = "molehop-full-disk";
    wrapper.xOpen = Open;
    wrapper.xDelete = Delete;
    wrapper.xAccess = Access;
    wrapper.xFullPathname = FullPathname;
    wrapper.xRandomness = Randomness;
    wrapper.xSleep = Sleep;
    wrapper.xCurrentTime = CurrentTime;
    wrapper.xGetLastError = GetLastError;
    wrapper.xCurrentTimeInt64 = CurrentTimeInt64;
    full = false;
    refusedCount = 0;
    // The 1 makes the wrapper the default VFS, so the code under test needs no change to use it.
    sqlite3_vfs_register(&wrapper, 1);
}

// Stores opened meanwhile may outlive the object: they keep using the wrapper, no longer full.
FullDiskVfs::~FullDiskVfs() {
    full = false;
    sqlite3_vfs_unregister(&wrapper);
    // Registering it again with 1 makes the former default the default once more, rather than
    // leaving the choice to SQLite.
    sqlite3_vfs_register(real, 1);
}

// Takes effect at once for files already open too, because the flag is looked at on each write.
void FullDiskVfs::SetFull(bool isFull) {
    full = isFull;
}

// Counts refusals since construction; switching the full state on or off does not reset it.
int FullDiskVfs::refused() const {
    return refusedCount;
}

}  // namespace Testing
