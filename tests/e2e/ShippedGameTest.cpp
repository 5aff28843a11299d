// The game as it is shipped and started on real machines: installed to a prefix, in odd
// environments, pointed at outputs that would destroy its inputs, on a full disk.
#include "support/GameProcess.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testsupport::Environment;
using testsupport::Outcome;

// Starts the built game as a separate program and judges it from outside, by its exit code, its
// printed output and the files it leaves or spares. Tests put files, FIFOs, links or environment
// variables in place, run the game through testsupport::runGame or the shorter wrapper below, then
// compare. The expected codes are 2 for a refused start, 1 for an output that could not be written
// and 0 for a normal end. Tests that need files of their own share one fixture with a temporary
// folder, and a plain run comes first where a valid store must already exist.
const std::vector<std::pair<std::string, std::string>> kNoDevices = {{"SDL_VIDEODRIVER", "dummy"},
                                                                     {"SDL_AUDIODRIVER", "dummy"}};

// Hides the support function of the same name for the common case: nothing unset, only the dummy
// drivers added. Tests that change the environment, need a window or start another copy of the
// binary call testsupport::runGame themselves.
Outcome runGame(const std::vector<std::string>& args) { return testsupport::runGame(args, {{}, kNoDevices}); }

// A file that cannot be opened reads as an empty string, so two equal reads do not prove that the
// file exists; where that matters the tests ask fs::exists or count the folder's entries.
std::string readBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// GoogleTest builds a new fixture object for each test, so no two tests share a folder. The
// aliases of this class further down only give the suites their names; a change here reaches all
// of them.
class Folder : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "solopool-ship-XXXXXX").string();
        // mkdtemp replaces the six X in place, so it needs the string's own writable buffer, and
        // the pattern is the real path only afterwards. If it fails, the assertion leaves SetUp
        // with m_dir still empty, and TearDown then has nothing to remove.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
    }
    void TearDown() override { fs::remove_all(m_dir); }
    fs::path m_dir;
};

using OutputOverInput = Folder;

