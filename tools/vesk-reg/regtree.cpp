/*
 * Carries keys between the registry store and the parsed model of the text format, and words
 * values and errors for the tool's output. Export reads the subtree in one call, checks each key
 * and value and turns values into lines through FromStored, which the query output shares. Import
 * begins a write batch for each root the file names, applies the sections in file order, then
 * commits root by root. Functions return store codes, while the failure structs carry the text.
 */
#include "tools/vesk-reg/regtree.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <vector>

#include "tools/vesk-reg/text_encoding.h"

namespace vesk::regfile {
namespace {

bool IsRoot(registry::Handle handle) {
  return handle == registry::HKEY_CURRENT_USER || handle == registry::HKEY_LOCAL_MACHINE;
}

std::string HexByte(unsigned char byte) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "\\x%02x", byte);
  return buffer;
}

std::string Quoted(std::string_view name) { return "\"" + Printable(name) + "\""; }

// Why the store refuses a value line, as it will get it, or nothing.
std::optional<std::string> LineProblem(const ValueLine& value) {
  switch (value.kind) {
    case ValueLine::Kind::Text:
      // The size counts the NUL that c_str() puts after the text, so "ab" is checked as three
      // bytes.
      return ValueProblem(value.name, registry::REG_SZ, reinterpret_cast<const std::uint8_t*>(value.text.c_str()),
                          value.text.size() + 1);
    case ValueLine::Kind::Raw:
      return ValueProblem(value.name, value.rawType, value.raw.data(), value.raw.size());
    default:
      return ValueProblem(value.name, registry::REG_DWORD, nullptr, 0);
  }
}

// What stops a stored key or value from being exported so that an import
// takes it back, or nothing.
std::optional<std::string> ExportProblem(const registry::TreeKey& key, int depth) {
  if (depth > 0) {
    if (const registry::Refusal name = registry::CheckName(key.name); name != registry::Refusal::None)
      return "the key name " + Quoted(key.name) + " is " + DescribeRefusal(name);
  }
  for (const registry::Value& value : key.values)
    if (auto problem = ValueProblem(value.name, value.type, value.data.data(), value.data.size())) return problem;
  return std::nullopt;
}

registry::Code ApplyValue(registry::Handle key, const ValueLine& value) {
  switch (value.kind) {
    case ValueLine::Kind::Text:
      return registry::SetText(key, value.name, value.text);
    case ValueLine::Kind::Number:
      // The cast keeps the 32 bits as they are: dword:ffffffff is handed over as -1.
      return registry::SetNumber(key, value.name, static_cast<std::int32_t>(value.number));
    case ValueLine::Kind::Remove: {
      const registry::Code code = registry::DeleteValue(key, value.name);
      return code == registry::kFileNotFound ? registry::kSuccess : code;
    }
    case ValueLine::Kind::Raw:
      return registry::SetValue(key, value.name, value.rawType, value.raw.data(),
                                static_cast<std::uint32_t>(value.raw.size()));
  }
  return registry::kInvalidParameter;
}

// Moves failure->line from the section header to each value as it goes, so an error points at the
// line being applied. The message is written only on failure.
registry::Code ApplySection(const Section& section, ImportFailure* failure) {
  failure->line = section.line;
  const registry::Handle root = RootHandle(section.key.root);
  registry::Code code = registry::kSuccess;
  if (section.remove) {
    code = registry::DeleteKey(root, section.key.subKey);
    if (code == registry::kFileNotFound) return registry::kSuccess;
  } else {
    KeyHandle key;
    // The key is created even when the section lists no values. If that fails, the loop's
    // condition stops it before key.get() is used.
    code = CreatePath(section.key, &key);
    for (std::size_t i = 0; code == registry::kSuccess && i < section.values.size(); ++i) {
      const ValueLine& value = section.values[i];
      failure->line = value.line;
      code = ApplyValue(key.get(), value);
      // This code does not tell a bad name from bad data, so the line is checked again. If nothing
      // is found, the tests below choose the message.
      if (code == registry::kInvalidParameter) {
        if (auto problem = LineProblem(value)) {
          failure->message = "refused: " + *problem;
          return code;
        }
      }
    }
  }
  // A refused key path gives the same code as a refused value, so the path is checked before
  // falling back to the general phrase.
  if (code == registry::kInvalidParameter && registry::CheckKeyPath(section.key.subKey) != registry::Refusal::None) {
    failure->message = "refused: the key path is " + DescribeRefusal(registry::CheckKeyPath(section.key.subKey));
  } else if (code != registry::kSuccess) {
    failure->message = DescribeCode(code, true);
  }
  return code;
}

