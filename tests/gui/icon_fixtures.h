// Icon fixtures made at test time: pictures and .ico files from ImageMagick
// and icotool, PE libraries from llvm-rc and lld-link, NE icon libraries from
// a small writer here, and a private icon theme and XDG data folders.
#pragma once

#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/icons/theme_lookup.h"
#include "tests/support/temp_dir.h"

namespace icon_fixtures {

namespace fs = std::filesystem;

inline QString Q(const fs::path& path) { return QString::fromStdString(path.string()); }

// The first of the names found on PATH or as an absolute path.
inline QString FindTool(std::initializer_list<const char*> names) {
  for (const char* name : names) {
    const QString n = QString::fromLatin1(name);
    if (QDir::isAbsolutePath(n) && QFileInfo(n).isExecutable()) return n;
    const QString found = QStandardPaths::findExecutable(n);
    if (!found.isEmpty()) return found;
  }
  return {};
}

struct RunResult {
  // Starts at -1 so that a run that never started or timed out cannot be taken for success.
  int exitCode = -1;
  QByteArray out;
  QByteArray err;
};

// Blocks until the program ends, waiting up to 10 seconds for the start and 120 seconds for the
// finish. Both a failed start and a timeout give exit code -1 and the same "could not run" text in
// err, with out left empty.
inline RunResult Run(const QString& program, const QStringList& args, const fs::path& folder = {}) {
  QProcess process;
  if (!folder.empty()) process.setWorkingDirectory(Q(folder));
  process.start(program, args);
  RunResult result;
  if (!process.waitForStarted(10000) || !process.waitForFinished(120000)) {
    result.err = "could not run " + program.toUtf8();
    return result;
  }
  result.out = process.readAllStandardOutput();
  result.err = process.readAllStandardError();
  // The exit code means nothing after a crash, so a crash is reported as -1 too.
  result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  return result;
}

// Runs a fixture tool and fails the test if it does not succeed.
inline QByteArray MustRun(const QString& program, const QStringList& args, const fs::path& folder = {}) {
  EXPECT_FALSE(program.isEmpty()) << "fixture tool missing (scripts/setup installs it)";
  const RunResult r = Run(program, args, folder);
  EXPECT_EQ(r.exitCode, 0) << program.toStdString() << " " << args.join(' ').toStdString() << "\n"
                           << r.err.toStdString();
  return r.out;
}

// The absolute path comes first, so another convert earlier on PATH does not take its place.
inline QString Convert() { return FindTool({"/usr/bin/convert", "convert"}); }
inline QString Icotool() { return FindTool({"icotool"}); }
inline QString Wrestool() { return FindTool({"wrestool"}); }
inline QString LlvmRc() { return FindTool({"llvm-rc", "llvm-rc-14", "/usr/lib/llvm-14/bin/llvm-rc"}); }
inline QString LldLink() { return FindTool({"lld-link", "lld-link-14", "/usr/lib/llvm-14/bin/lld-link"}); }

// A picture made by ImageMagick: "xc:red", "gradient:red-blue" and the like.
inline fs::path MakePicture(const fs::path& path, int width, int height, const std::string& content,
                            const QStringList& extra = {}) {
  // The size must come before the content it applies to, and the extra arguments come between the
  // content and the output so that they act on the finished picture. A 32 by 16 red picture gives
  // "-size 32x16 xc:red", the extras, then the path.
  QStringList args = {QStringLiteral("-size"), QStringLiteral("%1x%2").arg(width).arg(height),
                      QString::fromStdString(content)};
  args << extra << Q(path);
  MustRun(Convert(), args);
  return path;
}

// One picture of an .ico made by icotool: a PNG and the depth to store it at
// (0: icotool's choice); raw stores the PNG itself (a "Vista" entry).
struct IcoPart {
  fs::path png;
  int bitDepth = 0;
  bool raw = false;
};

// Pictures are passed in the order of parts. A part {a.png, 8} adds "-b 8 a.png", while a raw part
// adds "-r a.png" and its bitDepth is ignored.
inline fs::path MakeIco(const fs::path& path, const std::vector<IcoPart>& parts) {
  QStringList args = {QStringLiteral("-c"), QStringLiteral("-o"), Q(path)};
  for (const IcoPart& part : parts) {
    if (part.raw) {
      args << QStringLiteral("-r") << Q(part.png);
      continue;
    }
    if (part.bitDepth) args << QStringLiteral("-b") << QString::number(part.bitDepth);
    args << Q(part.png);
  }
  MustRun(Icotool(), args);
  return path;
}

// A file that cannot be opened gives an empty vector and no test failure. Passed on as a group's
// ico, that makes WriteNeIconLibrary throw std::out_of_range when it reads the picture count.
inline std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
  QFile file(Q(path));
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray data = file.readAll();
  return {data.begin(), data.end()};
}

