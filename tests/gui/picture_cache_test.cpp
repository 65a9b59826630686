// The launcher's kept pictures: made once per version of a file, made again
// when the file changes, bounded in number.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>

#include "platform/icons/picture_cache.h"
#include "tests/gui/icon_fixtures.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using vesk::icons::Outcome;
using vesk::icons::PictureCache;
using vesk::icons::PictureResult;

class PictureCacheTest : public ::testing::Test {
 protected:
  // Counts what is made, file by file; `elsewhere` files are made as from
  // the theme, not from their own bytes.
  PictureCache::Maker CountingMaker() {
    return [this](const std::string& file, int index, int px) {
      ++made_[fs::path(file).filename().string()];
      PictureResult result = vesk::icons::ExtractIconPicture(file, index, px);
      if (fs::path(file).filename() == "elsewhere.png") result.fromFileAlone = false;
      return result;
    };
  }
  std::string Solid(const std::string& name, const char* colour) {
    return icon_fixtures::MakePicture(dir_ / name, 32, 32, std::string("xc:") + colour).string();
  }
  static QColor Centre(const PictureResult& result) { return icon_fixtures::PixelAt(result.picture, 16, 16); }

  testsupport::TempDir dir_;
  std::map<std::string, int> made_;
};

TEST_F(PictureCacheTest, AFileIsReadAgainOnlyOnceItHasChanged) {
  PictureCache cache(PictureCache::kDefaultCapacity, CountingMaker());
  const std::string file = Solid("icon.png", "#ff0000");
  EXPECT_EQ(Centre(cache.Picture(file, 0, 32)), QColor(255, 0, 0));
  EXPECT_EQ(Centre(cache.Picture(file, 0, 32)), QColor(255, 0, 0));
  EXPECT_EQ(made_["icon.png"], 1);
  EXPECT_EQ(cache.hits(), 1u);

  // Another size or icon number is a picture of its own.
  EXPECT_EQ(cache.Picture(file, 0, 64).picture.size(), QSize(64, 64));
  EXPECT_EQ(cache.Picture(file, 1, 32).outcome, Outcome::NoSuchIcon);
  EXPECT_EQ(made_["icon.png"], 3);

  // Rewritten with the same length: the modification time tells.
  const auto written = fs::last_write_time(file);
  Solid("icon.png", "#00ff00");
  fs::last_write_time(file, written + std::chrono::seconds(1));
  EXPECT_EQ(Centre(cache.Picture(file, 0, 32)), QColor(0, 255, 0));
  EXPECT_EQ(made_["icon.png"], 4);
  EXPECT_EQ(cache.Picture(file, 1, 32).outcome, Outcome::NoSuchIcon);
  EXPECT_EQ(made_["icon.png"], 5);

  // Gone, then back: neither is kept from before.
  fs::remove(file);
  EXPECT_EQ(cache.Picture(file, 0, 32).outcome, Outcome::NotIconContainer);
  Solid("icon.png", "#0000ff");
  EXPECT_EQ(Centre(cache.Picture(file, 0, 32)), QColor(0, 0, 255));
}

TEST_F(PictureCacheTest, OnlyPicturesOfTheFileAloneAreKeptAndAtMostTheCapacity) {
  PictureCache cache(2, CountingMaker());
  const std::string elsewhere = Solid("elsewhere.png", "#ff0000");
  cache.Picture(elsewhere, 0, 32);
  cache.Picture(elsewhere, 0, 32);
  EXPECT_EQ(made_["elsewhere.png"], 2);
  EXPECT_EQ(cache.size(), 0u);

  const std::string a = Solid("a.png", "#ff0000");
  const std::string b = Solid("b.png", "#00ff00");
  const std::string c = Solid("c.png", "#0000ff");
  cache.Picture(a, 0, 32);
  cache.Picture(b, 0, 32);
  cache.Picture(a, 0, 32);  // a used last: b goes first
  cache.Picture(c, 0, 32);
  EXPECT_EQ(cache.size(), 2u);
  cache.Picture(a, 0, 32);
  cache.Picture(c, 0, 32);
  EXPECT_EQ(made_["a.png"], 1);
  EXPECT_EQ(made_["c.png"], 1);
  cache.Picture(b, 0, 32);
  EXPECT_EQ(made_["b.png"], 2);
}

}  // namespace
