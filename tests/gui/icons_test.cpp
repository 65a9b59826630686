// Icon extraction from every kind of source, drawing at device pixel
// ratios, and agreement with wrestool/icotool on generated files.
#include <gtest/gtest.h>

#include <glib.h>

#include <QDirIterator>
#include <QPainter>
#include <QRegularExpression>
#include <QTest>
#include <QtMath>
#include <filesystem>
#include <map>

#include "platform/icons/formats/ico_format.h"
#include "platform/icons/icons.h"
#include "platform/icons/formats/resource_reader.h"
#include "tests/gui/icon_fixtures.h"
#include "tests/support/pe_writer.h"

namespace {

namespace fs = std::filesystem;
using namespace icon_fixtures;
using vesk::icons::Outcome;

// Dark blue and opaque, unlike the colours the test pictures are made of, so a pixel that still
// reads as this one was left unpainted or was covered by something transparent.
const QColor kCanvas(0, 0, 15);

QImage Canvas(int width, int height, qreal ratio = 1.0) {
  // Width and height are logical units and the buffer holds device pixels, rounded up so that a
  // fractional product loses no edge: 32 at ratio 1.25 gives 40 pixels, and at 1.5 it gives 48.
  QImage image(qCeil(width * ratio), qCeil(height * ratio), QImage::Format_ARGB32_Premultiplied);
  // With the ratio set on the image, painter coordinates stay logical, so callers draw at the same
  // position and size whatever the density.
  image.setDevicePixelRatio(ratio);
  image.fill(kCanvas);
  return image;
}

// The icon drawn on a 32×32 canvas at the ratio given.
QImage Drawn(const vesk::icons::Icon& icon, qreal ratio = 1.0) {
  QImage canvas = Canvas(32, 32, ratio);
  // A non-fatal check, because GoogleTest's fatal assertions can only be used in functions that
  // return void. The canvas is returned even when drawing fails, and then still shows the
  // background.
  EXPECT_TRUE(vesk::icons::DrawIcon(canvas, {0, 0}, icon));
  return canvas;
}

// Samples the middle in device pixels, for example pixel (32, 32) of a 64 pixel canvas at ratio 2.
// With one-colour pictures that single sample tells which image of the icon was chosen.
QColor DrawnCentre(const vesk::icons::Icon& icon, qreal ratio = 1.0) {
  const QImage image = Drawn(icon, ratio);
  return PixelAt(image, image.width() / 2, image.height() / 2);
}

// HexArgb puts alpha first, so opaque red is "#ffff0000" here while the fixtures ask ImageMagick
// for "#ff0000". Expected values in the tests therefore carry a leading ff.
std::string Name(const QColor& c) { return c.name(QColor::HexArgb).toStdString(); }

class IconsTest : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directories(files_); }

  // A one-colour PNG of a size, made by ImageMagick.
  fs::path Solid(const std::string& name, int size, const std::string& colour) {
    // Switching the alpha channel on gives the PNG one even though each pixel of a plain colour is
    // opaque.
    return MakePicture(files_ / name, size, size, "xc:" + colour, {QStringLiteral("-alpha"), QStringLiteral("on")});
  }

  // An .ico of one-colour pictures: {size, colour, depth}.
  struct Part {
    int size;
    std::string colour;
    int bitDepth = 32;
    // A raw part is handed to MakeIco with depth 0, whatever bitDepth says. The tests use it for
    // the 256 pixel entries that are stored PNG-compressed.
    bool raw = false;
  };
  fs::path Ico(const std::string& name, const std::vector<Part>& parts) {
    std::vector<IcoPart> ico;
    // Numbers the intermediate PNGs after the icon, as in deep.ico0.png and deep.ico1.png, so that
    // parts of one icon do not overwrite each other. Two icons in a test need different names for
    // the same reason.
    int n = 0;
    for (const Part& p : parts)
      ico.push_back({Solid(name + std::to_string(n++) + ".png", p.size, p.colour), p.raw ? 0 : p.bitDepth, p.raw});
    return MakeIco(files_ / name, ico);
  }

  PrivateDesktop desktop_;
  // Its initialiser uses desktop_, and members are initialised in order of declaration, so it has
  // to stay below that member. The folder itself is only made in SetUp.
  fs::path files_ = desktop_.root() / "files";
};

vesk::icons::ExtractResult Extract(const fs::path& file, int index) { return vesk::icons::ExtractIcon(file.string(), index); }

// Reads the group list from bytes in memory, without going through ExtractIcon. An empty optional
// means the bytes were not accepted as an executable with a readable list.
std::optional<vesk::icons::ExecutableIcons> GroupsOf(const std::vector<std::uint8_t>& bytes) {
  return vesk::icons::ReadIconGroups(vesk::icons::ByteSource::OfBytes(bytes));
}

// Where the directory of a one-picture group naming icon id lies in a file.
std::size_t OnePictureGroupAt(const std::vector<std::uint8_t>& bytes, std::uint16_t id) {
  // The six header bytes are three little-endian words: reserved 0, type 1 for icons, and a count
  // of one picture.
  const std::uint8_t header[] = {0, 0, 1, 0, 1, 0};
  // A candidate needs 20 bytes, the 6 byte header and one 14 byte entry, whose last two bytes at
  // offsets 18 and 19 hold the icon id with the low byte first. The first match wins.
  for (std::size_t at = 0; at + 20 <= bytes.size(); ++at)
    if (std::equal(std::begin(header), std::end(header), bytes.begin() + static_cast<std::ptrdiff_t>(at)) &&
        bytes[at + 18] == (id & 0xFF) && bytes[at + 19] == (id >> 8))
      return at;
  // Marks the test as failed but lets this function return a value, so the caller carries on with
  // offset 0.
  ADD_FAILURE() << "no group directory names icon " << id;
  return 0;
}

// ---- .ico and .cur ----

TEST_F(IconsTest, IcoDrawsThe32PixelEntryWithTheDeepestColour) {
  // The expected red entry is neither first nor last, and the 16 pixel entry is just as deep, so
  // neither position nor depth alone can give the right answer.
  const fs::path ico = Ico("deep.ico", {{32, "#00ff00", 8}, {32, "#ff0000", 32}, {32, "#0000ff", 4}, {16, "#ffff00", 32}});
  const auto result = Extract(ico, 0);
  ASSERT_EQ(result.outcome, Outcome::Found);
  // Extraction keeps all four pictures. Which of them is used is settled later, when the target's
  // pixel ratio is known.
  EXPECT_EQ(result.icon.images.size(), 4u);
  EXPECT_EQ(Name(DrawnCentre(result.icon)), "#ffff0000");
  // An .ico file holds one icon, at index 0. Index 1 lies past it, and -1 finds nothing because
  // the file has no resource ids for a negative index to name.
  EXPECT_EQ(Extract(ico, 1).outcome, Outcome::NoSuchIcon);
  EXPECT_EQ(Extract(ico, -1).outcome, Outcome::NoSuchIcon);
}

TEST_F(IconsTest, IcoPicksTheImageForTheDevicePixelRatio) {
  // 1.25 wants 40 px: 32 and 48 are equally near and the larger one wins.
  const fs::path ico = Ico("sizes.ico", {{16, "#ff00ff"}, {32, "#ff0000"}, {48, "#00ff00"}, {64, "#0000ff"},
                                         {256, "#ffff00", 32, true}});
  const auto result = Extract(ico, 0);
  ASSERT_EQ(result.outcome, Outcome::Found);
  // Each ratio asks for 32 times itself in pixels: 1.5 wants 48, 2.0 wants 64 and 8.0 wants 256,
  // which have exact entries. At 8.0 the chosen entry is the raw one.
  const struct {
    qreal ratio;
    const char* colour;
  } cases[] = {{1.0, "#ffff0000"}, {1.25, "#ff00ff00"}, {1.5, "#ff00ff00"}, {2.0, "#ff0000ff"}, {8.0, "#ffffff00"}};
  for (const auto& c : cases) {
    const QImage drawn = Drawn(result.icon, c.ratio);
    EXPECT_EQ(drawn.width(), qCeil(32 * c.ratio));
    EXPECT_EQ(Name(PixelAt(drawn, drawn.width() / 2, drawn.height() / 2)), c.colour) << "ratio " << c.ratio;
  }
}

