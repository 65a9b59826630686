#include "tools/vesk-reg/regtree.h"

#include <array>
#include <filesystem>
#include <memory>

#include "tools/vesk-reg/text_encoding.h"

namespace regfile {
namespace {

bool IsRoot(registry::Handle handle) {
  return handle == registry::HKEY_CURRENT_USER || handle == registry::HKEY_LOCAL_MACHINE;
}

registry::Code ExportInto(registry::Handle handle, const KeyPath& key, File* out) {
  Section section;
  section.key = key;
  for (std::uint32_t index = 0;; ++index) {
    registry::Value value;
    const registry::Code code = registry::EnumValue(handle, index, &value);
    if (code == registry::kNoMoreItems) break;
    if (code != registry::kSuccess) return code;
    section.values.push_back(FromStored(value));
  }
  out->sections.push_back(std::move(section));

  for (std::uint32_t index = 0;; ++index) {
    std::string name;
    registry::Code code = registry::EnumKey(handle, index, &name);
    if (code == registry::kNoMoreItems) break;
    if (code != registry::kSuccess) return code;
    registry::Handle child = registry::kNoHandle;
    code = registry::OpenKey(handle, name, registry::Access::Read, &child);
    if (code != registry::kSuccess) return code;
    KeyHandle owned(child);
    code = ExportInto(owned.get(), Child(key, name), out);
    if (code != registry::kSuccess) return code;
  }
  return registry::kSuccess;
}

registry::Code ApplyValue(registry::Handle key, const ValueLine& value) {
  switch (value.kind) {
    case ValueLine::Kind::Text:
      return registry::SetText(key, value.name, value.text);
    case ValueLine::Kind::Number:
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

registry::Code ApplySection(const Section& section, int* failedLine) {
  *failedLine = section.line;
  const registry::Handle root = RootHandle(section.key.root);
  if (section.remove) {
    const registry::Code code = registry::DeleteKey(root, section.key.subKey);
    return code == registry::kFileNotFound ? registry::kSuccess : code;
  }
  KeyHandle key;
  registry::Code code = CreatePath(section.key, &key);
  if (code != registry::kSuccess) return code;
  for (const ValueLine& value : section.values) {
    *failedLine = value.line;
    code = ApplyValue(key.get(), value);
    if (code != registry::kSuccess) return code;
  }
  return registry::kSuccess;
}

}  // namespace

KeyHandle::~KeyHandle() {
  if (handle_ != registry::kNoHandle && !IsRoot(handle_)) registry::CloseKey(handle_);
}

KeyHandle& KeyHandle::operator=(KeyHandle&& other) noexcept {
  if (this != &other) {
    KeyHandle old(handle_);
    handle_ = other.handle_;
    other.handle_ = registry::kNoHandle;
  }
  return *this;
}

bool StoreExists(Root root) {
  std::error_code ignored;
  return std::filesystem::exists(registry::StorePath(RootHandle(root)), ignored);
}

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
    if (text.find('\0') == std::string::npos && FindInvalidUtf8(text) == std::string::npos) {
      line.kind = ValueLine::Kind::Text;
      line.text = std::move(text);
      return line;
    }
  } else if (value.type == registry::REG_DWORD && value.data.size() == 4) {
    line.kind = ValueLine::Kind::Number;
    line.number = std::uint32_t(value.data[0]) | std::uint32_t(value.data[1]) << 8 |
                  std::uint32_t(value.data[2]) << 16 | std::uint32_t(value.data[3]) << 24;
    return line;
  }
  line.kind = ValueLine::Kind::Raw;
  line.rawType = value.type;
  line.raw = value.data;
  return line;
}

registry::Code ReadValue(registry::Handle key, std::string_view name, registry::Value* value) {
  value->name = std::string(name);
  // The value may grow between the two calls; then ask again.
  for (;;) {
    std::uint32_t size = 0;
    registry::Code code = registry::QueryValue(key, name, &value->type, nullptr, &size);
    if (code != registry::kSuccess) return code;
    value->data.assign(size, 0);
    code = registry::QueryValue(key, name, &value->type, value->data.data(), &size);
    if (code == registry::kMoreData) continue;
    if (code != registry::kSuccess) return code;
    value->data.resize(size);
    break;
  }
  const std::string folded = registry::FoldName(name);
  registry::Value stored;
  for (std::uint32_t index = 0; registry::EnumValue(key, index, &stored) == registry::kSuccess; ++index) {
    if (registry::FoldName(stored.name) == folded) {
      value->name = stored.name;
      break;
    }
  }
  return registry::kSuccess;
}

KeyPath StoredSpelling(const KeyPath& key) {
  KeyPath spelled{key.root, {}};
  KeyHandle parent(RootHandle(key.root));
  std::string_view rest = key.subKey;
  while (!rest.empty()) {
    const std::size_t separator = rest.find('\\');
    const std::string_view typed = rest.substr(0, separator);
    rest = separator == std::string_view::npos ? std::string_view{} : rest.substr(separator + 1);

    std::string stored(typed);
    const std::string folded = registry::FoldName(typed);
    for (std::uint32_t index = 0;; ++index) {
      std::string name;
      if (registry::EnumKey(parent.get(), index, &name) != registry::kSuccess) break;
      if (registry::FoldName(name) == folded) {
        stored = name;
        break;
      }
    }
    registry::Handle child = registry::kNoHandle;
    const bool opened =
        registry::OpenKey(parent.get(), stored, registry::Access::Read, &child) == registry::kSuccess;
    spelled = Child(spelled, stored);
    if (!opened) {
      // Past the stored tree: keep the rest as typed.
      if (!rest.empty()) spelled = Child(spelled, rest);
      break;
    }
    parent = KeyHandle(child);
  }
  return spelled;
}

registry::Code ExportKey(const KeyPath& key, File* out) {
  KeyHandle handle;
  const registry::Code code = OpenPath(key, registry::Access::Read, &handle);
  if (code != registry::kSuccess) return code;
  return ExportInto(handle.get(), key, out);
}

registry::Code ImportFile(const File& file, ImportFailure* failure) {
  // One batch per root the file touches, begun before the first write.
  std::array<std::unique_ptr<registry::WriteBatch>, 2> batches;
  for (const Section& section : file.sections) {
    auto& batch = batches[static_cast<std::size_t>(section.key.root)];
    if (batch) continue;
    batch = std::make_unique<registry::WriteBatch>(RootHandle(section.key.root));
    if (batch->status() != registry::kSuccess) {
      *failure = {section.line, "cannot write " + registry::StorePath(RootHandle(section.key.root)) +
                                    ": " + DescribeCode(batch->status())};
      return batch->status();
    }
  }
  for (const Section& section : file.sections) {
    int line = 0;
    const registry::Code code = ApplySection(section, &line);
    if (code != registry::kSuccess) {
      *failure = {line, DescribeCode(code)};
      return code;
    }
  }
  for (std::size_t root = 0; root < batches.size(); ++root) {
    if (!batches[root]) continue;
    const registry::Code code = batches[root]->Commit();
    if (code != registry::kSuccess) {
      const Root which = static_cast<Root>(root);
      std::string message = "cannot write " + registry::StorePath(RootHandle(which)) + ": " +
                            DescribeCode(code);
      if (root > 0 && batches[0]) message += " (" + std::string(RootName(Root::CurrentUser)) + " was written)";
      *failure = {0, message};
      return code;
    }
  }
  return registry::kSuccess;
}

std::string QueryLine(const registry::Value& value) {
  const ValueLine line = FromStored(value);
  std::string out = value.name.empty() ? "(Default)" : value.name;
  switch (line.kind) {
    case ValueLine::Kind::Text:
      return out + "\tREG_SZ\t" + line.text;
    case ValueLine::Kind::Number:
      return out + "\tREG_DWORD\t" + std::to_string(line.number);
    default:
      break;
  }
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

std::string DescribeCode(registry::Code code) {
  switch (code) {
    case registry::kSuccess: return "success";
    case registry::kFileNotFound: return "not found";
    case registry::kAccessDenied: return "access denied";
    case registry::kInvalidHandle: return "invalid handle";
    case registry::kInvalidParameter: return "invalid name or parameter";
    case registry::kMoreData: return "more data";
    case registry::kInvalidData: return "invalid data";
    case registry::kKeyDeleted: return "the key was deleted";
    case registry::kRegistryCorrupt: return "the store file is not a valid key tree or cannot be opened";
    default: return "error " + std::to_string(code);
  }
}

}  // namespace regfile