// The parent folder must already exist, unlike in WriteText. ASSERT_TRUE leaves only this
// function, so the caller carries on after a failure.
inline void WriteBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  QFile file(Q(path));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
}

inline void WriteText(const fs::path& path, const std::string& text) {
  // Makes missing parent folders first, because opening a file for writing does not create them.
  // PrivateDesktop and MakeLibrary rely on this.
  fs::create_directories(path.parent_path());
  QFile file(Q(path));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(text.data(), static_cast<qint64>(text.size()));
}

// A PE library holding the resources of an .rc script, built by llvm-rc and
// lld-link for the machine given (x64 or x86).
inline fs::path MakeLibrary(const fs::path& folder, const std::string& name, const std::string& rc,
                            const char* machine = "x64") {
  const fs::path script = folder / (name + ".rc");
  const fs::path res = folder / (name + ".res");
  const fs::path dll = folder / (name + ".dll");
  // Must run before the tools: it also creates the folder that they use as their working
  // directory.
  WriteText(script, rc);
  MustRun(LlvmRc(), {QStringLiteral("/fo"), Q(res), Q(script)}, folder);
  // The library holds only resources and no code, hence /noentry: without it the linker would look
  // for an entry point.
  MustRun(LldLink(), {QStringLiteral("/dll"), QStringLiteral("/noentry"), QStringLiteral("/machine:%1").arg(machine),
                      QStringLiteral("/out:%1").arg(Q(dll)), Q(res)},
          folder);
  return dll;
}

// Each statement ends in a newline, so several results can be joined into one script for
// MakeLibrary. RcIcon("1", "/tmp/a.ico") gives 1 ICON "/tmp/a.ico".
inline std::string RcIcon(const std::string& nameOrId, const fs::path& ico) {
  return nameOrId + " ICON \"" + ico.string() + "\"\n";
}

// ---- NE icon libraries ----

struct NeIconGroup {
  std::optional<std::string> name;  // a named group, else numbered by id
  // Read only when name is not set. It must be below 0x8000, since the top bit is used to mark a
  // number.
  std::uint16_t id = 0;
  std::vector<std::uint8_t> ico;  // the group's pictures, as an .ico file
};