TEST_F(IconsTest, IcoWithoutA32PixelEntryScalesTheNearestToFill32) {
  const fs::path ico = Ico("far.ico", {{16, "#ff0000"}, {48, "#0000ff"}});
  const auto result = Extract(ico, 0);
  ASSERT_EQ(result.outcome, Outcome::Found);
  const QImage drawn = Drawn(result.icon);
  // Both 16 and 48 are 16 pixels away from 32, and blue shows that the larger one was taken.
  // Opposite corners are sampled instead of the centre to show that the picture covers the whole
  // canvas.
  EXPECT_EQ(Name(PixelAt(drawn, 0, 0)), "#ff0000ff");
  EXPECT_EQ(Name(PixelAt(drawn, 31, 31)), "#ff0000ff");
}

TEST_F(IconsTest, CursorFileYieldsItsPicture) {
  const fs::path png = Solid("cur.png", 32, "#00ff00");
  const fs::path cur = files_ / "arrow.cur";
  // A cursor's directory entry stores the hotspot, here 3 and 4, in the two fields where an icon's
  // entry has its planes and bit count. The picture has to come out regardless of those values.
  MustRun(Icotool(), {"-c", "--cursor", "-X", "3", "-Y", "4", "-o", Q(cur), Q(png)});
  const auto result = Extract(cur, 0);
  ASSERT_EQ(result.outcome, Outcome::Found);
  EXPECT_EQ(Name(DrawnCentre(result.icon)), "#ff00ff00");
}

TEST_F(IconsTest, MasksApplyTo24BitAndAlphaLess32BitPictures) {
  // Qt's reader leaves these two kinds opaque; the mask must still cut out
  // the left half.
  const auto cutLeftHalf = [&](const fs::path& ico, bool clearAlpha) {
    std::vector<std::uint8_t> bytes = ReadBytes(ico);
    // The first directory entry starts at byte 6 and its picture offset lies 12 bytes in, at byte
    // 18. Three of the four little-endian bytes are enough for a file of this size.
    const std::size_t at = bytes[18] | (bytes[19] << 8) | (bytes[20] << 16);
    // Byte 14 of the 40 byte bitmap header is the low byte of the bit count, which is 24 or 32
    // here.
    const int bits = bytes[at + 14];
    // The colour rows need no padding at this width: 24 bits give 96 bytes a row and 3072 in all,
    // 32 bits give 128 a row and 4096 in all. The mask follows directly after them.
    const std::size_t colourBytes = 32 * 32 * bits / 8;
    if (clearAlpha)
      for (std::size_t p = 3; p < colourBytes; p += 4) bytes[at + 40 + p] = 0;
    // The mask has one bit per pixel, so a row of 32 pixels takes 4 bytes, and setting the first
    // two makes the left 16 pixels transparent. Bitmap rows are stored bottom up, which does not
    // matter because each row gets the same bits.
    for (std::size_t row = 0; row < 32; ++row) {
      bytes[at + 40 + colourBytes + 4 * row] = 0xFF;
      bytes[at + 40 + colourBytes + 4 * row + 1] = 0xFF;
    }
    WriteBytes(ico, bytes);
    return ico;
  };
  // The second picture has its alpha bytes, every fourth byte from index 3, set to zero
  // throughout. Such a picture must be treated as having no alpha, or its right half would vanish
  // as well.
  const fs::path truecolour = cutLeftHalf(Ico("rgb.ico", {{32, "#ff0000", 24}}), false);
  const fs::path alphaless = cutLeftHalf(Ico("argb.ico", {{32, "#ff0000", 32}}), true);
  for (const fs::path& ico : {truecolour, alphaless}) {
    const auto result = Extract(ico, 0);
    ASSERT_EQ(result.outcome, Outcome::Found) << ico;
    const QImage drawn = Drawn(result.icon);
    EXPECT_EQ(PixelAt(drawn, 3, 9), kCanvas) << ico;
    // Columns 15 and 16 lie on either side of the cut, so a mask shifted by a single pixel would
    // show up here or in the next check.
    EXPECT_EQ(PixelAt(drawn, 15, 30), kCanvas) << ico;
    EXPECT_EQ(Name(PixelAt(drawn, 16, 9)), "#ffff0000") << ico;
    EXPECT_EQ(Name(PixelAt(drawn, 31, 30)), "#ffff0000") << ico;
  }
}

TEST_F(IconsTest, BrokenIcoIsNotAnIconContainer) {
  const fs::path ico = Ico("ok.ico", {{32, "#ff0000"}});
  std::vector<std::uint8_t> bytes = ReadBytes(ico);
  // The directory still fits, but the picture's header is destroyed.
  const std::uint32_t offset = bytes[18] | (bytes[19] << 8);
  // Overwrites the 40 byte bitmap header of the only picture. With no picture left that decodes,
  // the file is refused as a container instead of being reported as one that lacks the icon.
  std::fill(bytes.begin() + offset, bytes.begin() + offset + 40, 0xEE);
  WriteBytes(files_ / "broken.ico", bytes);
  EXPECT_EQ(Extract(files_ / "broken.ico", 0).outcome, Outcome::NotIconContainer);
}

TEST_F(IconsTest, ADirectoryNamingOnePictureThousandsOfTimesDecodesItAFewTimes) {
  const std::vector<std::uint8_t> one = ReadBytes(Ico("one.ico", {{32, "#ff0000"}}));
  // Two bytes are enough for the size: a 32 pixel picture at 32 bits takes 40 bytes of header,
  // 4096 of colour and 128 of mask, 4264 together.
  const std::uint32_t size = one[14] | (one[15] << 8);
  const std::uint32_t offset = one[18] | (one[19] << 8);
  constexpr std::uint16_t kCount = 5000;
  std::vector<std::uint8_t> many = {0, 0, 1, 0, kCount & 0xFF, kCount >> 8};
  // The single copy of the picture follows the header and 5000 entries of 16 bytes, at 6 + 80000 =
  // 80006.
  const std::uint32_t data = 6 + 16u * kCount;
  for (int i = 0; i < kCount; ++i) {
    // Copies the first 12 bytes of the original entry, which hold dimensions, depth and size, and
    // then appends the new offset with its low byte first: 80006 is 0x13886, written as 86 38 01
    // 00.
    many.insert(many.end(), one.begin() + 6, one.begin() + 18);
    for (int shift = 0; shift < 32; shift += 8) many.push_back(static_cast<std::uint8_t>(data >> shift));
  }
  many.insert(many.end(), one.begin() + offset, one.begin() + offset + size);
  WriteBytes(files_ / "many.ico", many);
  const auto result = Extract(files_ / "many.ico", 0);
  ASSERT_EQ(result.outcome, Outcome::Found);
  // Of the 5000 entries 64 become images, so the work and memory spent on a directory are bounded
  // however long it is. The icon still draws correctly from those.
  EXPECT_EQ(result.icon.images.size(), 64u);
  EXPECT_EQ(Name(DrawnCentre(result.icon)), "#ffff0000");
}

// ---- PE libraries ----

class PeTest : public IconsTest, public ::testing::WithParamInterface<const char*> {};