// Doubling the backslash keeps the output unambiguous: a real tab prints as \t, while a stored
// backslash followed by t prints as \\t.
std::string Escaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        // Without the cast, bytes from 0x80 up would be negative where char is signed and test as
        // control characters, which would break up UTF-8 text.
        if (static_cast<unsigned char>(c) < 0x20 || c == '\x7f') {
          out += HexByte(static_cast<unsigned char>(c));
        } else {
          out += c;
        }
    }
  }
  return out;
}

}  // namespace

// Copies the valid run, writes the offending byte as hex and starts again right after it. A NUL
// counts as invalid, so the bytes 61 00 62 print as a\x00b.
std::string Printable(std::string_view text) {
  std::string out;
  while (!text.empty()) {
    const std::size_t bad = FindInvalidUtf8(text);
    out += text.substr(0, bad);
    if (bad == std::string_view::npos) break;
    out += HexByte(static_cast<unsigned char>(text[bad]));
    text.remove_prefix(bad + 1);
  }
  return out;
}

std::optional<std::string> ValueProblem(std::string_view name, std::uint32_t type, const std::uint8_t* data,
                                        std::size_t size) {
  if (const registry::Refusal refusal = registry::CheckName(name); refusal != registry::Refusal::None)
    return "the value name " + Quoted(name) + " is " + DescribeRefusal(refusal);
  if (const registry::Refusal refusal = registry::CheckValue(type, data, static_cast<std::uint32_t>(size));
      refusal != registry::Refusal::None)
    return "the data of value " + Quoted(name) + " is " + DescribeRefusal(refusal);
  return std::nullopt;
}

KeyHandle::~KeyHandle() {
  if (handle_ != registry::kNoHandle && !IsRoot(handle_)) registry::CloseKey(handle_);
}

KeyHandle& KeyHandle::operator=(KeyHandle&& other) noexcept {
  if (this != &other) {
    // Takes over the previous key and closes it when this block ends. Without the self-assignment
    // test, moving a handle onto itself would close its key.
    KeyHandle old(handle_);
    handle_ = other.handle_;
    other.handle_ = registry::kNoHandle;
  }
  return *this;
}

// An empty subkey means the root, which needs no opening, so access plays no part there. On
// failure *result keeps what it held.
registry::Code OpenPath(const KeyPath& key, registry::Access access, KeyHandle* result) {
  if (key.subKey.empty()) {
    *result = KeyHandle(RootHandle(key.root));
    return registry::kSuccess;
  }
  registry::Handle handle = registry::kNoHandle;
  const registry::Code code = registry::OpenKey(RootHandle(key.root), key.subKey, access, &handle);
  if (code == registry::kSuccess) *result = KeyHandle(handle);
  return code;
}

registry::Code CreatePath(const KeyPath& key, KeyHandle* result) {
  if (key.subKey.empty()) {
    *result = KeyHandle(RootHandle(key.root));
    return registry::kSuccess;
  }
  registry::Handle handle = registry::kNoHandle;
  const registry::Code code = registry::CreateKey(RootHandle(key.root), key.subKey,
                                                  registry::Access::AllAccess, &handle);
  if (code == registry::kSuccess) *result = KeyHandle(handle);
  return code;
}

ValueLine FromStored(const registry::Value& value) {
  ValueLine line;
  line.name = value.name;
  if (value.type == registry::REG_SZ) {
    std::string text(value.data.begin(), value.data.end());
    while (!text.empty() && text.back() == '\0') text.pop_back();
    // Trailing NULs are gone by now, so one still found lies inside the text and makes it invalid:
    // 61 00 62 00 falls through to raw, with its stored bytes untrimmed.
    if (FindInvalidUtf8(text) == std::string::npos) {
      line.kind = ValueLine::Kind::Text;
      line.text = std::move(text);
      return line;
    }
  } else if (value.type == registry::REG_DWORD && value.data.size() == 4) {
    line.kind = ValueLine::Kind::Number;
    // The least significant byte comes first, so 0a 00 00 00 gives 10. Each byte is widened before
    // the shift, since a promoted int could overflow when shifted by 24.
    line.number = std::uint32_t(value.data[0]) | std::uint32_t(value.data[1]) << 8 |
                  std::uint32_t(value.data[2]) << 16 | std::uint32_t(value.data[3]) << 24;
    return line;
  }
  line.kind = ValueLine::Kind::Raw;
  line.rawType = value.type;
  line.raw = value.data;
  return line;
}