TEST_F(OutputOverInput, NoOutputMayBeTheStoreTheScriptOrAnAsset)
{
    const fs::path store = m_dir / "prefs.sqlite";
    const fs::path script = m_dir / "play.txt";
    std::ofstream(script) << "wait 5\nquit\n";
    // Makes a real store first, so that the cases below aim at a file with content that an
    // overwrite would change.
    ASSERT_EQ(runGame({"--headless", "--frames", "2", "--prefs", store.string()}).exitCode, 0);
    const fs::path asset = fs::path(SOLOPOOL_BUILD_DIR) / "assets" / "cloth.png";
    struct Case {
        std::vector<std::string> args;
        fs::path target;
        const char* mentions;
    };
    // The "/./" spelling names the same store with a different text, since joining paths does not
    // normalise them; comparing the two strings alone would let it through.
    const Case cases[] = {
        {{"--trace", store.string()}, store, "preferences store"},
        {{"--trace", (m_dir / "." / "prefs.sqlite").string()}, store, "preferences store"},
        {{"--trace", script.string()}, script, "input script"},
        {{"--trace", asset.string()}, asset, "asset folder"},
        {{"--screenshot", "1:" + store.string()}, store, "preferences store"},
        {{"--screenshot", "1:" + asset.string()}, asset, "asset folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        const std::string before = readBytes(c.target);
        std::vector<std::string> args = {"--headless", "--frames",     "2", "--prefs", store.string(),
                                         "--script",   script.string()};
        // The case's flag joins a command line that already names the store and the script, so
        // both are inputs of the very run that is asked to write over them.
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Outcome run = runGame(args);
        EXPECT_EQ(run.exitCode, 2) << run.output;
        EXPECT_NE(run.output.find(c.args[0]), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(c.mentions), std::string::npos) << run.output;
        // Compared inside EXPECT_TRUE, because EXPECT_EQ would print both files' binary contents
        // on a mismatch.
        EXPECT_TRUE(readBytes(c.target) == before) << "left as it was";
    }
}

// A store that this run is about to make, and the files SQLite keeps beside a store (and
// deletes): an output there would be written over, or deleted under the run.
TEST_F(OutputOverInput, NoOutputMayBeAStoreYetToBeMadeNorTheFilesBesideAStore)
{
    // Must stay absent through the whole loop: the cases test a path that is only about to become
    // a store, and the run after the loop is the first allowed to create it.
    const fs::path fresh = m_dir / "new.sqlite";
    const fs::path store = m_dir / "prefs.sqlite";
    ASSERT_EQ(runGame({"--headless", "--frames", "2", "--prefs", store.string()}).exitCode, 0);
    struct Case {
        fs::path prefs;
        std::vector<std::string> output;
        const char* mentions;
    };
    // Here the "/./" case is harder than for an existing store: with no file on disk there is no
    // identity to compare, so the paths themselves have to be resolved. The suffixes -journal,
    // -wal and -shm are those SQLite gives its side files.
    const Case cases[] = {
        {fresh, {"--trace", fresh.string()}, "is the preferences store"},
        {fresh, {"--trace", (m_dir / "." / "new.sqlite").string()}, "is the preferences store"},
        {fresh, {"--screenshot", "1:" + fresh.string()}, "is the preferences store"},
        {store, {"--trace", store.string() + "-journal"}, "a file of the preferences store"},
        {store, {"--trace", store.string() + "-wal"}, "a file of the preferences store"},
        {store, {"--screenshot", "1:" + store.string() + "-shm"}, "a file of the preferences store"},
        {fresh, {"--trace", fresh.string() + "-journal"}, "a file of the preferences store"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output[0] + " " + c.output[1]);
        const std::string before = readBytes(store);
        std::vector<std::string> args = {"--headless", "--frames", "2", "--prefs", c.prefs.string()};
        args.insert(args.end(), c.output.begin(), c.output.end());
        const Outcome run = runGame(args);
        EXPECT_EQ(run.exitCode, 2) << run.output;
        EXPECT_NE(run.output.find(c.mentions), std::string::npos) << run.output;
        EXPECT_FALSE(fs::exists(fresh)) << "no store made, no output written";
        EXPECT_TRUE(readBytes(store) == before);
        // The one entry is prefs.sqlite from the first run. A new store, a side file, a trace or a
        // picture would each raise the count to 2, even under a name that no other check looks
        // for.
        EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()), 1) << "nothing else made";
    }
    // The store made by a run that writes no output there opens again with what it was given.
    const fs::path trace = m_dir / "trace.jsonl";
    // The counterpart to the refusals: the same new store is accepted once the trace goes
    // elsewhere, so it was the output path that got the runs above refused.
    EXPECT_EQ(runGame({"--headless", "--frames", "2", "--prefs", fresh.string(), "--trace", trace.string()}).exitCode,
              0);
    EXPECT_TRUE(fs::exists(fresh));
    EXPECT_NE(readBytes(trace).find("\"scene\""), std::string::npos);
}

// Names with control characters in them are shown escaped in every line about them, never raw
// to the terminal.
TEST_F(OutputOverInput, NamesWithControlCharactersAreShownEscaped)
{
    // Holds an escape sequence that turns terminal text red, and a bell. A \x escape takes as many
    // hex digits as follow, so \x07 ends only because "n" is not one; a name starting with a to f
    // would be swallowed into it.
    const std::string odd = "odd\x1b[31m\x07name";
    const fs::path store = m_dir / (odd + ".sqlite");
    ASSERT_EQ(runGame({"--headless", "--frames", "2", "--prefs", store.string()}).exitCode, 0);
    const fs::path badStore = m_dir / (odd + ".bad");
    std::ofstream(badStore) << "not a store";
    // One case for each place that prints a name, as noted beside them. Some of these runs may go
    // on and others stop, so the exit code is left unchecked and only the text counts.
    const std::vector<std::vector<std::string>> cases = {
        {"--prefs", store.string(), "--trace", store.string()},       // the output check
        {"--trace", (m_dir / odd / "no" / "folder.jsonl").string()},  // the trace
        {"--prefs", badStore.string()},                               // the store moved aside
        {"--prefs", (badStore / "prefs.sqlite").string()},            // the store
        {"--screenshot", "x" + odd},                                  // the flag
    };
    for (const auto& flags : cases) {
        std::vector<std::string> args = {"--headless", "--frames", "2"};
        args.insert(args.end(), flags.begin(), flags.end());
        SCOPED_TRACE(flags[0]);
        const Outcome run = runGame(args);
        EXPECT_NE(run.output.find("odd\\x1b[31m\\x07name"), std::string::npos) << run.output;
        // The unsigned type matters: as a signed char, a byte from 0x80 up would be negative and
        // be reported as a negative number. Newline and 0x20 to 0x7e pass; a raw escape, 0x1b,
        // falls below 0x20 and fails, as would a tab.
        for (unsigned char ch : run.output) {
            EXPECT_TRUE(ch == '\n' || (ch >= 0x20 && ch < 0x7f)) << "raw byte " << int(ch) << " in\n" << run.output;
        }
    }
}