// The parameter is the machine the library is built for. The script lists 7, ZETA and 1, but a PE
// resource directory keeps names ahead of ids and ids in ascending order, so the indices run ZETA,
// 1, 7.
TEST_P(PeTest, GroupsComeNamedFirstThenNumberedAndNegativeIndicesNameIds) {
  const fs::path red = Ico("red.ico", {{32, "#ff0000"}});
  const fs::path green = Ico("green.ico", {{32, "#00ff00"}});
  const fs::path blue = Ico("blue.ico", {{32, "#0000ff"}});
  const fs::path dll = MakeLibrary(files_, "order", RcIcon("7", blue) + RcIcon("ZETA", green) + RcIcon("1", red), GetParam());

  // Index 2 and index -7 reach the same blue group, once by position and once by id. Index -1
  // means id 1 like any other negative number, and -5 fails because no group has id 5.
  const struct {
    int index;
    Outcome outcome;
    const char* colour;
  } cases[] = {{0, Outcome::Found, "#ff00ff00"},  {1, Outcome::Found, "#ffff0000"},   {2, Outcome::Found, "#ff0000ff"},
               {-7, Outcome::Found, "#ff0000ff"}, {-1, Outcome::Found, "#ffff0000"},  {3, Outcome::NoSuchIcon, ""},
               {-5, Outcome::NoSuchIcon, ""},     {1000, Outcome::NoSuchIcon, ""}};
  for (const auto& c : cases) {
    const auto result = Extract(dll, c.index);
    ASSERT_EQ(result.outcome, c.outcome) << "index " << c.index;
    if (c.outcome == Outcome::Found) {
      EXPECT_EQ(Name(DrawnCentre(result.icon)), c.colour) << "index " << c.index;
    }
  }
  // The second argument is the most icons to count. Three groups are there, so counting ends well
  // before 1001.
  EXPECT_EQ(vesk::icons::ConsecutiveIconCount(dll.string(), 1001), 3);
}

// Runs the case for 64-bit and 32-bit libraries, whose PE optional headers differ in length, so
// the resource directory has to be located in both layouts.
INSTANTIATE_TEST_SUITE_P(Machines, PeTest, ::testing::Values("x64", "x86"));

TEST_F(IconsTest, PeDrawsItsLargerImagesOnHighDensityTargets) {
  // The sizes are deliberately out of order here: 64 comes before 48, so picking the right one
  // cannot rest on the entries being sorted.
  const fs::path ico = Ico("two.ico", {{32, "#ff0000"}, {64, "#0000ff"}, {48, "#00ff00"}, {256, "#ffff00", 32, true}});
  const fs::path dll = MakeLibrary(files_, "hidpi", RcIcon("1", ico));
  const auto result = Extract(dll, 0);
  ASSERT_EQ(result.outcome, Outcome::Found);
  EXPECT_EQ(result.icon.images.size(), 4u);  // the PNG-compressed 256 px entry decodes too
  EXPECT_EQ(Name(DrawnCentre(result.icon, 1.0)), "#ffff0000");
  EXPECT_EQ(Name(DrawnCentre(result.icon, 1.5)), "#ff00ff00");
  const QImage twice = Drawn(result.icon, 2.0);
  EXPECT_EQ(twice.size(), QSize(64, 64));
  // The two far corners show that the 64 pixel image fills the canvas at ratio 2, pixel for pixel.
  EXPECT_EQ(Name(PixelAt(twice, 0, 0)), "#ff0000ff");
  EXPECT_EQ(Name(PixelAt(twice, 63, 63)), "#ff0000ff");
}

TEST_F(IconsTest, PngCompressedEntryAloneIsAnIcon) {
  const fs::path ico = Ico("vista.ico", {{256, "#00ff00", 32, true}});
  const fs::path dll = MakeLibrary(files_, "vista", RcIcon("1", ico));
  const auto result = Extract(dll, 0);
  ASSERT_EQ(result.outcome, Outcome::Found);
  ASSERT_EQ(result.icon.images.size(), 1u);
  // The picture is kept at its stored size. Reducing it to 32 pixels happens during drawing, which
  // the next check covers.
  EXPECT_EQ(result.icon.images[0].image.size(), QSize(256, 256));
  EXPECT_EQ(Name(DrawnCentre(result.icon)), "#ff00ff00");
}

TEST_F(IconsTest, LibraryWithoutIconsHasNoSuchIcon) {
  const fs::path dll = MakeLibrary(files_, "strings", "STRINGTABLE\nBEGIN\n  1 \"hello\"\nEND\n");
  // The file is a readable library with a resource section that has no icons, so the answer is
  // NoSuchIcon. NotIconContainer is for files that cannot be read as a source of icons at all.
  EXPECT_EQ(Extract(dll, 0).outcome, Outcome::NoSuchIcon);
  EXPECT_EQ(vesk::icons::ConsecutiveIconCount(dll.string(), 1001), 0);
}

TEST_F(IconsTest, CountStopsAtTheFirstGroupThatCannotBeExtracted) {
  const fs::path ico = Ico("one.ico", {{32, "#ff0000"}});
  std::string rc;
  for (int id = 1; id <= 5; ++id) rc += RcIcon(std::to_string(id), ico);
  const fs::path dll = MakeLibrary(files_, "gap", rc);

  // Point group 3's only entry at an icon id that does not exist.
  std::vector<std::uint8_t> bytes = ReadBytes(dll);
  const auto source = vesk::icons::ByteSource::OfBytes(bytes);
  const auto groups = vesk::icons::ReadIconGroups(source);
  ASSERT_TRUE(groups);
  ASSERT_EQ(groups->groups.size(), 5u);
  // Ids 1 to 5 are listed in ascending order, so position 2 is the group with id 3. Its entry
  // tells which icon id the linked file really uses, which need not equal the id given to the
  // group.
  const auto entries = vesk::icons::ReadGroupEntries(source, *groups, groups->groups[2]);
  ASSERT_EQ(entries.size(), 1u);
  // Skips the 6 byte group header and the first 12 bytes of the entry to land on the icon id,
  // which the two writes below turn into 0x7777.
  const std::size_t at = OnePictureGroupAt(bytes, entries[0].id) + 6 + 12;
  bytes[at] = 0x77;
  bytes[at + 1] = 0x77;
  WriteBytes(files_ / "gap2.dll", bytes);

  const fs::path broken = files_ / "gap2.dll";
  EXPECT_EQ(Extract(broken, 1).outcome, Outcome::Found);
  EXPECT_EQ(Extract(broken, 2).outcome, Outcome::NoSuchIcon);
  // The damaged group keeps its place in the numbering, so index 3 still reaches the fourth group.
  // Counting is stricter: it ends at the gap and gives 2, although two good groups follow.
  EXPECT_EQ(Extract(broken, 3).outcome, Outcome::Found);
  EXPECT_EQ(vesk::icons::ConsecutiveIconCount(broken.string(), 1001), 2);
  // The limit holds as well: with at most 1 asked for, the second good group is not counted.
  EXPECT_EQ(vesk::icons::ConsecutiveIconCount(broken.string(), 1), 1);
}

