// The section loaders and savers, the version stamp and the entry store,
// checked through a real key tree.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <chrono>

#include "platform/registry/registry.h"
#include "settings/debug_log.h"
#include "settings/entry_store.h"
#include "settings/launcher_entries.h"
#include "settings/load_all_settings.h"
#include "settings/registry_tree.h"
#include "settings/settings.h"
#include "settings/settings_input.h"
#include "settings/settings_store.h"
#include "settings/value_io.h"
#include "tests/support/counting_vfs.h"
#include "tests/support/store_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace vesk;
using vesk::registry::Access;
using vesk::registry::Handle;

// Fixture for the tests that need a key tree. GoogleTest builds a new object for each test, so the
// private registry, the tree and the record start fresh, and firstStart_ holds what the open in
// SetUp reported.
class SettingsTest : public testing::Test {
 protected:
  // Declared before tree_, so it is built first and destroyed last: the tree's keys never outlive
  // the registry they belong to.
  testsupport::PrivateRegistry store_;
  const std::string programFolder_ = "/opt/vesk";
  KeyTree tree_;
  bool firstStart_ = false;
  SettingsRecord Settings;

  void SetUp() override {
    // Several tests compare the whole log text with an exact string, so lines left by an earlier
    // test would make them fail.
    ClearDebugLog();
    // A fatal failure here makes GoogleTest skip the test body, so the bodies may take an open
    // tree for granted.
    ASSERT_EQ(OpenRegistryTree(tree_, &firstStart_), vesk::registry::kSuccess);
  }
  // Assigning an empty tree gives up the keys while store_ still exists.
  void TearDown() override { tree_ = KeyTree(); }

  // A key below Software\BRINNA'S OFFICE\Vesk, opened for writing.
  Handle Key(const std::string& path) {
    // CreateKey also makes a key that is not there yet, so Text and Number, which go through here,
    // leave an empty key behind when they look at an absent one. A test of a key's absence has to
    // call OpenKey itself. The caller closes the handle.
    Handle key = vesk::registry::kNoHandle;
    EXPECT_EQ(vesk::registry::CreateKey(tree_.ProductKey(), path, Access::AllAccess, &key), vesk::registry::kSuccess);
    return key;
  }
  std::string Text(const std::string& path, const char* name) {
    Handle key = Key(path);
    // Tells a value that was never stored apart from a stored empty text, which would come back as
    // "".
    std::string text = "<missing>";
    ReadText(key, name, &text);
    vesk::registry::CloseKey(key);
    return text;
  }
  std::int32_t Number(const std::string& path, const char* name) {
    Handle key = Key(path);
    // The answer when nothing could be read. Tests expect -999 to show that a value was not
    // stored, so it must stay a number that no test writes.
    std::int32_t number = -999;
    ReadNumber(key, name, &number);
    vesk::registry::CloseKey(key);
    return number;
  }
};

// What a dialog hands the savers, a value apart from its default wherever
// it can be; the thresholds and the interval are given as the boxes' texts.
SettingsInput DistinctInput() {
  // Starting from the defaults keeps any field not named below filled in, so the input as a whole
  // can be saved.
  SettingsInput in = InputFrom(DefaultSettings("/opt/vesk"));
  in.Date.Visible = 0;
  in.Date.Mode = 1;
  in.Exit.Visible = 0;
  in.Launch.HelpTips = 0;
  in.Launch.ButtonStyle = 1;
  in.Launch.IconTransparent = 0;
  in.Memory.Visible = 0;
  in.Memory.Mode = 1;
  in.Memory.Type = 2;
  in.Page.ButtonNum = 15;
  in.Page.PageChangeAccelerate = 1;
  // Titles are counted from 1, so page 15 gets "ページ15" and slot 0 is left alone.
  for (int n = 1; n <= kPageCount; ++n) in.Page.Title[n] = "ページ" + std::to_string(n);
  in.Page.HelpTips = 1;
  in.Page.ButtonStyle = 0;
  in.Resource.Visible = 1;
  in.Resource.Mode = 1;
  // The blanks are deliberate: the saver has to strip them and store the number 55, which
  // SavedSettingsAreStoredAsTheyLoad checks.
  in.Resource.ResourceYellow = " 55 ";
  in.Resource.ResourceRed = "15";
  in.Time.Visible = 0;
  in.Time.Mode = 1;
  in.Time.TimeSignal = 1;
  in.Time.TimeSignalWavFileName = "/snd/時報.wav";
  in.Alarm.Visible = 1;
  in.Alarm.Mode = 0;
  in.Alarm.Interval = "30";
  in.Alarm.AlarmWavFileName = "/snd/alarm.wav";
  in.General.FontName = "IPAPGothic";
  in.General.FontSize = "12";
  in.General.Font3D = 1;
  in.General.FontBold = 1;
  in.General.FontItalic = 1;
  in.General.FontColor = 0x0000FF;
  in.General.BackColor = 0x808080;
  in.General.BackImage = "/pic/back.png";
  in.General.DisplayTop = 1;
  return in;
}

