// vesk-reg: inspect, change, back up and restore the key tree from a shell.
#include <glib.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <iterator>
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

// Parses a shell command line, runs one command against the key tree and turns the outcome into an
// exit status and a message on standard error. main parses the words into Arguments, checks that
// the options suit the command, says how a missing store file is to be treated, then hands over to
// the command's function. That function checks its operands before it touches the store, and its
// result becomes the process exit status. Export and import hold the whole file in memory between
// the store and the disk, so an error found while collecting or parsing stops them before anything
// is written.
constexpr int kExitSuccess = 0;
constexpr int kExitNotFound = 1;
constexpr int kExitUsage = 2;
constexpr int kExitStore = 3;

// Far more than any key tree holds: 1 MiB values written as hex take 3 MiB.
constexpr std::size_t kMaxImportBytes = 64 << 20;

// A raw string, so backslashes and quotes print as they stand here; a closing parenthesis directly
// followed by a quote would end it early. The exit statuses and limits are repeated as plain text
// and must be changed together with the code that enforces them.
constexpr std::string_view kHelp = R"(Usage: vesk-reg COMMAND ARGUMENTS
Shows and changes Vesk's key tree: per-user settings under HKEY_CURRENT_USER
(HKCU), machine-wide ones under HKEY_LOCAL_MACHINE (HKLM).

  query KEY [VALUE]
      Prints one line per value: name, type, data (numbers in decimal; in
      texts \ \n \r \t stand for a backslash, line break, return and tab).
      vesk-reg query "HKCU\Software\BRINNA'S OFFICE\Vesk\Define\Page"

  set KEY VALUE (--sz TEXT | --dword N)
      Creates the key if needed and sets a text or a number (N decimal or 0x
      hex; a negative N is stored as its 32-bit two's complement).
      vesk-reg set "HKCU\Software\BRINNA'S OFFICE\Vesk\Define\Page" ButtonNum --dword 15

  delete KEY [VALUE]
      Deletes one value, or the key with everything under it.
      vesk-reg delete "HKCU\Software\BRINNA'S OFFICE\Vesk\Define\Page" ButtonNum

  export [KEY] [FILE]
      Writes the key and everything under it (without KEY: both roots) as a
      registry-editor file in UTF-8, to FILE or to standard output. FILE is
      replaced only once the whole export is written.
      vesk-reg export "HKCU\Software\BRINNA'S OFFICE" backup.reg

  import [--codepage CP] FILE
      Applies a registry-editor file ("Version 5.00" in UTF-16 or UTF-8, or
      REGEDIT4); CP names the code page of an 8-bit file (932 for Japanese).
      A file with an error is refused as a whole. FILE - reads standard input.
      vesk-reg import --codepage 932 old-settings.reg

VALUE "" names a key's default value. Names are UTF-8 of at most 255
characters, keys at most 512 levels deep, values at most 1 MiB.
Exit status: 0 success, 1 not found, 2 usage or malformed file, 3 store or file error.
)";

// positional[0] is the command, so a command with KEY and VALUE has three entries. The optionals
// tell an option that was not given from one given as empty text: --sz "" stores an empty string,
// while leaving --sz out is an error for set without --dword.
struct Arguments {
  std::vector<std::string> positional;
  std::optional<std::string> sz;
  std::optional<std::string> dword;
  std::optional<std::string> codepage;
  bool help = false;
  bool version = false;
};

// Returns the exit status so that callers can report and leave in one statement. The text goes to
// standard error, which keeps standard output free for query lines and exported data.
int Usage(std::string_view message) {
  std::cerr << "vesk-reg: " << message << "\nTry 'vesk-reg --help'.\n";
  return kExitUsage;
}

int Fail(int exitCode, std::string_view message) {
  std::cerr << "vesk-reg: " << message << '\n';
  return exitCode;
}

// Access and other store errors share one status; only a missing key or value gets its own, so
// scripts can test for absence.
int ExitFor(vesk::registry::Code code) {
  if (code == vesk::registry::kSuccess) return kExitSuccess;
  if (code == vesk::registry::kFileNotFound) return kExitNotFound;
  return kExitStore;
}

