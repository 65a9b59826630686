#include "platform/registry/registry.h"

#include <glib.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <unordered_map>

#include "platform/registry/state_folder.h"
#include "platform/registry/store.h"

namespace registry {
namespace {

using detail::Statement;
using detail::Store;

enum class Root { CurrentUser, LocalMachine };

struct OpenKeyState {
  Root root;
  std::int64_t id;
  Access access;
};

std::string ProgramFolder() {
  std::error_code error;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string(".") : exe.parent_path().string();
}

std::string StoreFolder(Root root) {
  if (const char* dir = std::getenv("VESK_REGISTRY_DIR"); dir && *dir) return dir;
  if (root == Root::CurrentUser) {
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
      return std::string(config) + "/vesk";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : "/tmp") + "/.config/vesk";
  }
  return MachineStateFolder(ProgramFolder()).string();
}

std::string StoreFile(Root root) {
  const bool shared = std::getenv("VESK_REGISTRY_DIR") && *std::getenv("VESK_REGISTRY_DIR");
  const char* name = root == Root::CurrentUser ? (shared ? "user.db" : "registry.db")
                                               : (shared ? "machine.db" : "registry.db");
  return StoreFolder(root) + "/" + name;
}

class Registry {
 public:
  std::mutex mutex;

  Store& StoreOf(Root root) {
    auto& slot = stores_[static_cast<int>(root)];
    if (!slot) slot = Store::Open(StoreFile(root), root == Root::CurrentUser);
    return *slot;
  }

  // The state behind a handle, or nullptr for none, a closed or an invented one.
  const OpenKeyState* Find(Handle handle) {
    static const OpenKeyState kCurrentUser{Root::CurrentUser, detail::kRootKeyId, Access::AllAccess};
    static const OpenKeyState kLocalMachine{Root::LocalMachine, detail::kRootKeyId, Access::AllAccess};
    if (handle == HKEY_CURRENT_USER) return &kCurrentUser;
    if (handle == HKEY_LOCAL_MACHINE) return &kLocalMachine;
    auto found = handles_.find(handle);
    return found == handles_.end() ? nullptr : &found->second;
  }

  Handle Add(const OpenKeyState& state) {
    // Handles are never reused, so a closed one stays invalid.
    nextHandle_ += 4;
    handles_.emplace(nextHandle_, state);
    return nextHandle_;
  }

  bool Remove(Handle handle) { return handles_.erase(handle) == 1; }

  void Reset() {
    handles_.clear();
    for (auto& store : stores_) store.reset();
  }

 private:
  std::unique_ptr<Store> stores_[2];
  std::unordered_map<Handle, OpenKeyState> handles_;
  Handle nextHandle_ = 0x1000;
};

Registry& TheRegistry() {
  static Registry instance;
  return instance;
}

// Splits "A\B\C" into its components; empty components are skipped.
std::vector<std::string_view> SplitPath(std::string_view path) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('\\', start);
    if (end == std::string_view::npos) end = path.size();
    if (end > start) parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

bool KeyExists(Store& store, std::int64_t id) {
  Statement stmt = store.Prepare("SELECT 1 FROM keys WHERE id = ?");
  return stmt.Bind(1, id).Step() == SQLITE_ROW;
}

// The id of the child `name` of `parent`, 0 when missing, -1 on a store error.
std::int64_t FindChild(Store& store, std::int64_t parent, std::string_view name, int* result) {
  Statement stmt = store.Prepare("SELECT id FROM keys WHERE parent = ? AND fold = ?");
  *result = stmt.Bind(1, parent).Bind(2, FoldName(name)).Step();
  if (*result == SQLITE_ROW) return stmt.Int(0);
  return *result == SQLITE_DONE ? 0 : -1;
}

struct Target {
  Code code = kSuccess;
  const OpenKeyState* key = nullptr;
  Store* store = nullptr;
};

// Resolves a handle to its key and store, with the codes for a bad handle and
// a store that could not be opened.
Target Resolve(Registry& reg, Handle handle) {
  Target target;
  target.key = reg.Find(handle);
  if (!target.key) {
    target.code = kInvalidHandle;
    return target;
  }
  target.store = &reg.StoreOf(target.key->root);
  target.code = target.store->openError();
  return target;
}

// Whether the key behind a resolved handle is still there. A value found
// under it already proves it, so callers ask only when they found nothing.
bool StillExists(const Target& target) {
  return target.key->id == detail::kRootKeyId || KeyExists(*target.store, target.key->id);
}

// Resolve, and also refuse a key deleted since it was opened.
Target ResolveExisting(Registry& reg, Handle handle) {
  Target target = Resolve(reg, handle);
  if (!target.code && !StillExists(target)) target.code = kKeyDeleted;
  return target;
}

bool InvalidSubKey(std::string_view subKey) { return !subKey.empty() && subKey.front() == '\\'; }

// Runs `write` inside a write transaction of `store`; commits when it returns 0.
template <typename Write>
Code InWrite(Store& store, Write&& write) {
  if (Code begin = store.BeginWrite()) return begin;
  const Code code = write();
  const Code end = store.EndWrite(code == kSuccess);
  return code ? code : end;
}

}  // namespace

