// vesk-reg: inspect, change, back up and restore the key tree from a shell.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry/registry.h"
#include "tools/vesk-reg/key_path.h"
#include "tools/vesk-reg/regfile.h"
#include "tools/vesk-reg/regtree.h"
#include "tools/vesk-reg/text_encoding.h"

namespace {

constexpr int kExitSuccess = 0;
constexpr int kExitNotFound = 1;
constexpr int kExitUsage = 2;
constexpr int kExitStore = 3;

constexpr std::string_view kHelp = R"(Usage: vesk-reg COMMAND ARGUMENTS
Shows and changes Vesk's key tree: per-user settings under HKEY_CURRENT_USER
(HKCU), machine-wide ones under HKEY_LOCAL_MACHINE (HKLM).

  query KEY [VALUE]
      Prints one line per value: name, type, data (numbers in decimal).
      vesk-reg query "HKCU\Software\BRINNA'S OFFICE\Vesk\Define\Page"

  set KEY VALUE (--sz TEXT | --dword N)
      Creates the key if needed and sets a text or a number (N decimal or 0x hex).
      vesk-reg set "HKCU\Software\BRINNA'S OFFICE\Vesk\Define\Page" ButtonNum --dword 10

  delete KEY [VALUE]
      Deletes one value, or the key with everything under it.
      vesk-reg delete "HKCU\Software\BRINNA'S OFFICE\Vesk\Define\Page" ButtonNum

  export [KEY] [FILE]
      Writes the key and everything under it (without KEY: both roots) as a
      registry-editor file in UTF-8, to FILE or to standard output.
      vesk-reg export "HKCU\Software\BRINNA'S OFFICE" backup.reg

  import [--codepage CP] FILE
      Applies a registry-editor file ("Version 5.00" in UTF-16 or UTF-8, or
      REGEDIT4); CP names the code page of an 8-bit file (932 for Japanese).
      A file with an error is refused as a whole. FILE - reads standard input.
      vesk-reg import --codepage 932 old-settings.reg

VALUE "" names a key's default value.
Exit status: 0 success, 1 not found, 2 usage or malformed file, 3 store or file error.
)";

// The first positional argument is the command. The option values are std::optional so that an
// absent one differs from an empty one: --sz "" sets an empty text.
struct Arguments {
  std::vector<std::string> positional;
  std::optional<std::string> sz;
  std::optional<std::string> dword;
  std::optional<std::string> codepage;
  bool help = false;
};

int Usage(std::string_view message) {
  std::cerr << "vesk-reg: " << message << "\nTry 'vesk-reg --help'.\n";
  return kExitUsage;
}

int Fail(int exitCode, std::string_view message) {
  std::cerr << "vesk-reg: " << message << '\n';
  return exitCode;
}

// Maps a store code to the exit status; a code without its own line counts as a store error.
int ExitFor(registry::Code code) {
  if (code == registry::kSuccess) return kExitSuccess;
  if (code == registry::kFileNotFound) return kExitNotFound;
  if (code == registry::kInvalidParameter) return kExitUsage;
  return kExitStore;
}

// Reports a failed store call and gives the exit status to return. The word in what is used when a
// key or value is missing; other codes are described, and those that end in status 3 also name the
// store behind the key's root.
int StoreFailure(registry::Code code, const regfile::KeyPath& key, std::string_view what) {
  std::string message = regfile::FullPath(key);
  if (code == registry::kFileNotFound) {
    message += ": " + std::string(what) + " not found";
  } else {
    message += ": " + regfile::DescribeCode(code);
    if (ExitFor(code) == kExitStore) message += " (" + registry::StorePath(regfile::RootHandle(key.root)) + ")";
  }
  return Fail(ExitFor(code), message);
}

// Returns an error message, or nothing when the arguments parse.
std::optional<std::string> ParseArguments(int argc, char** argv, Arguments* args) {
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // A lone - is no option but a file name for a standard stream. After -- everything is
    // positional, so a value name such as -x can be given.
    if (optionsEnded || arg == "-" || !arg.starts_with("-")) {
      args->positional.emplace_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (arg == "--help" || arg == "-h") {
      args->help = true;
      continue;
    }
    std::string_view name = arg;
    std::optional<std::string> inlineValue;
    // The first = splits name from value, so --sz=a=b gives a=b and --sz= gives an empty text.
    if (const std::size_t equals = arg.find('='); equals != std::string_view::npos) {
      name = arg.substr(0, equals);
      inlineValue = std::string(arg.substr(equals + 1));
    }
    std::optional<std::string>* target = nullptr;
    if (name == "--sz") target = &args->sz;
    if (name == "--dword") target = &args->dword;
    if (name == "--codepage") target = &args->codepage;
    if (!target) return "unknown option " + std::string(arg);
    if (target->has_value()) return std::string(name) + " given twice";
    // The next argument is taken whatever it looks like, which is what lets --dword -1 work; ++i
    // keeps the loop from reading it again.
    if (inlineValue) {
      *target = std::move(inlineValue);
    } else if (i + 1 < argc) {
      *target = std::string(argv[++i]);
    } else {
      return std::string(name) + " needs a value";
    }
  }
  return std::nullopt;
}