// Expects a code other than success. A missing item is named by `what`, for instance "value
// ButtonNum not found"; other failures are described by their code and followed by the path of the
// store behind the key's root. `writing` lets the description fit the attempted access.
int StoreFailure(vesk::registry::Code code, const vesk::regfile::KeyPath& key, std::string_view what, bool writing) {
  std::string message = vesk::regfile::Printable(vesk::regfile::FullPath(key));
  if (code == vesk::registry::kFileNotFound) {
    message += ": " + std::string(what) + " not found";
  } else {
    const std::string store = vesk::registry::StorePath(vesk::regfile::RootHandle(key.root));
    message += ": " + (code == vesk::registry::kAccessDenied ? vesk::regfile::DescribeAccessDenied(store, writing)
                                                         : vesk::regfile::DescribeCode(code, writing));
    if (ExitFor(code) == kExitStore) message += " (" + store + ")";
  }
  return Fail(ExitFor(code), message);
}

// For input that breaks the tree's own rules, where the caller already has the reason in words; it
// exits with the store status, not the usage one.
int Refused(const vesk::regfile::KeyPath& key, const std::string& problem) {
  return Fail(kExitStore, vesk::regfile::Printable(vesk::regfile::FullPath(key)) + ": refused: " + problem);
}

// The options, in tables: GOptionContext would change the messages below
// ("Missing argument for --sz") and take a repeated option silently.
struct FlagOption {
  std::string_view name;
  // A pointer to member, so the parser can set the right field of its Arguments without a branch
  // for each option.
  bool Arguments::*field;
};
// Two spellings may share a field, as --help and -h do.
constexpr FlagOption kFlagOptions[] = {
    {"--help", &Arguments::help}, {"-h", &Arguments::help}, {"--version", &Arguments::version}};

struct ValueOption {
  std::string_view name;  // the value follows as the next word or after "="
  std::optional<std::string> Arguments::*field;
};
constexpr ValueOption kValueOptions[] = {
    {"--sz", &Arguments::sz}, {"--dword", &Arguments::dword}, {"--codepage", &Arguments::codepage}};

// The array size is deduced, so one function serves both tables. Names must match in full: --code
// is not taken for --codepage. The result points into the static table, or is null when nothing
// matches.
template <typename Option, std::size_t N>
const Option* Find(const Option (&options)[N], std::string_view name) {
  const auto found = std::find_if(std::begin(options), std::end(options),
                                  [name](const Option& option) { return option.name == name; });
  return found == std::end(options) ? nullptr : found;
}

// Returns an error message, or nothing when the arguments parse.
std::optional<std::string> ParseArguments(int argc, char** argv, Arguments* args) {
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // A lone "-" is an operand because import and export use it for the standard streams. After
    // "--" even words with a leading dash are operands, which allows value names such as "-x".
    if (optionsEnded || arg == "-" || !arg.starts_with("-")) {
      args->positional.emplace_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    // Flags are compared with the whole word, so --help=1 is not a flag; it falls through to the
    // value options and ends as an unknown option.
    if (const FlagOption* flag = Find(kFlagOptions, arg)) {
      args->*(flag->field) = true;
      continue;
    }
    // Only the first "=" splits, so --sz=a=b gives the text "a=b", and --sz= gives an empty text.
    // Without "=", equals is npos and substr takes the whole word as the name.
    const std::size_t equals = arg.find('=');
    const std::string_view name = arg.substr(0, equals);
    const ValueOption* option = Find(kValueOptions, name);
    if (!option) return "unknown option " + std::string(arg);
    std::optional<std::string>& value = args->*(option->field);
    if (value) return std::string(name) + " given twice";
    if (equals != std::string_view::npos) {
      value = std::string(arg.substr(equals + 1));
    } else if (i + 1 < argc) {
      // The next word is taken whatever it looks like, which is what lets --dword -5 and --sz
      // --help work. The increment keeps the loop from reading it again as an argument.
      value = std::string(argv[++i]);
    } else {
      return std::string(name) + " needs a value";
    }
  }
  return std::nullopt;
}

// Decimal (negative numbers as their 32-bit two's complement) or 0x hex.
std::optional<std::uint32_t> ParseDword(std::string_view text) {
  // The prefix is removed by hand because from_chars does not accept one in base 16.
  const bool hex = text.starts_with("0x") || text.starts_with("0X");
  if (hex) text.remove_prefix(2);
  // 64 bits hold both the negative and the unsigned 32-bit range, so the range can be tested after
  // parsing without wrapping.
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, hex ? 16 : 10);
  // The end pointer must reach the end of the text, so "15x" and "-0x10" are refused. The empty
  // test covers a bare "0x" and must come before front(). The sign test rejects "0x-5", which
  // from_chars alone would accept.
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || (hex && text.front() == '-'))
    return std::nullopt;
  // Accepts -2147483648 to 4294967295. The cast then wraps negatives modulo 2^32: -1 becomes
  // 4294967295, while 4294967296 has already been refused.
  if (value < INT32_MIN || value > UINT32_MAX) return std::nullopt;
  return static_cast<std::uint32_t>(value);
}

