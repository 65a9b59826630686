/*
 * Puts a thin layer between SQLite and its default VFS. The constructor copies the real VFS into a
 * shim, replaces its open call and registers it as the default; files opened from then on carry
 * our method table, which passes calls on to the real file stored behind ours. Reads, syncs and
 * shared-memory locks first consult the active CountingVfs, the one state shared between these
 * free functions and the test's object. A file opened before installation keeps its old methods
 * and is not counted.
 */
#include "tests/support/counting_vfs.h"

#include <sqlite3.h>

#include <cstdlib>

namespace testsupport {
namespace {

sqlite3_vfs* real = nullptr;
sqlite3_vfs shim;
sqlite3_io_methods methods;

// Our file: the real layer's file follows it in the same allocation.
struct File {
  // Must stay the first member: SQLite hands back a sqlite3_file pointer, and Of casts it straight
  // to File.
  sqlite3_file base;
  // The address just past File, which exists only because the shim's szOsFile asks SQLite for the
  // extra bytes.
  sqlite3_file* inner() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};
File* Of(sqlite3_file* file) { return reinterpret_cast<File*>(file); }
const sqlite3_io_methods* Inner(sqlite3_file* file) { return Of(file)->inner()->pMethods; }

int Close(sqlite3_file* f) { return Inner(f)->xClose(Of(f)->inner()); }
int Read(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
  // fetch_sub returns the old value: after FailReads(2) two reads see 2 and 1 and fail, the third
  // sees 0 and passes. The count then runs below zero, which also passes.
  if (CountingVfs::active && CountingVfs::active->failingReads_.fetch_sub(1) > 0) return SQLITE_IOERR_READ;
  return Inner(f)->xRead(Of(f)->inner(), data, amount, offset);
}
int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
  return Inner(f)->xWrite(Of(f)->inner(), data, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) { return Inner(f)->xTruncate(Of(f)->inner(), size); }
int Sync(sqlite3_file* f, int flags) {
  if (CountingVfs::active) ++CountingVfs::active->syncs_;
  return Inner(f)->xSync(Of(f)->inner(), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Inner(f)->xFileSize(Of(f)->inner(), size); }
int Lock(sqlite3_file* f, int level) { return Inner(f)->xLock(Of(f)->inner(), level); }
int Unlock(sqlite3_file* f, int level) { return Inner(f)->xUnlock(Of(f)->inner(), level); }
int CheckReservedLock(sqlite3_file* f, int* out) { return Inner(f)->xCheckReservedLock(Of(f)->inner(), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return Inner(f)->xFileControl(Of(f)->inner(), op, arg); }
int SectorSize(sqlite3_file* f) { return Inner(f)->xSectorSize(Of(f)->inner()); }
int DeviceCharacteristics(sqlite3_file* f) { return Inner(f)->xDeviceCharacteristics(Of(f)->inner()); }
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
  return Inner(f)->xShmMap(Of(f)->inner(), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
  if (CountingVfs::active) ++CountingVfs::active->shmLocks_;
  return Inner(f)->xShmLock(Of(f)->inner(), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) { Inner(f)->xShmBarrier(Of(f)->inner()); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) { return Inner(f)->xShmUnmap(Of(f)->inner(), deleteFlag); }
int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
  return Inner(f)->xFetch(Of(f)->inner(), offset, amount, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
  return Inner(f)->xUnfetch(Of(f)->inner(), offset, page);
}

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
  File* ours = Of(file);
  // SQLite calls xClose whenever pMethods is set, even after a failed open. So it starts null and
  // gets our table only if the real layer set its own, since Close forwards through that.
  ours->base.pMethods = nullptr;
  const int result = real->xOpen(real, name, ours->inner(), flags, outFlags);
  if (ours->inner()->pMethods) ours->base.pMethods = &methods;
  return result;
}

}  // namespace

CountingVfs* CountingVfs::active = nullptr;

CountingVfs::CountingVfs() {
  real = sqlite3_vfs_find(nullptr);
  shim = *real;
  shim.zName = "vesk-counting";
  // Room for our header plus whatever the real layer needs for its own file.
  shim.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
  shim.xOpen = Open;
  // Version 3 tells SQLite that the table reaches as far as the shared-memory and memory-mapping
  // methods.
  methods = {3,        Close,       Read,     Write,     Truncate,   Sync,    FileSize,
             Lock,     Unlock,      CheckReservedLock,   FileControl, SectorSize, DeviceCharacteristics,
             ShmMap,   ShmLock,     ShmBarrier,          ShmUnmap,  Fetch,   Unfetch};
  active = this;
  // The 1 makes the shim the default, so connections that name no VFS use it.
  sqlite3_vfs_register(&shim, 1);
}

CountingVfs::~CountingVfs() {
  // The shim and the method table are static, so a file closed after this still finds its methods;
  // with active null it is merely no longer counted.
  sqlite3_vfs_unregister(&shim);
  sqlite3_vfs_register(real, 1);
  active = nullptr;
}

}  // namespace testsupport
