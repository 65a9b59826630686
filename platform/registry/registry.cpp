/*
 * Keeps a tree of keys and values in two SQLite stores, one for the user and one for the machine,
 * and hands callers numeric handles to the keys. A call takes the registry's lock, resolves its
 * handle to a key id and a store, which is opened on first use, and then runs its statements, with
 * changes inside a write transaction. Names are matched by their folded form. A batch keeps both
 * the lock and a transaction open across calls, so other threads wait until it ends. Handles hold
 * ids, not paths, so a key may vanish behind an open handle and is looked for again.
 */
#include "platform/registry/registry.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unordered_map>

#include "platform/registry/state_folder.h"
#include "platform/registry/names.h"
#include "platform/glib/user_folders.h"
#include "platform/registry/store.h"
#include "platform/glib/program_folder.h"

namespace vesk::registry {
namespace {

using detail::FoldName;
using detail::SplitPath;
using detail::Statement;
using detail::Store;

// The values double as indexes into the registry's array of stores, so they must stay 0 and 1.
enum class Root { CurrentUser, LocalMachine };

// What a handle stands for. The depth is kept so that the limit on nesting can be checked for a
// new subkey without walking up to the root; it also bounds the walk in QueryKeyPath.
struct OpenKeyState {
  Root root;
  std::int64_t id;
  Access access;
  int depth;  // levels below the root
};

// The folder that VESK_REGISTRY_DIR names instead of the usual two, if any.
const char* NamedFolder() {
  // A variable that is set but empty counts as not set.
  const char* dir = std::getenv("VESK_REGISTRY_DIR");
  return dir && *dir ? dir : nullptr;
}

std::string StoreFolder(Root root) {
  if (const char* dir = NamedFolder()) return dir;
  // Never a folder that others share: without HOME, the user's own.
  if (root == Root::CurrentUser) return glib::UserConfigFolder() + "/vesk";
  return MachineStateFolder(glib::ProgramFolder()).string();
}

std::string StoreFile(Root root) {
  // A named folder holds the stores of both roots, so their files need different names there. The
  // usual folders are separate, and both files can be called registry.db.
  const bool shared = NamedFolder() != nullptr;
  const char* name = root == Root::CurrentUser ? (shared ? "user.db" : "registry.db")
                                               : (shared ? "machine.db" : "registry.db");
  return StoreFolder(root) + "/" + name;
}

Handle RootHandle(Root root) { return root == Root::CurrentUser ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE; }

// The registry's recursive lock, counting the threads that wait for it so
// that a test can tell when another thread is held off.
class CountedMutex {
 public:
  void lock() {
    // A thread that already owns the recursive lock succeeds here at once and is not counted. The
    // count is atomic because it changes while another thread holds the lock.
    if (mutex_.try_lock()) return;
    ++waiting_;
    mutex_.lock();
    --waiting_;
  }
  void unlock() { mutex_.unlock(); }
  // Taken for a batch, whose lock outlives the call that began it.
  std::unique_lock<std::recursive_mutex> Take() {
    // Locks through lock() so that a waiting batch is counted too; adopt_lock then passes the lock
    // already held to the result, which releases it without locking a second time.
    lock();
    return std::unique_lock(mutex_, std::adopt_lock);
  }
  int waiting() const { return waiting_; }

 private:
  std::recursive_mutex mutex_;
  std::atomic<int> waiting_ = 0;
};

// The state shared by the whole process: settings, open stores and the handle table. Its methods
// take no lock themselves, so callers must hold the mutex.
class Registry {
 public:
  CountedMutex mutex;
  MissingStore missing = MissingStore::CreateWithDefaults;
  int busyWaitMs = kDefaultBusyWaitMs;

  Store& StoreOf(Root root) {
    // An open store is kept, and so is one that failed for a reason other than the two below: it
    // goes on reporting that error until Reset. The missing-store setting and the folder are read
    // when a store is opened, so changing them later leaves an open store as it is.
    auto& slot = stores_[static_cast<int>(root)];
    // A lock held too long or an I/O error may pass; the next call tries again.
    if (!slot || slot->openError() == kBusy || slot->openError() == kRegistryIoFailed)
      slot = Store::Open(StoreFile(root), root == Root::CurrentUser, NamedFolder() == nullptr, missing, busyWaitMs);
    return *slot;
  }