namespace detail {

// Overwrites two bytes in little-endian order. The vector must already reach at + 1, as the index
// is not checked.
inline void Put16(std::vector<std::uint8_t>& out, std::size_t at, std::uint16_t v) {
  out[at] = static_cast<std::uint8_t>(v);
  out[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
inline void Append16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void Append32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  Append16(out, static_cast<std::uint16_t>(v));
  Append16(out, static_cast<std::uint16_t>(v >> 16));
}
// Reads little-endian, so the bytes 34 12 give 0x1234. The checked at() throws std::out_of_range
// on a file that is too short.
inline std::uint16_t Get16(const std::vector<std::uint8_t>& in, std::size_t at) {
  return static_cast<std::uint16_t>(in.at(at) | (in.at(at + 1) << 8));
}
inline std::uint32_t Get32(const std::vector<std::uint8_t>& in, std::size_t at) {
  return Get16(in, at) | (static_cast<std::uint32_t>(Get16(in, at + 2)) << 16);
}

}  // namespace detail

// A 16-bit icon library: MZ stub, NE header, a resource table with the
// icons and groups in the order given, and the resource data.
inline std::vector<std::uint8_t> WriteNeIconLibrary(const std::vector<NeIconGroup>& groups) {
  using namespace detail;
  // Resource offsets and lengths are stored in units of 1 << 4 = 16 bytes. With 16-bit fields, a
  // resource must start below 1 MiB.
  constexpr int kShift = 4;
  struct Resource {
    std::uint16_t id;  // with 0x8000 for numbers, else the name's table offset
    std::vector<std::uint8_t> data;
  };
  std::vector<Resource> icons;
  std::vector<Resource> groupResources;
  std::vector<std::string> names;
  // Icon ids run on across groups, as all icons share one type block: if the first group has two
  // pictures they get 1 and 2, and the second group starts at 3.
  std::uint16_t nextIconId = 1;
  for (const NeIconGroup& group : groups) {
    const std::uint16_t count = Get16(group.ico, 4);
    // A group directory starts like an .ico file: a reserved word 0, type 1, then the picture
    // count.
    std::vector<std::uint8_t> directory = {0, 0, 1, 0};
    Append16(directory, count);
    for (std::uint16_t i = 0; i < count; ++i) {
      // An .ico has a 6-byte header followed by 16-byte entries, so entry 1 starts at byte 22.
      const std::size_t e = 6 + 16 * std::size_t{i};
      const std::uint32_t size = Get32(group.ico, e + 8);
      const std::uint32_t offset = Get32(group.ico, e + 12);
      // The first 12 bytes of an entry are the same in both formats. The .ico ends it with a
      // 4-byte file offset, the group directory with a 2-byte icon id, making 14 bytes.
      directory.insert(directory.end(), group.ico.begin() + e, group.ico.begin() + e + 12);
      Append16(directory, nextIconId);
      icons.push_back({static_cast<std::uint16_t>(0x8000 | nextIconId),
                       {group.ico.begin() + offset, group.ico.begin() + offset + size}});
      ++nextIconId;
    }
    // A named group gets 0 for now; its real value is a name offset, known only once the table
    // size is. One entry is added per group, so groupResources and groups share their indexes.
    groupResources.push_back({static_cast<std::uint16_t>(group.name ? 0 : (0x8000 | group.id)), directory});
    if (group.name) names.push_back(*group.name);
  }

  // Resource table: shift, two type blocks, terminator, then names.
  const std::size_t tableSize = 2 + (8 + 12 * icons.size()) + (8 + 12 * groupResources.size()) + 2;
  std::size_t nameOffset = tableSize;
  std::size_t nameIndex = 0;
  for (std::size_t g = 0; g < groups.size(); ++g) {
    if (!groups[g].name) continue;
    // Offsets count from the start of the resource table and leave the top bit clear, which tells
    // them from numbers. Each name takes a length byte plus its characters: after "APP" at 44, the
    // next starts at 48. The names must later be written in this same order.
    groupResources[g].id = static_cast<std::uint16_t>(nameOffset);
    nameOffset += 1 + names[nameIndex++].size();
  }
  // The extra byte is the zero length that ends the name list.
  const std::size_t rsrcSize = nameOffset + 1;
  const std::string module = "VESKTEST";
  // A length byte, eight characters, a two-byte ordinal and a closing zero: 12 bytes.
  const std::size_t residentSize = 1 + module.size() + 2 + 1;
  const std::size_t neStart = 0x40;
  const std::size_t rsrcStart = 0x40;  // relative to the NE header
  const std::size_t residentStart = rsrcStart + rsrcSize;
  const std::size_t entryStart = residentStart + residentSize;
  // The last two bytes are the entry table, which stays zero and so is empty.
  const std::size_t headerEnd = neStart + entryStart + 2;
  // Rounds up to the next multiple of 16, so 191 becomes 192 and 192 stays. Resource offsets can
  // only express such positions.
  std::size_t dataStart = (headerEnd + (1 << kShift) - 1) & ~std::size_t{(1 << kShift) - 1};

  std::vector<std::uint8_t> out(dataStart, 0);
  out[0] = 'M';
  out[1] = 'Z';
  Put16(out, 0x18, 0x40);
  Put16(out, 0x3C, static_cast<std::uint16_t>(neStart));
  // Valid only until out grows, so it must not be used once place has been called.
  std::uint8_t* ne = out.data() + neStart;
  ne[0] = 'N';
  ne[1] = 'E';
  ne[2] = 5;
  ne[3] = 10;
  Put16(out, neStart + 0x04, static_cast<std::uint16_t>(entryStart));
  Put16(out, neStart + 0x06, 2);
  Put16(out, neStart + 0x0C, 0x8000);  // a library
  // The segment table shares the resource table's offset because the segment count is left at
  // zero. The module and imported-name tables below likewise share the empty entry table's offset.
  Put16(out, neStart + 0x22, static_cast<std::uint16_t>(rsrcStart));
  Put16(out, neStart + 0x24, static_cast<std::uint16_t>(rsrcStart));
  Put16(out, neStart + 0x26, static_cast<std::uint16_t>(residentStart));
  Put16(out, neStart + 0x28, static_cast<std::uint16_t>(entryStart));
  Put16(out, neStart + 0x2A, static_cast<std::uint16_t>(entryStart));
  Put16(out, neStart + 0x32, kShift);
  out[neStart + 0x36] = 2;  // Windows
  Put16(out, neStart + 0x3E, 0x030A);

  // Data first, so that the table can name where each resource lies.
  struct Placed {
    std::uint16_t offset;
    std::uint16_t length;
  };
  // Appends one resource, zero-padded to whole units: 100 bytes take 7 units, or 112 bytes. The
  // padding keeps the next start aligned, so the shift loses nothing. The length in the table is
  // the padded one.
  const auto place = [&](const std::vector<std::uint8_t>& data) {
    const std::size_t start = out.size();
    out.insert(out.end(), data.begin(), data.end());
    const std::size_t padded = (data.size() + (1 << kShift) - 1) >> kShift;
    out.resize(start + (padded << kShift), 0);
    return Placed{static_cast<std::uint16_t>(start >> kShift), static_cast<std::uint16_t>(padded)};
  };
  std::vector<Placed> iconPlaces;
  std::vector<Placed> groupPlaces;
  for (const Resource& r : icons) iconPlaces.push_back(place(r.data));
  for (const Resource& r : groupResources) groupPlaces.push_back(place(r.data));

  std::vector<std::uint8_t> table;
  Append16(table, kShift);
  // Writes an 8-byte block header and 12 bytes per resource, the sizes that tableSize assumes.
  // Changing a field here means changing that sum, or the name offsets will be wrong.
  const auto typeBlock = [&](std::uint16_t type, const std::vector<Resource>& resources,
                             const std::vector<Placed>& places) {
    Append16(table, type);
    Append16(table, static_cast<std::uint16_t>(resources.size()));
    Append32(table, 0);
    for (std::size_t i = 0; i < resources.size(); ++i) {
      Append16(table, places[i].offset);
      Append16(table, places[i].length);
      Append16(table, 0x1C30);  // movable, pure, discardable
      Append16(table, resources[i].id);
      Append32(table, 0);
    }
  };
  // Resource types 3 (icon) and 14 (icon group), with the top bit marking them as numbers.
  typeBlock(0x8003, icons, iconPlaces);
  typeBlock(0x800E, groupResources, groupPlaces);
  // A type of zero ends the list of blocks.
  Append16(table, 0);
  for (const std::string& name : names) {
    // The length is a single byte, so a name can have at most 255 characters.
    table.push_back(static_cast<std::uint8_t>(name.size()));
    table.insert(table.end(), name.begin(), name.end());
  }
  table.push_back(0);
  // Copies over the zero bytes kept free for the table; it has exactly rsrcSize bytes and so stops
  // where the resident names begin.
  std::copy(table.begin(), table.end(), out.begin() + static_cast<std::ptrdiff_t>(neStart + rsrcStart));

  std::vector<std::uint8_t> resident;
  resident.push_back(static_cast<std::uint8_t>(module.size()));
  resident.insert(resident.end(), module.begin(), module.end());
  Append16(resident, 0);
  resident.push_back(0);
  std::copy(resident.begin(), resident.end(), out.begin() + static_cast<std::ptrdiff_t>(neStart + residentStart));
  return out;
}

// ---- a private desktop: XDG folders and an icon theme ----

// Points XDG_DATA_HOME and XDG_DATA_DIRS into a temp folder holding a
// "hicolor" theme, and re-reads the theme lookup. Icons are added per test.
class PrivateDesktop {
 public:
  PrivateDesktop() {
    // Both values are saved before either variable is changed, so that the destructor can put them
    // back.
    saved_home_ = Saved("XDG_DATA_HOME");
    saved_dirs_ = Saved("XDG_DATA_DIRS");
    setenv("XDG_DATA_HOME", (dir_ / "home").c_str(), 1);
    setenv("XDG_DATA_DIRS", (dir_ / "share").c_str(), 1);
    // Also creates the share folder, which the symlink below needs. An icon folder must be listed
    // in Directories and have its own section here to be part of the theme.
    WriteText(Theme() / "index.theme",
              "[Icon Theme]\nName=hicolor\nDirectories=16x16/apps,32x32/apps,32x32/mimetypes,32x32/places,"
              "64x64/apps,scalable/apps\n\n"
              "[16x16/apps]\nSize=16\nType=Fixed\n\n"
              "[32x32/apps]\nSize=32\nType=Fixed\n\n"
              "[32x32/mimetypes]\nSize=32\nType=Fixed\n\n"
              "[32x32/places]\nSize=32\nType=Fixed\n\n"
              "[64x64/apps]\nSize=64\nType=Fixed\n\n"
              "[scalable/apps]\nSize=32\nMinSize=8\nMaxSize=512\nType=Scalable\n");
    // The MIME database is the system's; only the icons are private.
    std::error_code ignored;
    // Needed because XDG_DATA_DIRS no longer names the system's folders. The error code overload
    // keeps a failed link from throwing.
    if (fs::exists("/usr/share/mime")) fs::create_directory_symlink("/usr/share/mime", dir_ / "share/mime", ignored);
    vesk::icons::InitThemeLookup();
  }
  // The body runs before dir_ is destroyed, so the variables and the lookup stop pointing at the
  // temp folder while it still exists.
  ~PrivateDesktop() {
    Restore("XDG_DATA_HOME", saved_home_);
    Restore("XDG_DATA_DIRS", saved_dirs_);
    vesk::icons::InitThemeLookup();
  }