Code CreateKey(Handle parent, std::string_view subKey, Access access, Handle* result,
               std::uint32_t* disposition) {
  if (!result) return kInvalidParameter;
  *result = kNoHandle;
  auto& reg = TheRegistry();
  std::lock_guard lock(reg.mutex);
  Target target = ResolveExisting(reg, parent);
  if (target.code) return target.code;
  if (InvalidSubKey(subKey)) return kInvalidParameter;
  Store& store = *target.store;
  const auto parts = SplitPath(subKey);

  std::int64_t id = target.key->id;
  bool created = false;
  // Opening an existing key needs no write; only a missing component does.
  std::size_t found = 0;
  int sqlResult = SQLITE_OK;
  for (; found < parts.size(); ++found) {
    std::int64_t child = FindChild(store, id, parts[found], &sqlResult);
    if (child < 0) return store.Translate(sqlResult);
    if (child == 0) break;
    id = child;
  }
  if (found < parts.size()) {
    if (target.key->access != Access::AllAccess || store.readOnly()) return kAccessDenied;
    Code code = InWrite(store, [&]() -> Code {
      for (std::size_t i = found; i < parts.size(); ++i) {
        // Another process may have made it since the look-up above.
        std::int64_t child = FindChild(store, id, parts[i], &sqlResult);
        if (child < 0) return store.Translate(sqlResult);
        if (child == 0) {
          Statement insert = store.Prepare("INSERT INTO keys(parent, name, fold) VALUES (?, ?, ?)");
          int step = insert.Bind(1, id).Bind(2, parts[i]).Bind(3, FoldName(parts[i])).Step();
          if (step != SQLITE_DONE) return store.Translate(step);
          child = store.LastInsertId();
          created = i + 1 == parts.size();
        }
        id = child;
      }
      return kSuccess;
    });
    if (code) return code;
  } else if (access == Access::AllAccess && store.readOnly()) {
    return kAccessDenied;
  }
  if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  *result = reg.Add({target.key->root, id, access});
  return kSuccess;
}

Code OpenKey(Handle parent, std::string_view subKey, Access access, Handle* result) {
  if (!result) return kInvalidParameter;
  *result = kNoHandle;
  auto& reg = TheRegistry();
  std::lock_guard lock(reg.mutex);
  Target target = ResolveExisting(reg, parent);
  if (target.code) return target.code;
  if (InvalidSubKey(subKey)) return kInvalidParameter;
  std::int64_t id = target.key->id;
  int sqlResult = SQLITE_OK;
  for (std::string_view part : SplitPath(subKey)) {
    id = FindChild(*target.store, id, part, &sqlResult);
    if (id < 0) return target.store->Translate(sqlResult);
    if (id == 0) return kFileNotFound;
  }
  if (access == Access::AllAccess && target.store->readOnly()) return kAccessDenied;
  *result = reg.Add({target.key->root, id, access});
  return kSuccess;
}

Code CloseKey(Handle key) {
  if (key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE) return kSuccess;
  auto& reg = TheRegistry();
  std::lock_guard lock(reg.mutex);
  return reg.Remove(key) ? kSuccess : kInvalidHandle;
}