int BadKey(const std::string& text) {
  return Usage("not a key path: " + text +
               " (keys start with HKEY_CURRENT_USER or HKCU, HKEY_LOCAL_MACHINE or HKLM)");
}

int Query(const Arguments& args) {
  if (args.positional.size() < 2 || args.positional.size() > 3) return Usage("query needs KEY [VALUE]");
  const auto key = vesk::regfile::ParseKeyPath(args.positional[1]);
  if (!key) return BadKey(args.positional[1]);
  vesk::regfile::KeyHandle handle;
  vesk::registry::Code code = vesk::regfile::OpenPath(*key, vesk::registry::Access::Read, &handle);
  if (code != vesk::registry::kSuccess) return StoreFailure(code, *key, "key", false);

  // The count decides, not the content: an empty third word still asks for one value, the default
  // one.
  if (args.positional.size() == 3) {
    vesk::registry::Value value;
    code = vesk::registry::GetValue(handle.get(), args.positional[2], &value);
    if (code != vesk::registry::kSuccess) return StoreFailure(code, *key, "value " + args.positional[2], false);
    std::cout << vesk::regfile::QueryLine(value) << '\n';
    return kExitSuccess;
  }
  std::vector<vesk::registry::TreeKey> keys;
  code = vesk::registry::ReadTree(handle.get(), 0, &keys);
  if (code != vesk::registry::kSuccess) return StoreFailure(code, *key, "key", false);
  // The first entry is taken as the opened key itself, so a successful ReadTree has to deliver at
  // least one entry.
  for (const vesk::registry::Value& value : keys.front().values) std::cout << vesk::regfile::QueryLine(value) << '\n';
  return kExitSuccess;
}

int Set(const Arguments& args) {
  if (args.positional.size() != 3) return Usage("set needs KEY VALUE and --sz TEXT or --dword N");
  // Equal has_value results mean both or neither were given. Past this line exactly one is set,
  // which the dereference of args.sz further down relies on.
  if (args.sz.has_value() == args.dword.has_value()) return Usage("set needs exactly one of --sz TEXT and --dword N");
  const auto key = vesk::regfile::ParseKeyPath(args.positional[1]);
  if (!key) return BadKey(args.positional[1]);
  std::optional<std::uint32_t> number;
  if (args.dword) {
    // Parsed before CreatePath, so a malformed number does not leave a new key behind.
    number = ParseDword(*args.dword);
    if (!number) return Usage("--dword needs a 32-bit number, decimal or 0x hex: " + *args.dword);
  }
  vesk::regfile::KeyHandle handle;
  vesk::registry::Code code = vesk::regfile::CreatePath(*key, &handle);
  if (code == vesk::registry::kInvalidParameter)
    return Refused(*key, "the key path is " + vesk::regfile::DescribeRefusal(vesk::registry::CheckKeyPath(key->subKey)));
  if (code != vesk::registry::kSuccess) return StoreFailure(code, *key, "key", true);
  const std::string& name = args.positional[2];
  // SetNumber takes a signed value; the cast keeps the 32 bits, so 4294967295 is passed as -1.
  code = number ? vesk::registry::SetNumber(handle.get(), name, static_cast<std::int32_t>(*number))
                : vesk::registry::SetText(handle.get(), name, *args.sz);
  if (code == vesk::registry::kInvalidParameter && args.sz) {
    // The string is checked with its terminating NUL as part of the data: "abc" is passed as 4
    // bytes.
    const std::string text = *args.sz + '\0';
    if (auto problem = vesk::regfile::ValueProblem(name, vesk::registry::REG_SZ,
                                             reinterpret_cast<const std::uint8_t*>(text.data()), text.size()))
      return Refused(*key, *problem);
  }
  // Reached for numbers, and for texts whose own check named no problem. If this check names none
  // either, the code is reported by StoreFailure below.
  if (code == vesk::registry::kInvalidParameter) {
    if (auto problem = vesk::regfile::ValueProblem(name, vesk::registry::REG_DWORD, nullptr, 0)) return Refused(*key, *problem);
  }
  if (code != vesk::registry::kSuccess) return StoreFailure(code, *key, "key", true);
  // Goes by the sign as typed: --dword -5 is reported as 4294967291 (0xfffffffb), while the same
  // number typed unsigned gives no note. std::dec puts the stream back, since std::hex would
  // otherwise stay in force.
  if (number && args.dword->starts_with('-'))
    std::cerr << "vesk-reg: note: " << *args.dword << " is stored as its 32-bit two's complement, "
              << *number << " (0x" << std::hex << *number << std::dec << ")\n";
  return kExitSuccess;
}