TEST_F(SettingsTest, FirstStartWritesEmptyEntriesAndLeavesDefaults) {
  ASSERT_TRUE(firstStart_);
  ASSERT_EQ(InitialiseEntries(tree_), vesk::registry::kSuccess);

  // InitialiseEntries writes only the launcher entries, so no section has a stored value yet. Each
  // loader reports kFileNotFound and still fills its part of the record with defaults, which the
  // checks below read.
  const vesk::registry::Code loaded[] = {
      LoadDateSettings(tree_, Settings.Date),         LoadExitSettings(tree_, Settings.Exit),
      LoadLaunchSettings(tree_, Settings.Launch),     LoadMemorySettings(tree_, Settings.Memory),
      LoadPageSettings(tree_, Settings.Page),         LoadResourceSettings(tree_, Settings.Resource),
      LoadTimeSettings(tree_, programFolder_, Settings.Time),         LoadAlarmSettings(tree_, programFolder_, Settings.Alarm),
      LoadGeneralSettings(tree_, Settings.General)};
  for (vesk::registry::Code code : loaded) EXPECT_EQ(code, vesk::registry::kFileNotFound);
  EXPECT_EQ(Settings.Page.ButtonNum, 9);
  EXPECT_EQ(Settings.Date.Visible, 1);
  EXPECT_EQ(Settings.Time.Visible, 1);
  EXPECT_EQ(Settings.Memory.Visible, 1);
  EXPECT_EQ(Settings.Exit.Visible, 1);
  EXPECT_EQ(Settings.Resource.Visible, 0);
  EXPECT_EQ(Settings.Alarm.Visible, 0);
  EXPECT_EQ(Settings.Alarm.Mode, 1);
  EXPECT_EQ(Settings.Resource.ResourceYellow, 40);
  EXPECT_EQ(Settings.Resource.ResourceRed, 20);
  EXPECT_EQ(Settings.General.FontName, "ＭＳ Ｐゴシック");
  EXPECT_EQ(Settings.General.FontSize, "10");
  EXPECT_EQ(Settings.General.BackColor, 0xC0C0C0);
  EXPECT_EQ(Settings.Time.TimeSignalWavFileName, "/opt/vesk/TIME.WAV");
  EXPECT_EQ(Settings.Alarm.AlarmWavFileName, "/opt/vesk/ALARM.WAV");

  EntryTable entries;
  EXPECT_EQ(LoadLauncherEntries(tree_, entries), vesk::registry::kSuccess);
  // The entry loader logs each value it cannot read, so an empty log shows that all the values of
  // the 150 entries were written, not just the two looked at below.
  EXPECT_EQ(DebugLogText(), "");
  EXPECT_EQ(Text("Define\\App\\001", "Title"), "");
  EXPECT_EQ(Number("Define\\App\\150", "IconIndex"), 0);

  // The next start is played by letting the first tree go and opening another. The entries now
  // exist, so the flag must change from true to false.
  tree_ = KeyTree();
  ASSERT_EQ(OpenRegistryTree(tree_, &firstStart_), vesk::registry::kSuccess);
  EXPECT_FALSE(firstStart_);
}

// A first start cut short between the keys and the entries leaves an entry
// key without entries: the next start is a first start again. A tree whose
// entries are only partly there (a key deleted by hand) is not.
TEST_F(SettingsTest, AnEntryKeyWithoutEntriesIsAFirstStart) {
  ASSERT_TRUE(firstStart_);
  // SetUp has already created the entry key but nothing below it, which is the state an
  // interrupted first start leaves. Opening again must still report a first start.
  tree_ = KeyTree();
  ASSERT_EQ(OpenRegistryTree(tree_, &firstStart_), vesk::registry::kSuccess);
  EXPECT_TRUE(firstStart_);
  ASSERT_EQ(InitialiseEntries(tree_), vesk::registry::kSuccess);
  // The lowest entry is the one removed, so the check cannot rest on "001" alone: with 149 entries
  // left the tree still counts as set up.
  ASSERT_EQ(vesk::registry::DeleteKey(tree_.AppKey(), "001"), vesk::registry::kSuccess);
  tree_ = KeyTree();
  ASSERT_EQ(OpenRegistryTree(tree_, &firstStart_), vesk::registry::kSuccess);
  EXPECT_FALSE(firstStart_);
}

// A move hands the keys on and leaves nothing open behind; they close when
// their owner goes.
TEST_F(SettingsTest, TheKeyTreeHandsItsKeysOnAndClosesThemWhenItGoes) {
  // Kept as a plain handle so that it can be tried again after the tree that owned it has gone.
  const Handle define = tree_.DefineKey();
  {
    // The inner block ends the life of the new owner, which is what closes the keys before the
    // last check. The emptied tree stays usable: its handle is kNoHandle and a load through it
    // fails with kInvalidHandle.
    const KeyTree moved = std::move(tree_);
    EXPECT_EQ(tree_.DefineKey(), vesk::registry::kNoHandle);
    EXPECT_EQ(LoadPageSettings(tree_, Settings.Page), vesk::registry::kInvalidHandle);
    EXPECT_EQ(moved.DefineKey(), define);
    EXPECT_EQ(LoadPageSettings(moved, Settings.Page), vesk::registry::kFileNotFound);  // open; nothing stored yet
  }
  Handle app = vesk::registry::kNoHandle;
  EXPECT_EQ(vesk::registry::OpenKey(define, "App", Access::Read, &app), vesk::registry::kInvalidHandle);
}