Code QueryValue(Handle key, std::string_view name, std::uint32_t* type, std::uint8_t* data,
                std::uint32_t* size) {
  if (data && !size) return kInvalidParameter;
  auto& reg = TheRegistry();
  std::lock_guard lock(reg.mutex);
  Target target = Resolve(reg, key);
  if (target.code) return target.code;
  Statement stmt = target.store->Prepare("SELECT type, data FROM vals WHERE key = ? AND fold = ?");
  const int step = stmt.Bind(1, target.key->id).Bind(2, FoldName(name)).Step();
  if (step == SQLITE_DONE) return StillExists(target) ? kFileNotFound : kKeyDeleted;
  if (step != SQLITE_ROW) return target.store->Translate(step);

  const auto storedType = static_cast<std::uint32_t>(stmt.Int(0));
  const std::uint32_t storedSize = stmt.BlobSize(1);
  if (type) *type = storedType;
  if (!data) {
    if (size) *size = storedSize;
    return kSuccess;
  }
  if (*size < storedSize) {
    *size = storedSize;
    return kMoreData;
  }
  if (storedSize) std::memcpy(data, stmt.BlobData(1), storedSize);
  // A text stored without its terminator gets one where there is room.
  if (storedType == REG_SZ && *size > storedSize && (storedSize == 0 || data[storedSize - 1] != 0))
    data[storedSize] = 0;
  *size = storedSize;
  return kSuccess;
}

Code SetValue(Handle key, std::string_view name, std::uint32_t type, const std::uint8_t* data,
              std::uint32_t size) {
  if (!data && size) return kInvalidParameter;
  auto& reg = TheRegistry();
  std::lock_guard lock(reg.mutex);
  Target target = Resolve(reg, key);
  if (target.code) return target.code;
  if (target.key->access != Access::AllAccess) return kAccessDenied;
  Store& store = *target.store;
  return InWrite(store, [&]() -> Code {
    // The key may have gone since Resolve looked, in another process.
    if (target.key->id != detail::kRootKeyId && !KeyExists(store, target.key->id)) return kKeyDeleted;
    Statement stmt = store.Prepare(
        "INSERT INTO vals(key, name, fold, type, data) VALUES (?, ?, ?, ?, ?) "
        "ON CONFLICT(key, fold) DO UPDATE SET type = excluded.type, data = excluded.data");
    const int step = stmt.Bind(1, target.key->id)
                         .Bind(2, name)
                         .Bind(3, FoldName(name))
                         .Bind(4, static_cast<std::int64_t>(type))
                         .BindBlob(5, data, size)
                         .Step();
    return step == SQLITE_DONE ? kSuccess : store.Translate(step);
  });
}

Code DeleteKey(Handle parent, std::string_view subKey) {
  auto& reg = TheRegistry();
  std::lock_guard lock(reg.mutex);
  Target target = ResolveExisting(reg, parent);
  if (target.code) return target.code;
  const auto parts = SplitPath(subKey);
  if (parts.empty() || InvalidSubKey(subKey)) return kInvalidParameter;
  if (target.key->access != Access::AllAccess) return kAccessDenied;
  Store& store = *target.store;
  std::int64_t id = target.key->id;
  int sqlResult = SQLITE_OK;
  for (std::string_view part : parts) {
    id = FindChild(store, id, part, &sqlResult);
    if (id < 0) return store.Translate(sqlResult);
    if (id == 0) return kFileNotFound;
  }
  return InWrite(store, [&]() -> Code {
    Statement values = store.Prepare(
        "WITH RECURSIVE sub(id) AS (SELECT ? UNION ALL "
        "SELECT keys.id FROM keys JOIN sub ON keys.parent = sub.id) "
        "DELETE FROM vals WHERE key IN sub");
    int step = values.Bind(1, id).Step();
    if (step != SQLITE_DONE) return store.Translate(step);
    Statement keys = store.Prepare(
        "WITH RECURSIVE sub(id) AS (SELECT ? UNION ALL "
        "SELECT keys.id FROM keys JOIN sub ON keys.parent = sub.id) "
        "DELETE FROM keys WHERE id IN sub");
    step = keys.Bind(1, id).Step();
    return step == SQLITE_DONE ? kSuccess : store.Translate(step);
  });
}

Code DeleteValue(Handle key, std::string_view name) {
  auto& reg = TheRegistry();
  std::lock_guard lock(reg.mutex);
  Target target = ResolveExisting(reg, key);
  if (target.code) return target.code;
  if (target.key->access != Access::AllAccess) return kAccessDenied;
  Store& store = *target.store;
  bool found = false;
  Code code = InWrite(store, [&]() -> Code {
    Statement stmt = store.Prepare("DELETE FROM vals WHERE key = ? AND fold = ?");
    const int step = stmt.Bind(1, target.key->id).Bind(2, FoldName(name)).Step();
    if (step != SQLITE_DONE) return store.Translate(step);
    found = store.Changes() > 0;
    return kSuccess;
  });
  if (code) return code;
  return found ? kSuccess : kFileNotFound;
}