  void SetBusyWait(int milliseconds) {
    // Kept for stores opened later as well as passed to those already there.
    busyWaitMs = milliseconds;
    for (auto& store : stores_)
      if (store) store->SetBusyWait(milliseconds);
  }

  // The state behind a handle, or nullptr for none, a closed or an invented one.
  const OpenKeyState* Find(Handle handle) {
    // The two roots have fixed states outside the table, so they work without being opened and
    // survive Reset.
    static const OpenKeyState kCurrentUser{Root::CurrentUser, detail::kRootKeyId, Access::AllAccess, 0};
    static const OpenKeyState kLocalMachine{Root::LocalMachine, detail::kRootKeyId, Access::AllAccess, 0};
    if (handle == HKEY_CURRENT_USER) return &kCurrentUser;
    if (handle == HKEY_LOCAL_MACHINE) return &kLocalMachine;
    auto found = handles_.find(handle);
    // The map does not move its elements when others are added, so this pointer stays good until
    // the handle itself is removed or the table is cleared. It must not be used after the lock is
    // released.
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
    // The handle counter is left alone, so a handle from before the reset cannot come to mean a
    // key opened after it.
    handles_.clear();
    for (auto& store : stores_) store.reset();
  }

 private:
  std::unique_ptr<Store> stores_[2];
  std::unordered_map<Handle, OpenKeyState> handles_;
  Handle nextHandle_ = 0x1000;
};

Registry& TheRegistry() {
  // Built on first use; the language makes that safe when several threads arrive together.
  static Registry instance;
  return instance;
}

bool KeyExists(Store& store, std::int64_t id) {
  Statement stmt = store.Prepare("SELECT 1 FROM keys WHERE id = ?");
  return stmt.Bind(1, id).Step() == SQLITE_ROW;
}

// The id of the child `name` of `parent`, 0 when missing, -1 on a store error.
std::int64_t FindChild(Store& store, std::int64_t parent, std::string_view name, int* result) {
  // The folded name is compared, so "Font" and "FONT" find the same child. On -1 the SQLite code
  // is left in the result for Store::Translate.
  Statement stmt = store.Prepare("SELECT id FROM keys WHERE parent = ? AND fold = ?");
  *result = stmt.Bind(1, parent).Bind(2, FoldName(name)).Step();
  if (*result == SQLITE_ROW) return stmt.Int(0);
  return *result == SQLITE_DONE ? 0 : -1;
}

// The outcome of resolving a handle. The code must be checked first: for a bad handle both
// pointers are null, and for a store that did not open the store pointer is set but the store
// cannot be used.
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
  // The root is taken to be there without a query.
  return target.key->id == detail::kRootKeyId || KeyExists(*target.store, target.key->id);
}

// Resolve, and also refuse a key deleted since it was opened.
Target ResolveExisting(Registry& reg, Handle handle) {
  Target target = Resolve(reg, handle);
  if (!target.code && !StillExists(target)) target.code = kKeyDeleted;
  return target;
}

// The components of `subKey` below `parent`, or the code that refuses them.
Code SplitSubKey(const OpenKeyState& parent, std::string_view subKey, std::vector<std::string_view>* parts) {
  // A leading backslash is refused here because SplitPath would skip it silently; doubled and
  // trailing ones are let through. The parts are views into the subkey's text, which must outlive
  // them.
  if (!subKey.empty() && subKey.front() == '\\') return kInvalidParameter;
  *parts = SplitPath(subKey);
  // Depth is counted from the root, not from the handle: a parent at depth 3 with "A\B" reaches 5,
  // and that is what the limit applies to.
  if (parent.depth + static_cast<int>(parts->size()) > kMaxKeyDepth) return kInvalidParameter;
  return kSuccess;
}

// Walks `parts` down from `id`; 0 with the last id found, or the code.
Code Walk(Store& store, std::int64_t* id, const std::vector<std::string_view>& parts) {
  // With no parts the id stays as given, so an empty subkey means the parent itself. On failure
  // the id has been overwritten with 0 or -1 and is of no further use.
  int sqlResult = SQLITE_OK;
  for (std::string_view part : parts) {
    *id = FindChild(store, *id, part, &sqlResult);
    if (*id < 0) return store.Translate(sqlResult);
    if (*id == 0) return kFileNotFound;
  }
  return kSuccess;
}

// Runs `write` inside a write transaction of `store`; commits when it returns 0.
template <typename Write>
Code InWrite(Store& store, Write&& write) {
  // When the transaction cannot begin, neither the callback nor EndWrite runs.
  if (Code begin = store.BeginWrite()) return begin;
  const Code code = write();
  // The callback's statements are locals of its own and are gone before the transaction ends. If
  // it failed, its code is returned rather than that of the rollback; if it succeeded, a failed
  // commit still makes the whole call fail.
  const Code end = store.EndWrite(code == kSuccess);
  return code ? code : end;
}

// Runs `read` inside a read transaction of `store`, so it sees one state.
template <typename Read>
Code InRead(Store& store, Read&& read) {
  if (Code begin = store.BeginRead()) return begin;
  const Code code = read();
  store.EndRead();
  return code;
}

// QueryValue and ReadRow read these columns by position, so their order must not change alone.
constexpr const char* kSelectValue = "SELECT name, type, data FROM vals WHERE key = ? AND fold = ?";

// Copies one value out of the current row, with `first` as the column of its name: 0 for
// kSelectValue, 1 in ReadTree, where the key's id comes before it. The bytes are copied because
// SQLite may discard a column's memory at the next step.
void ReadRow(const Statement& stmt, int first, Value* value) {
  value->name = stmt.Text(first);
  value->type = static_cast<std::uint32_t>(stmt.Int(first + 1));
  const std::uint8_t* bytes = stmt.BlobData(first + 2);
  value->data.assign(bytes, bytes + stmt.BlobSize(first + 2));
}

}  // namespace

