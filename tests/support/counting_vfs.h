// Counts what SQLite asks of the file system while installed as its default
// file layer: syncs, and lock calls on the write-ahead log's shared-memory
// index. Can also fail a number of reads, as a failing disk does. Install it
// before the store files are opened (vesk::registry::ResetForTesting closes them).
#pragma once

#include <atomic>

namespace testsupport {

class CountingVfs {
 public:
  CountingVfs();
  ~CountingVfs();
  CountingVfs(const CountingVfs&) = delete;
  CountingVfs& operator=(const CountingVfs&) = delete;

  int syncs() const { return syncs_; }
  int shmLocks() const { return shmLocks_; }
  void ResetCounts() {
    syncs_ = 0;
    shmLocks_ = 0;
  }
  // The next `count` reads of any store file answer an I/O error.
  void FailReads(int count) { failingReads_ = count; }

  static CountingVfs* active;
  std::atomic<int> syncs_{0};
  std::atomic<int> shmLocks_{0};
  std::atomic<int> failingReads_{0};
};

}  // namespace testsupport
