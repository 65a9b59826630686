// Drawing launcher entry icons at their slots, and counting icons.
#include <gtest/gtest.h>

#include <QPainter>
#include <filesystem>

#include "common/entry_icon.h"
#include "settings/debug_log.h"
#include "tests/gui/icon_fixtures.h"

namespace {

namespace fs = std::filesystem;
using namespace icon_fixtures;

// These tests paint a red 32-pixel icon onto a canvas of one known colour and work out what was
// drawn by comparing each pixel with that colour. The fixture builds its icon files in a private
// folder and empties the debug log before each test, so a log check sees only what its own test
// caused. The log and the failure-logging switch outlive a single call, so the order of calls
// within a test matters.
const QColor kCanvas(0, 0, 15);

class EntryIconTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(files_);
    vesk::ClearDebugLog();
  }

  fs::path RedIco() {
    const fs::path png = MakePicture(files_ / "red.png", 32, 32, "xc:#ff0000", {"-alpha", "on"});
    return MakeIco(files_ / "red.ico", {{png, 32}});
  }

  PrivateDesktop desktop_;
  // Must stay declared after desktop_, because members are initialised in declaration order and
  // this path is built from its root.
  fs::path files_ = desktop_.root() / "files";
};

QImage Canvas(int width, int height) {
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  image.fill(kCanvas);
  return image;
}

// The bounding box of the pixels that are no longer the canvas colour.
QRect PaintedArea(const QImage& image) {
  // Starts as a null rectangle, which a union ignores: the first changed pixel becomes the area,
  // and an untouched image returns null.
  QRect area;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixelColor(x, y) != kCanvas) area |= QRect(x, y, 1, 1);
  return area;
}

TEST_F(EntryIconTest, SlotsPlaceTheIconInTheirCell) {
  const fs::path ico = RedIco();
  // Slot 0 is the bare origin. From slot 1 on, cells are 44 pixels apart, start at 6 and run down
  // five to a column: slot 7 is six cells after slot 1, so column 1, row 1, giving (50, 50).
  const struct {
    std::int16_t slot;
    QPoint at;
  } cases[] = {{0, {0, 0}},   {1, {6, 6}},   {2, {6, 50}},   {5, {6, 182}},
               {6, {50, 6}},  {7, {50, 50}}, {10, {50, 182}}};
  for (const auto& c : cases) {
    EXPECT_EQ(vesk::EntryIconSlot(c.slot), c.at) << "slot " << c.slot;
    // A fresh canvas for each case keeps earlier icons out of the box. The furthest icon ends at
    // 82 by 214, so none is clipped.
    QImage target = Canvas(100, 230);
    vesk::DrawEntryIcon(target, ico.string(), 0, c.slot);
    EXPECT_EQ(PaintedArea(target), QRect(c.at, QSize(32, 32))) << "slot " << c.slot;
    EXPECT_EQ(target.pixelColor(c.at + QPoint(16, 16)), QColor(255, 0, 0)) << "slot " << c.slot;
  }
  EXPECT_TRUE(vesk::DebugLogText().empty());
}

TEST_F(EntryIconTest, FilesWithoutTheIconDrawNothingAndLogNothing) {
  const fs::path ico = RedIco();
  WriteText(files_ / "notes.txt", "text\n");
  // The icon file holds a single icon at index 0, so index 1 is the first one past its end.
  const struct {
    fs::path file;
    std::int16_t index;
  } cases[] = {{ico, 3}, {ico, 1}, {files_ / "notes.txt", 0}, {files_ / "absent.ico", 0}, {fs::path(), 0}};
  for (const auto& c : cases) {
    QImage target = Canvas(44, 44);
    vesk::DrawEntryIcon(target, c.file.string(), c.index, 1);
    EXPECT_TRUE(PaintedArea(target).isNull()) << c.file << " " << c.index;
  }
  EXPECT_TRUE(vesk::DebugLogText().empty());
}