// Decimal (negative numbers as their 32-bit two's complement) or 0x hex.
std::optional<std::uint32_t> ParseDword(std::string_view text) {
  if (text.starts_with("0x") || text.starts_with("0X")) {
    text.remove_prefix(2);
    // Eight digits fill 32 bits, so the shifts below cannot push any out. 0x1F is read as 1, then
    // 1 × 16 + 15 = 31.
    if (text.empty() || text.size() > 8) return std::nullopt;
    std::uint32_t value = 0;
    for (const char c : text) {
      std::uint32_t digit = 0;
      if (c >= '0' && c <= '9') digit = static_cast<std::uint32_t>(c - '0');
      else if (c >= 'a' && c <= 'f') digit = static_cast<std::uint32_t>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F') digit = static_cast<std::uint32_t>(c - 'A' + 10);
      else return std::nullopt;
      value = value << 4 | digit;
    }
    return value;
  }
  const bool negative = text.starts_with('-');
  if (negative) text.remove_prefix(1);
  // Ten digits are enough for 4294967295, and a ten-digit number cannot overflow the 64-bit sum,
  // so the range is checked once after the loop. Longer input is refused even if its extra digits
  // are leading zeros.
  if (text.empty() || text.size() > 10) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  if (negative) {
    // The lowest number allowed is -2147483648, kept as 0x80000000. For -1 the subtraction gives
    // 0xFFFFFFFF; for -0 it gives 0x100000000, which the cast cuts to 0.
    if (value > 0x80000000ULL) return std::nullopt;
    return static_cast<std::uint32_t>(0x100000000ULL - value);
  }
  if (value > 0xFFFFFFFFULL) return std::nullopt;
  return static_cast<std::uint32_t>(value);
}

int BadKey(const std::string& text) {
  return Usage("not a key path: " + text +
               " (keys start with HKEY_CURRENT_USER or HKCU, HKEY_LOCAL_MACHINE or HKLM)");
}

int Query(const Arguments& args) {
  if (args.positional.size() < 2 || args.positional.size() > 3) return Usage("query needs KEY [VALUE]");
  const auto key = regfile::ParseKeyPath(args.positional[1]);
  if (!key) return BadKey(args.positional[1]);
  const bool oneValue = args.positional.size() == 3;
  // Without a store there is nothing to open. A bare root then lists as empty and succeeds, while
  // a subkey or a named value is reported as not found.
  if (!regfile::StoreExists(key->root)) {
    if (key->subKey.empty() && !oneValue) return kExitSuccess;
    return StoreFailure(registry::kFileNotFound, *key, key->subKey.empty() ? "value" : "key");
  }
  regfile::KeyHandle handle;
  registry::Code code = regfile::OpenPath(*key, registry::Access::Read, &handle);
  if (code != registry::kSuccess) return StoreFailure(code, *key, "key");

  if (oneValue) {
    registry::Value value;
    code = regfile::ReadValue(handle.get(), args.positional[2], &value);
    if (code != registry::kSuccess) return StoreFailure(code, *key, "value " + args.positional[2]);
    std::cout << regfile::QueryLine(value) << '\n';
    return kExitSuccess;
  }
  // Lists the key's own values, not its subkeys. kNoMoreItems is the normal end; another failure
  // returns an error after the lines already printed.
  for (std::uint32_t index = 0;; ++index) {
    registry::Value value;
    code = registry::EnumValue(handle.get(), index, &value);
    if (code == registry::kNoMoreItems) break;
    if (code != registry::kSuccess) return StoreFailure(code, *key, "key");
    std::cout << regfile::QueryLine(value) << '\n';
  }
  return kExitSuccess;
}

