// The open action and the program start against real processes: programs,
// desktop entries and default applications of the private desktop, the
// failure codes with their log lines, hostile entries, and the scope asked
// of a stand-in systemd user manager.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <QUrl>
#include <csignal>
#include <functional>
#include <fstream>
#include <sstream>

#include "platform/shell/shell.h"
#include "platform/shell/transient_scope.h"
#include "tests/shell/desktop.h"
#include "tests/support/recorder.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using shelltest::TheDesktop;
using testsupport::Recording;

// The stream is a temporary and closes at the end of the statement, so the file is complete on
// return. Binary mode and std::string let zero bytes through.
void WriteFile(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Fields of /proc/<pid>/stat after the command name: state, ppid, pgrp, session.
struct ProcessIds {
  long parent = 0;
  long group = 0;
  long session = 0;
};

ProcessIds IdsOf(long pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The command name stands in parentheses and may itself hold spaces or a ")", so the search is
  // for the last one; adding 2 skips it and the space after it. From "42 (a b) S 1 42 42" this
  // leaves "S 1 42 42": state S, parent 1, group 42, session 42.
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string state;
  ProcessIds ids;
  fields >> state >> ids.parent >> ids.group >> ids.session;
  return ids;
}

class ShellTest : public testing::Test {
 protected:
  testsupport::TempDir work_;
  // Built from work_, so it has to stay declared after it.
  fs::path out_ = work_ / "recording";
  // Recorders that were told to stay alive. TearDown ends them, and it also runs when an ASSERT
  // has left the test early.
  std::vector<long> lingering_;
  std::vector<std::string> logged_;  // the shell's failure lines

  void SetUp() override {
    // Tells the recorder where to write; Recorded waits for the same file.
    setenv("REC_OUT", out_.c_str(), 1);
    vesk::shell::SetFailureLog([this](const std::string& line) { logged_.push_back(line); });
  }
  void TearDown() override {
    // The function set in SetUp holds a pointer to this fixture, so it is taken out before the
    // fixture goes.
    vesk::shell::SetFailureLog({});
    for (long pid : lingering_) ::kill(static_cast<pid_t>(pid), SIGKILL);
    // The environment belongs to the whole process, so what a test sets would otherwise reach the
    // next one.
    unsetenv("REC_OUT");
    unsetenv("REC_LINGER");
  }

  // The result is a code: kFirstSuccess or more means started, and the named failure codes are
  // compared exactly.
  static int Open(const std::string& file, const std::string& parameters = {}, const std::string& folder = {}) {
    return vesk::shell::ShellOpen(nullptr, "Open", file, parameters, folder, vesk::shell::kShowNormal);
  }
  // Empty when no recording came, so callers assert on it before they look inside.
  std::optional<Recording> Recorded() { return testsupport::WaitForRecording(out_); }

  fs::path Folder(const std::string& name) {
    fs::create_directories(work_ / name);
    return work_ / name;
  }
  fs::path Recorder(const fs::path& path) {
    testsupport::WriteRecorder(path);
    return path;
  }
  // Writes the group header and a name, so that the body starts with the keys a test is about. The
  // name carries its own suffix, as the suffix is part of what is tested.
  fs::path Entry(const std::string& name, const std::string& body) {
    WriteFile(work_ / name, "[Desktop Entry]\nName=Test\n" + body);
    return work_ / name;
  }
};

TEST_F(ShellTest, ProgramGetsItsWordsAndFolderWithoutAShell) {
  const fs::path folder = Folder("work folder");
  EXPECT_GE(Open(TheDesktop().recorder, R"(one "two words" $HOME;echo * """x)", folder), vesk::shell::kFirstSuccess);
  const auto recorded = Recorded();
  ASSERT_TRUE(recorded);
  EXPECT_EQ(recorded->program, TheDesktop().recorder.string());
  // The dollar sign, the semicolon and the star arrive as typed, since no shell reads the line. Of
  // the three quotes before x the first opens a quoted stretch and the next two stand for one
  // quote character, which gives "x with its quote.
  EXPECT_EQ(recorded->arguments, (std::vector<std::string>{"one", "two words", "$HOME;echo", "*", "\"x"}));
  EXPECT_EQ(recorded->folder, folder.string());
  // The text after << is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(logged_.empty()) << logged_.front();
}

TEST_F(ShellTest, EmptyFolderMeansTheCurrentOne) {
  EXPECT_GE(Open(TheDesktop().recorder), vesk::shell::kFirstSuccess);
  const auto recorded = Recorded();
  ASSERT_TRUE(recorded);
  EXPECT_EQ(recorded->folder, fs::current_path().string());
  EXPECT_TRUE(recorded->arguments.empty());
}

TEST_F(ShellTest, ProgramsAreFoundWhereTheOpenActionLooks) {
  const fs::path folder = Folder("folder");
  Recorder(folder / "tool");
  fs::create_directories(folder / "sub");
  Recorder(folder / "sub" / "inner");
  const fs::path onPath = Recorder(Folder("path") / "vesk-test-on-path");
  const std::string savedPath = std::getenv("PATH");
  // The extra folder goes in front and the old PATH stays behind it.
  setenv("PATH", ((work_ / "path").string() + ":" + savedPath).c_str(), 1);
  struct Case {
    std::string file;
    fs::path started;
  };
  // A bare name and relative paths are looked up in the working folder, and a bare name that is
  // not there is found on PATH. "./sub/../tool" must be started as folder/tool, with the dots
  // worked out.
  for (const Case& c : {Case{"tool", folder / "tool"}, Case{"sub/inner", folder / "sub" / "inner"},
                        Case{"./sub/../tool", folder / "tool"}, Case{"vesk-test-on-path", onPath}}) {
    SCOPED_TRACE(c.file);
    // Without this, Recorded could return the previous round's recording.
    fs::remove(out_);
    EXPECT_GE(Open(c.file, "", folder), vesk::shell::kFirstSuccess);
    const auto recorded = Recorded();
    ASSERT_TRUE(recorded);
    EXPECT_EQ(recorded->program, c.started.string());
  }
  setenv("PATH", savedPath.c_str(), 1);
}

TEST_F(ShellTest, StartedProgramsBelongToNobody) {
  // The recorder has to be alive still when its /proc entry is read.
  setenv("REC_LINGER", "30", 1);
  const fs::path entry = Entry("direct.desktop", "Type=Application\nExec=" + TheDesktop().recorder.string() + "\n");
  // Once started directly and once through a desktop entry, as both ways must cut the tie to this
  // process.
  for (const fs::path& file : {TheDesktop().recorder, entry}) {
    SCOPED_TRACE(file);
    fs::remove(out_);
    EXPECT_GE(Open(file), vesk::shell::kFirstSuccess);
    const auto recorded = Recorded();
    ASSERT_TRUE(recorded);
    // Noted before the checks, so that the process is ended whatever they find.
    lingering_.push_back(recorded->pid);
    const ProcessIds ids = IdsOf(recorded->pid);
    // Another parent, group and session: signals to our process group or the end of our terminal
    // session do not go to the started program.
    EXPECT_NE(ids.parent, getpid()) << "a child of ours";
    EXPECT_NE(ids.group, getpgrp());
    EXPECT_NE(ids.session, getsid(0));
  }
}

TEST_F(ShellTest, DesktopEntryGetsTheParametersAsFiles) {
  const fs::path folder = Folder("docs");
  const fs::path own = Folder("own");
  // %F stands for the whole list of files, so each parameter becomes an argument of its own after
  // --from-entry.
  const std::string exec = "Exec=" + TheDesktop().recorder.string() + " --from-entry %F\n";
  const fs::path plain = Entry("plain.desktop", "Type=Application\n" + exec);
  // The space and the upper-case suffix must not keep the file from being taken for a desktop
  // entry.
  const fs::path withPath = Entry("with path.DESKTOP", "Type=Application\nPath=" + own.string() + "\n" + exec);
  struct Case {
    fs::path entry;
    fs::path folder;
  };
  for (const Case& c : {Case{plain, folder}, Case{withPath, own}}) {
    SCOPED_TRACE(c.entry);
    fs::remove(out_);
    EXPECT_GE(Open(c.entry, R"(memo.txt "two words.txt" /abs/x)", folder), vesk::shell::kFirstSuccess);
    const auto recorded = Recorded();
    ASSERT_TRUE(recorded);
    // Relative names are joined to the caller's folder, even when the entry's Path= sets another
    // working folder. None of these files exists, so the names are passed on unchecked.
    EXPECT_EQ(recorded->arguments, (std::vector<std::string>{"--from-entry", (folder / "memo.txt").string(),
                                                             (folder / "two words.txt").string(), "/abs/x"}));
    EXPECT_EQ(recorded->folder, c.folder.string());
  }
}

TEST_F(ShellTest, DocumentsFoldersUrlsAndLinksOpenWithTheDefaultApplication) {
  const fs::path folder = Folder("My Files");
  WriteFile(folder / "memo.txt", "a note\n");
  // An executable bit does not make a text a program (removable drives set it everywhere).
  WriteFile(folder / "flagged.txt", "echo not to be run\n");
  fs::permissions(folder / "flagged.txt", fs::perms::owner_all);
  struct Case {
    std::string file;
    std::string argument;
  };
  const std::string memo = (folder / "memo.txt").string();
  const std::string memoUri = QUrl::fromLocalFile(QString::fromStdString(memo)).toString().toStdString();
  const std::string flagged = (folder / "flagged.txt").string();
  // A link entry is followed to its URL; the entry's own path is not what the application gets.
  const fs::path link = Entry("link.desktop", "Type=Link\nURL=vesktest://from-link\n");
  // Files and folders arrive as plain paths, also when named relative to the folder or by a file
  // URL, while vesktest addresses arrive unchanged.
  const std::vector<Case> cases = {
      {memo, memo},
      {"memo.txt", memo},
      {memoUri, memo},
      {flagged, flagged},
      {folder.string(), folder.string()},
      {"vesktest://host/a?b=c", "vesktest://host/a?b=c"},
      {link.string(), "vesktest://from-link"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    fs::remove(out_);
    // A document's parameters are ignored.
    EXPECT_GE(Open(c.file, "ignored", folder), vesk::shell::kFirstSuccess);
    const auto recorded = Recorded();
    ASSERT_TRUE(recorded);
    // The exact list matters: a parameter passed on by mistake would show up as a second argument.
    EXPECT_EQ(recorded->arguments, std::vector<std::string>{c.argument});
    EXPECT_EQ(recorded->folder, folder.string());
  }
  EXPECT_TRUE(logged_.empty()) << logged_.front();
}

TEST_F(ShellTest, FailuresComeBackAsCodesWithOneLogLine) {
  const fs::path folder = Folder("folder");
  // The length is given because a plain literal would end at its first zero byte and leave the
  // file empty.
  WriteFile(folder / "data.bin", std::string("\x00\x01\x02\xff\xfe", 5));
  // sh exists, so the missing TryExec program alone must make this entry fail.
  const fs::path tryExec = Entry("tryexec.desktop", "Type=Application\nTryExec=vesk-missing-tool\nExec=sh\n");
  const fs::path noProgram = Entry("noprogram.desktop", "Type=Application\nExec=/nonexistent/tool %f\n");
  const fs::path directory = Entry("dir.desktop", "Type=Directory\n");
  const fs::path noExec = Entry("noexec.desktop", "Type=Application\n");
  struct Case {
    std::string name;
    std::string file;
    std::string folder;
    std::string verb;
    int code;
    std::string logged;
  };
  // A missing name in an existing folder is a file not found, while a missing folder on the way is
  // a path not found. The last four leave the verb empty, which leads on to the entry's own
  // checks, where "print" is refused as a verb.
  const std::vector<Case> cases = {
      {"missing file", (folder / "gone").string(), "", "Open", vesk::shell::kFileNotFound, "gone"},
      {"missing bare name", "vesk-no-such-program", folder.string(), "Open", vesk::shell::kFileNotFound,
       "vesk-no-such-program"},
      {"missing folder on the way", (work_ / "nowhere" / "x").string(), "", "Open", vesk::shell::kPathNotFound,
       "nowhere"},
      {"missing working folder", TheDesktop().recorder.string(), (work_ / "gone").string(), "Open",
       vesk::shell::kPathNotFound, "gone"},
      {"nothing named", "", "", "Open", vesk::shell::kFileNotFound, "no file"},
      {"a type nobody opens", (folder / "data.bin").string(), "", "Open", vesk::shell::kNoAssociation, "data.bin"},
      {"a scheme nobody opens", "nohandler://x", "", "Open", vesk::shell::kNoAssociation, "nohandler"},
      {"another verb", TheDesktop().recorder.string(), "", "print", vesk::shell::kNoAssociation, "print"},
      {"TryExec not installed", tryExec.string(), "", "", vesk::shell::kFileNotFound, "vesk-missing-tool"},
      {"Exec not installed", noProgram.string(), "", "", vesk::shell::kFileNotFound, "/nonexistent/tool"},
      {"not an application", directory.string(), "", "", vesk::shell::kNoAssociation, "Directory"},
      {"no Exec", noExec.string(), "", "", vesk::shell::kAssociationIncomplete, "Exec"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case is to add exactly one line, so the list starts empty every round.
    logged_.clear();
    EXPECT_EQ(vesk::shell::ShellOpen(nullptr, c.verb, c.file, "", c.folder, vesk::shell::kShowNormal), c.code);
    ASSERT_EQ(logged_.size(), 1u);
    // rfind with position 0 looks at the very start only, which makes it a test for the prefix.
    EXPECT_EQ(logged_[0].rfind("ShellOpen: ", 0), 0u) << logged_[0];
    EXPECT_NE(logged_[0].find(c.logged), std::string::npos) << logged_[0];
  }
  // None of the failed opens may have started the recorder.
  EXPECT_FALSE(fs::exists(out_));
}

TEST_F(ShellTest, HostileDesktopEntriesAreRefusedWithoutWaiting) {
  // The first lines alone would be a startable entry. The 2 << 20 (2,097,152) filler characters
  // are a comment line, so it is the size that must lead to the refusal.
  WriteFile(work_ / "huge.desktop",
            "[Desktop Entry]\nType=Application\nExec=" + TheDesktop().recorder.string() + "\n" +
                std::string(2 << 20, '#'));
  // The literal is split because the E of ELF would be read as part of the hexadecimal escape
  // before it. The given length keeps the zero bytes in the file.
  WriteFile(work_ / "garbage.desktop", std::string("\x7f" "ELF\x00\x00\xff[Desktop Entry\x00", 20));
  // Opening a pipe for reading normally blocks until a writer comes, and none does here. Code that
  // simply opened the file would hang this test.
  ASSERT_EQ(mkfifo((work_ / "pipe.desktop").c_str(), 0600), 0);
  ASSERT_EQ(mkfifo((work_ / "pipe.txt").c_str(), 0600), 0);
  struct Case {
    std::string file;
    int code;
  };
  for (const Case& c : {Case{"huge.desktop", vesk::shell::kBadFormat}, Case{"garbage.desktop", vesk::shell::kBadFormat},
                        Case{"pipe.desktop", vesk::shell::kNoAssociation}, Case{"pipe.txt", vesk::shell::kNoAssociation}}) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(Open((work_ / c.file).string()), c.code);
  }
  EXPECT_FALSE(fs::exists(out_));
}

// Adds a program folder and a PATH folder of the test's own to the shell fixture, both inside
// work_ and both empty at first.
class StartProgramTest : public ShellTest {
 protected:
  // Read when the fixture is built, before SetUp puts the test's folder in front.
  std::string savedPath_ = std::getenv("PATH");
  void SetUp() override {
    ShellTest::SetUp();
    vesk::shell::SetProgramFolder(Folder("app").string());
    setenv("PATH", (Folder("path").string() + ":" + savedPath_).c_str(), 1);
  }
  // Undoes SetUp in reverse. Program folder and PATH are settings of the whole process, so both
  // have to be put back for the tests that follow.
  void TearDown() override {
    setenv("PATH", savedPath_.c_str(), 1);
    vesk::shell::SetProgramFolder({});
    ShellTest::TearDown();
  }
};

TEST_F(StartProgramTest, LooksInTheProgramFolderFirstThenOnPath) {
  // The same name lies in both places, so the recorded program path tells which one was chosen.
  const fs::path inApp = Recorder(work_ / "app" / "vesk-tool");
  const fs::path onPath = Recorder(work_ / "path" / "vesk-tool");
  EXPECT_GE(vesk::shell::StartProgram("vesk-tool DDE \"two words\""), vesk::shell::kFirstSuccess);
  auto recorded = Recorded();
  ASSERT_TRUE(recorded);
  EXPECT_EQ(recorded->program, inApp.string());
  EXPECT_EQ(recorded->arguments, (std::vector<std::string>{"DDE", "two words"}));
  EXPECT_EQ(recorded->folder, fs::current_path().string());

  // With the first copy gone the same command must fall through to PATH. The old recording goes
  // too, or it would be read again.
  fs::remove(inApp);
  fs::remove(out_);
  EXPECT_GE(vesk::shell::StartProgram("vesk-tool"), vesk::shell::kFirstSuccess);
  recorded = Recorded();
  ASSERT_TRUE(recorded);
  EXPECT_EQ(recorded->program, onPath.string());
}

TEST_F(StartProgramTest, AnythingButAProgramFails) {
  WriteFile(work_ / "app" / "notes", "plain text\n");
  struct Case {
    std::string commandLine;
    int code;
  };
  // A name found nowhere and an empty command line are files not found. A file without the
  // executable bit and a folder do exist, so they give access denied.
  for (const Case& c : {Case{"vesk-missing DDE", vesk::shell::kFileNotFound}, Case{"", vesk::shell::kFileNotFound},
                        Case{"notes", vesk::shell::kAccessDenied}, Case{(work_ / "app").string(), vesk::shell::kAccessDenied}}) {
    SCOPED_TRACE(c.commandLine);
    logged_.clear();
    EXPECT_EQ(vesk::shell::StartProgram(c.commandLine), c.code);
    ASSERT_EQ(logged_.size(), 1u);
    EXPECT_EQ(logged_[0].rfind("StartProgram: ", 0), 0u) << logged_[0];
  }
}

TEST(ScopeUnitName, FollowsTheDesktopLaunchersNaming) {
  using vesk::shell::detail::ScopeUnitName;
  EXPECT_EQ(ScopeUnitName("rec", 42), "app-vesk-rec-42.scope");
  // The dash separates the parts of the unit name, so one inside the id is written as \x2d, while
  // dot and underscore stay.
  EXPECT_EQ(ScopeUnitName("org.example-Tool_2", 7), "app-vesk-org.example\\x2dTool_2-7.scope");
  // A dot is escaped only at the start of the id; the one in the case above is kept.
  EXPECT_EQ(ScopeUnitName(".hidden", 1), "app-vesk-\\x2ehidden-1.scope");
  // Escaping goes byte by byte over the UTF-8 text, so this one character becomes three escapes.
  EXPECT_EQ(ScopeUnitName("メ", 3), "app-vesk-\\xe3\\x83\\xa1-3.scope");
  EXPECT_EQ(ScopeUnitName("a b/c", 3), "app-vesk-a\\x20b\\x2fc-3.scope");
  EXPECT_EQ(ScopeUnitName("", 5), "app-vesk-program-5.scope");
  // The whole name is held to 255 characters by shortening the id and not the end: 9 for
  // "app-vesk-" and 17 for the number with its suffix leave 229 of the 300 x.
  const std::string longName = ScopeUnitName(std::string(300, 'x'), 2147483647);
  EXPECT_EQ(longName.size(), 255u);
  EXPECT_EQ(longName.substr(longName.size() - 17), "-2147483647.scope");
}

// None leaves the bus without a user manager, Answering accepts the scope and Refusing returns an
// error for it.
enum class Manager { None, Answering, Refusing };

// A session bus of our own, with the stand-in user manager on it when asked.
class PrivateBus {
 public:
  explicit PrivateBus(const fs::path& record, Manager manager) {
    // With --nofork the daemon stays our child, so the destructor can end it. The address it
    // prints serves as the sign that it is up.
    daemon_.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
    if (!daemon_.waitForReadyRead(10000)) return;
    const QByteArray address = daemon_.readLine().trimmed();
    // Set before the manager starts, as the manager inherits the environment and finds the bus by
    // it; so does the code under test.
    setenv("DBUS_SESSION_BUS_ADDRESS", address.constData(), 1);
    if (manager != Manager::None) {
      QStringList arguments{QString::fromStdString(record.string())};
      if (manager == Manager::Refusing) arguments << "--refuse";
      manager_.start(VESK_FAKE_SYSTEMD, arguments);
      // Waits for the manager's own word, so that a launch does not ask before it can answer. On
      // any early return ready_ stays false, and the tests assert on it.
      if (!manager_.waitForReadyRead(10000) || manager_.readLine().trimmed() != "ready") return;
    }
    ready_ = true;
  }
  ~PrivateBus() {
    // The manager goes before the bus it is connected to. With Manager::None it was not started,
    // and both calls then have nothing to do.
    for (QProcess* process : {&manager_, &daemon_}) {
      process->kill();
      process->waitForFinished(5000);
    }
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
  }
  bool ready() const { return ready_; }

 private:
  QProcess daemon_;
  QProcess manager_;
  bool ready_ = false;
};

// Lets the event loop run for the time, or until done.
void RunEvents(int milliseconds, const std::function<bool()>& done = [] { return false; }) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < milliseconds && !done()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Lets the event loop run until the file has as many lines, up to 10 s.
std::vector<std::string> WaitForLines(const fs::path& path, std::size_t count) {
  QElapsedTimer clock;
  clock.start();
  std::vector<std::string> lines;
  while (clock.elapsed() < 10000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // The file is read from its start every round, so the lines of the round before have to go, or
    // they would be counted twice.
    lines.clear();
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // More lines than asked for are returned as well, and after 10 s fewer may be. Callers
    // therefore compare the size themselves.
    if (lines.size() >= count) break;
    QThread::msleep(10);
  }
  return lines;
}

TEST_F(ShellTest, EachLaunchAsksTheUserManagerForAScopeHoldingIt) {
  const fs::path scopes = work_ / "scopes";
  PrivateBus bus(scopes, Manager::Answering);
  ASSERT_TRUE(bus.ready());
  // Keeps the recorder alive, so its pid still names a running process when the manager is asked
  // for the scope.
  setenv("REC_LINGER", "30", 1);
  WriteFile(work_ / "memo.txt", "a note\n");
  struct Case {
    fs::path file;
    std::string appId;
  };
  // The manager's file grows over the loop, so the first launch waits for one line and the second
  // for two.
  std::size_t asked = 0;
  // A program gives its own name as the id. A document gives the id of the application that opens
  // it, rec-files, with its dash escaped.
  for (const Case& c : {Case{TheDesktop().recorder, "rec"}, Case{work_ / "memo.txt", "rec\\x2dfiles"}}) {
    SCOPED_TRACE(c.file);
    fs::remove(out_);
    EXPECT_GE(Open(c.file), vesk::shell::kFirstSuccess);
    const auto recorded = Recorded();
    ASSERT_TRUE(recorded);
    lingering_.push_back(recorded->pid);
    const auto lines = WaitForLines(scopes, ++asked);
    ASSERT_EQ(lines.size(), asked);
    const std::string pid = std::to_string(recorded->pid);
    // The recorded line holds the unit name, the job mode "fail" and the pid put into the scope,
    // which must be the recorder's own and not that of a process in between.
    EXPECT_EQ(lines.back(), "app-vesk-" + c.appId + "-" + pid + ".scope fail " + pid);
  }
  EXPECT_TRUE(logged_.empty()) << logged_.front();
}

TEST_F(ShellTest, WithoutAUserManagerTheLaunchStillWorksSilently) {
  PrivateBus bus(work_ / "scopes", Manager::None);
  ASSERT_TRUE(bus.ready());
  EXPECT_GE(Open(TheDesktop().recorder), vesk::shell::kFirstSuccess);
  ASSERT_TRUE(Recorded());
  // The bus's "no such name" answer arrives on the event loop.
  RunEvents(500);
  EXPECT_TRUE(logged_.empty()) << logged_.front();
}

TEST_F(ShellTest, AScopeTheManagerRefusesIsOneLogLine) {
  const fs::path scopes = work_ / "scopes";
  PrivateBus bus(scopes, Manager::Refusing);
  ASSERT_TRUE(bus.ready());
  EXPECT_GE(Open(TheDesktop().recorder), vesk::shell::kFirstSuccess);
  const auto recorded = Recorded();
  ASSERT_TRUE(recorded);
  // Shows that the request did reach the manager, so the log line awaited next is about its
  // refusal.
  ASSERT_EQ(WaitForLines(scopes, 1).size(), 1u);
  RunEvents(10000, [&] { return !logged_.empty(); });
  // The wait above ends with the first line; this extra time lets a second one show up and break
  // the count.
  RunEvents(200);
  ASSERT_EQ(logged_.size(), 1u);
  // The line names the D-Bus method, the unit, the error's name and the manager's message. The
  // launch itself has succeeded all the same.
  EXPECT_EQ(logged_[0], "StartTransientUnit: app-vesk-rec-" + std::to_string(recorded->pid) +
                            ".scope: org.freedesktop.DBus.Error.AccessDenied: scopes are refused here");
}

}  // namespace