void SetMissingStore(MissingStore missing) {
  auto& reg = TheRegistry();
  std::lock_guard lock(reg.mutex);
  reg.missing = missing;
}

void SetBusyWait(int milliseconds) {
  auto& reg = TheRegistry();
  std::lock_guard lock(reg.mutex);
  reg.SetBusyWait(milliseconds);
}

// Opens the key when its whole path exists and otherwise creates what is missing, in one
// transaction. The result is cleared before anything can fail, so after an error the caller holds
// no handle.
Code CreateKey(Handle parent, std::string_view subKey, Access access, Handle* result,
               std::uint32_t* disposition) {
  if (!result) return kInvalidParameter;
  *result = kNoHandle;
  auto& reg = TheRegistry();
  std::lock_guard lock(reg.mutex);
  Target target = ResolveExisting(reg, parent);
  if (target.code) return target.code;
  std::vector<std::string_view> parts;
  if (Code code = SplitSubKey(*target.key, subKey, &parts)) return code;
  // Checked before the look-up, so a bad name is refused whether or not a key by that name exists.
  for (std::string_view part : parts)
    if (CheckName(part) != Refusal::None) return kInvalidParameter;
  Store& store = *target.store;

  std::int64_t id = target.key->id;
  bool created = false;
  // Opening an existing key needs no write; only a missing component does.
  std::size_t found = 0;
  int sqlResult = SQLITE_OK;
  // Counts the leading parts that exist. For "A\B\C" with just A present, the loop stops with
  // found at 1 and id at A, and the write below starts at B.
  for (; found < parts.size(); ++found) {
    std::int64_t child = FindChild(store, id, parts[found], &sqlResult);
    if (child < 0) return store.Translate(sqlResult);
    if (child == 0) break;
    id = child;
  }
  // Write access on the parent is asked for just when something has to be created. Opening what
  // exists needs no more than a writable store, and that only if the new handle is to have full
  // access.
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
          // Tells about the last part alone: if B is new but another process has meanwhile made
          // the rest, the key counts as opened, not created.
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
  *result = reg.Add({target.key->root, id, access, target.key->depth + static_cast<int>(parts.size())});
  return kSuccess;
}