int Set(const Arguments& args) {
  if (args.positional.size() != 3) return Usage("set needs KEY VALUE and --sz TEXT or --dword N");
  // Equal has_value results mean that both or neither were given. From here on a missing number
  // implies that sz is set, which the choice between SetNumber and SetText below relies on.
  if (args.sz.has_value() == args.dword.has_value()) return Usage("set needs exactly one of --sz TEXT and --dword N");
  const auto key = regfile::ParseKeyPath(args.positional[1]);
  if (!key) return BadKey(args.positional[1]);
  // The number is parsed before CreatePath, so a bad one cannot leave a new, empty key behind.
  std::optional<std::uint32_t> number;
  if (args.dword) {
    number = ParseDword(*args.dword);
    if (!number) return Usage("--dword needs a 32-bit number, decimal or 0x hex: " + *args.dword);
  }
  regfile::KeyHandle handle;
  registry::Code code = regfile::CreatePath(*key, &handle);
  if (code != registry::kSuccess) return StoreFailure(code, *key, "key");
  const std::string& name = args.positional[2];
  // The cast keeps the 32 bits and changes only how they are read, so 4294967295 is passed as -1.
  code = number ? registry::SetNumber(handle.get(), name, static_cast<std::int32_t>(*number))
                : registry::SetText(handle.get(), name, *args.sz);
  if (code != registry::kSuccess) return StoreFailure(code, *key, "key");
  return kExitSuccess;
}

int Delete(const Arguments& args) {
  if (args.positional.size() < 2 || args.positional.size() > 3) return Usage("delete needs KEY [VALUE]");
  const auto key = regfile::ParseKeyPath(args.positional[1]);
  if (!key) return BadKey(args.positional[1]);
  const bool oneValue = args.positional.size() == 3;
  // This protects the root as a whole: with VALUE given, a value held directly by the root can
  // still be deleted.
  if (!oneValue && key->subKey.empty()) return Usage("a whole root cannot be deleted");
  if (!regfile::StoreExists(key->root))
    return StoreFailure(registry::kFileNotFound, *key, oneValue ? "value" : "key");

  if (!oneValue) {
    // DeleteKey gets the root's handle and the path below it, whereas a value is deleted further
    // down through a handle on its own key.
    const registry::Code code = registry::DeleteKey(regfile::RootHandle(key->root), key->subKey);
    return code == registry::kSuccess ? kExitSuccess : StoreFailure(code, *key, "key");
  }
  regfile::KeyHandle handle;
  registry::Code code = regfile::OpenPath(*key, registry::Access::AllAccess, &handle);
  if (code != registry::kSuccess) return StoreFailure(code, *key, "key");
  code = registry::DeleteValue(handle.get(), args.positional[2]);
  return code == registry::kSuccess ? kExitSuccess
                                    : StoreFailure(code, *key, "value " + args.positional[2]);
}

// A true result means that the stream took the bytes, which it may still buffer; callers also have
// to check fflush or fclose.
bool WriteAll(std::FILE* file, std::string_view text) {
  return std::fwrite(text.data(), 1, text.size(), file) == text.size();
}

int Export(const Arguments& args) {
  if (args.positional.size() > 3) return Usage("export takes [KEY] [FILE]");
  std::optional<regfile::KeyPath> key;
  std::string fileName = "-";
  if (args.positional.size() == 3) {
    key = regfile::ParseKeyPath(args.positional[1]);
    if (!key) return BadKey(args.positional[1]);
    fileName = args.positional[2];
  } else if (args.positional.size() == 2) {
    // One argument: a key when it reads as one, else the file.
    key = regfile::ParseKeyPath(args.positional[1]);
    // So export backup.reg writes both roots to that file, and export HKCU\Software writes one key
    // to standard output. A file whose name reads as a key, such as HKCU, can be given as ./HKCU.
    if (!key) fileName = args.positional[1];
  }

  regfile::File file;
  const std::vector<regfile::Root> roots =
      key ? std::vector{key->root}
          : std::vector{regfile::Root::CurrentUser, regfile::Root::LocalMachine};
  for (const regfile::Root root : roots) {
    const regfile::KeyPath start = key ? *key : regfile::KeyPath{root, {}};
    if (!regfile::StoreExists(root)) {
      if (!start.subKey.empty()) return StoreFailure(registry::kFileNotFound, start, "key");
      // A root without a store is still written, as a section with no values, so the output names
      // it. For a subkey the missing store is an error instead.
      file.sections.push_back(regfile::Section{start, false, {}, 0});
      continue;
    }
    const registry::Code code = regfile::ExportKey(regfile::StoredSpelling(start), &file);
    if (code != registry::kSuccess) return StoreFailure(code, start, "key");
  }

  // The whole text is built before the output is opened: a store error returns above and leaves an
  // existing file as it was, whereas opening with wb empties it.
  const std::string text = regfile::Write(file);

  if (fileName == "-") {
    if (!WriteAll(stdout, text) || std::fflush(stdout) != 0)
      return Fail(kExitStore, std::string("cannot write the output: ") + std::strerror(errno));
  } else {
    std::FILE* out = std::fopen(fileName.c_str(), "wb");
    if (!out) return Fail(kExitStore, "cannot write " + fileName + ": " + std::strerror(errno));
    const bool written = WriteAll(out, text);
    // fclose writes out what is still buffered, so a full disk may show up only here. It runs even
    // after a failed write, to release the file.
    const bool closed = std::fclose(out) == 0;
    if (!written || !closed) return Fail(kExitStore, "cannot write " + fileName + ": " + std::strerror(errno));
  }
  return kExitSuccess;
}