// Opening a FIFO for writing normally blocks until some process opens it for reading, and here
// none ever does, so the game has to notice this instead of waiting. The process id in the name
// keeps test programs running side by side apart.
TEST(Trace, AFifoThatNoOneReadsIsRefusedAtOnce)
{
    const fs::path fifo = fs::temp_directory_path() / ("solopool-trace-fifo-" + std::to_string(::getpid()));
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const Outcome run = runGame({"--headless", "--frames", "2", "--trace", fifo.string()});
    fs::remove(fifo);
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_NE(run.output.find("a FIFO that no one reads"), std::string::npos) << run.output;
}

// The game's data folders beside a copy of the game, made odd: nothing there may stop the
// start, neither by an exception (the game aborted) nor by waiting on a FIFO for ever.
using OddDataFolders = Folder;

TEST_F(OddDataFolders, AdsIniThatCannotBeReadIsSaidAndTheGameStarts)
{
    // mkdtemp makes its folder with mode 0700; opening it up lets a run without the owner's rights
    // still reach the copied game.
    fs::permissions(m_dir, fs::perms(0755));
    const fs::path bin = m_dir / "bin";
    fs::create_directories(bin);
    const fs::path game = bin / "solopool";
    fs::copy_file(SOLOPOOL_BINARY, game);
    fs::permissions(game, fs::perms(0755));
    // "override" is a keyword only in certain places of a declaration, so it is a valid variable
    // name here.
    const fs::path override = bin / "assets-override", assets = bin / "assets";
    // "make" lays out the folders after the loop has cleared them, and "said" is a piece of the
    // message expected in the output. "unprivileged" is for the case that rests on permission
    // bits, which root would simply pass over.
    struct Case {
        const char* what;
        std::function<void()> make;
        bool unprivileged;
        const char* said;
    };
    const Case cases[] = {
        {"ads.ini a loop of links",
         [&] {
             fs::create_directories(override);
             // The link points at itself, so following it never reaches a file and the system
             // reports too many levels of symbolic links.
             fs::create_symlink(override / "ads.ini", override / "ads.ini");
         },
         false, "symbolic links"},
        {"the assets folder a loop of links", [&] { fs::create_symlink(assets, assets); }, false,
         "cannot look for ads.ini in"},
        {"an override folder that cannot be read",
         [&] {
             fs::create_directories(override);
             fs::create_directories(assets);
             // A complete file in the second folder, so the run can show that an unreadable first
             // folder does not end the search.
             std::ofstream(assets / "ads.ini") << "[ads]\napp_id = a\nbanner_unit_id = b\ninterstitial_unit_id = i\n";
             fs::permissions(override, fs::perms::none);
         },
         true, "Permission denied"},
        {"ads.ini a FIFO with no writer",
         [&] {
             fs::create_directories(override);
             // A failed ASSERT returns from this lambda only; the loop would still go on to run
             // the game.
             ASSERT_EQ(::mkfifo((override / "ads.ini").c_str(), 0644), 0);
         },
         false, "not a plain file"},
        {"ads.ini a folder", [&] { fs::create_directories(override / "ads.ini"); }, false, "a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ec;
        // The unreadable case leaves a folder with no permissions at all, which must be given back
        // before remove_all can list and empty it.
        if (fs::exists(override)) fs::permissions(override, fs::perms::owner_all, ec);
        fs::remove_all(override, ec);
        // Takes away the looping link itself, or an empty folder. A folder with files in it only
        // sets ec here and is left to remove_all on the next line.
        fs::remove(assets, ec);
        fs::remove_all(assets, ec);
        c.make();
        const Outcome run = testsupport::runGame({"--headless", "--frames", "2", "--prefs", ":memory:"},
                                                 {{}, kNoDevices}, {game, c.unprivileged});
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find(c.said), std::string::npos) << run.output;
        if (c.unprivileged) {
            EXPECT_EQ(run.output.find("no ads.ini"), std::string::npos) << "the next folder's ads.ini is read";
        }
    }
    // TearDown's remove_all throws on a folder it may not list. The present last case leaves a
    // readable one, so this counts when the cases are reordered or one is added at the end.
    std::error_code ec;
    fs::permissions(override, fs::perms::owner_all, ec);
}