TEST_F(IconsTest, TruncatedOrGarbledExecutablesAreRejectedWithoutCrashing) {
  const fs::path ico = Ico("t.ico", {{32, "#ff0000"}, {16, "#00ff00", 4}});
  const fs::path dll = MakeLibrary(files_, "whole", RcIcon("1", ico) + RcIcon("NAMED", ico));
  const std::vector<std::uint8_t> whole = ReadBytes(dll);
  // Index 0 is the group called NAMED, since names come first. Both groups are built from the same
  // .ico, so its pictures serve as the reference for index 0 and index 1 below.
  const auto wholeIcon = Extract(dll, 0);
  ASSERT_EQ(wholeIcon.outcome, Outcome::Found);

  // Cut inside the headers: not readable.
  for (const std::size_t length : {std::size_t{2}, std::size_t{0x3C}, std::size_t{0x40}, std::size_t{0x90},
                                   std::size_t{0x180}}) {
    WriteBytes(files_ / "cut.dll", {whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length)});
    const Outcome outcome = Extract(files_ / "cut.dll", 0).outcome;
    // Either refusal will do, because how far the headers can be followed depends on where the cut
    // falls. Length 0x3C, for example, ends just before the field that points to the PE header,
    // and 0x40 ends just after it.
    EXPECT_TRUE(outcome == Outcome::NotIconContainer || outcome == Outcome::NoSuchIcon) << "length " << length;
  }
  // Every other length: never a crash, and never a picture from missing bytes.
  for (std::size_t length = 0; length < whole.size(); length += 97) {
    WriteBytes(files_ / "cut.dll", {whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length)});
    for (const int index : {0, 1}) {
      const auto cut = Extract(files_ / "cut.dll", index);
      // A cut near the end may leave one group whole, so Found is allowed here. It then has to
      // prove that each picture is a real one.
      if (cut.outcome != Outcome::Found) continue;
      for (const auto& picture : cut.icon.images)
        EXPECT_TRUE(std::any_of(wholeIcon.icon.images.begin(), wholeIcon.icon.images.end(),
                                [&](const vesk::icons::IconImage& real) {
                                  // A difference of 0 means the same size and the same pixels.
                                  // Pictures of different sizes give a negative result, so a 16
                                  // pixel picture cannot pass for the 32 pixel one.
                                  return MaxChannelDifference(picture.image, real.image) == 0;
                                }))
            << "length " << length << " index " << index;
    }
  }

  const struct {
    const char* name;
    std::vector<std::uint8_t> bytes;
  } garbage[] = {
      {"mz only", {'M', 'Z'}},
      {"header far away", [] {
         std::vector<std::uint8_t> b(0x40, 0);
         // The header offset at 0x3C reads 0x7FFFFFFF, the largest signed 32-bit value, in a file
         // of 64 bytes. Adding to it in 32-bit signed arithmetic would overflow.
         b[0] = 'M', b[1] = 'Z', b[0x3C] = 0xFF, b[0x3D] = 0xFF, b[0x3E] = 0xFF, b[0x3F] = 0x7F;
         return b;
       }()},
      {"dos program", [] {
         std::vector<std::uint8_t> b(0x200, 0x90);
         // The header offset 0x80 is inside the file, but the bytes there are all 0x90 and match
         // neither the PE nor the NE signature.
         b[0] = 'M', b[1] = 'Z', b[0x3C] = 0x80, b[0x3D] = 0, b[0x3E] = 0, b[0x3F] = 0;
         return b;
       }()},
      {"pe without optional header", [] {
         std::vector<std::uint8_t> b(0x58, 0);
         // The 4 byte signature at 0x40 and the 20 byte file header after it end exactly at 0x58,
         // the end of the file, so nothing is left for an optional header.
         b[0] = 'M', b[1] = 'Z', b[0x3C] = 0x40, b[0x40] = 'P', b[0x41] = 'E';
         return b;
       }()},
      {"ne without table", [] {
         std::vector<std::uint8_t> b(0x80, 0);
         // The word at offset 0x24 of an NE header gives the resource table's place relative to
         // that header. Here it is 0x40 + 0xF0 = 0x130, past the 0x80 bytes of the file.
         b[0] = 'M', b[1] = 'Z', b[0x3C] = 0x40, b[0x40] = 'N', b[0x41] = 'E', b[0x40 + 0x24] = 0xF0;
         return b;
       }()},
  };
  for (const auto& g : garbage) {
    WriteBytes(files_ / "garbage.exe", g.bytes);
    EXPECT_EQ(Extract(files_ / "garbage.exe", 0).outcome, Outcome::NotIconContainer) << g.name;
    EXPECT_EQ(vesk::icons::ConsecutiveIconCount((files_ / "garbage.exe").string(), 1001), 0) << g.name;
  }
}

TEST_F(IconsTest, CrowdedLibrariesStillYieldTheirIconsAndCounts) {
  const struct {
    const char* name;
    testsupport::CrowdedLibrary shape;
    // At most 64 pictures are kept even when a group names 65535. The second library expects 1, so
    // its 255 broken pictures must not use up that allowance before the good one is reached.
    std::size_t pictures;  // decoded for icon 0
    int count;
  } cases[] = {
      // Every section lies before the resources, and the one group names every icon.
      {"sections", {65535, 65535, 0xFF00FF00}, 64, 1},
      // Every group names the same 255 broken pictures before the good one.
      {"shared", {1, 256, 0xFF00FF00, 1001, 255}, 1, 1001},
  };
  for (const auto& c : cases) {
    const fs::path dll = files_ / (std::string(c.name) + ".dll");
    WriteBytes(dll, testsupport::WriteCrowdedLibrary(c.shape));
    // Index 0 and id 1 must lead to the same result, which exercises the search by position and
    // the search by id in both libraries.
    for (const int index : {0, -1}) {
      const auto result = Extract(dll, index);
      ASSERT_EQ(result.outcome, Outcome::Found) << c.name << " index " << index;
      EXPECT_EQ(result.icon.images.size(), c.pictures) << c.name << " index " << index;
      EXPECT_EQ(Name(DrawnCentre(result.icon)), "#ff00ff00") << c.name << " index " << index;
    }
    // Groups are numbered from 0, so the count itself is the first index without an icon: 1 for
    // the first library and 1001 for the second.
    EXPECT_EQ(Extract(dll, c.count).outcome, Outcome::NoSuchIcon) << c.name;
    EXPECT_EQ(vesk::icons::ConsecutiveIconCount(dll.string(), 1001), c.count) << c.name;
  }
}

TEST_F(IconsTest, AnExecutableCutShortWhileOpenGivesFailedReadsNotAFault) {
  // As when a program is updated in place while its icon is being read.
  const fs::path ico = Ico("c.ico", {{32, "#ff0000"}});
  const fs::path dll = MakeLibrary(files_, "updated", RcIcon("1", ico) + RcIcon("2", ico));
  // This source stays open across the resize below, and so do the group list and entries read
  // through it. They keep describing the file as it was at full length.
  auto file = vesk::icons::ByteSource::OpenFile(dll.string());
  ASSERT_TRUE(file);
  const auto groups = vesk::icons::ReadIconGroups(*file);
  ASSERT_TRUE(groups);
  ASSERT_EQ(groups->groups.size(), 2u);
  const auto entries = vesk::icons::ReadGroupEntries(*file, *groups, groups->groups[0]);
  ASSERT_EQ(entries.size(), 1u);
  // The same read succeeds before the cut, so its failure afterwards can only come from the
  // missing bytes.
  ASSERT_TRUE(vesk::icons::ReadIconPicture(*file, *groups, entries[0].id, vesk::icons::kLargestRead));

  // Keeps 512 bytes, the start of the file, and drops the icon data that the lists in memory still
  // refer to.
  fs::resize_file(dll, 0x200);
  EXPECT_FALSE(vesk::icons::ReadIconPicture(*file, *groups, entries[0].id, vesk::icons::kLargestRead));
  // The second group's entries were not read before the cut, so this needs bytes that are gone.
  // The failure shows as an empty list, since the function has no other way to report it here.
  EXPECT_TRUE(vesk::icons::ReadGroupEntries(*file, *groups, groups->groups[1]).empty());
  EXPECT_FALSE(vesk::icons::ReadIconGroups(*file));
  EXPECT_NE(Extract(dll, 0).outcome, Outcome::Found);
}

TEST_F(IconsTest, AnIconFilePastTheReadLimitIsNotRead) {
  const fs::path ico = Ico("huge.ico", {{32, "#ff0000"}});
  ASSERT_EQ(Extract(ico, 0).outcome, Outcome::Found);
  // Its directory still fits; the rest is a hole in the file.
  fs::resize_file(ico, vesk::icons::kLargestRead + 1);
  EXPECT_EQ(Extract(ico, 0).outcome, Outcome::NotIconContainer);
}