TEST_F(EntryIconTest, TheFileNameKeepsItsCase) {
  const fs::path ico = RedIco();
  const fs::path mixed = files_ / "Mixed.ico";
  fs::copy_file(ico, mixed);
  // Both calls share this canvas, so the first must leave it blank.
  QImage target = Canvas(32, 32);
  vesk::DrawEntryIcon(target, (files_ / "MIXED.ICO").string(), 0, 0);
  EXPECT_TRUE(PaintedArea(target).isNull());
  vesk::DrawEntryIcon(target, mixed.string(), 0, 0);
  EXPECT_EQ(PaintedArea(target), QRect(0, 0, 32, 32));
}

TEST_F(EntryIconTest, ADrawingThatCannotBeMadeIsLoggedAndSkipped) {
  const fs::path ico = RedIco();
  QImage null;
  vesk::DrawEntryIcon(null, ico.string(), 0, 0);
  EXPECT_EQ(vesk::DebugLogText(), "GetFileIconError\r\n");

  QImage target = Canvas(32, 32);
  QPainter inactive;
  vesk::DrawEntryIcon(inactive, ico.string(), 0, 0);
  // The log is not cleared in between, so the second failure adds a line to the first.
  EXPECT_EQ(vesk::DebugLogText(), "GetFileIconError\r\nGetFileIconError\r\n");

  // Nothing to draw is no failure, even on a device that cannot be painted.
  vesk::DrawEntryIcon(null, (files_ / "absent.ico").string(), 0, 0);
  EXPECT_EQ(vesk::DebugLogText(), "GetFileIconError\r\nGetFileIconError\r\n");

  QPainter painter(&target);
  vesk::DrawEntryIcon(painter, ico.string(), 0, 0);
  // Drawing is finished before the pixels are read.
  painter.end();
  EXPECT_EQ(target.pixelColor(16, 16), QColor(255, 0, 0));
}

TEST_F(EntryIconTest, TheMoveUtilityLogsNoDrawingThatCannotBeMade) {
  const fs::path ico = RedIco();
  vesk::SetEntryIconFailureLogging(false);
  QImage null;
  vesk::DrawEntryIcon(null, ico.string(), 0, 3);
  QPainter inactive;
  vesk::DrawEntryIcon(inactive, ico.string(), 0, 3);
  // Switched back on before the test ends, since later tests in the process expect failures to be
  // logged.
  vesk::SetEntryIconFailureLogging(true);
  EXPECT_EQ(vesk::DebugLogText(), "");
}

TEST_F(EntryIconTest, CountIconsCountsConsecutiveIconsUpTo1001) {
  const fs::path ico = RedIco();
  const fs::path tiny = MakeIco(files_ / "tiny.ico", {{MakePicture(files_ / "t.png", 16, 16, "xc:#00ff00"), 1}});
  std::string many;
  // More icons than the limit, so a result of 1001 shows the cap and not the real number.
  for (int id = 1; id <= 1500; ++id) many += RcIcon(std::to_string(id), tiny);
  WriteText(files_ / "notes.txt", "text\n");

  // A file without icons gives -1, not 0, whether it is text, absent or a library holding only
  // strings.
  const struct {
    fs::path file;
    std::int16_t count;
  } cases[] = {
      {files_ / "notes.txt", -1},
      {files_ / "absent.dll", -1},
      {ico, 1},
      {MakeLibrary(files_, "one", RcIcon("1", ico)), 1},
      {MakeLibrary(files_, "two", RcIcon("1", ico) + RcIcon("2", tiny)), 2},
      {MakeLibrary(files_, "empty", "STRINGTABLE\nBEGIN\n 1 \"x\"\nEND\n"), -1},
      {MakeLibrary(files_, "many", many), 1001},
  };
  for (const auto& c : cases) EXPECT_EQ(vesk::CountEntryIcons(c.file.string()), c.count) << c.file;
}

}  // namespace
