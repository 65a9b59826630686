// The registration dialog on real widgets: opening, icon counting and the
// preview, the three choosers, Update (also by Esc), OK and Cancel, and the
// right button that opens it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <QHeaderView>
#include <filesystem>
#include <fstream>

#include "bar/launcher/frm_app_set.h"
#include "platform/controls/common_dialog.h"
#include "platform/controls/ribbon_button.h"
#include "platform/system/twips.h"
#include "tests/gui/file_chooser.h"
#include "tests/gui/icon_fixtures.h"
#include "tests/gui/launcher_fixture.h"
#include "tests/gui/modal.h"

namespace {

using namespace vesk;
using launcher_fixture::LauncherTest;
using testsupport::AcceptFile;
using testsupport::CentrePixel;
using testsupport::IconFile;
using testsupport::WithModal;
using vesk::system::TwipsToPixelRect;
namespace fs = std::filesystem;

QString U(const char* text) { return QString::fromUtf8(text); }

// The filter text is a list of pairs split at '|', a description and its patterns, with ';'
// between patterns turned into a space. "*.*" has to become "*" because in Qt it would leave out
// names without a dot. A description without patterns at the end, such as "dangling", is dropped,
// and an empty text gives no filters.
TEST(CommonDialogFilter, PairsBecomeNameFiltersAndStarDotStarEveryFile) {
  EXPECT_EQ(vesk::controls::NameFilters(U("実行可能形式ﾌｧｲﾙ(*.exe;*.com)|*.EXE;*.COM|全てのﾌｧｲﾙ(*.*)|*.*")),
            (QStringList{U("実行可能形式ﾌｧｲﾙ(*.exe;*.com) (*.EXE *.COM)"), U("全てのﾌｧｲﾙ(*.*) (*)")}));
  EXPECT_EQ(vesk::controls::NameFilters("Desktop|*.desktop|All|*"), (QStringList{"Desktop (*.desktop)", "All (*)"}));
  EXPECT_TRUE(vesk::controls::NameFilters("").isEmpty());
  EXPECT_EQ(vesk::controls::NameFilters("odd|*.a|dangling"), QStringList{"odd (*.a)"});
}

// Runs the registration dialog against a real bar and a private store. The tests compare three
// places that can differ: the dialog's boxes, the bar's entries in memory (`bar_->entries()`) and
// the key tree (`StoredEntry`). Files made for a test go into `files_`, inside the private store's
// folder.
class AppSetTest : public LauncherTest {
 protected:
  std::unique_ptr<frmVesk> bar_;
  fs::path files_;

  void SetUp() override {
    LauncherTest::SetUp();
    bar_ = StartBar();
    files_ = store_.dir() / "files";
    fs::create_directories(files_);
  }
  void TearDown() override {
    // The bar has to go before the base fixture is taken down; left to the member's destructor, it
    // would outlive LauncherTest::TearDown.
    bar_.reset();
    LauncherTest::TearDown();
  }

  // The dialog for entry n, shown as the right button shows it.
  std::unique_ptr<frmAppSet> Open(int n) {
    // The dialog takes no entry number: it reads SelectedEntry, which must therefore be set before
    // it is constructed. It is opened with show() and not exec(), so the test goes on while it is
    // up.
    bar_->launcher().SelectedEntry = static_cast<std::int16_t>(n);
    auto dialog = std::make_unique<frmAppSet>(bar_->launcher());
    dialog->show();
    return dialog;
  }

  // An icon library whose icons are the colours given, in order.
  std::string Library(const std::string& name, const std::vector<std::string>& colours) {
    std::vector<icon_fixtures::NeIconGroup> groups;
    for (std::size_t i = 0; i < colours.size(); ++i) {
      const fs::path png = icon_fixtures::MakePicture(files_ / (colours[i] + ".png"), 32, 32, "xc:" + colours[i]);
      const fs::path ico = icon_fixtures::MakeIco(files_ / (colours[i] + ".ico"), {{png, 32}});
      // The bytes are read within the round, so a colour given twice may overwrite its own files:
      // forty times "lime" still makes forty groups. The groups are numbered from 1, while the
      // slider counts icons from 0.
      groups.push_back({std::nullopt, static_cast<std::uint16_t>(i + 1), icon_fixtures::ReadBytes(ico)});
    }
    const fs::path library = files_ / name;
    icon_fixtures::WriteBytes(library, icon_fixtures::WriteNeIconLibrary(groups));
    return library.string();
  }