// ---- NE icon libraries ----

TEST_F(IconsTest, NeGroupsComeInTableOrder) {
  const auto ico = [&](const char* name, const char* colour) { return ReadBytes(Ico(name, {{32, colour}})); };
  // Each group has either a name or an id. Id 5 stands before id 2 on purpose: unlike the PE case
  // the order must not be sorted, so index 1 is id 5 and index 2 is id 2.
  WriteBytes(files_ / "lib.icl", WriteNeIconLibrary({{std::string("ZED"), 0, ico("a.ico", "#00ff00")},
                                                     {std::nullopt, 5, ico("b.ico", "#ff0000")},
                                                     {std::nullopt, 2, ico("c.ico", "#0000ff")}}));
  const fs::path icl = files_ / "lib.icl";
  const struct {
    int index;
    Outcome outcome;
    const char* colour;
  } cases[] = {{0, Outcome::Found, "#ff00ff00"}, {1, Outcome::Found, "#ffff0000"}, {2, Outcome::Found, "#ff0000ff"},
               {-2, Outcome::Found, "#ff0000ff"}, {3, Outcome::NoSuchIcon, ""}};
  for (const auto& c : cases) {
    const auto result = Extract(icl, c.index);
    ASSERT_EQ(result.outcome, c.outcome) << "index " << c.index;
    if (c.outcome == Outcome::Found) {
      EXPECT_EQ(Name(DrawnCentre(result.icon)), c.colour) << "index " << c.index;
    }
  }
  // Looks at the parsed list as well, to make sure the file was read as NE and that the string
  // name was recognised, which the colours alone do not show.
  const auto groups = GroupsOf(ReadBytes(icl));
  ASSERT_TRUE(groups);
  EXPECT_EQ(groups->format, vesk::icons::ExecutableFormat::NE);
  EXPECT_TRUE(groups->groups[0].named);
}

// ---- agreement with wrestool and icotool ----

struct ListedGroup {
  QString name;  // as wrestool prints it
  bool named = false;
};

std::vector<ListedGroup> WrestoolGroups(const fs::path& file) {
  // Resource type 14 is the group icon type, so the listing has one line per icon group and leaves
  // out the individual pictures.
  const QString listing = QString::fromUtf8(MustRun(Wrestool(), {"-l", "--type=14", Q(file)}));
  std::vector<ListedGroup> groups;
  // The first capture is an optional quote and the back-reference demands the same at the end.
  // Text such as --name='ZETA' counts as a name, while --name=7 has an empty first capture and
  // counts as an id.
  static const QRegularExpression line(QStringLiteral("--name=('?)([^' ]+)\\1"));
  for (const QString& text : listing.split(u'\n', Qt::SkipEmptyParts)) {
    const auto match = line.match(text);
    if (match.hasMatch()) groups.push_back({match.captured(2), !match.captured(1).isEmpty()});
  }
  return groups;
}

// The pictures icotool extracts from group n as wrestool writes it out.
std::vector<QImage> GroundTruthPictures(const fs::path& file, const ListedGroup& group, const fs::path& work) {
  const fs::path ico = work / "group.ico";
  const fs::path out = work / "pictures";
  // The folder is used again for each group, and a picture left from the previous one would
  // otherwise be taken for part of this one.
  fs::remove_all(out);
  fs::create_directories(out);
  MustRun(Wrestool(), {"-x", "--type=14", QStringLiteral("--name=%1").arg(group.name), "-o", Q(ico), Q(file)});
  MustRun(Icotool(), {"-x", "-o", Q(out), Q(ico)});
  // icotool names them <base>_<n>_<w>x<h>x<bits>.png, n from 1.
  std::map<int, QImage> byIndex;
  static const QRegularExpression name(QStringLiteral("_(\\d+)_\\d+x\\d+x\\d+\\.png$"));
  for (const auto& entry : fs::directory_iterator(out)) {
    const auto match = name.match(Q(entry.path()));
    // A directory is listed in no particular order, so pictures are keyed by their number. Because
    // the key is an integer, picture 10 comes after picture 2, which sorting by file name would
    // not give.
    if (match.hasMatch()) byIndex[match.captured(1).toInt()] = QImage(Q(entry.path()));
  }
  std::vector<QImage> pictures;
  for (const auto& [index, image] : byIndex) pictures.push_back(image);
  return pictures;
}

// Takes wrestool's listing as the truth and walks it in step with our groups, so order matters as
// much as content. Its fatal checks end only this function, which is why the tests call it last.
void ExpectAgreesWithWrestool(const fs::path& file, const fs::path& work) {
  const std::vector<ListedGroup> listed = WrestoolGroups(file);
  const auto groups = GroupsOf(ReadBytes(file));
  ASSERT_TRUE(groups);
  ASSERT_EQ(groups->groups.size(), listed.size());
  EXPECT_EQ(vesk::icons::ConsecutiveIconCount(file.string(), 1001), static_cast<int>(listed.size()));
  for (std::size_t i = 0; i < listed.size(); ++i) {
    const auto& ours = groups->groups[i];
    EXPECT_EQ(ours.named, listed[i].named) << "group " << i;
    // Only ids are compared by value. For a named group the check is that both sides see a name at
    // this position, and the pictures below tell whether it is the same group.
    if (!ours.named) {
      EXPECT_EQ(QString::number(ours.id), listed[i].name) << "group " << i;
    }

    const std::vector<QImage> truth = GroundTruthPictures(file, listed[i], work);
    const auto result = vesk::icons::ExtractIcon(file.string(), static_cast<int>(i));
    ASSERT_EQ(result.outcome, Outcome::Found) << "group " << i;
    ASSERT_EQ(result.icon.images.size(), truth.size()) << "group " << i;
    for (std::size_t k = 0; k < truth.size(); ++k) {
      const int difference = MaxChannelDifference(result.icon.images[k].image, truth[k]);
      // A negative difference means the sizes do not match. It needs its own check because it
      // would also satisfy the upper limit of 5 per channel that follows.
      EXPECT_GE(difference, 0) << "group " << i << " picture " << k << " differs in size";
      EXPECT_LE(difference, 5) << "group " << i << " picture " << k;
    }
  }
}

class GroundTruthTest : public IconsTest {
 protected:
  // Pictures with detail and partial transparency, at several depths.
  std::vector<fs::path> Icons() {
    // ImageMagick reads eight hex digits with alpha last, so this gradient runs from
    // half-transparent red to opaque blue.
    const fs::path a32 = MakePicture(files_ / "a32.png", 32, 32, "gradient:#ff000080-#0000ffff");
    const fs::path a48 = MakePicture(files_ / "a48.png", 48, 48, "radial-gradient:yellow-#00800000");
    // The fixed seed makes the random plasma the same on each run, so a failure can be repeated.
    const fs::path a16 = MakePicture(files_ / "a16.png", 16, 16, "plasma:fractal", {"-seed", "3"});
    const fs::path a64 = MakePicture(files_ / "a64.png", 64, 64, "gradient:white-black", {"-rotate", "90"});
    const fs::path a256 = MakePicture(files_ / "a256.png", 256, 256, "radial-gradient:#ff00ff-#00ffff40");
    // The 16 pixel picture goes in twice, at 8 and at 4 bits. Both must come out as separate
    // pictures, since the comparison goes by count and position.
    return {MakeIco(files_ / "x.ico", {{a32, 32}, {a16, 8}, {a48, 32}, {a16, 4}, {a256, 0, true}}),
            MakeIco(files_ / "y.ico", {{a64, 24}, {a32, 1}, {a48, 8}}),
            MakeIco(files_ / "z.ico", {{a32, 32}})};
  }
};

