// Registering files on the launcher buttons: the entry a file gives, and
// drops on the real buttons followed by a mouse movement.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "bar/launcher/entry_from_file.h"
#include "platform/glib/desktop_entry.h"
#include "platform/controls/ribbon_button.h"
#include "tests/gui/launcher_fixture.h"
#include "tests/support/store_fixture.h"

namespace {

using namespace vesk;
using launcher_fixture::LauncherTest;
using testsupport::CentrePixel;
using testsupport::IconFile;
namespace fs = std::filesystem;

TEST(EntryForFile, TitleCommandFolderAndIconComeFromThePath) {
  struct Case {
    const char* path;
    const char* title;
    const char* folder;
  };
  // A backslash is a character of a Linux file name, not a separator.
  const Case cases[] = {
      {"/usr/local/bin/make", "make", "/usr/local/bin"},
      {"/home/a/report.old.txt", "report.old", "/home/a"},
      {"/home/a/My Files/memo.txt", "memo", "/home/a/My Files"},
      {"/notes", "notes", "/"},
      {"/home/a/.profile", ".profile", "/home/a"},
      {"/home/u/a\\b.txt", "a\\b", "/home/u"},
      {"/home/u/C:\\WINDOWS\\NOTEPAD.EXE", "C:\\WINDOWS\\NOTEPAD", "/home/u"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EntryForFile(c.path), (LauncherEntry{c.title, c.path, c.folder, c.path, 0})) << c.path;
  }
}

class DesktopEntryTitle : public testing::Test {
 protected:
  testsupport::TempDir dir_;
  std::optional<std::string> savedLanguage_;