using BadFlags = Folder;

TEST_F(BadFlags, AreRefusedBeforeTheStoreIsTouched)
{
    // A damaged store would be moved aside by opening it: a refused run must not open it.
    const fs::path store = m_dir / "prefs.sqlite";
    std::ofstream(store) << "damaged, but the player's own";
    const fs::path folderScript = m_dir / "scripts";
    fs::create_directory(folderScript);
    const std::vector<std::vector<std::string>> cases = {
        {"--scene", "Nope"},
        {"--script", (m_dir / "absent.txt").string()},
        {"--script", folderScript.string()},
        {"--trace", (m_dir / "no" / "such" / "folder" / "t.jsonl").string()},
        {"--date", "2025-02-30"},
    };
    for (const auto& flags : cases) {
        SCOPED_TRACE(flags[0] + " " + flags[1]);
        std::vector<std::string> args = {"--headless", "--frames", "2", "--prefs", store.string()};
        args.insert(args.end(), flags.begin(), flags.end());
        const Outcome run = runGame(args);
        EXPECT_EQ(run.exitCode, 2) << run.output;
        EXPECT_EQ(run.output.find("prefs:"), std::string::npos) << run.output;
        EXPECT_EQ(readBytes(store), "damaged, but the player's own");
        // The two entries are the store and the scripts folder; a damaged store moved aside would
        // add a third or change the bytes checked above.
        EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()), 2) << "nothing moved aside";
    }
}

// /dev/full opens normally and fails each write with "no space left", so the fault shows only once
// the run is under way: exit code 1, not the 2 of a refused start.
TEST(FullDisk, ATraceThatCannotBeWrittenFailsTheRun)
{
    const Outcome run = runGame({"--headless", "--frames", "30", "--scene", "GameScene", "--trace", "/dev/full"});
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("trace: could not write '/dev/full'"), std::string::npos) << run.output;
}

TEST(FullDisk, AScreenshotThatCannotBeWrittenFailsTheRunAndLeavesTheDeviceAlone)
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY: a screenshot needs a window";
    const Outcome run = testsupport::runGame({"--prefs", ":memory:", "--scene", "GameScene", "--frames", "4",
                                              "--screen", "320x192", "--screenshot", "2:/dev/full"},
                                             {{}, {{"SDL_AUDIODRIVER", "dummy"}}});
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("screenshot: could not write '/dev/full'"), std::string::npos) << run.output;
    // The word "struct" is needed, as the function stat hides the type of the same name.
    struct stat info {};
    ASSERT_EQ(::stat("/dev/full", &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode)) << "the failed picture's clean-up removed the device";
}

// The two files fail differently if read: opening the FIFO would wait for a writer that never
// comes, while /dev/zero opens at once but never reaches an end.
TEST(Script, AFifoWithoutWriterOrADeviceIsRefusedAtOnce)
{
    const fs::path fifo = fs::temp_directory_path() / ("solopool-fifo-" + std::to_string(::getpid()));
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& file : {fifo.string(), std::string("/dev/zero")}) {
        SCOPED_TRACE(file);
        const Outcome run = runGame({"--headless", "--frames", "2", "--script", file});
        EXPECT_EQ(run.exitCode, 2) << run.output;
        EXPECT_NE(run.output.find("not a plain file"), std::string::npos) << run.output;
    }
    fs::remove(fifo);
}