  const fs::path& root() const { return dir_.path(); }
  fs::path Theme() const { return dir_ / "share/icons/hicolor"; }
  fs::path Applications() const { return dir_ / "share/applications"; }

  // A theme icon of one colour in a folder of the theme such as "32x32/apps".
  fs::path AddThemeIcon(const std::string& folder, const std::string& name, int size, const std::string& colour) {
    fs::create_directories(Theme() / folder);
    const fs::path path = MakePicture(Theme() / folder / (name + ".png"), size, size, "xc:" + colour);
    vesk::icons::InitThemeLookup();
    return path;
  }

  fs::path AddThemeSvg(const std::string& name, const std::string& svg) {
    const fs::path path = Theme() / "scalable/apps" / (name + ".svg");
    WriteText(path, svg);
    vesk::icons::InitThemeLookup();
    return path;
  }

 private:
  // Copies the text, because a later setenv may invalidate the pointer from getenv. An unset
  // variable gives nullopt and an empty one an empty string, so Restore can tell them apart.
  static std::optional<std::string> Saved(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
  }
  static void Restore(const char* name, const std::optional<std::string>& value) {
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }

  testsupport::TempDir dir_;
  std::optional<std::string> saved_home_;
  std::optional<std::string> saved_dirs_;
};

// ---- pixels ----

inline QColor PixelAt(const QImage& image, int x, int y) {
  return image.convertToFormat(QImage::Format_ARGB32).pixelColor(x, y);
}

// Largest difference of any premultiplied channel between two pictures of
// one size; -1 when the sizes differ.
inline int MaxChannelDifference(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return -1;
  const QImage pa = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const QImage pb = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  int worst = 0;
  for (int y = 0; y < pa.height(); ++y) {
    for (int x = 0; x < pa.width(); ++x) {
      const QRgb p = pa.pixel(x, y);
      const QRgb q = pb.pixel(x, y);
      worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                        std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
    }
  }
  return worst;
}

// Each channel, alpha included, may differ by up to the tolerance itself: with 8, a red of 247
// matches 255 but 246 does not. The colours are compared as they are, not premultiplied, so colour
// counts even at zero alpha.
inline bool Near(const QColor& actual, const QColor& expected, int tolerance = 8) {
  return std::abs(actual.red() - expected.red()) <= tolerance &&
         std::abs(actual.green() - expected.green()) <= tolerance &&
         std::abs(actual.blue() - expected.blue()) <= tolerance &&
         std::abs(actual.alpha() - expected.alpha()) <= tolerance;
}

}  // namespace icon_fixtures