Code EnumKey(Handle key, std::uint32_t index, std::string* name) {
  if (!name) return kInvalidParameter;
  auto& reg = TheRegistry();
  std::lock_guard lock(reg.mutex);
  Target target = ResolveExisting(reg, key);
  if (target.code) return target.code;
  Statement stmt = target.store->Prepare("SELECT name FROM keys WHERE parent = ? ORDER BY id LIMIT 1 OFFSET ?");
  const int step = stmt.Bind(1, target.key->id).Bind(2, static_cast<std::int64_t>(index)).Step();
  if (step == SQLITE_DONE) return kNoMoreItems;
  if (step != SQLITE_ROW) return target.store->Translate(step);
  *name = stmt.Text(0);
  return kSuccess;
}

Code EnumValue(Handle key, std::uint32_t index, Value* value) {
  if (!value) return kInvalidParameter;
  auto& reg = TheRegistry();
  std::lock_guard lock(reg.mutex);
  Target target = ResolveExisting(reg, key);
  if (target.code) return target.code;
  Statement stmt =
      target.store->Prepare("SELECT name, type, data FROM vals WHERE key = ? ORDER BY seq LIMIT 1 OFFSET ?");
  const int step = stmt.Bind(1, target.key->id).Bind(2, static_cast<std::int64_t>(index)).Step();
  if (step == SQLITE_DONE) return kNoMoreItems;
  if (step != SQLITE_ROW) return target.store->Translate(step);
  value->name = stmt.Text(0);
  value->type = static_cast<std::uint32_t>(stmt.Int(1));
  const std::uint8_t* bytes = stmt.BlobData(2);
  value->data.assign(bytes, bytes + stmt.BlobSize(2));
  return kSuccess;
}

std::string FoldName(std::string_view name) {
  if (g_utf8_validate(name.data(), static_cast<gssize>(name.size()), nullptr)) {
    gchar* folded = g_utf8_casefold(name.data(), static_cast<gssize>(name.size()));
    std::string result(folded);
    g_free(folded);
    return result;
  }
  std::string result(name);
  for (char& c : result)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return result;
}

Code SetText(Handle key, std::string_view name, std::string_view text) {
  std::string stored(text);
  return SetValue(key, name, REG_SZ, reinterpret_cast<const std::uint8_t*>(stored.c_str()),
                  static_cast<std::uint32_t>(stored.size() + 1));
}

Code SetNumber(Handle key, std::string_view name, std::int32_t number) {
  const auto bits = static_cast<std::uint32_t>(number);
  const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
                                 static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 24)};
  return SetValue(key, name, REG_DWORD, bytes, 4);
}

WriteBatch::WriteBatch(Handle key) : root_(kNoHandle), status_(kSuccess), open_(false) {
  auto& reg = TheRegistry();
  std::lock_guard lock(reg.mutex);
  const OpenKeyState* state = reg.Find(key);
  if (!state) {
    status_ = kInvalidHandle;
    return;
  }
  // Kept as the root, which stays valid however `key` is closed meanwhile.
  root_ = state->root == Root::CurrentUser ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
  Store& store = reg.StoreOf(state->root);
  status_ = store.openError() ? store.openError() : store.BeginWrite();
  open_ = status_ == kSuccess;
}

WriteBatch::~WriteBatch() {
  if (!open_) return;
  auto& reg = TheRegistry();
  std::lock_guard lock(reg.mutex);
  reg.StoreOf(reg.Find(root_)->root).EndWrite(false);
}

Code WriteBatch::Commit() {
  if (!open_) return status_ ? status_ : kInvalidParameter;
  open_ = false;
  auto& reg = TheRegistry();
  std::lock_guard lock(reg.mutex);
  return reg.StoreOf(reg.Find(root_)->root).EndWrite(true);
}

std::string StorePath(Handle root) {
  return StoreFile(root == HKEY_LOCAL_MACHINE ? Root::LocalMachine : Root::CurrentUser);
}

void ResetForTesting() {
  auto& reg = TheRegistry();
  std::lock_guard lock(reg.mutex);
  reg.Reset();
}

}  // namespace registry