TEST_F(GroundTruthTest, PeGroupsAndPicturesMatchWrestoolAndIcotool) {
  const auto icos = Icons();
  // Names and ids are mixed, and 200 would sort between 1 and 3 if ids were compared as text. Two
  // of the .ico files are used for two groups each.
  const fs::path dll = MakeLibrary(files_, "truth",
                                   RcIcon("3", icos[0]) + RcIcon("APPICON", icos[1]) + RcIcon("1", icos[2]) +
                                       RcIcon("ALPHA", icos[2]) + RcIcon("200", icos[1]));
  ExpectAgreesWithWrestool(dll, files_);
}

TEST_F(GroundTruthTest, NeGroupsAndPicturesMatchWrestoolAndIcotool) {
  const auto icos = Icons();
  // A named group sits between two ids in falling order, so any sorting on our side would disagree
  // with the order wrestool lists.
  WriteBytes(files_ / "truth.icl", WriteNeIconLibrary({{std::nullopt, 9, ReadBytes(icos[1])},
                                                       {std::string("MAIN"), 0, ReadBytes(icos[0])},
                                                       {std::nullopt, 4, ReadBytes(icos[2])}}));
  ExpectAgreesWithWrestool(files_ / "truth.icl", files_);
}

// ---- pictures ----

TEST_F(IconsTest, PicturesAreTheirOwnIconWhateverTheirName) {
  const std::string svg =
      "<svg xmlns='http://www.w3.org/2000/svg' width='32' height='32'><rect width='32' height='32' "
      "fill='#0000ff'/></svg>";
  WriteText(files_ / "vector.svg", svg);
  WriteText(files_ / "vector-without-extension", svg);
  const fs::path png = Solid("plain.png", 32, "#ff0000");
  // A PNG under a .txt name has to be recognised by its content. The SVG without an extension
  // makes the same demand on a text format.
  fs::copy_file(png, files_ / "png-named.txt");
  const struct {
    fs::path file;
    const char* colour;
  } cases[] = {
      {png, "#ffff0000"},
      {files_ / "png-named.txt", "#ffff0000"},
      {MakePicture(files_ / "p.xpm", 32, 32, "xc:#00ff00"), "#ff00ff00"},
      {MakePicture(files_ / "p.bmp", 32, 32, "xc:#00ff00"), "#ff00ff00"},
      {MakePicture(files_ / "p.gif", 32, 32, "xc:#00ff00"), "#ff00ff00"},
      {MakePicture(files_ / "p.jpg", 32, 32, "xc:#00ff00"), "#ff00ff00"},
      {MakePicture(files_ / "big.png", 300, 300, "xc:#00ff00"), "#ff00ff00"},
      {files_ / "vector.svg", "#ff0000ff"},
      {files_ / "vector-without-extension", "#ff0000ff"},
  };
  for (const auto& c : cases) {
    const auto result = Extract(c.file, 0);
    ASSERT_EQ(result.outcome, Outcome::Found) << c.file;
    // Compared with a tolerance because JPEG is lossy and does not give back the exact colour.
    EXPECT_TRUE(Near(DrawnCentre(result.icon), QColor(QString::fromLatin1(c.colour)))) << c.file << " "
                                                                                     << Name(DrawnCentre(result.icon));
    EXPECT_EQ(Extract(c.file, 1).outcome, Outcome::NoSuchIcon) << c.file;
  }
}

TEST_F(IconsTest, VectorPicturesStaySharpAtRatioTwo) {
  // A stripe half a unit wide: at 64 px it covers one whole pixel; drawn
  // from a 32 px rendering it would be a blend over two.
  WriteText(files_ / "stripe.svg",
            "<svg xmlns='http://www.w3.org/2000/svg' width='32' height='32' viewBox='0 0 32 32'>"
            "<rect width='32' height='32' fill='#ffffff'/><rect width='0.5' height='32' fill='#ff0000'/></svg>");
  const auto result = Extract(files_ / "stripe.svg", 0);
  ASSERT_EQ(result.outcome, Outcome::Found);
  const QImage twice = Drawn(result.icon, 2.0);
  // The stripe covers 0.5 × 2 = 1 pixel, so pixel 0 must be pure red and pixel 1 pure white. A
  // picture enlarged from 32 pixels would fail both exact comparisons.
  EXPECT_EQ(Name(PixelAt(twice, 0, 10)), "#ffff0000");
  EXPECT_EQ(Name(PixelAt(twice, 1, 10)), "#ffffffff");
}

// What the launcher draws: one picture at the size wanted, the same as the
// icon rendered at that size, with larger pictures decoded straight to it.
TEST_F(IconsTest, APictureOfOneSizeIsTheIconRenderedAtThatSize) {
  WriteText(files_ / "stripe.svg",
            "<svg xmlns='http://www.w3.org/2000/svg' width='32' height='32' viewBox='0 0 32 32'>"
            "<rect width='32' height='32' fill='#ffffff'/><rect width='0.5' height='32' fill='#ff0000'/></svg>");
  WriteText(files_ / "notes.txt", "text\n");
  const fs::path ico = Ico("sizes.ico", {{16, "#ff0000"}, {32, "#00ff00"}, {48, "#0000ff"}});
  const struct {
    fs::path file;
    // Expected to be true where the file's own bytes decide the picture. It is false for the text
    // file, whose icon would come from the theme and can change while the file stays the same.
    bool fromFileAlone;
  } cases[] = {
      {MakePicture(files_ / "big.png", 300, 300, "gradient:red-blue"), true},
      {MakePicture(files_ / "wide.png", 96, 40, "gradient:yellow-green"), true},
      {MakePicture(files_ / "small.png", 16, 16, "gradient:red-blue"), true},
      {MakePicture(files_ / "p.jpg", 100, 100, "gradient:red-blue"), true},
      {MakePicture(files_ / "p.gif", 80, 80, "gradient:red-blue"), true},
      {MakePicture(files_ / "p.bmp", 80, 80, "gradient:red-blue"), true},
      {MakePicture(files_ / "p.xpm", 40, 40, "xc:#00ff00"), true},
      {files_ / "stripe.svg", true},
      {ico, true},
      {MakeLibrary(files_, "lib", RcIcon("1", ico)), true},
      {files_ / "notes.txt", false},
  };
  for (const auto& c : cases) {
    for (const int px : {32, 64}) {
      SCOPED_TRACE(c.file.string() + " at " + std::to_string(px));
      // Takes the direct route to one picture of px pixels. The full extraction below, followed by
      // RenderIcon, is the reference it has to agree with.
      const vesk::icons::PictureResult made = vesk::icons::ExtractIconPicture(c.file.string(), 0, px);
      const auto whole = Extract(c.file, 0);
      ASSERT_EQ(made.outcome, whole.outcome);
      EXPECT_EQ(made.fromFileAlone, c.fromFileAlone);
      // The text file has no icon in this theme, so there is nothing to render. Its outcome and
      // flag have been compared by now.
      if (whole.outcome != Outcome::Found) continue;
      const QImage rendered = vesk::icons::RenderIcon(whole.icon, px);
      // The result is square even for the 96 by 40 picture, so callers can rely on the size they
      // asked for.
      EXPECT_EQ(made.picture.size(), QSize(px, px));
      // Allows a small difference per channel, because decoding straight to a size and scaling a
      // decoded picture need not round alike.
      EXPECT_LE(MaxChannelDifference(made.picture, rendered), 5);
      EXPECT_EQ(vesk::icons::ExtractIconPicture(c.file.string(), 1, px).outcome, Extract(c.file, 1).outcome);
    }
  }
  const auto missing = vesk::icons::ExtractIconPicture((files_ / "absent.png").string(), 0, 32);
  EXPECT_EQ(missing.outcome, Outcome::NotIconContainer);
  EXPECT_FALSE(missing.fromFileAlone) << "a missing file may appear";
}

// ---- desktop entries, programs and other files through the theme ----