int Delete(const Arguments& args) {
  if (args.positional.size() < 2 || args.positional.size() > 3) return Usage("delete needs KEY [VALUE]");
  const auto key = vesk::regfile::ParseKeyPath(args.positional[1]);
  if (!key) return BadKey(args.positional[1]);
  const bool oneValue = args.positional.size() == 3;
  // An empty subKey means the root itself. Only deleting the key is barred; a single value
  // directly under a root may still be deleted.
  if (!oneValue && key->subKey.empty()) return Usage("a whole root cannot be deleted");

  if (!oneValue) {
    // The key is deleted by its path from the root, so it is not opened first; deleting a value
    // below does need an open handle on its key.
    const vesk::registry::Code code = vesk::registry::DeleteKey(vesk::regfile::RootHandle(key->root), key->subKey);
    return code == vesk::registry::kSuccess ? kExitSuccess : StoreFailure(code, *key, "key", true);
  }
  vesk::regfile::KeyHandle handle;
  vesk::registry::Code code = vesk::regfile::OpenPath(*key, vesk::registry::Access::AllAccess, &handle);
  if (code != vesk::registry::kSuccess) return StoreFailure(code, *key, "key", true);
  code = vesk::registry::DeleteValue(handle.get(), args.positional[2]);
  return code == vesk::registry::kSuccess ? kExitSuccess
                                    : StoreFailure(code, *key, "value " + args.positional[2], true);
}

// True only when every byte was accepted, which includes an empty text. The bytes may still sit in
// the stream's buffer, so the caller has to flush before it can count on them.
bool WriteAll(std::FILE* file, std::string_view text) {
  return std::fwrite(text.data(), 1, text.size(), file) == text.size();
}

int Export(const Arguments& args) {
  if (args.positional.size() > 3) return Usage("export takes [KEY] [FILE]");
  std::optional<vesk::regfile::KeyPath> key;
  std::string fileName = "-";
  if (args.positional.size() == 3) {
    key = vesk::regfile::ParseKeyPath(args.positional[1]);
    if (!key) return BadKey(args.positional[1]);
    fileName = args.positional[2];
  } else if (args.positional.size() == 2) {
    // One argument: a key when it reads as one, else the file.
    key = vesk::regfile::ParseKeyPath(args.positional[1]);
    // A single word that reads as a key leaves fileName at "-", so the export goes to standard
    // output. Otherwise key stays empty and both roots are written to the named file.
    if (!key) fileName = args.positional[1];
  }

  vesk::regfile::File file;
  const std::vector<vesk::regfile::Root> roots =
      key ? std::vector{key->root}
          : std::vector{vesk::regfile::Root::CurrentUser, vesk::regfile::Root::LocalMachine};
  for (const vesk::regfile::Root root : roots) {
    const vesk::regfile::KeyPath start = key ? *key : vesk::regfile::KeyPath{root, {}};
    vesk::regfile::TreeFailure failure;
    // Each pass adds to the same File, so both roots end up in one export. A failure in the second
    // root also discards what the first one gave, because output starts only after the loop.
    const vesk::registry::Code code = vesk::regfile::ExportKey(start, &file, &failure);
    if (code == vesk::registry::kInvalidParameter && !failure.message.empty())
      return Fail(kExitStore, failure.message +
                                  "; an import could not take it back, so nothing was written "
                                  "(delete or change it with vesk-reg and export again)");
    if (code != vesk::registry::kSuccess) return StoreFailure(code, start, "key", false);
  }
  const std::string text = vesk::regfile::Write(file);

  if (fileName == "-") {
    // The flush is part of the test because an error such as a full disk may show only when the
    // buffered bytes are really written.
    if (!WriteAll(stdout, text) || std::fflush(stdout) != 0)
      return Fail(kExitStore, std::string("cannot write the output: ") + std::strerror(errno));
    return kExitSuccess;
  }
  // Written beside the file, synced and renamed over it: a failed export
  // leaves the previous backup whole.
  GError* error = nullptr;
  if (!g_file_set_contents(fileName.c_str(), text.data(), static_cast<gssize>(text.size()), &error)) {
    // Copied before the GError is freed, since the message belongs to it.
    const std::string message = error->message;
    g_error_free(error);
    return Fail(kExitStore, "cannot write " + fileName + ": " + message);
  }
  return kExitSuccess;
}

// Both fields at their defaults mean that the whole input was read.
struct ReadResult {
  int error = 0;  // errno
  bool tooLarge = false;
};