  static QColor PreviewColor(const frmAppSet& dialog) {
    // The preview is 44 pixels wide and high and the icon 32, which leaves a margin of (44 - 32) /
    // 2 = 6. The point 6 + 16 = 22 is the icon's centre.
    return dialog.picIcon->pixmap().toImage().pixelColor(6 + 16, 6 + 16);
  }

  // Runs a chooser button; `choose` gets the open file dialog and accepts
  // or rejects it.
  static void Choose(QPushButton* button, const std::function<void(QFileDialog&)>& choose) {
    // The click returns when the chooser is closed, so `choose` is called while the click is still
    // running. A chooser that `choose` leaves open is rejected below, or the click would not come
    // back.
    WithModal([button] { button->click(); },
              [&](QWidget* modal) {
                auto* chooser = qobject_cast<QFileDialog*>(modal);
                ASSERT_NE(chooser, nullptr);
                choose(*chooser);
                if (chooser->isVisible()) chooser->reject();
              });
  }
};

TEST_F(AppSetTest, OpensOnAnEmptyEntryWithEveryControlOfTheForm) {
  auto dialog = Open(1);
  EXPECT_EQ(dialog->windowTitle(), U("ｱﾌﾟﾘｹｰｼｮﾝ登録設定"));
  // Sizes and places are given in twips, 1440 to the inch, and go through the same conversion that
  // the dialog is measured by, so no pixel numbers are fixed here.
  EXPECT_EQ(dialog->size(), TwipsToPixelRect(0, 0, 5550, 3585).size());
  EXPECT_EQ(dialog->font().family(), U("ＭＳ Ｐゴシック"));
  EXPECT_EQ(dialog->tabAppDef->tabText(0), U("ｱﾌﾟﾘｹｰｼｮﾝ"));
  EXPECT_EQ(dialog->tabAppDef->tabText(1), U("ｱｲｺﾝ"));
  EXPECT_EQ(dialog->tabAppDef->geometry(), TwipsToPixelRect(120, 120, 5295, 2895));

  struct Control {
    QWidget* widget;
    const char* caption;
    double left, top;  // twips, from the tab control's corner or the window's
  };
  const Control controls[] = {
      {dialog->lblTitle, "ﾀｲﾄﾙ(&T)", 120, 480},          {dialog->cmdClear, "ｸﾘｱ(&C)", 3720, 720},
      {dialog->lblCommand, "ｺﾏﾝﾄﾞﾗｲﾝ(&L)", 120, 1200},    {dialog->cmdRef, "参照(&R)...", 3720, 1200},
      {dialog->cmdPath, "ﾊﾟｽ変更(&P)...", 3720, 1680},    {dialog->lblPath, "起動時のﾊﾟｽ(&P)", 120, 1920},
      {dialog->lblIconFIle, "ｱｲｺﾝﾌｧｲﾙ名(&I)", 120, 600}, {dialog->cmdIconRef, "参照(&R)...", 3720, 840},
      {dialog->lblIconSel, "ｱｲｺﾝの選択(&S)", 120, 1440}, {dialog->cmdOk, "OK", 1200, 3120},
      {dialog->cmdCancel, "ｷｬﾝｾﾙ", 2640, 3120},          {dialog->cmdRenew, "更新(&A)", 4080, 3120},
  };
  for (const Control& c : controls) {
    // Each widget in the table must be a QLabel or a QPushButton; for another kind both casts give
    // null and the test would crash.
    const QString caption = qobject_cast<QLabel*>(c.widget) ? qobject_cast<QLabel*>(c.widget)->text()
                                                           : qobject_cast<QPushButton*>(c.widget)->text();
    EXPECT_EQ(caption, U(c.caption)) << c.caption;
    // A control whose parent is the dialog is measured from the window's corner, the others from
    // the tab control's corner.
    const QWidget* origin = c.widget->parentWidget() == dialog.get() ? static_cast<QWidget*>(dialog.get())
                                                                     : dialog->tabAppDef;
    // The controls on a tab are children of its page, so their own pos() would leave out the
    // page's offset. Both points are mapped to the window first and then subtracted.
    EXPECT_EQ(c.widget->mapTo(origin->window(), QPoint()) - origin->mapTo(origin->window(), QPoint()),
              TwipsToPixelRect(c.left, c.top, 0, 0).topLeft())
        << c.caption;
  }
  EXPECT_EQ(dialog->picIcon->size(), QSize(44, 44));

  for (QLineEdit* box : {dialog->txtTitle, dialog->txtCommand, dialog->txtPath, dialog->txtIconFile})
    EXPECT_TRUE(box->text().isEmpty()) << box->objectName().toStdString();
  EXPECT_FALSE(dialog->sldIcon->isEnabled());
  EXPECT_TRUE(dialog->lblIconNum->text().isEmpty());
  // focusWidget() names the dialog's focus child even when the window system has not made the
  // dialog active, so the check does not depend on activation.
  EXPECT_EQ(dialog->focusWidget(), dialog->txtTitle);
}

TEST_F(AppSetTest, CountsTheIconsOfTheIconFile) {
  const std::string one = IconFile(store_.dir(), "one.png", Qt::red);
  const std::string two = Library("two.icl", {"red", "blue"});
  const std::string many = Library("many.icl", std::vector<std::string>(40, "lime"));
  struct Case {
    std::string file;
    bool enabled;
    int maximum;  // -1: left as it was
    const char* text;
    std::optional<QColor> preview;
  };
  // The cases share one dialog and their order counts: the blank name comes last and must leave
  // the maximum of 39 from the case before it. With several icons the maximum is the last index,
  // so 2 icons give 1 and 40 give 39; with one icon or none it is 1 too, but the slider is
  // disabled.
  const Case cases[] = {
      {(files_ / "missing.ico").string(), false, 1, "ｱｲｺﾝはありません", std::nullopt},
      {one, false, 1, "1個あります", QColor(Qt::red)},
      {two, true, 1, "2個あります", QColor(Qt::red)},
      {many, true, 39, "40個あります", QColor(0, 255, 0)},
      {"   ", false, -1, "", std::nullopt},
  };
  auto dialog = Open(1);
  // Without an icon the preview shows the plain button colour, which stands in for the missing
  // colour of a case.
  const QColor bare = dialog->palette().color(QPalette::Button);
  for (const Case& c : cases) {
    // Setting the text is enough to start the count; no key or button is needed.
    dialog->txtIconFile->setText(QString::fromStdString(c.file));
    EXPECT_EQ(dialog->sldIcon->isEnabled(), c.enabled) << c.file;
    if (c.maximum >= 0) {
      EXPECT_EQ(dialog->sldIcon->maximum(), c.maximum) << c.file;
    }
    EXPECT_EQ(dialog->sldIcon->value(), 0) << c.file;
    EXPECT_EQ(dialog->lblIconNum->text(), U(c.text)) << c.file;
    EXPECT_EQ(PreviewColor(*dialog), c.preview.value_or(bare)) << c.file;
  }

  // The slider picks the icon shown; typing in the file box starts again at
  // icon 0 and counts anew at every key.
  dialog->txtIconFile->setText(QString::fromStdString(two));
  // Moving the slider off 0 gives the check of the restart below something to show.
  dialog->sldIcon->setValue(1);
  EXPECT_EQ(PreviewColor(*dialog), QColor(Qt::blue));
  // The icon tab is brought to the front so that the box is visible when it gets the keys.
  dialog->tabAppDef->setCurrentIndex(1);
  // The cursor stands at the end after setText, so the key turns "two.icl" into the name of a file
  // that does not exist. Backspace restores the name, and the slider is then at 0 and not back at
  // 1.
  QTest::keyClick(dialog->txtIconFile, Qt::Key_X);
  EXPECT_EQ(dialog->lblIconNum->text(), U("ｱｲｺﾝはありません"));
  QTest::keyClick(dialog->txtIconFile, Qt::Key_Backspace);
  EXPECT_EQ(dialog->lblIconNum->text(), U("2個あります"));
  EXPECT_EQ(dialog->sldIcon->value(), 0);
  EXPECT_EQ(PreviewColor(*dialog), QColor(Qt::red));
}

TEST_F(AppSetTest, OpensWithTheEntrysFieldsAndIcon) {
  const std::string two = Library("two.icl", {"red", "blue"});
  // Icon number 1 is the second icon, blue. Opening must restore it, although a change of the file
  // box sets the slider back to 0.
  ASSERT_EQ(bar_->entries().Store(7, {"Viewer", "/usr/bin/viewer --quiet", "/srv", two, 1}), vesk::registry::kSuccess);
  auto dialog = Open(7);
  EXPECT_EQ(dialog->txtTitle->text(), "Viewer");
  EXPECT_EQ(dialog->txtCommand->text(), "/usr/bin/viewer --quiet");
  EXPECT_EQ(dialog->txtPath->text(), "/srv");
  EXPECT_EQ(dialog->txtIconFile->text(), QString::fromStdString(two));
  EXPECT_EQ(dialog->sldIcon->value(), 1);
  EXPECT_EQ(PreviewColor(*dialog), QColor(Qt::blue));

  // A stored number beyond the file's icons selects the last one.
  ASSERT_EQ(bar_->entries().Store(8, {"Viewer", "", "", two, 5}), vesk::registry::kSuccess);
  // The file has icons 0 and 1, so the stored 5 is brought down to 1.
  EXPECT_EQ(Open(8)->sldIcon->value(), 1);
}

// Drawn once on opening: a half-transparent icon shows as after a move of
// the slider, not darker from a second drawing over the first.
TEST_F(AppSetTest, TheOpeningPreviewIsDrawnOnce) {
  std::vector<icon_fixtures::NeIconGroup> groups;
  // Two equal icons are needed so that the slider can move away and back while the picture to
  // compare stays the same.
  for (std::uint16_t id : {1, 2}) {
    const fs::path png = icon_fixtures::MakePicture(files_ / ("half" + std::to_string(id) + ".png"), 32, 32,
                                                    "xc:rgba(255,0,0,0.5)");
    groups.push_back({std::nullopt, id, icon_fixtures::ReadBytes(icon_fixtures::MakeIco(files_ / "half.ico", {{png, 32}}))});
  }
  const fs::path library = files_ / "half.icl";
  icon_fixtures::WriteBytes(library, icon_fixtures::WriteNeIconLibrary(groups));
  ASSERT_EQ(bar_->entries().Store(3, {"Half", "", "", library.string(), 1}), vesk::registry::kSuccess);
  auto dialog = Open(3);
  // One drawing at half opacity leaves half of the background showing; a second one on top would
  // leave a quarter, and the colours compared below would differ.
  const QColor opened = PreviewColor(*dialog);
  // A slider reports a value only when it changes, so it goes to 0 first; setting 1 at once would
  // draw nothing.
  dialog->sldIcon->setValue(0);
  dialog->sldIcon->setValue(1);
  EXPECT_EQ(PreviewColor(*dialog), opened);
  // Were the icon opaque, a second drawing would not show and the comparison above would prove
  // nothing.
  EXPECT_NE(opened, QColor(Qt::red)) << "the preview shows the icon half-transparent";
}

TEST_F(AppSetTest, TypingStopsAtTheLimitsButStoredTextsShowWhole) {
  // 150 characters are beyond the title's typing limit of 100. QLineEdit::setMaxLength(100) would
  // cut such a text when it is set, so the limit has to act on typing and leave a stored text
  // whole.
  ASSERT_EQ(bar_->entries().Store(2, {.Title = std::string(150, 't')}), vesk::registry::kSuccess);
  auto dialog = Open(2);
  EXPECT_EQ(dialog->txtTitle->text().size(), 150);
  QTest::keyClick(dialog->txtTitle, Qt::Key_End);
  QTest::keyClicks(dialog->txtTitle, "more");
  EXPECT_EQ(dialog->txtTitle->text().size(), 150);

  struct Limit {
    QLineEdit* box;
    int limit;
  };
  // The long title is removed so that typing starts from an empty box.
  dialog->txtTitle->clear();
  for (const Limit& l : {Limit{dialog->txtTitle, 100}, Limit{dialog->txtCommand, 480}, Limit{dialog->txtPath, 256}}) {
    // Five keys more than the limit are sent: of 105 typed into the title, 100 stay.
    QTest::keyClicks(l.box, QString(l.limit + 5, 'x'));
    EXPECT_EQ(l.box->text().size(), l.limit) << l.box->objectName().toStdString();
  }
  dialog->tabAppDef->setCurrentIndex(1);
  QTest::keyClicks(dialog->txtIconFile, QString(300, 'y'));
  EXPECT_EQ(dialog->txtIconFile->text().size(), 256);
}

TEST_F(AppSetTest, EscUpdatesAndStaysOpenCancelAndTheCloseBoxDropChanges) {
  const std::string red = IconFile(store_.dir(), "red.png", Qt::red);
  auto dialog = Open(4);
  dialog->txtTitle->setText("Red");
  dialog->txtIconFile->setText(QString::fromStdString(red));
  // By default Esc rejects a QDialog. Here it has to do what Update does: store the boxes, redraw
  // the page and leave the dialog open.
  QTest::keyClick(dialog->txtTitle, Qt::Key_Escape);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(StoredEntry(4), (LauncherEntry{"Red", "", "", red, 0}));
  // Entries count from 1 and buttons from 0, so entry 4 is on rbnIcon[3] of the first page.
  EXPECT_EQ(CentrePixel(bar_->launcher().rbnIcon[3]->picture()), QColor(Qt::red).rgb()) << "the page is redrawn";

  dialog->txtTitle->setText("Changed");
  dialog->cmdCancel->click();
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(dialog->result(), QDialog::Rejected);
  // The key tree and the bar's table are both checked, since a change dropped in one could still
  // have reached the other.
  EXPECT_EQ(StoredEntry(4).Title, "Red");
  EXPECT_EQ(bar_->entries().entry(4).Title, "Red");

  dialog = Open(4);
  dialog->txtTitle->setText("Closed");
  // close() takes the path of the window's close box, which must drop the change just as Cancel
  // does.
  dialog->close();
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(StoredEntry(4).Title, "Red");

  dialog = Open(4);
  dialog->txtTitle->setText("By OK");
  dialog->cmdOk->click();
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(StoredEntry(4).Title, "By OK");
  EXPECT_TRUE(messages_.empty());
}

TEST_F(AppSetTest, ClearEmptiesTheBoxesButStoresNothing) {
  const std::string two = Library("two.icl", {"red", "blue"});
  ASSERT_EQ(bar_->entries().Store(5, {"Kept", "/bin/true", "/", two, 1}), vesk::registry::kSuccess);
  auto dialog = Open(5);
  dialog->cmdClear->click();
  for (QLineEdit* box : {dialog->txtTitle, dialog->txtCommand, dialog->txtPath, dialog->txtIconFile})
    EXPECT_TRUE(box->text().isEmpty());
  EXPECT_EQ(dialog->sldIcon->value(), 0);
  EXPECT_FALSE(dialog->sldIcon->isEnabled());
  EXPECT_EQ(StoredEntry(5).Title, "Kept");
  // Update after Clear stores what the boxes now hold: four empty texts and icon 0, which equals
  // an entry never filled in.
  dialog->cmdRenew->click();
  EXPECT_EQ(StoredEntry(5), LauncherEntry{});
}

TEST_F(AppSetTest, TheCommandChooserFillsEveryBoxAndItsCancelChangesNothing) {
  const fs::path program = files_ / "My Tools" / "TOOL.EXE";
  fs::create_directories(program.parent_path());
  // The content is no program, so TOOL.EXE and lower.exe can be listed for their extensions alone;
  // "readme" has neither extension nor permission and must stay out.
  std::ofstream(program) << "x";
  std::ofstream(files_ / "My Tools" / "lower.exe") << "x";
  std::ofstream(files_ / "My Tools" / "readme") << "x";
  // This system's programs, which have no extension, and what only looks like one.
  fs::copy_file("/bin/true", files_ / "My Tools" / "truth");
  // A file without an extension needs both signs of a program: the permission to execute and a
  // content that can be run. "run-me" has both, "notes" gets just the permission below, and
  // "script-unmarked" has just the first line of a script.
  std::ofstream(files_ / "My Tools" / "run-me") << "#!/bin/sh\nexit 0\n";
  std::ofstream(files_ / "My Tools" / "notes") << "not a program\n";
  std::ofstream(files_ / "My Tools" / "script-unmarked") << "#!/bin/sh\n";
  for (const char* name : {"truth", "run-me", "notes"})
    fs::permissions(files_ / "My Tools" / name, fs::perms::owner_exec, fs::perm_options::add);
  const fs::path desktop = files_ / "My Tools" / "editor.desktop";
  std::ofstream(desktop) << "[Desktop Entry]\nType=Application\nName=Editor\nExec=editor\n";
  // Replace changes the table in memory and writes nothing, so the last check of this test can
  // tell whether the dialog has stored something: the tree must still hold an empty entry.
  bar_->entries().Replace([] {
    EntryTable table;
    table[6] = {"Mine", "/usr/bin/old", "/usr/bin", "/usr/share/old.png", 3};
    return table;
  }());  // as a load found it; the tree holds the empty entry
  auto dialog = Open(6);

  // Cancelled: the boxes keep what they held.
  Choose(dialog->cmdRef, [](QFileDialog& chooser) {
    EXPECT_EQ(chooser.windowTitle(), U("ﾌｧｲﾙを開く"));
    chooser.reject();
  });
  EXPECT_EQ(dialog->txtTitle->text(), "Mine");
  EXPECT_EQ(dialog->txtCommand->text(), "/usr/bin/old");
  EXPECT_EQ(dialog->txtPath->text(), "/usr/bin");
  EXPECT_EQ(dialog->txtIconFile->text(), "/usr/share/old.png");

  // The folder's name has a space in it, so this also checks that the chooser finds the folder of
  // an unquoted command line with spaces.
  dialog->txtCommand->setText(QString::fromStdString(program.string()));
  QStringList listed;
  Choose(dialog->cmdRef, [&](QFileDialog& chooser) {
    EXPECT_EQ(chooser.nameFilters(),
              (QStringList{U("実行可能形式ﾌｧｲﾙ(*.exe;*.com;*.bat;*.pif) (*)"),
                           U("ﾃﾞｽｸﾄｯﾌﾟｴﾝﾄﾘ(*.desktop) (*.desktop)"), U("全てのﾌｧｲﾙ(*) (*)")}));
    EXPECT_EQ(chooser.directory().absolutePath().toStdString(), program.parent_path().string())
        << "opens where the command line points";
    // Patterns match whatever the case of the names.
    auto* view = chooser.findChild<QListView*>("listView");
    ASSERT_NE(view, nullptr);
    // The file dialog's model reads the folder in the background, so the rows are waited for. Four
    // files pass the first filter.
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->model()->rowCount(view->rootIndex()) >= 4; }, 3000));
    for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
      listed << view->model()->index(row, 0, view->rootIndex()).data().toString();
    // In the details view, sizes and types show whole, the desktop entry's
    // long type name too.
    auto* details = chooser.findChild<QTreeView*>("treeView");
    ASSERT_NE(details, nullptr);
    chooser.setViewMode(QFileDialog::Detail);
    chooser.selectNameFilter(chooser.nameFilters().back());
    // With the filter for all files, the eight files made above must appear.
    EXPECT_TRUE(QTest::qWaitFor([&] { return details->model()->rowCount(details->rootIndex()) >= 8; }, 3000));
    for (int row = 0; row < details->model()->rowCount(details->rootIndex()); ++row)
      for (int column : {1, 2}) {
        const QString text = details->model()->index(row, column, details->rootIndex()).data().toString();
        EXPECT_LE(details->fontMetrics().horizontalAdvance(text), details->header()->sectionSize(column)) << text.toStdString();

      }
    // The program filter is put back before the file is accepted, so that the choice is made as a
    // user would make it on opening.
    chooser.selectNameFilter(chooser.nameFilters().front());
    AcceptFile(chooser, program.string());
  });
  // Sorting makes the result independent of the view's order. QString compares by character code,
  // so capitals come first and "TOOL.EXE" stands before "lower.exe".
  listed.sort();
  EXPECT_EQ(listed, (QStringList{"TOOL.EXE", "lower.exe", "run-me", "truth"}));
  // One choice fills all four boxes: the title is the file name without its extension, the path is
  // the folder, and the program itself serves as the icon file, starting at icon 0.
  EXPECT_EQ(dialog->txtTitle->text(), "TOOL");
  EXPECT_EQ(dialog->txtCommand->text().toStdString(), program.string());
  EXPECT_EQ(dialog->txtPath->text().toStdString(), program.parent_path().string());
  EXPECT_EQ(dialog->txtIconFile->text().toStdString(), program.string());
  EXPECT_EQ(dialog->sldIcon->value(), 0);

  // A desktop entry is titled by its name.
  Choose(dialog->cmdRef, [&](QFileDialog& chooser) {
    // The second filter is the one for desktop entries; the first does not list "editor.desktop".
    chooser.selectNameFilter(chooser.nameFilters()[1]);
    AcceptFile(chooser, desktop.string());
  });
  // The title comes from the Name line in the file, "Editor", and not from the file name "editor".
  EXPECT_EQ(dialog->txtTitle->text(), "Editor");
  EXPECT_EQ(StoredEntry(6), LauncherEntry{}) << "nothing is stored before Update";
}