// Names are not checked here, unlike in CreateKey, so a key stored under a name that would now be
// refused can still be opened. An empty subkey gives a second handle to the parent's key, which is
// closed separately.
Code OpenKey(Handle parent, std::string_view subKey, Access access, Handle* result) {
  if (!result) return kInvalidParameter;
  *result = kNoHandle;
  auto& reg = TheRegistry();
  std::lock_guard lock(reg.mutex);
  Target target = ResolveExisting(reg, parent);
  if (target.code) return target.code;
  std::vector<std::string_view> parts;
  if (Code code = SplitSubKey(*target.key, subKey, &parts)) return code;
  std::int64_t id = target.key->id;
  if (Code code = Walk(*target.store, &id, parts)) return code;
  if (access == Access::AllAccess && target.store->readOnly()) return kAccessDenied;
  *result = reg.Add({target.key->root, id, access, target.key->depth + static_cast<int>(parts.size())});
  return kSuccess;
}

Code CloseKey(Handle key) {
  // The roots are not in the handle table; closing them succeeds and changes nothing.
  if (key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE) return kSuccess;
  auto& reg = TheRegistry();
  std::lock_guard lock(reg.mutex);
  return reg.Remove(key) ? kSuccess : kInvalidHandle;
}

namespace {

// Looks the value `name` up under `key` and hands its row to `use`.
template <typename Use>
Code WithValue(Handle key, std::string_view name, Use&& use) {
  // The lock is held and the statement stays on its row while `use` runs, so the callback may read
  // the row's bytes directly but must copy what it wants to keep.
  auto& reg = TheRegistry();
  std::lock_guard lock(reg.mutex);
  Target target = Resolve(reg, key);
  if (target.code) return target.code;
  Statement stmt = target.store->Prepare(kSelectValue);
  const int step = stmt.Bind(1, target.key->id).Bind(2, FoldName(name)).Step();
  if (step == SQLITE_DONE) return StillExists(target) ? kFileNotFound : kKeyDeleted;
  if (step != SQLITE_ROW) return target.store->Translate(step);
  return use(stmt);
}

}  // namespace

// Copies a value into the caller's buffer. On entry the size is the room in the buffer, on return
// the size of the stored data. Without a buffer the call reports type and size, so a caller can
// ask first and allocate afterwards.
Code QueryValue(Handle key, std::string_view name, std::uint32_t* type, std::uint8_t* data,
                std::uint32_t* size) {
  if (data && !size) return kInvalidParameter;
  return WithValue(key, name, [&](const Statement& stmt) -> Code {
    const auto storedType = static_cast<std::uint32_t>(stmt.Int(1));
    const std::uint32_t storedSize = stmt.BlobSize(2);
    if (type) *type = storedType;
    if (!data) {
      if (size) *size = storedSize;
      return kSuccess;
    }
    // With room for 4 and 10 bytes stored, the size becomes 10 and the buffer is left untouched.
    // The type has been filled in by then.
    if (*size < storedSize) {
      *size = storedSize;
      return kMoreData;
    }
    // For "abc" stored as 3 bytes and a buffer of 4, the fourth byte becomes 0 while the reported
    // size stays 3. With room for exactly 3 there is no terminator and the call still succeeds, so
    // callers must go by the size.
    if (storedSize) std::memcpy(data, stmt.BlobData(2), storedSize);
    // A text stored without its terminator gets one where there is room.
    if (storedType == REG_SZ && *size > storedSize && (storedSize == 0 || data[storedSize - 1] != 0))
      data[storedSize] = 0;
    *size = storedSize;
    return kSuccess;
  });
}

Code GetValue(Handle key, std::string_view name, Value* value) {
  if (!value) return kInvalidParameter;
  return WithValue(key, name, [&](const Statement& stmt) {
    ReadRow(stmt, 0, value);
    return kSuccess;
  });
}