// Collects and checks everything in a local list, so out grows only once the whole tree has
// passed. When a store call fails, the message stays unset and the code alone tells why.
registry::Code ExportKey(const KeyPath& key, File* out, TreeFailure* failure) {
  KeyHandle handle;
  registry::Code code = OpenPath(key, registry::Access::Read, &handle);
  if (code != registry::kSuccess) return code;
  KeyPath stored{key.root, {}};
  code = registry::QueryKeyPath(handle.get(), &stored.subKey);
  if (code != registry::kSuccess) return code;
  // Counts levels below the root: an empty path is 0, and A\B, with one separator, is 2.
  const int startDepth =
      stored.subKey.empty() ? 0 : 1 + static_cast<int>(std::count(stored.subKey.begin(), stored.subKey.end(), '\\'));

  // One level more than the store allows, so that a deeper tree is seen.
  std::vector<registry::TreeKey> keys;
  // If the limit were 10 and the start at level 3, this would ask for 8 levels, down to level 11.
  // max keeps the request from going negative.
  code = registry::ReadTree(handle.get(), std::max(0, registry::kMaxKeyDepth - startDepth + 1), &keys);
  if (code != registry::kSuccess) return code;

  std::vector<Section> sections;
  std::vector<KeyPath> ancestors;  // the path of the latest key at each depth
  for (registry::TreeKey& treeKey : keys) {
    if (startDepth + treeKey.depth > registry::kMaxKeyDepth) {
      failure->message = Printable(FullPath(stored)) + ": a key under it is " +
                         std::to_string(startDepth + treeKey.depth) + " levels below the root: the key path is " +
                         DescribeRefusal(registry::Refusal::TooDeep);
      return registry::kInvalidParameter;
    }
    // Keys must come parent first: cutting the list to this key's depth then leaves its parent
    // last. For depths 0, 1, 2, 1 the fourth key cuts it to one entry, the starting key.
    ancestors.resize(static_cast<std::size_t>(treeKey.depth));
    KeyPath path = treeKey.depth == 0 ? stored : Child(ancestors.back(), treeKey.name);
    if (auto problem = ExportProblem(treeKey, startDepth + treeKey.depth)) {
      failure->message = Printable(FullPath(path)) + ": " + *problem;
      return registry::kInvalidParameter;
    }
    Section section;
    section.key = path;
    for (const registry::Value& value : treeKey.values) section.values.push_back(FromStored(value));
    sections.push_back(std::move(section));
    ancestors.push_back(std::move(path));
  }
  std::move(sections.begin(), sections.end(), std::back_inserter(out->sections));
  return registry::kSuccess;
}

registry::Code ImportFile(const File& file, ImportFailure* failure) {
  // One batch per root the file touches, begun before the first write.
  std::array<std::unique_ptr<registry::WriteBatch>, 2> batches;
  // Each root is tried before any section is applied, so a store that cannot be written is found
  // while nothing has changed.
  for (const Section& section : file.sections) {
    // The values of Root serve as array indexes, so they must stay within 0 and 1.
    auto& batch = batches[static_cast<std::size_t>(section.key.root)];
    if (batch) continue;
    batch = std::make_unique<registry::WriteBatch>(RootHandle(section.key.root));
    if (batch->status() != registry::kSuccess) {
      *failure = {section.line, "cannot write " + registry::StorePath(RootHandle(section.key.root)) +
                                    ": " + DescribeCode(batch->status(), true)};
      return batch->status();
    }
  }
  // File order counts: [-key] followed by [key] removes the old key and builds it anew, while the
  // reverse order leaves it removed. The first failure returns before any Commit.
  for (const Section& section : file.sections) {
    const registry::Code code = ApplySection(section, failure);
    if (code != registry::kSuccess) return code;
  }
  // The roots are committed one after the other, not together, so the second can fail when the
  // first is already written.
  for (std::size_t root = 0; root < batches.size(); ++root) {
    if (!batches[root]) continue;
    const registry::Code code = batches[root]->Commit();
    if (code != registry::kSuccess) {
      const Root which = static_cast<Root>(root);
      std::string message = "cannot write " + registry::StorePath(RootHandle(which)) + ": " +
                            DescribeCode(code, true);
      if (root > 0 && batches[0]) message += " (" + std::string(RootName(Root::CurrentUser)) + " was written)";
      *failure = {0, message};
      return code;
    }
  }
  return registry::kSuccess;
}