TEST_F(IconsTest, DesktopEntriesYieldTheIconTheyName) {
  desktop_.AddThemeIcon("32x32/apps", "vesk-test-app", 32, "#ff0000");
  const fs::path picture = Solid("entry-picture.png", 32, "#00ff00");
  WriteText(files_ / "themed.desktop", "[Desktop Entry]\nType=Application\nName=T\nExec=true\nIcon=vesk-test-app\n");
  WriteText(files_ / "file.desktop", "[Desktop Entry]\nType=Application\nName=F\nExec=true\nIcon=" + picture.string() + "\n");
  // The icon name carries a .png suffix that the theme's name for it lacks, and the entry is a
  // link instead of an application. Neither may prevent the lookup.
  WriteText(files_ / "link.desktop", "[Desktop Entry]\nType=Link\nName=L\nURL=file:///\nIcon=vesk-test-app.png\n");
  fs::create_directories(desktop_.root() / "share/pixmaps");
  MakePicture(desktop_.root() / "share/pixmaps/vesk-unthemed.png", 32, 32, "xc:#0000ff");
  // The pixmaps folder and its picture are put in place before the lookup is set up. The picture
  // belongs to no theme, so it can only be found as a loose file there.
  vesk::icons::InitThemeLookup();
  WriteText(files_ / "unthemed.desktop", "[Desktop Entry]\nType=Application\nName=U\nExec=true\nIcon=vesk-unthemed\n");
  // TryExec names a program that does not exist, which by the desktop entry rules hides the entry
  // from menus. Its icon must still be given.
  WriteText(files_ / "missing-program.desktop",
            "[Desktop Entry]\nType=Application\nName=M\nExec=x\nTryExec=/nonexistent/x\nIcon=vesk-test-app\n");
  const struct {
    const char* file;
    const char* colour;
  } cases[] = {{"themed.desktop", "#ffff0000"},
               {"file.desktop", "#ff00ff00"},
               {"link.desktop", "#ffff0000"},
               {"unthemed.desktop", "#ff0000ff"},
               {"missing-program.desktop", "#ffff0000"}};
  for (const auto& c : cases) {
    const auto result = Extract(files_ / c.file, 0);
    ASSERT_EQ(result.outcome, Outcome::Found) << c.file;
    EXPECT_EQ(Name(DrawnCentre(result.icon)), c.colour) << c.file;
    EXPECT_EQ(Extract(files_ / c.file, 1).outcome, Outcome::NoSuchIcon) << c.file;
  }
}

TEST_F(IconsTest, ADesktopEntryPastTheSizeLimitIsNotRead) {
  desktop_.AddThemeIcon("32x32/apps", "vesk-test-app", 32, "#ff0000");
  const std::string entry = "[Desktop Entry]\nType=Link\nName=x\nURL=file:///\nIcon=vesk-test-app\n";
  // Pads with a comment line so that the entry stays valid. The 3 accounts for the "# " and the
  // newline, which makes the file exactly total bytes long; total must be at least the entry's
  // length plus 3, or the subtraction wraps.
  const auto padded = [&](std::size_t total) {
    return entry + "# " + std::string(total - entry.size() - 3, 'x') + "\n";
  };
  // Exactly 1048576 bytes is still accepted and one byte more is refused, which pins the limit
  // from both sides.
  WriteText(files_ / "large.desktop", padded(1u << 20));
  WriteText(files_ / "huge.desktop", padded((1u << 20) + 1));
  EXPECT_EQ(Extract(files_ / "large.desktop", 0).outcome, Outcome::Found);
  EXPECT_EQ(Extract(files_ / "huge.desktop", 0).outcome, Outcome::NotIconContainer);
}

TEST_F(IconsTest, ProgramsWithoutIconsUseTheirLauncherThenTheirNameThenTheGenericIcon) {
  desktop_.AddThemeIcon("32x32/apps", "vesk-launcher-icon", 32, "#00ff00");
  desktop_.AddThemeIcon("32x32/apps", "vesk-named-tool", 32, "#0000ff");
  desktop_.AddThemeIcon("32x32/mimetypes", "application-x-executable", 32, "#ffff00");
  const fs::path bin = desktop_.root() / "bin";
  // Makes a shell script that its owner may execute. It has no icon of its own, so any icon found
  // must come from a launcher, from the file's name or from its type.
  const auto script = [&](const std::string& name) {
    WriteText(bin / name, "#!/bin/sh\nexit 0\n");
    fs::permissions(bin / name, fs::perms::owner_all);
    return bin / name;
  };
  const fs::path launched = script("launched-tool");
  const fs::path viaPath = script("path-tool");
  const fs::path named = script("vesk-named-tool");
  const fs::path anonymous = script("anonymous-tool");
  // A real ELF binary under a name that no launcher or theme icon uses, so it must end at the
  // generic icon just as the anonymous script does.
  fs::copy_file("/bin/true", bin / "elf-program");
  // The command is a quoted absolute path followed by a field code, and both have to be stripped
  // before it can be compared with the program's path.
  WriteText(desktop_.Applications() / "launched.desktop",
            "[Desktop Entry]\nType=Application\nName=Tool\nExec=\"" + launched.string() + "\" %F\nIcon=vesk-launcher-icon\n");
  // This launcher gives just a bare command name, which must be resolved through PATH, and it lies
  // in a subfolder of the applications folder.
  WriteText(desktop_.Applications() / "sub/path.desktop",
            "[Desktop Entry]\nType=Application\nName=P\nExec=path-tool --flag\nIcon=vesk-launcher-icon\n");
  // Copied into a string because the pointer from getenv may stop being valid once setenv changes
  // the variable.
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  // The test folder goes first so that path-tool resolves to the script made above. The earlier
  // value stays behind it, because ImageMagick and other tools may still have to be found.
  setenv("PATH", (bin.string() + ":" + oldPath).c_str(), 1);

  const struct {
    fs::path file;
    const char* colour;
  } cases[] = {{launched, "#ff00ff00"},
               {viaPath, "#ff00ff00"},
               {named, "#ff0000ff"},
               {anonymous, "#ffffff00"},
               {bin / "elf-program", "#ffffff00"}};
  for (const auto& c : cases) {
    const auto result = Extract(c.file, 0);
    ASSERT_EQ(result.outcome, Outcome::Found) << c.file;
    EXPECT_EQ(Name(DrawnCentre(result.icon)), c.colour) << c.file;
    EXPECT_EQ(Extract(c.file, 1).outcome, Outcome::NoSuchIcon) << c.file;
  }
  setenv("PATH", oldPath.c_str(), 1);
}

TEST_F(IconsTest, ALauncherInstalledWhileRunningIsFoundOnceGioReportsItOnTheEventLoop) {
  // GIO takes the XDG folders once per process; ctest runs each test in a
  // process of its own, which this one needs.
  if (fs::path(g_get_user_data_dir()) != desktop_.root() / "home")
    GTEST_SKIP() << "GIO watches the folders of an earlier test in this process";
  desktop_.AddThemeIcon("32x32/apps", "vesk-late-icon", 32, "#00ff00");
  desktop_.AddThemeIcon("32x32/mimetypes", "application-x-executable", 32, "#ffff00");
  const fs::path program = desktop_.root() / "bin" / "late-tool";
  WriteText(program, "#!/bin/sh\nexit 0\n");
  fs::permissions(program, fs::perms::owner_all);
  fs::create_directories(desktop_.Applications());
  // Extracts afresh on each call, so repeated calls show when the answer changes. A missing icon
  // gives the text "none" instead of failing, which lets the wait below go on polling.
  const auto drawn = [&] {
    const auto result = Extract(program, 0);
    return result.outcome == Outcome::Found ? Name(DrawnCentre(result.icon)) : std::string("none");
  };
  // This lookup takes place before the launcher exists, so an answer remembered from here would
  // show as yellow below and would have to be dropped when GIO reports the new file.
  ASSERT_EQ(drawn(), "#ffffff00");  // no launcher yet: the generic icon

  WriteText(desktop_.Applications() / "late.desktop",
            "[Desktop Entry]\nType=Application\nName=Late\nExec=" + program.string() + "\nIcon=vesk-late-icon\n");
  // Only GIO's report, delivered while Qt's event loop runs, lets it be seen.
  EXPECT_TRUE(QTest::qWaitFor([&] { return drawn() == "#ff00ff00"; }, 10000)) << drawn();
}