TEST(OddEnvironment, TheGameRunsWithoutOrWithStrangeHomeUserAndLanguage)
{
    // An environment lists first the variables to unset, then those to set.
    struct Case {
        const char* what;
        Environment environment;
    };
    const Case cases[] = {
        {"no HOME", {{"HOME"}, kNoDevices}},
        {"no USER, LOGNAME", {{"USER", "LOGNAME"}, kNoDevices}},
        {"no LANG, LC_ALL, LANGUAGE", {{"LANG", "LC_ALL", "LANGUAGE"}, kNoDevices}},
        {"everything unset", {{"HOME", "USER", "LOGNAME", "LANG", "LC_ALL", "LANGUAGE", "XDG_DATA_HOME"}, kNoDevices}},
    };
    // A copy, since kNoDevices is shared by the other cases. The values are set rather than
    // missing: relative paths where absolute ones are expected, a control character, and the byte
    // 0xff, which never occurs in valid UTF-8.
    auto odd = kNoDevices;
    odd.insert(odd.end(), {{"HOME", "relative/home"},
                           {"USER", "\x01;rm -rf"},
                           {"LANG", "xx_YY.\xff@odd"},
                           {"LC_ALL", "C.UTF-8"},
                           {"XDG_DATA_HOME", "not/absolute"}});
    std::vector<Case> all(std::begin(cases), std::end(cases));
    all.push_back({"odd values", {{}, odd}});
    for (const Case& c : all) {
        SCOPED_TRACE(c.what);
        const Outcome run =
            testsupport::runGame({"--headless", "--frames", "30", "--scene", "GameScene"}, c.environment);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        const Outcome help = testsupport::runGame({"--help"}, c.environment);
        EXPECT_EQ(help.exitCode, 0) << help.output;
        EXPECT_NE(help.output.find("prefs.sqlite"), std::string::npos) << help.output;
    }
}

TEST(Help, NamesThePreferencesStoreInTheDataFolder)
{
    const Outcome help = testsupport::runGame({"--help"}, {{}, {{"XDG_DATA_HOME", "/srv/xdg"}}});
    EXPECT_NE(help.output.find("/srv/xdg/SoloPool/SoloPool/prefs.sqlite"), std::string::npos) << help.output;
}

using Install = Folder;

TEST_F(Install, ThePrefixHoldsAGameThatRunsOnItsOwn)
{
    const fs::path prefix = m_dir / "prefix";
    // The single quotes keep a path with spaces in one piece for the shell. Only standard output
    // is dropped, so an install error still shows in the test's log.
    const std::string command = std::string("'") + SOLOPOOL_CMAKE + "' --install '" + SOLOPOOL_BUILD_DIR +
                                "' --prefix '" + prefix.string() + "' >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    const fs::path game = prefix / "bin" / "solopool";
    ASSERT_TRUE(fs::is_regular_file(game));
    EXPECT_TRUE(fs::is_regular_file(prefix / "share" / "solopool" / "assets" / "cloth.png"));
    EXPECT_TRUE(fs::is_regular_file(prefix / "share" / "solopool" / "assets" / "ballHit.wav"));
    const std::string desktop = readBytes(prefix / "share" / "applications" / "solopool.desktop");
    for (const char* line :
         {"[Desktop Entry]", "Type=Application", "Exec=solopool", "Icon=solopool", "Categories=Game;"}) {
        EXPECT_NE(desktop.find(line), std::string::npos) << line;
    }
    for (const char* size : {"16x16", "32x32", "48x48", "64x64", "128x128", "256x256"}) {
        EXPECT_TRUE(fs::is_regular_file(prefix / "share" / "icons" / "hicolor" / size / "apps" / "solopool.png"))
            << size;
    }

    // Started from elsewhere, with the build tree out of reach of its lookup.
    const fs::path trace = m_dir / "events.jsonl";
    // Starting in / keeps a lookup relative to the working directory from finding the build's
    // assets. Both output streams go to a file because std::system hands back only a status.
    const std::string run = "cd / && '" + game.string() + "' --headless --scene GameScene --frames 60 --trace '" +
                            trace.string() + "' > '" + (m_dir / "out.txt").string() + "' 2>&1";
    EXPECT_EQ(std::system(("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + run).c_str()), 0)
        << readBytes(m_dir / "out.txt");
    EXPECT_EQ(readBytes(m_dir / "out.txt").find("no asset folder"), std::string::npos) << readBytes(m_dir / "out.txt");
    EXPECT_NE(readBytes(trace).find("\"GameScene\""), std::string::npos);
}

TEST(Soak, AShortSessionKeepsEveryBallOnTheTableAndMemoryFlat)
{
    const std::string out = (fs::temp_directory_path() / ("solopool-soak-" + std::to_string(::getpid()))).string();
    const std::string command = std::string("'") + SOLOPOOL_BUILD_DIR + "/solopool_soak' 300 7 > '" + out + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << readBytes(out);
    // The spaces around the 0 make the match exact: "escaped 10 " does not contain this text, nor
    // does "escaped 0.5". Apart from it, only the program's exit status is judged here.
    EXPECT_NE(readBytes(out).find("escaped 0 "), std::string::npos) << readBytes(out);
    fs::remove(out);
}

}  // namespace