TEST_F(AppSetTest, TheFolderChooserSetsThePathAndItsCancelKeepsIt) {
  const fs::path folder = files_ / "Work Folder";
  fs::create_directories(folder);
  // The entry's path is a folder that exists, so the chooser has a place to open at, which is
  // checked below.
  ASSERT_EQ(bar_->entries().Store(9, {"T", "c", files_.string(), "", 0}), vesk::registry::kSuccess);
  auto dialog = Open(9);
  Choose(dialog->cmdPath, [](QFileDialog& chooser) { chooser.reject(); });
  EXPECT_EQ(dialog->txtPath->text().toStdString(), files_.string());

  Choose(dialog->cmdPath, [&](QFileDialog& chooser) {
    EXPECT_EQ(chooser.windowTitle(), U("ﾊﾟｽを変更する"));
    EXPECT_EQ(chooser.fileMode(), QFileDialog::Directory);
    EXPECT_EQ(chooser.directory().absolutePath().toStdString(), files_.string());
    chooser.setDirectory(QString::fromStdString(folder.string()));  // the user opens the folder
    // accept() is protected in QFileDialog, so it is called by name through the meta-object. No
    // name has been typed, so the folder being shown is the one chosen.
    QMetaObject::invokeMethod(&chooser, "accept");
  });
  EXPECT_EQ(dialog->txtPath->text().toStdString(), folder.string());
}