// Reads the whole file, or standard input for "-"; returns errno on failure.
int ReadAll(const std::string& fileName, std::string* bytes) {
  std::FILE* in = fileName == "-" ? stdin : std::fopen(fileName.c_str(), "rb");
  if (!in) return errno;
  char buffer[65536];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, in)) > 0) bytes->append(buffer, got);
  // fread returns 0 both at the end and on an error; ferror tells them apart. As 0 means success
  // to the caller, EIO is returned when errno is not set. The value is taken before fclose, which
  // may change errno.
  const int error = std::ferror(in) ? (errno ? errno : EIO) : 0;
  if (in != stdin) std::fclose(in);
  return error;
}

int Import(const Arguments& args) {
  if (args.positional.size() != 2) return Usage("import needs FILE");
  // The code page is checked before the input is read, so a bad name is reported without waiting
  // for standard input.
  if (args.codepage) {
    if (auto problem = regfile::CodepageProblem(*args.codepage)) return Usage(*problem);
  }
  const std::string& fileName = args.positional[1];
  const std::string shownName = fileName == "-" ? "standard input" : fileName;
  std::string bytes;
  if (const int error = ReadAll(fileName, &bytes); error != 0)
    return Fail(error == ENOENT ? kExitNotFound : kExitStore,
                "cannot read " + shownName + ": " + std::strerror(error));

  regfile::ParseOptions options;
  if (args.codepage) options.codepage = *args.codepage;
  // Parsing is complete before ImportFile touches the store, which is what makes "nothing was
  // imported" true. An error whose line is 0 is shown without a line number.
  const regfile::ParseResult parsed = regfile::Parse(bytes, options);
  if (parsed.error) {
    std::string where = shownName;
    if (parsed.error->line > 0) where += ": line " + std::to_string(parsed.error->line);
    return Fail(kExitUsage, where + ": " + parsed.error->message + "; nothing was imported");
  }

  regfile::ImportFailure failure;
  const registry::Code code = regfile::ImportFile(parsed.file, &failure);
  if (code != registry::kSuccess) {
    std::string where = shownName;
    if (failure.line > 0) where += ": line " + std::to_string(failure.line);
    // For import, status 1 is kept for a missing input file, so a not-found code from the store
    // becomes 3.
    const int exitCode = ExitFor(code) == kExitNotFound ? kExitStore : ExitFor(code);
    return Fail(exitCode, where + ": " + failure.message);
  }
  return kExitSuccess;
}

}  // namespace

// Argument errors win over --help, and --help wins over a missing command. Options that belong to
// another command are refused before the dispatch rather than ignored.
int main(int argc, char** argv) {
  Arguments args;
  if (const auto error = ParseArguments(argc, argv, &args)) return Usage(*error);
  if (args.help) {
    std::cout << kHelp;
    return kExitSuccess;
  }
  if (args.positional.empty()) return Usage("a command is needed: query, set, delete, export or import");

  const std::string& command = args.positional[0];
  if ((args.sz || args.dword) && command != "set") return Usage("--sz and --dword belong to set");
  if (args.codepage && command != "import") return Usage("--codepage belongs to import");
  if (command == "query") return Query(args);
  if (command == "set") return Set(args);
  if (command == "delete") return Delete(args);
  if (command == "export") return Export(args);
  if (command == "import") return Import(args);
  return Usage("unknown command " + command);
}