// Reads the whole file, or standard input for "-", up to kMaxImportBytes.
ReadResult ReadAll(const std::string& fileName, std::string* bytes) {
  std::FILE* in = fileName == "-" ? stdin : std::fopen(fileName.c_str(), "rb");
  if (!in) return {errno, false};
  char buffer[65536];
  std::size_t got = 0;
  ReadResult result;
  // fread returns 0 both at the end and on an error; ferror after the loop tells them apart.
  while ((got = std::fread(buffer, 1, sizeof buffer, in)) > 0) {
    bytes->append(buffer, got);
    // Tested after appending, so input of exactly the limit passes and the string outgrows it by
    // at most one buffer. Stopping here also bounds an endless standard input.
    if (bytes->size() > kMaxImportBytes) {
      result.tooLarge = true;
      break;
    }
  }
  // Recorded before fclose, which may change errno. EIO stands in when errno is 0, as a zero would
  // read as success.
  if (!result.tooLarge && std::ferror(in)) result.error = errno ? errno : EIO;
  if (in != stdin) std::fclose(in);
  return result;
}

int Import(const Arguments& args) {
  if (args.positional.size() != 2) return Usage("import needs FILE");
  if (args.codepage) {
    // Checked before the file is read, so an unusable code page is reported even when the file is
    // missing.
    if (auto problem = vesk::regfile::CodepageProblem(*args.codepage)) return Usage(*problem);
  }
  const std::string& fileName = args.positional[1];
  const std::string shownName = fileName == "-" ? "standard input" : fileName;
  std::string bytes;
  const ReadResult read = ReadAll(fileName, &bytes);
  if (read.error != 0)
    return Fail(read.error == ENOENT ? kExitNotFound : kExitStore,
                "cannot read " + shownName + ": " + std::strerror(read.error));
  if (read.tooLarge)
    return Fail(kExitUsage, shownName + " is larger than 64 MiB, far more than a key tree holds; nothing was imported");

  vesk::regfile::ParseOptions options;
  if (args.codepage) options.codepage = *args.codepage;
  // The whole text is parsed before ImportFile sees any of it, so a syntax error on the last line
  // still leaves the store untouched.
  const vesk::regfile::ParseResult parsed = vesk::regfile::Parse(bytes, options);
  if (parsed.error) {
    std::string where = shownName;
    // A line of 0 means the error belongs to no particular line, and the number is left out.
    if (parsed.error->line > 0) where += ": line " + std::to_string(parsed.error->line);
    return Fail(kExitUsage, where + ": " + parsed.error->message + "; nothing was imported");
  }

  vesk::regfile::ImportFailure failure;
  const vesk::registry::Code code = vesk::regfile::ImportFile(parsed.file, &failure);
  if (code != vesk::registry::kSuccess) {
    std::string where = shownName;
    if (failure.line > 0) where += ": line " + std::to_string(failure.line);
    // Store failures here exit with 3 whatever the code, unlike the other commands, which pass
    // theirs through ExitFor.
    return Fail(kExitStore, where + ": " + failure.message + "; nothing was imported");
  }
  return kExitSuccess;
}

}  // namespace

int main(int argc, char** argv) {
  Arguments args;
  // Parsing comes first, so a bad option is an error even beside --help.
  if (const auto error = ParseArguments(argc, argv, &args)) return Usage(*error);
  // Handled before the command is looked at, so --help works alone or after any command and leaves
  // the store alone.
  if (args.help) {
    std::cout << kHelp;
    return kExitSuccess;
  }
  if (args.version) {
    std::cout << "vesk-reg " VESK_VERSION "\n";
    return kExitSuccess;
  }
  if (args.positional.empty()) return Usage("a command is needed: query, set, delete, export or import");

  const std::string& command = args.positional[0];
  // Options are matched to the command here, since the parser accepts them anywhere and the other
  // commands would silently ignore them.
  if ((args.sz || args.dword) && command != "set") return Usage("--sz and --dword belong to set");
  if (args.codepage && command != "import") return Usage("--codepage belongs to import");
  // Only set and import make a missing store file; a restore holds just
  // what its file holds.
  vesk::registry::SetMissingStore(command == "set"      ? vesk::registry::MissingStore::CreateWithDefaults
                            : command == "import" ? vesk::registry::MissingStore::CreateEmpty
                                                  : vesk::registry::MissingStore::ShowEmpty);
  if (command == "query") return Query(args);
  if (command == "set") return Set(args);
  if (command == "delete") return Delete(args);
  if (command == "export") return Export(args);
  if (command == "import") return Import(args);
  return Usage("unknown command " + command);
}