TEST_F(AppSetTest, TheIconChooserSetsTheIconFileAndItsCancelKeepsIt) {
  const std::string two = Library("two.icl", {"red", "blue"});
  const std::string one = IconFile(store_.dir(), "one.png", Qt::green);
  // The entry starts at icon 1, so that a cancel which reset the slider would be noticed.
  ASSERT_EQ(bar_->entries().Store(10, {"T", "c", "", two, 1}), vesk::registry::kSuccess);
  auto dialog = Open(10);
  Choose(dialog->cmdIconRef, [](QFileDialog& chooser) { chooser.reject(); });
  EXPECT_EQ(dialog->txtIconFile->text().toStdString(), two);
  EXPECT_EQ(dialog->sldIcon->value(), 1);

  Choose(dialog->cmdIconRef, [&](QFileDialog& chooser) {
    EXPECT_EQ(chooser.windowTitle(), U("ﾌｧｲﾙを開く"));
    EXPECT_EQ(chooser.nameFilters().size(), 4);
    EXPECT_EQ(chooser.nameFilters().back(), U("全てのﾌｧｲﾙ(*.*) (*)"));
    // The chooser opens in the folder of the present icon file. The picture chosen next lies one
    // folder higher, so the new name must replace the whole path.
    EXPECT_EQ(chooser.directory().absolutePath().toStdString(), files_.string());
    chooser.selectNameFilter(chooser.nameFilters().back());  // a picture is no .ico
    AcceptFile(chooser, one);
  });
  EXPECT_EQ(dialog->txtIconFile->text().toStdString(), one);
  // The chosen file is counted at once, as if its name had been typed.
  EXPECT_EQ(dialog->lblIconNum->text(), U("1個あります"));
  EXPECT_EQ(PreviewColor(*dialog), QColor(Qt::green));
}