  void SetUp() override {
    if (const char* language = std::getenv("LANGUAGE")) savedLanguage_ = language;
  }
  void TearDown() override {
    if (savedLanguage_) {
      setenv("LANGUAGE", savedLanguage_->c_str(), 1);
    } else {
      unsetenv("LANGUAGE");
    }
  }
  std::string Write(const std::string& name, const std::string& text) {
    const fs::path path = dir_ / name;
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }
};

TEST_F(DesktopEntryTitle, IsTheNameInTheUsersLanguage) {
  const std::string entry = Write("org.example.Editor.desktop",
                                  "[Desktop Entry]\nType=Application\nName=Text Editor\nName[ja]=テキストエディタ\n"
                                  "Exec=editor %F\n");
  setenv("LANGUAGE", "ja_JP", 1);
  EXPECT_EQ(TitleForFile(entry), "テキストエディタ");
  setenv("LANGUAGE", "de", 1);
  EXPECT_EQ(TitleForFile(entry), "Text Editor");
  const LauncherEntry registered = EntryForFile(entry);
  EXPECT_EQ(registered.Command, entry);
  EXPECT_EQ(registered.IconFileName, entry);

  EXPECT_EQ(TitleForFile(Write("LINK.DESKTOP", "[Desktop Entry]\nType=Link\nName=Home page\nURL=x\n")), "Home page");
}

// Files that are no readable desktop entry keep their base name, at once.
TEST_F(DesktopEntryTitle, FallsBackToTheBaseNameForAnythingElse) {
  EXPECT_EQ(TitleForFile(Write("nameless.desktop", "[Desktop Entry]\nType=Application\nExec=x\n")), "nameless");
  EXPECT_EQ(TitleForFile(Write("garbage.desktop", std::string("\x7f" "ELF\0\0\xff\xfe[", 10))), "garbage");
  EXPECT_EQ(TitleForFile(Write("other.desktop", "[Other Group]\nName=Not this\n")), "other");
  EXPECT_EQ(TitleForFile((dir_ / "missing.desktop").string()), "missing");

  // Too large to be a desktop entry: not read, although it starts like one.
  std::string large = "[Desktop Entry]\nName=Large\n";
  large.resize(vesk::glib::kLargestDesktopEntry + 1, '#');
  EXPECT_EQ(TitleForFile(Write("large.desktop", large)), "large");

  // A pipe would block a plain open forever.
  const fs::path pipe = dir_ / "pipe.desktop";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_EQ(TitleForFile(pipe.string()), "pipe");
  fs::create_directory(dir_ / "folder.desktop");
  EXPECT_EQ(TitleForFile((dir_ / "folder.desktop").string()), "folder");
}

// --- drops on the real buttons ------------------------------------------------

class DropTest : public LauncherTest {
 protected:
  // Drag-enter, drag-move and drop of the urls on launcher button i, as the
  // window system delivers them; tells whether the drag was taken, and how.
  struct DragResult {
    bool entered = false;
    bool dropped = false;
    Qt::DropAction action = Qt::IgnoreAction;
  };
  static DragResult Drag(frmVesk& bar, int i, const QList<QUrl>& urls,
                         Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction,
                         const QString& text = {}) {
    QMimeData data;
    if (!urls.isEmpty()) data.setUrls(urls);
    if (!text.isEmpty()) data.setText(text);
    vesk::controls::RibbonButton* button = bar.launcher().rbnIcon[i];
    const QPoint centre = button->rect().center();
    DragResult result;
    QDragEnterEvent enter(centre, offered, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(button, &enter);
    result.entered = enter.isAccepted();
    if (!result.entered) return result;
    QDragMoveEvent move(centre, offered, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(button, &move);
    QDropEvent drop(QPointF(centre), offered, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(button, &drop);
    result.dropped = drop.isAccepted();
    result.action = drop.dropAction();
    return result;
  }
  static void MoveOver(frmVesk& bar, int i) {
    QTest::mouseMove(bar.launcher().rbnIcon[i], bar.launcher().rbnIcon[i]->rect().center() + QPoint(1, 1));
    QApplication::processEvents();
  }
  static QUrl File(const std::string& path) { return QUrl::fromLocalFile(QString::fromStdString(path)); }
};

TEST_F(DropTest, AFileDroppedOnAButtonBecomesItsEntryAtTheNextMovement) {
  const std::string red = IconFile(store_.dir(), "red tool.png", Qt::red);
  const std::string other = IconFile(store_.dir(), "other.png", Qt::green);
  auto bar = StartBar();
  ASSERT_EQ(bar->entries().Store(3, {"Old", "old", "/old", other, 4}), vesk::registry::kSuccess);

  // Three files: the first counts. Offered a move too, the bar takes a copy.
  const DragResult result = Drag(*bar, 2, {File(red), File(other), File("/etc/hostname")});
  EXPECT_TRUE(result.entered);
  EXPECT_TRUE(result.dropped);
  EXPECT_EQ(result.action, Qt::CopyAction);
  EXPECT_EQ(bar->launcher().DropPending, 1);
  EXPECT_EQ(bar->launcher().DroppedPath, red);
  EXPECT_EQ(StoredEntry(3).Title, "Old") << "the drop alone writes nothing";

  MoveOver(*bar, 2);
  const LauncherEntry expected{"red tool", red, store_.dir().string(), red, 0};
  EXPECT_EQ(bar->launcher().DropPending, 0);
  EXPECT_EQ(bar->launcher().SelectedEntry, 3);
  EXPECT_EQ(bar->entries().entry(3), expected);
  EXPECT_EQ(StoredEntry(3), expected);
  EXPECT_EQ(CentrePixel(bar->launcher().rbnIcon[2]->picture()), QColor(Qt::red).rgb());
  EXPECT_EQ(bar->launcher().rbnIcon[2]->accessibleName(), "red tool");
  EXPECT_TRUE(messages_.empty());

  // Ordinary movement afterwards registers nothing.
  MoveOver(*bar, 4);
  EXPECT_EQ(StoredEntry(5), LauncherEntry{});
}

TEST_F(DropTest, OnlyLocalFilesAndFoldersAreTaken) {
  auto bar = StartBar();
  const fs::path folder = store_.dir() / "Some Folder";
  fs::create_directory(folder);
  EXPECT_FALSE(Drag(*bar, 0, {QUrl("https://example.org/tool.exe")}).entered);
  EXPECT_FALSE(Drag(*bar, 0, {QUrl("https://example.org/a"), File("/etc/hostname")}).entered);
  EXPECT_FALSE(Drag(*bar, 0, {}, Qt::CopyAction, "/etc/hostname").entered);
  EXPECT_FALSE(Drag(*bar, 0, {File("/etc/hostname")}, Qt::MoveAction).entered) << "a move only is refused";
  EXPECT_EQ(bar->launcher().DropPending, 0);

  // A folder, as a file window names it with a trailing separator; a
  // source that offers only a link.
  const DragResult result = Drag(*bar, 0, {QUrl::fromLocalFile(QString::fromStdString(folder.string() + "/"))},
                                 Qt::LinkAction);
  EXPECT_TRUE(result.dropped);
  EXPECT_EQ(result.action, Qt::LinkAction);
  MoveOver(*bar, 0);
  EXPECT_EQ(StoredEntry(1), (LauncherEntry{"Some Folder", folder.string(), store_.dir().string(), folder.string(), 0}));
}

// The entry goes to the button the pointer next moves over, on the page
// shown then; a second drop before that replaces the first.
TEST_F(DropTest, TheNextButtonMovedOverGetsTheLastDrop) {
  const std::string first = IconFile(store_.dir(), "first.png", Qt::red);
  const std::string second = IconFile(store_.dir(), "second.png", Qt::blue);
  auto bar = StartBar();
  Drag(*bar, 2, {File(first)});
  Drag(*bar, 2, {File(second)});
  bar->launcher().rbnPage[2]->click();
  MoveOver(*bar, 5);
  EXPECT_EQ(bar->launcher().SelectedEntry, 16);
  EXPECT_EQ(StoredEntry(16).Command, second);
  EXPECT_EQ(StoredEntry(3), LauncherEntry{});
  EXPECT_EQ(CentrePixel(bar->launcher().rbnIcon[5]->picture()), QColor(Qt::blue).rgb());
}

TEST_F(DropTest, WithFastPageSwitchingTheIconListIsRenewed) {
  const std::string green = IconFile(store_.dir(), "green.png", Qt::green);
  auto bar = StartBar();
  testsupport::ChangeSettings(bar->settings(), [](SettingsRecord& settings) { settings.Page.PageChangeAccelerate = 1; });
  bar->launcher().imlIconList.clear();
  for (int n = 1; n <= kEntryCount; ++n) bar->launcher().LoadEntryIcon(n);

  Drag(*bar, 9, {File(green)});
  MoveOver(*bar, 9);
  ASSERT_EQ(bar->launcher().imlIconList.size(), 150u);
  EXPECT_EQ(CentrePixel(bar->launcher().imlIconList[9]), QColor(Qt::green).rgb());
  EXPECT_EQ(CentrePixel(bar->launcher().imlIconList[8]), IconCanvasColor.rgb());
  fs::remove(green);
  bar->launcher().rbnPage[2]->click();
  bar->launcher().rbnPage[1]->click();
  EXPECT_EQ(CentrePixel(bar->launcher().rbnIcon[9]->picture()), QColor(Qt::green).rgb()) << "shown from the list";
}

// The buttons show what the store holds: an entry it did not take is said
// so, and the button keeps the entry it had.
TEST_F(DropTest, AnEntryThatCannotBeStoredIsSaidSoAndNotShown) {
  const std::string red = IconFile(store_.dir(), "red.png", Qt::red);
  auto bar = StartBar();
  const QRgb before = CentrePixel(bar->launcher().rbnIcon[1]->picture());
  // Every write refused from here on, as a full disk would.
  for (const char* when : {"INSERT", "UPDATE"})
    testsupport::RunSql(store_.dir() / "user.db", std::string("CREATE TRIGGER refuse_") + when + " BEFORE " + when +
                                                      " ON vals BEGIN SELECT RAISE(ABORT, 'refused'); END;");
  Drag(*bar, 1, {File(red)});
  MoveOver(*bar, 1);
  EXPECT_EQ(bar->entries().entry(2), LauncherEntry{});
  EXPECT_EQ(CentrePixel(bar->launcher().rbnIcon[1]->picture()), before);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].text, QString::fromUtf8("ﾚｼﾞｽﾄﾘのｱｸｾｽに失敗しました。"));
  EXPECT_EQ(messages_[0].icon, vesk::system::MessageIcon::Error);
}

}  // namespace