Code SetValue(Handle key, std::string_view name, std::uint32_t type, const std::uint8_t* data,
              std::uint32_t size) {
  if (!data && size) return kInvalidParameter;
  if (CheckName(name) != Refusal::None || CheckValue(type, data, size) != Refusal::None) return kInvalidParameter;
  auto& reg = TheRegistry();
  std::lock_guard lock(reg.mutex);
  Target target = Resolve(reg, key);
  if (target.code) return target.code;
  // Tested before the comparison below, so a handle without write access is refused even when the
  // value would not change.
  if (target.key->access != Access::AllAccess || target.store->readOnly()) return kAccessDenied;
  Store& store = *target.store;
  {
    // Storing what is already there writes nothing, so it costs no sync.
    Statement current = store.Prepare(kSelectValue);
    // Anything but an equal row, a failed step included, goes on to the write. The block ends the
    // statement's life before the write transaction begins.
    if (current.Bind(1, target.key->id).Bind(2, FoldName(name)).Step() == SQLITE_ROW &&
        current.Int(1) == type && current.BlobSize(2) == size &&
        (size == 0 || std::memcmp(current.BlobData(2), data, size) == 0))
      return kSuccess;
  }
  // The test for the key and the insert share one transaction, so another process cannot delete
  // the key between them and leave a value that belongs to no key.
  return InWrite(store, [&]() -> Code {
    // The key may have gone since Resolve looked, in another process.
    if (target.key->id != detail::kRootKeyId && !KeyExists(store, target.key->id)) return kKeyDeleted;
    // An existing value keeps its row, and with it the spelling of its name and its place in the
    // order of seq: storing "SIZE" over "Size" changes type and data, and the name still reads
    // "Size".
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

Code QueryKeyPath(Handle key, std::string* path) {
  if (!path) return kInvalidParameter;
  auto& reg = TheRegistry();
  std::lock_guard lock(reg.mutex);
  Target target = Resolve(reg, key);
  if (target.code) return target.code;
  Store& store = *target.store;
  std::vector<std::string> names;
  // The parents are followed inside one read transaction, so the path cannot be pieced together
  // from two states of the tree. A root handle skips the loop and gives an empty path.
  Code code = InRead(store, [&]() -> Code {
    for (std::int64_t id = target.key->id; id != detail::kRootKeyId;) {
      // A chain longer than the handle's depth has been changed meanwhile.
      if (static_cast<int>(names.size()) >= target.key->depth) return kKeyDeleted;
      Statement stmt = store.Prepare("SELECT parent, name FROM keys WHERE id = ?");
      const int step = stmt.Bind(1, id).Step();
      if (step == SQLITE_DONE) return kKeyDeleted;
      if (step != SQLITE_ROW) return store.Translate(step);
      names.push_back(stmt.Text(1));
      id = stmt.Int(0);
    }
    return kSuccess;
  });
  if (code) return code;
  path->clear();
  // The names were gathered from the key upwards, so B, A becomes "A\B". The caller's string is
  // left alone until the whole walk has succeeded.
  for (auto name = names.rbegin(); name != names.rend(); ++name) {
    if (!path->empty()) *path += '\\';
    *path += *name;
  }
  return kSuccess;
}

// Deletes a key with everything below it. Handles open on the deleted keys are not closed here;
// later calls find out through StillExists.
Code DeleteKey(Handle parent, std::string_view subKey) {
  auto& reg = TheRegistry();
  std::lock_guard lock(reg.mutex);
  Target target = ResolveExisting(reg, parent);
  if (target.code) return target.code;
  std::vector<std::string_view> parts;
  if (Code code = SplitSubKey(*target.key, subKey, &parts)) return code;
  // An empty subkey would mean the handle's own key, possibly a root, so it is refused.
  if (parts.empty()) return kInvalidParameter;
  if (target.key->access != Access::AllAccess) return kAccessDenied;
  Store& store = *target.store;
  std::int64_t id = target.key->id;
  if (Code code = Walk(store, &id, parts)) return code;
  return InWrite(store, [&]() -> Code {
    // UNION, not UNION ALL: a damaged file with a loop in it still ends.
    Statement values = store.Prepare(
        "WITH RECURSIVE sub(id) AS (SELECT ? UNION "
        "SELECT keys.id FROM keys JOIN sub ON keys.parent = sub.id) "
        "DELETE FROM vals WHERE key IN sub");
    // Values must go before keys. The set `sub` is built from the keys table, so with the keys
    // already gone it would shrink to the top id, and the values of deeper keys would stay behind.
    int step = values.Bind(1, id).Step();
    if (step != SQLITE_DONE) return store.Translate(step);
    Statement keys = store.Prepare(
        "WITH RECURSIVE sub(id) AS (SELECT ? UNION "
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
    // Read directly after the delete, since the count belongs to the latest change. A missing
    // value is no error inside the transaction; it turns into kFileNotFound at the end.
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
  // Children come in order of their ids. The index is a position, not an identity: once child 0 is
  // deleted, the former child 1 answers to index 0, so a loop that deletes as it goes must not
  // also advance.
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
  // The order is that of seq, which overwriting a value does not change, so setting existing
  // values during an enumeration neither skips nor repeats any.
  const int step = stmt.Bind(1, target.key->id).Bind(2, static_cast<std::int64_t>(index)).Step();
  if (step == SQLITE_DONE) return kNoMoreItems;
  if (step != SQLITE_ROW) return target.store->Translate(step);
  ReadRow(stmt, 0, value);
  return kSuccess;
}

// Reads a key and its descendants down to maxDepth levels, with their values, as a flat list in
// which a parent comes before its children. With maxDepth 0 the list holds the key alone, at depth
// 0 and with an empty name.
Code ReadTree(Handle key, int maxDepth, std::vector<TreeKey>* keys) {
  if (!keys || maxDepth < 0) return kInvalidParameter;
  auto& reg = TheRegistry();
  std::lock_guard lock(reg.mutex);
  Target target = ResolveExisting(reg, key);
  if (target.code) return target.code;
  Store& store = *target.store;

  struct Node {
    std::int64_t id;
    std::int64_t parent;
    int depth;
    std::string name;
    std::vector<std::size_t> children;
    std::vector<Value> values;
  };
  std::vector<Node> nodes;
  // Maps a key's id to its index in `nodes`, so that values and children can be attached without
  // searching.
  std::unordered_map<std::int64_t, std::size_t> nodeOf;
  Code code = InRead(store, [&]() -> Code {
    Statement subtree = store.Prepare(
        "WITH RECURSIVE sub(id, parent, name, depth) AS (SELECT ?1, 0, '', 0 UNION ALL "
        "SELECT keys.id, keys.parent, keys.name, sub.depth + 1 FROM keys JOIN sub ON keys.parent = sub.id "
        "WHERE sub.depth < ?2) SELECT id, parent, name, depth FROM sub ORDER BY id");
    subtree.Bind(1, target.key->id).Bind(2, maxDepth);
    int step = SQLITE_OK;
    while ((step = subtree.Step()) == SQLITE_ROW) {
      // A damaged file may loop back; every key is taken once.
      if (!nodeOf.emplace(subtree.Int(0), nodes.size()).second) continue;
      nodes.push_back({subtree.Int(0), subtree.Int(1), static_cast<int>(subtree.Int(3)), subtree.Text(2), {}, {}});
    }
    if (step != SQLITE_DONE) return store.Translate(step);

    // Both queries run in the same read transaction and cover the same levels. That is why the key
    // of each value is known to nodeOf; otherwise at() would throw.
    Statement values = store.Prepare(
        "WITH RECURSIVE sub(id, depth) AS (SELECT ?1, 0 UNION ALL "
        "SELECT keys.id, sub.depth + 1 FROM keys JOIN sub ON keys.parent = sub.id WHERE sub.depth < ?2) "
        "SELECT vals.key, vals.name, vals.type, vals.data FROM vals "
        "WHERE vals.key IN (SELECT id FROM sub) ORDER BY vals.seq");
    values.Bind(1, target.key->id).Bind(2, maxDepth);
    while ((step = values.Step()) == SQLITE_ROW) {
      Value value;
      ReadRow(values, 1, &value);
      nodes[nodeOf.at(values.Int(0))].values.push_back(std::move(value));
    }
    return step == SQLITE_DONE ? kSuccess : store.Translate(step);
  });
  if (code) return code;

  // Ids grow with creation, so children in id order are in tree order.
  const std::size_t start = nodeOf.at(target.key->id);
  // The start is left out, as its parent lies outside the list. Any other node was reached through
  // its parent, so that parent has an index.
  for (std::size_t i = 0; i < nodes.size(); ++i)
    if (i != start) nodes[nodeOf.at(nodes[i].parent)].children.push_back(i);

  // Depth-first with a stack of its own, however deep the tree is.
  keys->clear();
  keys->reserve(nodes.size());
  std::vector<std::size_t> pending = {start};
  while (!pending.empty()) {
    Node& node = nodes[pending.back()];
    pending.pop_back();
    keys->push_back({node.depth, std::move(node.name), std::move(node.values)});
    // Pushed in reverse so that the first child is on top. If S has children A and B, and A has C,
    // the list becomes S, A, C, B. Each node is popped once, so its name and values could be moved
    // out.
    pending.insert(pending.end(), node.children.rbegin(), node.children.rend());
  }
  return kSuccess;
}

Code SetText(Handle key, std::string_view name, std::string_view text) {
  // The copy provides the terminator that a string_view need not have. It is stored with the text:
  // "ab" takes 3 bytes and an empty text takes 1.
  std::string stored(text);
  return SetValue(key, name, REG_SZ, reinterpret_cast<const std::uint8_t*>(stored.c_str()),
                  static_cast<std::uint32_t>(stored.size() + 1));
}

Code SetNumber(Handle key, std::string_view name, std::int32_t number) {
  // The bytes are stored lowest first on any machine: 258 becomes 02 01 00 00 and -1 becomes FF FF
  // FF FF. Shifting the unsigned form keeps the sign out of it.
  const auto bits = static_cast<std::uint32_t>(number);
  const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
                                 static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 24)};
  return SetValue(key, name, REG_DWORD, bytes, 4);
}

namespace {

// Begins a batch on the store of `key`, holding the registry's lock in
// `lock` while it is open.
Code BeginBatch(Handle key, bool write, std::unique_lock<std::recursive_mutex>& lock, Handle* root) {
  auto& reg = TheRegistry();
  // On success the lock stays with the caller's batch; each failure below releases it, so a batch
  // that did not begin holds up nobody. As the lock is recursive, the batch's own thread can go on
  // calling the registry.
  lock = reg.mutex.Take();
  const OpenKeyState* state = reg.Find(key);
  if (!state) {
    lock.unlock();
    return kInvalidHandle;
  }
  // Kept as the root, which stays valid however `key` is closed meanwhile.
  *root = RootHandle(state->root);
  Store& store = reg.StoreOf(state->root);
  Code code = store.openError();
  // The transaction covers the store of the whole root, not just the given key. Neither the key's
  // existence nor the handle's access is tested here.
  if (!code) code = write ? store.BeginWrite() : store.BeginRead();
  if (code) lock.unlock();
  return code;
}

Store& BatchStore(Handle root) {
  // Gives back the store the batch began on, since StoreOf keeps a store that opened without
  // error.
  return TheRegistry().StoreOf(root == HKEY_CURRENT_USER ? Root::CurrentUser : Root::LocalMachine);
}

}  // namespace

WriteBatch::WriteBatch(Handle key) : root_(kNoHandle) {
  status_ = BeginBatch(key, true, lock_, &root_);
  open_ = status_ == kSuccess;
}

WriteBatch::~WriteBatch() {
  // A batch that was not committed is rolled back. This runs before the members are destroyed, so
  // the lock is still held.
  if (open_) BatchStore(root_).EndWrite(false);
}

Code WriteBatch::Commit() {
  // A batch that never began reports why. One that was already committed has a status of success,
  // so a second Commit gets kInvalidParameter instead.
  if (!open_) return status_ ? status_ : kInvalidParameter;
  // Cleared before the commit, so that the destructor does not end the transaction again, even
  // when the commit fails.
  open_ = false;
  const Code code = BatchStore(root_).EndWrite(true);
  lock_.unlock();
  return code;
}

ReadBatch::ReadBatch(Handle key) : root_(kNoHandle) { status_ = BeginBatch(key, false, lock_, &root_); }

ReadBatch::~ReadBatch() {
  if (status_ == kSuccess) BatchStore(root_).EndRead();
}

std::string StorePath(Handle root) {
  // Any handle other than HKEY_LOCAL_MACHINE, a subkey's included, gives the user's file.
  return StoreFile(root == HKEY_LOCAL_MACHINE ? Root::LocalMachine : Root::CurrentUser);
}

void ResetForTesting() {
  auto& reg = TheRegistry();
  std::lock_guard lock(reg.mutex);
  // The stores are dropped, so the next call opens them again and reads VESK_REGISTRY_DIR afresh.
  reg.Reset();
  reg.missing = MissingStore::CreateWithDefaults;
  reg.busyWaitMs = kDefaultBusyWaitMs;
}

// Reads the count without taking the lock, because it is wanted just when another thread holds it.
int ThreadsWaitingForTesting() { return TheRegistry().mutex.waiting(); }

}  // namespace vesk::registry