// The right button opens the dialog for the entry under the pointer, with
// the tip put away first.
TEST_F(AppSetTest, TheRightButtonOpensTheDialogForItsEntry) {
  ASSERT_EQ(bar_->entries().Store(28, {.Title = "Twenty-eight"}), vesk::registry::kSuccess);
  // Button 7 counts from 0 and is the eighth on its page. It stands for entry 28, so the page
  // opened here begins at entry 21.
  bar_->launcher().rbnPage[3]->click();
  bar_->tips().ShowToolTip("a tip", Qt::yellow);
  ASSERT_TRUE(bar_->tips().TipWindowShown());
  QString title;
  // This starts as true so that the check at the end fails if the dialog never opens and the value
  // is never read.
  bool tipShown = true;
  // The mouse click returns when the dialog closes, so the title and the tip are noted inside and
  // compared afterwards.
  WithModal([this] { QTest::mouseClick(bar_->launcher().rbnIcon[7], Qt::RightButton); },
            [&](QWidget* modal) {
              auto* dialog = qobject_cast<frmAppSet*>(modal);
              ASSERT_NE(dialog, nullptr);
              title = dialog->txtTitle->text();
              tipShown = bar_->tips().TipWindowShown();
              dialog->txtTitle->setText("Renamed");
              QTest::keyClick(dialog->txtTitle, Qt::Key_Escape);
              // Esc has already stored the new title; Cancel then closes the dialog and must not
              // undo it.
              dialog->cmdCancel->click();
            });
  EXPECT_EQ(title, "Twenty-eight");
  EXPECT_FALSE(tipShown);
  EXPECT_EQ(bar_->launcher().SelectedEntry, 28);
  EXPECT_EQ(StoredEntry(28).Title, "Renamed");
  // The button's accessible name follows the stored title, which shows that the page was refreshed
  // and not just the tree written.
  EXPECT_EQ(bar_->launcher().rbnIcon[7]->accessibleName(), "Renamed");
  EXPECT_FALSE(bar_->launcher().rbnIcon[7]->value()) << "the button does not stay down";
}

}  // namespace