std::string QueryLine(const registry::Value& value) {
  const ValueLine line = FromStored(value);
  std::string out = value.name.empty() ? "(Default)" : Escaped(value.name);
  switch (line.kind) {
    case ValueLine::Kind::Text:
      return out + "\tREG_SZ\t" + Escaped(line.text);
    case ValueLine::Kind::Number:
      return out + "\tREG_DWORD\t" + std::to_string(line.number);
    default:
      break;
  }
  // REG_SZ and REG_DWORD appear again for data that FromStored left raw: a two-byte REG_DWORD
  // prints as 0a 00. Types without a name here show their number, as in REG_TYPE_8.
  switch (value.type) {
    case 0: out += "\tREG_NONE\t"; break;
    case registry::REG_SZ: out += "\tREG_SZ\t"; break;
    case 2: out += "\tREG_EXPAND_SZ\t"; break;
    case 3: out += "\tREG_BINARY\t"; break;
    case registry::REG_DWORD: out += "\tREG_DWORD\t"; break;
    case 7: out += "\tREG_MULTI_SZ\t"; break;
    case 11: out += "\tREG_QWORD\t"; break;
    default: out += "\tREG_TYPE_" + std::to_string(value.type) + "\t"; break;
  }
  static constexpr char kDigits[] = "0123456789abcdef";
  for (std::size_t i = 0; i < value.data.size(); ++i) {
    if (i > 0) out += ' ';
    out += kDigits[value.data[i] >> 4];
    out += kDigits[value.data[i] & 0x0F];
  }
  return out;
}

namespace {

// The file's header says it keeps a write-ahead log, whose readers need a
// shared-memory file beside it.
bool KeepsWriteAheadLog(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  char header[20] = {};
  // The read must fill all 20 bytes, so a shorter or unreadable file counts as keeping no log.
  return file.read(header, sizeof header) && header[18] == 2;
}

}  // namespace

// The first matching obstacle wins, so each test may take the earlier ones as passed. When none
// fits, the plain access phrase is returned.
std::string DescribeAccessDenied(const std::string& storePath, bool writing) {
  const std::filesystem::path path(storePath);
  struct stat file {};
  if (::stat(storePath.c_str(), &file) != 0) return DescribeCode(registry::kAccessDenied, writing);
  if (::access(storePath.c_str(), R_OK) != 0) return "permission denied: no permission to read the store file";
  const std::string shm = storePath + "-shm";
  // A shared-memory file that already exists need not be made, so the folder's permission then
  // does not matter. This comes before the write test because it stops reading as well.
  if (KeepsWriteAheadLog(storePath) && ::access(path.parent_path().c_str(), W_OK) != 0 &&
      ::access(shm.c_str(), F_OK) != 0)
    return "permission denied: the store's folder " + path.parent_path().string() +
           " is not writable, and the shared-memory file that reading the store needs (" +
           path.filename().string() + "-shm) cannot be made there";
  if (writing && ::access(storePath.c_str(), W_OK) != 0) return DescribeCode(registry::kAccessDenied, true);
  if (file.st_uid != ::geteuid()) return "permission denied: the store file belongs to another user";
  return DescribeCode(registry::kAccessDenied, writing);
}

std::string DescribeCode(registry::Code code, bool writing) {
  switch (code) {
    case registry::kSuccess: return "success";
    case registry::kFileNotFound: return "not found";
    case registry::kAccessDenied:
      return writing ? "access denied: no permission to change the store file"
                     : "permission denied: no permission to read the store file";
    case registry::kInvalidHandle: return "invalid handle";
    case registry::kInvalidParameter: return "invalid name or parameter";
    case registry::kMoreData: return "more data";
    case registry::kInvalidData: return "invalid data";
    case registry::kDiskFull: return "the disk is full";
    case registry::kBusy: return "the store is busy: another program held it too long; try again";
    case registry::kKeyDeleted: return "the key was deleted";
    case registry::kRegistryIoFailed: return "the store file could not be read or written (input/output error)";
    case registry::kRegistryCorrupt:
      return "the store file is not a valid key tree (damaged, or another program's file)";
    default: return "error " + std::to_string(code);
  }
}

// The phrases finish a sentence that callers begin, such as "the key name X is", so a new one must
// read well after "is".
std::string DescribeRefusal(registry::Refusal refusal) {
  switch (refusal) {
    case registry::Refusal::None: return "accepted";
    case registry::Refusal::NotUtf8: return "not valid UTF-8";
    case registry::Refusal::NameTooLong:
      return "longer than " + std::to_string(registry::kMaxNameLength) + " characters";
    case registry::Refusal::TooDeep: return "deeper than " + std::to_string(registry::kMaxKeyDepth) + " levels";
    case registry::Refusal::ValueTooLarge: return "larger than 1 MiB";
  }
  return "refused";
}

}  // namespace vesk::regfile