TEST_F(IconsTest, OtherFilesYieldTheirMimeIconOrNothing) {
  WriteText(files_ / "notes.txt", "just text\n");
  fs::create_directories(files_ / "folder");
  // This theme has no text icons: nothing can read the text file.
  EXPECT_EQ(Extract(files_ / "notes.txt", 0).outcome, Outcome::NotIconContainer);
  // Without any icon to offer, the file is not a container, so index 3 gets the same answer as
  // index 0. Once the theme has a text icon, index 1 becomes NoSuchIcon.
  EXPECT_EQ(Extract(files_ / "notes.txt", 3).outcome, Outcome::NotIconContainer);
  EXPECT_EQ(vesk::icons::ConsecutiveIconCount((files_ / "notes.txt").string(), 1001), 0);
  EXPECT_EQ(Extract(files_ / "folder", 0).outcome, Outcome::NotIconContainer);

  // The icons are added after the same files were looked up in vain, so a failed lookup must not
  // be remembered for good.
  desktop_.AddThemeIcon("32x32/mimetypes", "text-x-generic", 32, "#ff0000");
  desktop_.AddThemeIcon("32x32/places", "folder", 32, "#0000ff");
  const auto text = Extract(files_ / "notes.txt", 0);
  ASSERT_EQ(text.outcome, Outcome::Found);
  EXPECT_EQ(Name(DrawnCentre(text.icon)), "#ffff0000");
  EXPECT_EQ(Extract(files_ / "notes.txt", 1).outcome, Outcome::NoSuchIcon);
  const auto folder = Extract(files_ / "folder", 0);
  ASSERT_EQ(folder.outcome, Outcome::Found);
  EXPECT_EQ(Name(DrawnCentre(folder.icon)), "#ff0000ff");
}

TEST_F(IconsTest, MissingFilesAreNotIconContainers) {
  // Covers an empty path, a missing file in an existing folder and a path whose folder is missing
  // too.
  for (const std::string& file : {std::string(), (files_ / "absent.ico").string(), (files_ / "no/such.exe").string()}) {
    EXPECT_EQ(vesk::icons::ExtractIcon(file, 0).outcome, Outcome::NotIconContainer) << file;
    // A higher index must not turn the answer into NoSuchIcon, which would suggest that the file
    // could be read.
    EXPECT_EQ(vesk::icons::ExtractIcon(file, 4).outcome, Outcome::NotIconContainer) << file;
    EXPECT_EQ(vesk::icons::ConsecutiveIconCount(file, 1001), 0) << file;
  }
}

TEST_F(IconsTest, ThemeIconsScaleUpAndUseLargerSizesWhenDense) {
  desktop_.AddThemeIcon("16x16/apps", "vesk-small", 16, "#ff0000");
  desktop_.AddThemeIcon("32x32/apps", "vesk-sized", 32, "#ff0000");
  desktop_.AddThemeIcon("64x64/apps", "vesk-sized", 64, "#0000ff");
  desktop_.AddThemeSvg("vesk-vector",
                       "<svg xmlns='http://www.w3.org/2000/svg' width='32' height='32' viewBox='0 0 32 32'>"
                       "<rect width='32' height='32' fill='#ffffff'/><rect width='0.5' height='32' fill='#00ff00'/></svg>");
  // Goes through a desktop entry because a theme icon has no file of its own to pass to Extract.
  // If nothing is found, the failure is recorded with the icon's name and the icon is returned as
  // it is.
  const auto entry = [&](const std::string& icon) {
    const fs::path file = files_ / (icon + ".desktop");
    WriteText(file, "[Desktop Entry]\nType=Link\nName=x\nURL=file:///\nIcon=" + icon + "\n");
    const auto result = Extract(file, 0);
    EXPECT_EQ(result.outcome, Outcome::Found) << icon;
    return result.icon;
  };

  const QImage small = Drawn(entry("vesk-small"));
  // The theme has this icon at 16 pixels only. Colour in both corners shows it was enlarged to the
  // full 32 instead of being drawn at its own size.
  EXPECT_EQ(Name(PixelAt(small, 0, 0)), "#ffff0000");
  EXPECT_EQ(Name(PixelAt(small, 31, 31)), "#ffff0000");

  // One name exists in two sizes with different colours, so the colour tells which file was used:
  // 32 pixels at ratio 1 and 64 at ratio 2.
  const vesk::icons::Icon sized = entry("vesk-sized");
  EXPECT_EQ(Name(DrawnCentre(sized, 1.0)), "#ffff0000");
  EXPECT_EQ(Name(DrawnCentre(sized, 2.0)), "#ff0000ff");

  const QImage vector = Drawn(entry("vesk-vector"), 2.0);
  // The half-unit stripe is one pixel wide at ratio 2, so exact colours here mean that the theme's
  // SVG was rendered at 64 pixels.
  EXPECT_EQ(Name(PixelAt(vector, 0, 5)), "#ff00ff00");
  EXPECT_EQ(Name(PixelAt(vector, 1, 5)), "#ffffffff");
}

TEST_F(IconsTest, ThemeLookupSearchesTheUserDataFolder) {
  const fs::path home = desktop_.root() / "home/icons/hicolor";
  fs::create_directories(home / "32x32/apps");
  // An icon theme folder is described by its index.theme, which lists the size folders to search,
  // so the user's copy of the theme gets one too.
  fs::copy_file(desktop_.Theme() / "index.theme", home / "index.theme");
  MakePicture(home / "32x32/apps/vesk-personal.png", 32, 32, "xc:#00ff00");
  // Set up after the user's icon folder is filled, so the lookup starts with that folder present.
  vesk::icons::InitThemeLookup();
  WriteText(files_ / "e.desktop", "[Desktop Entry]\nType=Link\nName=x\nURL=file:///\nIcon=vesk-personal\n");
  const auto result = Extract(files_ / "e.desktop", 0);
  ASSERT_EQ(result.outcome, Outcome::Found);
  EXPECT_EQ(Name(DrawnCentre(result.icon)), "#ff00ff00");
}

TEST_F(IconsTest, DataFoldersFollowTheEnvironmentAsItChanges) {
  const QString home = Q(desktop_.root() / "home");
  const QString share = Q(desktop_.root() / "share");
  EXPECT_EQ(vesk::icons::XdgDataDirs(), QStringList({home, share}));
  // The new value holds a relative path, the user folder again and the share folder twice, once
  // with a trailing slash. The relative one is dropped and the repeats collapse, which leaves
  // three folders with the user's own first.
  setenv("XDG_DATA_DIRS", (share + ":relative:" + home + ":" + share + "/:/opt/data").toLocal8Bit().constData(), 1);
  EXPECT_EQ(vesk::icons::XdgDataDirs(), QStringList({home, share, QStringLiteral("/opt/data")}));
}

TEST_F(IconsTest, DrawingOnADeviceThatCannotBePaintedFails) {
  const auto result = Extract(Solid("p.png", 32, "#ff0000"), 0);
  ASSERT_EQ(result.outcome, Outcome::Found);
  // A null image has no pixels for a painter to open. The icon itself was extracted, so the false
  // result comes from the device alone.
  QImage none;
  EXPECT_FALSE(vesk::icons::DrawIcon(none, {0, 0}, result.icon));
}

}  // namespace
