// A private folder for one test, removed with everything in it afterwards.
#pragma once

#include <filesystem>

namespace testsupport {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// Points VESK_REGISTRY_DIR at a fresh folder for the life of the object, so
// that both store files of the key tree are private to one test.
class PrivateRegistry {
 public:
  PrivateRegistry();
  ~PrivateRegistry();
  const std::filesystem::path& dir() const { return dir_.path(); }

 private:
  TempDir dir_;
};

}  // namespace testsupport