// The 150 entries land together or not at all: one refused write leaves none.
TEST_F(SettingsTest, TheFirstStartsEntriesLandTogetherOrNotAtAll) {
  // The trigger makes SQLite refuse the row of one entry only. The other 149 are acceptable on
  // their own, so they can be absent afterwards only if they shared a transaction with the refused
  // one.
  testsupport::RunSql(store_.dir() / "user.db",
                      "CREATE TRIGGER refuse BEFORE INSERT ON keys WHEN NEW.name = '150' "
                      "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
  EXPECT_NE(InitialiseEntries(tree_), vesk::registry::kSuccess);
  std::string name;
  // Index 0 already has no item, so not a single entry key was left.
  EXPECT_EQ(vesk::registry::EnumKey(tree_.AppKey(), 0, &name), vesk::registry::kNoMoreItems);
  // With the trigger gone the same tree must accept a second try, which shows that the failed one
  // left nothing half open.
  testsupport::RunSql(store_.dir() / "user.db", "DROP TRIGGER refuse;");
  EXPECT_EQ(InitialiseEntries(tree_), vesk::registry::kSuccess);
  // Indexes count from 0, so 149 is the 150th key.
  EXPECT_EQ(vesk::registry::EnumKey(tree_.AppKey(), 149, &name), vesk::registry::kSuccess);
  EXPECT_EQ(name, "150");
}

// Opening a complete tree writes nothing, so another program holding the
// write lock does not hold the start up; a store fails at once as a whole.
TEST_F(SettingsTest, ABusyStoreLetsTheTreeOpenAndFailsEachStoreAsAWhole) {
  // The entries must be there before the lock is taken. Without them the tree would count as a
  // first start, and they could not be written while another holds the lock.
  ASSERT_EQ(InitialiseEntries(tree_), vesk::registry::kSuccess);
  tree_ = KeyTree();
  // A short wait keeps the test quick and gives the time limit below its unit. It is not tied to
  // this fixture, so the default is put back at the end.
  vesk::registry::SetBusyWait(200);
  // Holds the write lock until the test body ends, so each store below meets a busy database while
  // reads go on.
  testsupport::WriteLockHolder other(store_.dir() / "user.db");
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(OpenRegistryTree(tree_, &firstStart_), vesk::registry::kSuccess);
  EXPECT_FALSE(firstStart_);
  EXPECT_EQ(LoadAllSections(tree_, programFolder_, Settings), vesk::registry::kFileNotFound);  // read as ever

  SettingsInput input = DistinctInput();
  EXPECT_EQ(SaveAllSettings(tree_, input, Settings), vesk::registry::kBusy);
  // The input asked for 15 buttons. The record still says 9 because a failed save must not show
  // values that the tree does not hold.
  EXPECT_EQ(Settings.Page.ButtonNum, 9);
  EXPECT_EQ(SaveResumeState(tree_, {.X = 1, .Y = 2, .AlarmEnabled = 1, .AlarmTime = "01:02"}), vesk::registry::kBusy);
  EntryTable next;
  next[3].Title = "Three";
  EXPECT_EQ(SaveLauncherEntries(tree_, next, {3, 4, 5}), vesk::registry::kBusy);
  // Each failed after one wait, not one wait a value.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(3 * 200 + 500));
  vesk::registry::SetBusyWait(vesk::registry::kDefaultBusyWaitMs);
}

TEST_F(SettingsTest, VersionIsStampedMachineWide) {
  ASSERT_EQ(StampVersion(), vesk::registry::kSuccess);
  Handle key = vesk::registry::kNoHandle;
  ASSERT_EQ(vesk::registry::OpenKey(vesk::registry::HKEY_LOCAL_MACHINE, "Software\\BRINNA'S OFFICE\\Vesk", Access::Read, &key),
            vesk::registry::kSuccess);
  std::uint32_t type = 0, size = 0;
  // A null data pointer asks for the type and size only. The size counts the closing NUL, so
  // "2.10" takes 4 + 1 = 5 bytes.
  ASSERT_EQ(vesk::registry::QueryValue(key, "Version", &type, nullptr, &size), vesk::registry::kSuccess);
  EXPECT_EQ(type, vesk::registry::REG_SZ);
  EXPECT_EQ(size, 5u);
  std::string version;
  ReadText(key, "Version", &version);
  EXPECT_EQ(version, "2.10");
  vesk::registry::CloseKey(key);
}

// Reads a whole file as raw bytes. A file that cannot be opened gives an empty string rather than
// an error, so callers check for that before they compare or index.
std::string FileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

// The installed tree already holds the stamp and ordinary users may not
// write it, so a stamp already in place is not written again.
TEST_F(SettingsTest, AVersionAlreadyStampedIsNotWrittenAgain) {
  ASSERT_EQ(StampVersion(), vesk::registry::kSuccess);
  const std::string machineFile = vesk::registry::StorePath(vesk::registry::HKEY_LOCAL_MACHINE);
  const std::string before = FileBytes(machineFile);
  // Two unreadable files would both give "" and compare equal, so the comparison below means
  // something only if the first read found bytes.
  ASSERT_FALSE(before.empty());
  EXPECT_EQ(StampVersion(), vesk::registry::kSuccess);
  // Any write transaction would have moved the file's change counter.
  EXPECT_EQ(FileBytes(machineFile), before);
}

// Each case spoils one thing the stamp check has to look at: the text, the closing NUL, the length
// or the type. A check that compared only the text read back could pass over some of them.
TEST_F(SettingsTest, AVersionThatIsNotExactlyTheStampIsRewritten) {
  const struct {
    const char* what;
    std::uint32_t type;
    // Raw bytes, NUL included where there is one. The length 5 takes in the literal's own
    // terminator, the plain literal stops at 4 bytes, and the length 6 keeps an x behind the NUL.
    std::string data;
  } cases[] = {
      {"an older version", vesk::registry::REG_SZ, std::string("2.09", 5)},
      {"no NUL", vesk::registry::REG_SZ, "2.10"},
      {"bytes after the NUL", vesk::registry::REG_SZ, std::string("2.10\0x", 6)},
      {"a number type", vesk::registry::REG_DWORD, std::string("2.10", 5)},
  };
  // The cases share one key. Each round overwrites the stamp that the round before restored, so
  // every case starts from its own bad value.
  for (const auto& c : cases) {
    Handle key = vesk::registry::kNoHandle;
    ASSERT_EQ(vesk::registry::CreateKey(vesk::registry::HKEY_LOCAL_MACHINE, "Software\\BRINNA'S OFFICE\\Vesk", Access::AllAccess,
                                  &key),
              vesk::registry::kSuccess);
    vesk::registry::SetValue(key, "Version", c.type, reinterpret_cast<const std::uint8_t*>(c.data.data()),
                       static_cast<std::uint32_t>(c.data.size()));
    EXPECT_EQ(StampVersion(), vesk::registry::kSuccess) << c.what;
    std::uint32_t type = 0, size = 0;
    ASSERT_EQ(vesk::registry::QueryValue(key, "Version", &type, nullptr, &size), vesk::registry::kSuccess);
    EXPECT_EQ(type, vesk::registry::REG_SZ) << c.what;
    EXPECT_EQ(size, 5u) << c.what;
    std::string version;
    ReadText(key, "Version", &version);
    EXPECT_EQ(version, "2.10") << c.what;
    vesk::registry::CloseKey(key);
  }
}

// Users who may not write its folder can read it only without a WAL file.
TEST_F(SettingsTest, TheMachineWideTreeKeepsARollbackJournal) {
  ASSERT_EQ(StampVersion(), vesk::registry::kSuccess);
  const std::string bytes = FileBytes(vesk::registry::StorePath(vesk::registry::HKEY_LOCAL_MACHINE));
  // The checks below index bytes 18 and 19, so the file must have at least 20.
  ASSERT_GE(bytes.size(), 20u);
  // The header's read and write format versions: 1 rollback journal, 2 WAL.
  EXPECT_EQ(bytes[18], 1);
  EXPECT_EQ(bytes[19], 1);
}

TEST_F(SettingsTest, AMissingValueKeepsItsDefaultAndTheOthersLoad) {
  // The key gets three of the four alarm values; Interval is left out on purpose.
  Handle alarm = Key("Define\\Alarm");
  vesk::registry::SetNumber(alarm, "Visible", 1);
  vesk::registry::SetNumber(alarm, "Mode", 0);
  vesk::registry::SetText(alarm, "AlarmWavFileName", "/home/u/ring.wav");
  vesk::registry::CloseKey(alarm);
  // A number that is neither stored nor the default. Seeing 1 afterwards proves that the loader
  // set the default itself and did not just leave the field alone.
  Settings.Alarm.Interval = 42;
  // One absent value is enough for kFileNotFound, yet the values that are there must still arrive.
  // Callers cannot read this code as "nothing was loaded".
  EXPECT_EQ(LoadAlarmSettings(tree_, programFolder_, Settings.Alarm), vesk::registry::kFileNotFound);
  EXPECT_EQ(Settings.Alarm.Interval, 1);
  EXPECT_EQ(Settings.Alarm.Visible, 1);
  EXPECT_EQ(Settings.Alarm.Mode, 0);
  EXPECT_EQ(Settings.Alarm.AlarmWavFileName, "/home/u/ring.wav");

  // A reload sets the defaults again before reading.
  Settings.General.FontBold = 1;
  LoadGeneralSettings(tree_, Settings.General);
  EXPECT_EQ(Settings.General.FontBold, 0);
}

TEST_F(SettingsTest, TextsOfAnyLengthLoadWhole) {
  Handle page = Key("Define\\Page");
  const std::string japanese = "日本語のページ";
  // 8 + 600 + 4 = 612 bytes, well past the two lengths tried for the titles.
  const std::string longPath = "/home/u/" + std::string(600, 's') + ".wav";
  vesk::registry::SetText(page, "Title1", japanese);
  // With its NUL this text takes exactly 260 bytes and the next one 261, so a fixed buffer of 260
  // would hold the first and cut the second.
  vesk::registry::SetText(page, "Title2", std::string(259, 'a'));
  vesk::registry::SetText(page, "Title3", std::string(260, 'b'));
  vesk::registry::CloseKey(page);
  Handle time = Key("Define\\Time");
  vesk::registry::SetText(time, "TimeSignalWavFileName", longPath);
  vesk::registry::CloseKey(time);

  LoadPageSettings(tree_, Settings.Page);
  LoadTimeSettings(tree_, programFolder_, Settings.Time);
  EXPECT_EQ(Settings.Page.Title[1], japanese);
  EXPECT_EQ(Settings.Page.Title[1].size(), japanese.size());
  EXPECT_EQ(Settings.Page.Title[2], std::string(259, 'a'));
  EXPECT_EQ(Settings.Page.Title[3], std::string(260, 'b'));
  EXPECT_EQ(Settings.Time.TimeSignalWavFileName, longPath);
}

TEST_F(SettingsTest, NumbersOutsideSixteenBitsKeepTheDefaultAndAreLogged) {
  Handle page = Key("Define\\Page");
  // 70000 is above 32767, so ButtonNum keeps its default of 9 and the refused number is logged.
  // -32768 is the lowest 16-bit value and must be taken without a log line.
  vesk::registry::SetNumber(page, "ButtonNum", 70000);
  vesk::registry::SetNumber(page, "ButtonStyle", -32768);
  vesk::registry::CloseKey(page);
  LoadPageSettings(tree_, Settings.Page);
  EXPECT_EQ(Settings.Page.ButtonNum, 9);
  EXPECT_EQ(Settings.Page.ButtonStyle, -32768);
  EXPECT_EQ(DebugLogText(), "Page.ButtonNum:70000\r\n");

  // Resume.X keeps all 32 bits.
  vesk::registry::SetNumber(tree_.ResumeKey(), "X", 100000);
  ResumeSettings resume;
  LoadResumeState(tree_, resume);
  EXPECT_EQ(resume.X, 100000);
}

TEST_F(SettingsTest, SavedSettingsAreStoredAsTheyLoad) {
  SettingsInput input = DistinctInput();
  ASSERT_EQ(SaveAllSettings(tree_, input, Settings), vesk::registry::kSuccess);
  // A copy, because the record is emptied further down and the titles loaded afterwards are
  // compared with those saved.
  const SettingsRecord saved = Settings;

  // What the store holds, value by value, in the program's types.
  EXPECT_EQ(Number("Define\\Launch", "ButtonStyle"), 1);
  EXPECT_EQ(Number("Define\\Launch", "IconTransparent"), 0);
  EXPECT_EQ(Number("Define\\Memory", "Type"), 2);
  EXPECT_EQ(Number("Define\\Page", "ButtonStyle"), 0);
  EXPECT_EQ(Number("Define\\Resource", "ResourceYellow"), 55);
  EXPECT_EQ(Number("Define\\General", "FontBold"), 1);
  EXPECT_EQ(Number("Define\\General", "FontItalic"), 1);
  EXPECT_EQ(Number("Define\\General", "FontColor"), 0x0000FF);
  EXPECT_EQ(Text("Define\\General", "BackImage"), "/pic/back.png");
  // Title numbers are not padded, unlike entry keys such as "001".
  EXPECT_EQ(Text("Define\\Page", "Title15"), "ページ15");
  Handle time = Key("Define\\Time");
  std::uint32_t type = 0, size = 0;
  vesk::registry::QueryValue(time, "TimeSignalWavFileName", &type, nullptr, &size);
  EXPECT_EQ(type, vesk::registry::REG_SZ);
  // Sizes are in bytes, not characters: in UTF-8 the path is 5 + 2 * 3 + 4 = 15 bytes, and the NUL
  // makes 16.
  EXPECT_EQ(size, std::string("/snd/時報.wav").size() + 1);
  vesk::registry::QueryValue(time, "Visible", &type, nullptr, &size);
  EXPECT_EQ(type, vesk::registry::REG_DWORD);
  EXPECT_EQ(size, 4u);
  vesk::registry::CloseKey(time);

  // Emptying the record first means that whatever is found below came from the store and not from
  // the save.
  Settings = {};
  LoadAllSections(tree_, programFolder_, Settings);
  EXPECT_EQ(Settings.Page.ButtonNum, 15);
  EXPECT_EQ(Settings.Page.Title, saved.Page.Title);
  EXPECT_EQ(Settings.General.FontName, "IPAPGothic");
  EXPECT_EQ(Settings.General.BackImage, "/pic/back.png");
  EXPECT_EQ(Settings.General.FontItalic, 1);
  EXPECT_EQ(Settings.Resource.ResourceRed, 15);
  EXPECT_EQ(Settings.Resource.Mode, 1);
  EXPECT_EQ(Settings.Time.TimeSignalWavFileName, "/snd/時報.wav");
  EXPECT_EQ(Settings.Alarm.Interval, 30);
  EXPECT_EQ(Settings.Alarm.Mode, 0);
  EXPECT_EQ(Settings.Date.Mode, 1);
  EXPECT_EQ(Settings.Exit.Visible, 0);
  EXPECT_EQ(Settings.Launch.HelpTips, 0);
  EXPECT_EQ(Settings.Page.HelpTips, 1);
  EXPECT_EQ(Settings.General.DisplayTop, 1);
}

TEST_F(SettingsTest, BoldItalicAndTheIntervalBox) {
  struct StyleCase {
    int bold, italic;
  };
  // With equal flags a saver that swapped bold and italic, or stored one for both, would go
  // unnoticed. The pair 0 and 1 catches it.
  for (const StyleCase& c : {StyleCase{1, 1}, StyleCase{0, 0}, StyleCase{0, 1}}) {
    SettingsInput input = DistinctInput();
    input.General.FontBold = c.bold;
    input.General.FontItalic = c.italic;
    ASSERT_EQ(SaveGeneralSettings(tree_, input, Settings.General), vesk::registry::kSuccess);
    EXPECT_EQ(Settings.General.FontBold, c.bold) << c.bold << c.italic;
    EXPECT_EQ(Settings.General.FontItalic, c.italic) << c.bold << c.italic;
    EXPECT_EQ(Number("Define\\General", "FontBold"), c.bold) << c.bold << c.italic;
    EXPECT_EQ(Number("Define\\General", "FontItalic"), c.italic) << c.bold << c.italic;
  }

  // An empty box or 0 is raised to 1 and shown so; other numbers stay.
  for (const auto& [typed, stored] : {std::pair{"   ", "1"}, {"0", "1"}, {"00", "1"}, {"7", "7"}}) {
    SettingsInput input = DistinctInput();
    input.Alarm.Interval = typed;
    ASSERT_EQ(SaveAlarmSettings(tree_, input, Settings.Alarm), vesk::registry::kSuccess) << typed;
    // Interval can hold more than one type. The saver must leave a text in it, as std::get throws
    // if another type is held.
    EXPECT_EQ(std::get<std::string>(input.Alarm.Interval), stored) << typed;
    EXPECT_EQ(Number("Define\\Alarm", "Interval"), std::stoi(stored)) << typed;
  }
}

TEST_F(SettingsTest, ABoxWithoutANumberIsRefusedAndTheRestIsSaved) {
  SettingsInput input = DistinctInput();
  input.Resource.ResourceYellow = "many";
  Settings.Resource.ResourceYellow = 40;
  // The error is reported only for the bad box. ResourceYellow is neither stored nor changed in
  // the record, while ResourceRed from the same section reaches both.
  EXPECT_EQ(SaveResourceSettings(tree_, input, Settings.Resource), vesk::registry::kInvalidData);
  EXPECT_EQ(Settings.Resource.ResourceYellow, 40);
  EXPECT_EQ(Number("Define\\Resource", "ResourceYellow"), -999);
  EXPECT_EQ(Number("Define\\Resource", "ResourceRed"), 15);
  EXPECT_EQ(Settings.Resource.ResourceRed, 15);
}

TEST_F(SettingsTest, SaveAllStopsAtTheFirstFailingSection) {
  // General and Launch exist; Page cannot be created through a read-only Define.
  vesk::registry::CloseKey(Key("Define\\General"));
  vesk::registry::CloseKey(Key("Define\\Launch"));
  Handle define = vesk::registry::kNoHandle;
  ASSERT_EQ(vesk::registry::OpenKey(tree_.ProductKey(), "Define", Access::Read, &define), vesk::registry::kSuccess);
  // Only the Define handle is given; the other three stay empty. The tree takes the handle over
  // and closes it when it goes, so the test does not.
  const KeyTree readOnly(vesk::registry::kNoHandle, define, vesk::registry::kNoHandle, vesk::registry::kNoHandle);

  SettingsInput input = DistinctInput();
  const SettingsRecord before = Settings;
  EXPECT_EQ(SaveAllSettings(readOnly, input, Settings), vesk::registry::kAccessDenied);

  EXPECT_EQ(Settings.General.FontName, "IPAPGothic");
  EXPECT_EQ(Settings.Launch.ButtonStyle, 1);
  // Launch stays stored although the save as a whole failed: sections finished before the refused
  // one are kept, in the tree and in the record alike. Those after it are not touched.
  EXPECT_EQ(Number("Define\\Launch", "ButtonStyle"), 1);
  EXPECT_EQ(Settings.Page.ButtonNum, before.Page.ButtonNum);
  EXPECT_EQ(Settings.Resource.Visible, before.Resource.Visible);
  EXPECT_EQ(Settings.Exit.Visible, before.Exit.Visible);
  Handle page = vesk::registry::kNoHandle;
  // OpenKey is used directly because the Key helper would create the very key whose absence is
  // being checked.
  EXPECT_EQ(vesk::registry::OpenKey(tree_.DefineKey(), "Page", Access::Read, &page), vesk::registry::kFileNotFound);
}

TEST_F(SettingsTest, ResumeStateRoundTripsWholeOrNotAtAll) {
  ASSERT_EQ(SaveResumeState(tree_, {.X = 3000, .Y = 1200, .AlarmEnabled = 1, .AlarmTime = "07:30"}), vesk::registry::kSuccess);
  ResumeSettings resume;
  ASSERT_EQ(LoadResumeState(tree_, resume), vesk::registry::kSuccess);
  EXPECT_EQ(resume.X, 3000);
  EXPECT_EQ(resume.Y, 1200);
  EXPECT_EQ(resume.AlarmEnabled, 1);
  EXPECT_EQ(resume.AlarmTime, "07:30");

  // The last of the four refused: none of them is stored.
  testsupport::RunSql(store_.dir() / "user.db",
                      "CREATE TRIGGER refuse BEFORE UPDATE ON vals WHEN NEW.name = 'AlarmTime' "
                      "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
  // The values already exist from the first save, so this one updates rows and meets the trigger.
  // X would have become 15; reading 3000 again shows that it was undone along with the refused
  // AlarmTime.
  EXPECT_NE(SaveResumeState(tree_, {.X = 15, .Y = 15, .AlarmEnabled = 0, .AlarmTime = "08:00"}), vesk::registry::kSuccess);
  ASSERT_EQ(LoadResumeState(tree_, resume), vesk::registry::kSuccess);
  EXPECT_EQ(resume.X, 3000);
  EXPECT_EQ(resume.AlarmEnabled, 1);
}

TEST_F(SettingsTest, ATreeThatCannotBeOpenedLeavesDefaults) {
  // A store that is not there and may not be made: every write is refused.
  tree_ = KeyTree();
  // The tree is let go before the registry is reset, and the reset comes before the file is
  // removed, so that the store is looked for afresh and found absent.
  vesk::registry::ResetForTesting();
  std::filesystem::remove(store_.dir() / "user.db");
  vesk::registry::SetMissingStore(vesk::registry::MissingStore::ShowEmpty);
  EXPECT_NE(OpenRegistryTree(tree_, &firstStart_), vesk::registry::kSuccess);
  // Put back at once, as the setting would otherwise carry over into later tests.
  vesk::registry::SetMissingStore(vesk::registry::MissingStore::CreateWithDefaults);
  // SetUp's open had set the flag to true, so false here means that the failed open cleared it. A
  // tree that cannot be opened must not be taken for a first start.
  EXPECT_FALSE(firstStart_);
  EXPECT_EQ(tree_.DefineKey(), vesk::registry::kNoHandle);
  EXPECT_EQ(LoadPageSettings(tree_, Settings.Page), vesk::registry::kInvalidHandle);
  ResumeSettings resume;
  EXPECT_EQ(LoadResumeState(tree_, resume), vesk::registry::kInvalidHandle);
  EXPECT_EQ(Settings.Page.ButtonNum, 9);
  SettingsInput input = DistinctInput();
  EXPECT_EQ(SaveAllSettings(tree_, input, Settings), vesk::registry::kInvalidHandle);
}

TEST_F(SettingsTest, EachUserActionIsOneSyncedTransactionAndTheLoadOneRead) {
  tree_ = KeyTree();
  testsupport::CountingVfs vfs;
  // The counting layer has to be in place before the store is opened again, since a connection
  // opened earlier would go past it.
  vesk::registry::ResetForTesting();  // reopened through the counting layer
  ASSERT_EQ(OpenRegistryTree(tree_, &firstStart_), vesk::registry::kSuccess);
  ASSERT_EQ(SaveResumeState(tree_, {}), vesk::registry::kSuccess);  // the log's first write syncs its header too
  SettingsInput input = DistinctInput();
  SettingsStore settings(tree_, programFolder_);
  EntryStore entries(tree_);
  EntryTable moved;
  // Only entry 21 is filled in, and only the four numbers passed to StoreAll are to be written.
  // Entry 7 is empty in this table, so finding "Seven" at the end shows that unlisted entries are
  // left alone.
  moved[21] = {"Moved", "moved", "", "", 0};
  struct Action {
    const char* name;
    std::function<void()> run;
    int syncs;
  };
  // The order counts: the entries must exist before single ones are changed, and the load comes
  // last so that it reads what the others stored. An ASSERT inside a lambda leaves only that
  // lambda, so later actions still run.
  const Action actions[] = {
      {"first start", [&] { ASSERT_EQ(InitialiseEntries(tree_), vesk::registry::kSuccess); }, 1},
      {"settings dialog", [&] { ASSERT_EQ(SaveAllSettings(tree_, input, Settings), vesk::registry::kSuccess); }, 1},
      {"one entry", [&] { ASSERT_EQ(entries.Store(7, {"Seven", "seven", "/tmp", "", 1}), vesk::registry::kSuccess); }, 1},
      {"a page moved", [&] { ASSERT_EQ(entries.StoreAll(moved, {11, 21, 12, 22}), vesk::registry::kSuccess); }, 1},
      {"closing", [&] {
         ASSERT_EQ(SaveResumeState(tree_, {.X = 15, .Y = 30, .AlarmEnabled = 1, .AlarmTime = "06:00"}), vesk::registry::kSuccess);
       }, 1},
      {"loading", [&] { ASSERT_EQ(LoadAllSettings(settings, entries), vesk::registry::kSuccess); }, 0},
  };
  for (const Action& action : actions) {
    SCOPED_TRACE(action.name);
    // Counting starts again for each action, so after the loop the counters describe the last one,
    // the load, alone.
    vfs.ResetCounts();
    action.run();
    EXPECT_EQ(vfs.syncs(), action.syncs);
  }
  // The whole load took the shared lock a handful of times, not once a value.
  EXPECT_LE(vfs.shmLocks(), 6);
  EXPECT_EQ(entries.entry(7).Title, "Seven");
  EXPECT_EQ(entries.entry(21).Title, "Moved");
  EXPECT_EQ(settings.record().Page.ButtonNum, 15);
  EXPECT_LT(std::filesystem::file_size(store_.dir() / "user.db-wal"), 256u * 1024);
}

// Adds an entry store over a tree whose 150 entries are already written, so tests can change,
// delete or reload entries straight away.
class EntryStoreTest : public SettingsTest {
 protected:
  // Built together with the fixture, before SetUp opens the tree. The tests rely on the store
  // working through tree_ itself, and so through the keys opened later.
  EntryStore entries_{tree_};

  void SetUp() override {
    // The base must run first: it opens the keys below which the entries are written.
    SettingsTest::SetUp();
    ASSERT_EQ(InitialiseEntries(tree_), vesk::registry::kSuccess);
  }
};

TEST_F(EntryStoreTest, EntriesRoundTripIncludingLongJapaneseCommands) {
  std::string command;
  // Each character takes 3 bytes in UTF-8, so 480 of them make the 1440 bytes expected below.
  for (int i = 0; i < 480; ++i) command += "漢";
  ASSERT_EQ(entries_.Store(12, {"エディタ", command, "/home/u", "/usr/share/icons/x.png", 3}), vesk::registry::kSuccess);
  ASSERT_EQ(entries_.Store(150, {"Last", std::string(600, 'c'), "", "", -1}), vesk::registry::kSuccess);
  EXPECT_EQ(Text("Define\\App\\012", "Command").size(), 1440u);

  // A second store starts with nothing in memory, so what it returns after Load can only have come
  // from the tree.
  EntryStore loaded(tree_);
  ASSERT_EQ(loaded.Load(), vesk::registry::kSuccess);
  EXPECT_EQ(DebugLogText(), "");
  EXPECT_EQ(loaded.entry(12).Title, "エディタ");
  EXPECT_EQ(loaded.entry(12).Command, command);
  EXPECT_EQ(loaded.entry(12).Path, "/home/u");
  EXPECT_EQ(loaded.entry(12).IconIndex, 3);
  EXPECT_EQ(loaded.entry(150).Command, std::string(600, 'c'));
  EXPECT_EQ(loaded.entry(150).IconIndex, -1);
}

TEST_F(EntryStoreTest, MissingKeysAndValuesAreLoggedAndLeaveTheRestIntact) {
  ASSERT_EQ(entries_.Store(5, {"Five", "five --run", "/tmp", "/icons/five.ico", 2}), vesk::registry::kSuccess);
  ASSERT_EQ(entries_.Store(37, {"Doomed", "x", "", "", 0}), vesk::registry::kSuccess);
  Handle five = Key("Define\\App\\005");
  // Three kinds of damage are set up: entry 5 loses one value, entry 37 its whole key, and entry 9
  // gets a number that does not fit 16 bits.
  ASSERT_EQ(vesk::registry::DeleteValue(five, "IconIndex"), vesk::registry::kSuccess);
  vesk::registry::CloseKey(five);
  ASSERT_EQ(vesk::registry::DeleteKey(tree_.AppKey(), "037"), vesk::registry::kSuccess);
  Handle nine = Key("Define\\App\\009");
  ASSERT_EQ(vesk::registry::SetNumber(nine, "IconIndex", 70000), vesk::registry::kSuccess);
  vesk::registry::CloseKey(nine);

  EXPECT_EQ(entries_.Load(), vesk::registry::kFileNotFound);
  // Each line gives the value's name, the entry and an error code: 2 for an absent value, 13 for
  // the number out of range, and 6 for each of the five values of the entry whose key is gone. The
  // lines follow the entry numbers: 5, 9, 37.
  EXPECT_EQ(DebugLogText(),
            "IconIndex:5,2\r\nIconIndex:9,13\r\n"
            "Title:37,6\r\nCommand:37,6\r\nPath:37,6\r\nIconFileName:37,6\r\nIconIndex:37,6\r\n");
  EXPECT_EQ(entries_.entry(5).Title, "Five");
  EXPECT_EQ(entries_.entry(5).IconFileName, "/icons/five.ico");
  // This same store held 2 here before the load, and "Doomed" as the title of entry 37. Load must
  // replace such old values with defaults and not keep them.
  EXPECT_EQ(entries_.entry(5).IconIndex, 0);
  EXPECT_EQ(entries_.entry(9).IconIndex, 0);
  EXPECT_EQ(entries_.entry(37).Title, "");
  EXPECT_EQ(entries_.entry(37).Command, "");
}

// An operation of several entries is stored whole or not at all; the table
// holds what the tree holds, and only what was stored is announced.
TEST_F(EntryStoreTest, AStoreOfSeveralEntriesLandsWholeOrNotAtAll) {
  std::vector<int> announced;
  QObject::connect(&entries_, &EntryStore::changed, [&](int n) { announced.push_back(n); });
  EntryTable next = entries_.table();
  // Moves nothing by itself: next is a copy of the table, and the store's own table changes only
  // once StoreAll succeeds.
  next[2] = {};
  next[12] = {"Two", "two", "", "", 0};
  ASSERT_EQ(entries_.StoreAll(next, {2, 12}), vesk::registry::kSuccess);
  EXPECT_EQ(announced, (std::vector<int>{2, 12}));
  EXPECT_EQ(Text("Define\\App\\012", "Title"), "Two");

  // The second write of the next one is refused, as a full disk would.
  testsupport::RunSql(store_.dir() / "user.db",
                      "CREATE TRIGGER refuse BEFORE UPDATE ON vals WHEN NEW.data = CAST('Back' || char(0) AS BLOB) "
                      "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
  announced.clear();
  next[12] = {};
  next[2] = {"Back", "two", "", "", 0};
  EXPECT_NE(entries_.StoreAll(next, {12, 2}), vesk::registry::kSuccess);
  EXPECT_TRUE(announced.empty());
  EXPECT_EQ(entries_.entry(12).Title, "Two");
  EXPECT_EQ(entries_.entry(2).Title, "");
  EXPECT_EQ(Text("Define\\App\\012", "Title"), "Two");
  EXPECT_EQ(Text("Define\\App\\002", "Title"), "");
  // The trigger is still in place, so a single store is refused as well, and it too must leave the
  // table as it was.
  EXPECT_NE(entries_.Store(2, next[2]), vesk::registry::kSuccess);
  EXPECT_EQ(entries_.entry(2).Title, "");
}

// Both stores take what a load read only once the read has ended.
TEST_F(EntryStoreTest, TheLoadingStepReadsBothStoresInOneReadAndAnnouncesAfterIt) {
  Handle page = Key("Define\\Page");
  vesk::registry::SetNumber(page, "ButtonNum", 12);
  vesk::registry::CloseKey(page);
  ASSERT_EQ(entries_.Store(40, {"Forty", "", "", "", 0}), vesk::registry::kSuccess);
  SettingsStore settings(tree_, programFolder_);
  EntryStore entries(tree_);
  EXPECT_FALSE(settings.loaded());
  std::vector<std::string> announced;
  QObject::connect(&settings, &SettingsStore::reloaded, [&] {
    // A write from a slot lands at once, in a transaction of its own.
    EXPECT_EQ(SaveResumeState(tree_, {.X = 1, .Y = 1, .AlarmEnabled = 0, .AlarmTime = "00:00"}), vesk::registry::kSuccess);
    announced.push_back("settings");
  });
  QObject::connect(&entries, &EntryStore::reloaded, [&] { announced.push_back("entries"); });
  // Only Page has a stored section here, yet the joint load answers kSuccess, whereas
  // settings.Load() on its own reports kFileNotFound for absent sections in the next test.
  ASSERT_EQ(LoadAllSettings(settings, entries), vesk::registry::kSuccess);
  EXPECT_EQ(announced, (std::vector<std::string>{"settings", "entries"}));
  EXPECT_TRUE(settings.loaded());
  EXPECT_EQ(settings.record().Page.ButtonNum, 12);
  EXPECT_EQ(entries.entry(40).Title, "Forty");
}

// Until the tree has been read, the settings dialog stores nothing over it.
TEST_F(EntryStoreTest, SettingsThatWereNeverReadAreNeverStored) {
  SettingsStore settings(tree_, programFolder_);
  bool saved = false;
  QObject::connect(&settings, &SettingsStore::saved, [&] { saved = true; });
  SettingsInput input = DistinctInput();
  // Refused before anything is written: the store still holds bare defaults, and saving from them
  // could replace settings that the user has in the tree.
  EXPECT_EQ(settings.Save(input), vesk::registry::kAccessDenied);
  EXPECT_EQ(Number("Define\\Page", "ButtonNum"), -999);
  EXPECT_FALSE(saved);
  // kFileNotFound means only that sections were absent. The tree has been read, so this counts as
  // loaded and the same input can now be saved.
  ASSERT_EQ(settings.Load(), vesk::registry::kFileNotFound);
  EXPECT_EQ(settings.Save(input), vesk::registry::kSuccess);
  EXPECT_TRUE(saved);
  EXPECT_EQ(settings.record().Page.ButtonNum, 15);
}

TEST(EntryNumberTest, PagesAndButtonsMapToEntries) {
  // Pages count from 1 and buttons from 0, ten to a page: (3 - 1) * 10 + 7 + 1 = 28. Page 15
  // therefore ends at entry 150, the last one.
  EXPECT_EQ(EntryNumber(3, 7), 28);
  EXPECT_EQ(EntryNumber(15, 0), 141);
  EXPECT_EQ(EntryNumber(15, 9), 150);
  EXPECT_EQ(EntryNumber(2, 0), 11);
  // Names are padded to three digits, so that their order as text is also their order as numbers.
  EXPECT_EQ(EntryKeyName(1), "001");
  EXPECT_EQ(EntryKeyName(150), "150");
}

}  // namespace
