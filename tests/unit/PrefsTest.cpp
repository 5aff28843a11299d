/*
 * Holds the preferences store to its promises: a value keeps its type, a write is on disk when it
 * returns, and a damaged, locked or read-only file still leaves the game with a store that works.
 * The usual path is a TempFolder, a file put there by a helper that fills, damages or protects it,
 * an openPrefs call, and then checks of the values, the folder's file names and the log. A
 * log::Capture is made before the open it watches, because the warning comes during the open.
 * Stores are closed, by the end of a block or by reset(), before their bytes are read or the file
 * is opened again to see what was kept.
 */
#include "match/GameMode.h"
#include "table/Result.h"

#include "platform/device/Device.h"
#include "platform/device/Log.h"
#include "platform/prefs/Prefs.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using platform::MemoryPrefs;
using platform::openPrefs;
using platform::Prefs;

// A folder of its own for each test, removed afterwards.
class TempFolder {
public:
    TempFolder()
    {
        // mkdtemp replaces the six X characters in place, so it needs a buffer it can write to.
        // After the call the string holds the real folder name.
        std::string pattern = (fs::temp_directory_path() / "solopool-prefs-XXXXXX").string();
        const char* made = ::mkdtemp(pattern.data());
        if (!made) throw std::runtime_error("mkdtemp failed");
        m_path = made;
    }
    ~TempFolder()
    {
        // Errors go into ec and are not looked at: a file that cannot be removed does not fail a
        // test.
        std::error_code ec;
        // A test may have left it read-only.
        for (auto& entry : fs::recursive_directory_iterator(m_path, ec)) {
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        }
        // The iterator gives what is inside the folder, not the folder itself, so its own rights
        // are put back here. Entries cannot be unlinked from a folder without the write right.
        fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(m_path, ec);
    }
    const fs::path& path() const { return m_path; }
    fs::path operator/(const std::string& name) const { return m_path / name; }

private:
    fs::path m_path;
};

// A file that cannot be opened gives an empty string, so a missing file and an empty one read
// alike.
std::string readBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Truncation matters when a longer file is replaced: no tail of the old bytes is left behind the
// new ones.
void writeBytes(const fs::path& file, const std::string& bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Sorted because a directory iterator gives names in no fixed order. Subfolders are listed by name
// but not entered.
std::vector<std::string> filesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The score records and the texts the game keeps are strings with these characters in them.
const std::vector<std::string>& awkwardStrings()
{
    // Keep the score record first: the read-only test stores entry 0 under "gameData". The 5000
    // semicolons are longer than one 4096-byte page, so that value has to span pages.
    static const std::vector<std::string> strings = {
        "3/7/2024,431;3/8/2024,502", "", "单人台球", "單人撞球", "a'b\"c;d,e", "'); DROP TABLE prefs; --",
        "tab\tnew\nline\r",
        "\xF0\x9F\x8E\xB1 8-ball",  // four-byte UTF-8
        std::string(5000, ';'),
    };
    return strings;
}

// ---------------------------------------------------------------------------------------------
// Both stores behave alike

struct StoreKind {
    const char* name;
    // Makes a new, empty store. The memory kind ignores the folder, and the sqlite kind puts its
    // file there.
    std::function<std::unique_ptr<Prefs>(const fs::path& folder)> open;
};

const StoreKind kStoreKinds[] = {
    {"memory", [](const fs::path&) { return std::unique_ptr<Prefs>(std::make_unique<MemoryPrefs>()); }},
    {"sqlite", [](const fs::path& folder) { return openPrefs(folder / "prefs.sqlite"); }},
};

TEST(Prefs, AbsentKeysReadZeroOrEmpty)
{
    for (const StoreKind& kind : kStoreKinds) {
        SCOPED_TRACE(kind.name);
        // A new folder for each kind, so the sqlite store starts without a file and its keys are
        // really absent.
        TempFolder folder;
        auto prefs = kind.open(folder.path());
        // The empty string counts as a key like the others: it is absent, not an error.
        for (const char* key : {"billiard", "isTime", "IsSoundOn", "gameData", ""}) {
            SCOPED_TRACE(key);
            EXPECT_EQ(prefs->getInt(key), 0);
            EXPECT_EQ(prefs->getString(key), "");
            EXPECT_FALSE(prefs->hasKey(key));
        }
        EXPECT_EQ(prefs->getInt("billiard", 8), 8) << "an explicit fallback";
        EXPECT_EQ(prefs->getString("gameData", "none"), "none");
    }
}

// A key holds one value of one type. Read as the other type it gives the fallback, with no
// conversion, although hasKey still says true: after setInt("k", 5) the string is "", and after
// "five" the number is 0.
TEST(Prefs, TheLastWriteDecidesTheType)
{
    for (const StoreKind& kind : kStoreKinds) {
        SCOPED_TRACE(kind.name);
        TempFolder folder;
        auto prefs = kind.open(folder.path());
        prefs->setInt("k", 5);
        EXPECT_EQ(prefs->getInt("k"), 5);
        EXPECT_EQ(prefs->getString("k"), "");
        prefs->setString("k", "five");
        EXPECT_EQ(prefs->getString("k"), "five");
        EXPECT_EQ(prefs->getInt("k"), 0);
        // The two ends of the int range must come back exactly, with no value set apart to mean
        // absent.
        prefs->setInt("k", INT_MIN);
        EXPECT_EQ(prefs->getInt("k"), INT_MIN);
        EXPECT_EQ(prefs->getString("k", "x"), "x");
        EXPECT_TRUE(prefs->hasKey("k"));
        prefs->setInt("k", INT_MAX);
        EXPECT_EQ(prefs->getInt("k"), INT_MAX);
    }
}

// ---------------------------------------------------------------------------------------------
// The store on disk

TEST(Prefs, ValuesSurviveClosingAndReopening)
{
    TempFolder folder;
    const fs::path file = folder / "prefs.sqlite";
    {
        auto prefs = openPrefs(file);
        prefs->setInt("billiard", 9);
        prefs->setInt("isTime", 1);
        prefs->setInt("IsSoundOn", 0);  // written as 0 is still present
        prefs->setInt("billiard", 8);   // overwritten
        for (std::size_t i = 0; i < awkwardStrings().size(); ++i) {
            prefs->setString("text" + std::to_string(i), awkwardStrings()[i]);
        }
        // The key has quotes and a semicolon too, which would break a statement that had the key
        // pasted into its text.
        prefs->setString("单人;'\"", "key with awkward bytes");
    }
    // Made after the first store is closed, so a line counted here can only come from opening a
    // healthy file again.
    platform::log::Capture capture;
    auto prefs = openPrefs(file);
    EXPECT_EQ(capture.lines(), 0) << capture.text();
    EXPECT_EQ(prefs->getInt("billiard"), 8);
    EXPECT_EQ(prefs->getInt("isTime"), 1);
    EXPECT_TRUE(prefs->hasKey("IsSoundOn"));
    for (std::size_t i = 0; i < awkwardStrings().size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(prefs->getString("text" + std::to_string(i)), awkwardStrings()[i]) << "byte for byte";
    }
    EXPECT_EQ(prefs->getString("单人;'\""), "key with awkward bytes");
}

TEST(Prefs, EveryWriteIsOnDiskWhenItReturns)
{
    // The game is killed (no destructor, no exit handlers) right after the write returns.
    struct Case {
        const char* what;
        int writes;
    };
    const Case cases[] = {{"first write to a new store", 1}, {"the last of many writes", 25}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const fs::path file = folder / "prefs.sqlite";
        // The child opens the store itself, after the fork, because an SQLite connection must not
        // be carried across one.
        const pid_t child = ::fork();
        ASSERT_NE(child, -1);
        // No test checks are made in the child, as its results would be lost with it. The parent
        // judges it by how it ended and by the file.
        if (child == 0) {
            auto prefs = openPrefs(file);
            for (int i = 1; i <= c.writes; ++i) {
                // Each round writes both types, so the last round decides both: 25 rounds leave 25
                // and "3/7/2024,425".
                prefs->setInt("billiard", i);
                prefs->setString("gameData", "3/7/2024," + std::to_string(400 + i));
            }
            ::kill(::getpid(), SIGKILL);
            ::_exit(99);  // not reached
        }
        int status = 0;
        // Waiting first means that the writer is gone, with its locks, before the parent opens the
        // same file.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // A child that ended in another way, say by an exception, did not stop right after its
        // write and proves nothing.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer was meant to be killed, status " << status;
        EXPECT_EQ(WTERMSIG(status), SIGKILL);

        platform::log::Capture capture;
        auto prefs = openPrefs(file);
        EXPECT_EQ(prefs->getInt("billiard"), c.writes);
        EXPECT_EQ(prefs->getString("gameData"), "3/7/2024," + std::to_string(400 + c.writes));
        EXPECT_EQ(capture.lines(), 0) << "the store was left healthy: " << capture.text();
    }
}

// A valid store with enough rows to span several pages.
std::string validStoreBytes(const TempFolder& folder)
{
    // Thirty rows of 1500 bytes are 45000 bytes of text, more than ten pages of 4096. The inner
    // block closes the store before its bytes are read, and the source file is then removed so
    // that the caller's folder is as it was.
    const fs::path file = folder / "source.sqlite";
    {
        auto prefs = openPrefs(file);
        for (int i = 0; i < 30; ++i) prefs->setString("row" + std::to_string(i), std::string(1500, 'a' + i % 26));
    }
    std::string bytes = readBytes(file);
    fs::remove(file);
    return bytes;
}

// A store whose table holds "gameDatb" where its key index still holds "gameData": every page
// is sound, the two disagree. (The fuzz harness found the like: the store opened, and values
// committed to it read back as others.)
std::string storeWithAnIndexThatDisagrees(const TempFolder& folder)
{
    const fs::path file = folder / "source.sqlite";
    {
        auto prefs = openPrefs(file);
        prefs->setInt("billiard", 8);
        prefs->setString("gameData", "3/7/2024,431");
    }
    std::string bytes = readBytes(file);
    fs::remove(file);
    // Page 2 is the table, page 3 its key index (pages of 4096 bytes).
    const std::size_t inTable = bytes.find("gameData", 4096);
    // Guards the assumed layout: three pages are 12288 bytes, and the first hit past page 1 must
    // lie in page 2, below 8192. Otherwise the change would damage something else and the test
    // would pass or fail for the wrong reason.
    if (bytes.size() != 3 * 4096 || inTable == std::string::npos || inTable >= 2 * 4096) {
        throw std::runtime_error("the store's layout changed; this test needs a new way to damage it");
    }
    // Offset 7 is the last letter, so "gameData" becomes "gameDatb". The length stays the same,
    // which keeps the page itself well formed.
    bytes[inTable + 7] = 'b';
    return bytes;
}

TEST(Prefs, UnreadableStoreIsMovedAsideAndANewOneStarted)
{
    struct Case {
        const char* what;
        std::function<std::string(const TempFolder&)> bytes;
    };
    const Case cases[] = {
        {"random bytes",
         [](const TempFolder&) {
             // A fixed seed gives the same bytes on each run, so a failure can be repeated.
             std::mt19937 gen(4);
             std::string s(8192, '\0');
             for (char& ch : s) ch = static_cast<char>(gen());
             return s;
         }},
        {"a text file", [](const TempFolder&) { return std::string("billiard=8\nisTime=1\n"); }},
        {"a valid store cut short",
         [](const TempFolder& f) {
             // A third of the file keeps the header and the first pages, but the header still
             // counts pages that are no longer there.
             const std::string whole = validStoreBytes(f);
             return whole.substr(0, whole.size() / 3);
         }},
        {"a valid header with the rest overwritten",
         [](const TempFolder& f) {
             std::string whole = validStoreBytes(f);
             // SQLite's file header is 100 bytes long. With it kept, the file still looks like a
             // database, and the damage shows only when the pages are read.
             for (std::size_t i = 100; i < whole.size(); ++i) whole[i] = static_cast<char>(0xA5);
             return whole;
         }},
        {"a table whose key index tells another story",
         [](const TempFolder& f) { return storeWithAnIndexThatDisagrees(f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const fs::path file = folder / "prefs.sqlite";
        // The bytes are made in the same folder before the bad file is written, as the helpers
        // build and remove a source store there.
        const std::string original = c.bytes(folder);
        writeBytes(file, original);

        platform::log::Capture capture;
        auto prefs = openPrefs(file);
        ASSERT_NE(prefs, nullptr);

        // The bad file is kept under a new name in the same folder, untouched.
        std::vector<std::string> moved;
        for (const std::string& name : filesIn(folder.path())) {
            // Takes names that begin with the store's name but are longer, and leaves out SQLite's
            // journal, which may lie beside the new store.
            if (name != "prefs.sqlite" && name.rfind("prefs.sqlite", 0) == 0 &&
                name.find("journal") == std::string::npos) {
                moved.push_back(name);
            }
        }
        ASSERT_EQ(moved.size(), 1u) << "files: " << testing::PrintToString(filesIn(folder.path()));
        // Compared inside EXPECT_TRUE so that a failure does not print thousands of binary bytes.
        EXPECT_TRUE(readBytes(folder / moved[0]) == original) << "the kept copy must hold the original bytes";

        EXPECT_EQ(capture.lines(), 1) << capture.text();
        // The quote after the path matters: the new name begins with the old path, so without the
        // quote the new name alone would satisfy this check.
        EXPECT_NE(capture.text().find(file.string() + "'"), std::string::npos) << capture.text();
        EXPECT_NE(capture.text().find((folder / moved[0]).string()), std::string::npos) << capture.text();

        // The new store is empty, works, and keeps what it is given.
        EXPECT_EQ(prefs->getInt("billiard"), 0);
        EXPECT_FALSE(prefs->hasKey("row1"));
        prefs->setInt("billiard", 9);
        // Closes the new store, so the next open has to read the 9 from the file.
        prefs.reset();
        platform::log::Capture again;
        auto reopened = openPrefs(file);
        EXPECT_EQ(reopened->getInt("billiard"), 9);
        EXPECT_EQ(again.lines(), 0) << again.text();
    }
}

TEST(Prefs, EmptyFileIsANewStoreNotABrokenOne)
{
    TempFolder folder;
    const fs::path file = folder / "prefs.sqlite";
    // SQLite takes a file of no bytes as an empty database, so there is nothing to move aside and
    // nothing to warn about.
    writeBytes(file, "");
    platform::log::Capture capture;
    auto prefs = openPrefs(file);
    EXPECT_EQ(capture.lines(), 0) << capture.text();
    EXPECT_EQ(filesIn(folder.path()), std::vector<std::string>{"prefs.sqlite"});
    prefs->setInt("isTime", 1);
    prefs.reset();
    EXPECT_EQ(openPrefs(file)->getInt("isTime"), 1);
}

TEST(Prefs, MissingFolderIsMade)
{
    TempFolder folder;
    const fs::path file = folder / "a" / "b" / "prefs.sqlite";
    platform::log::Capture capture;
    // The temporary store lives until the end of the statement, so it is closed before the file is
    // opened again below.
    openPrefs(file)->setInt("billiard", 8);
    EXPECT_EQ(capture.lines(), 0) << capture.text();
    EXPECT_EQ(openPrefs(file)->getInt("billiard"), 8);
}

// Drops root's rights for the scope (file permissions do not stop root), where that is possible.
class WithoutRootRights {
public:
    WithoutRootRights()
    {
        // An ordinary user is already bound by file permissions, so there is nothing to drop and
        // nothing to restore.
        if (::geteuid() != 0) {
            m_ok = true;
            return;
        }
        const uid_t nobody = 65534;
        // The group goes first: once the user is no longer root, the process may not change its
        // group. Only the effective ids change, so the destructor can take root back.
        m_ok = ::setegid(nobody) == 0 && ::seteuid(nobody) == 0;
        m_dropped = m_ok;
    }
    ~WithoutRootRights()
    {
        if (m_dropped) {
            // The reverse order of the constructor: root must be regained before the group can be
            // set back.
            [[maybe_unused]] int a = ::seteuid(0);
            [[maybe_unused]] int b = ::setegid(0);
        }
    }
    bool ok() const { return m_ok; }

private:
    // True when file permissions bind the process, whether it gave up root or never had it.
    bool m_ok = false;
    // True only when this object changed the ids, so the destructor does not try to become root in
    // a process that was not.
    bool m_dropped = false;
};

void giveToUnprivilegedUser(const fs::path& p)
{
    // For an ordinary user the files are the user's own already. Under root they belong to root,
    // and a 0644 file would then be read-only to the unprivileged user, so the read-only-folder
    // case would no longer depend on the folder alone.
    if (::geteuid() == 0) {
        [[maybe_unused]] int r = ::chown(p.c_str(), 65534, 65534);
    }
}

// True when the current user cannot create a file in `folder`.
bool folderRefusesWrites(const fs::path& folder)
{
    // Tries it rather than reading the mode bits, since a user with extra rights may write despite
    // them. Call it while root's rights are dropped, or it answers for root.
    const fs::path probe = folder / "probe";
    std::ofstream out(probe);
    const bool refused = !out.is_open();
    out.close();
    std::error_code ec;
    fs::remove(probe, ec);
    return refused;
}

TEST(Prefs, StoreThatCannotBeWrittenKeepsTheGameGoingInMemory)
{
    struct Case {
        const char* what;
        fs::perms folderPerms;
        fs::perms filePerms;
    };
    // Each case blocks a write in its own way. In the first the file itself is writable, but
    // SQLite cannot create its journal beside it; in the second the folder would allow a journal,
    // but the file takes no writes.
    const Case cases[] = {
        {"read-only folder", fs::perms(0555), fs::perms(0644)},
        {"read-only file", fs::perms(0755), fs::perms(0444)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder top;  // only root may enter mkdtemp's folder; open it to the user we become
        fs::permissions(top.path(), fs::perms(0755));
        const fs::path folder = top / "store";
        fs::create_directory(folder);
        const fs::path file = folder / "prefs.sqlite";
        {
            auto prefs = openPrefs(file);
            prefs->setInt("billiard", 9);
            prefs->setString("gameData", awkwardStrings()[0]);
            prefs->setString("title", "單人撞球");
        }
        // Read after the store is closed and before the rights change, as the measure for the
        // check that the disk was left alone.
        const std::string before = readBytes(file);
        giveToUnprivilegedUser(folder);
        giveToUnprivilegedUser(file);
        fs::permissions(file, c.filePerms);
        fs::permissions(folder, c.folderPerms);

        // Declared outside the block so that the store is still open when the file and the folder
        // are checked, after the rights are back.
        std::unique_ptr<Prefs> prefs;
        platform::log::Capture capture;
        {
            WithoutRootRights unprivileged;
            // A skip returns from the whole test, so the later case is not run either. The
            // destructors still restore the rights and remove the folder.
            if (!unprivileged.ok()) GTEST_SKIP() << "cannot drop root's rights here, and root writes anywhere";
            if (c.folderPerms == fs::perms(0555) && !folderRefusesWrites(folder)) {
                GTEST_SKIP() << "this user can write into a read-only folder";
            }
            prefs = openPrefs(file);
            ASSERT_NE(prefs, nullptr);
            // What was stored is still there.
            EXPECT_EQ(prefs->getInt("billiard"), 9);
            EXPECT_EQ(prefs->getString("gameData"), awkwardStrings()[0]);
            EXPECT_EQ(prefs->getString("title"), "單人撞球");
            // Writes hold for the run.
            prefs->setInt("billiard", 8);
            prefs->setString("gameData", "1/1/2025,700");
            prefs->setInt("isTime", 1);
            EXPECT_EQ(prefs->getInt("billiard"), 8);
            EXPECT_EQ(prefs->getString("gameData"), "1/1/2025,700");
            EXPECT_EQ(prefs->getInt("isTime"), 1);
        }
        EXPECT_EQ(capture.lines(), 1) << "said once, not per write: " << capture.text();
        EXPECT_NE(capture.text().find(file.string()), std::string::npos) << capture.text();
        EXPECT_NE(capture.text().find("memory"), std::string::npos) << capture.text();
        EXPECT_TRUE(readBytes(file) == before) << "the store on disk is left as it was";
        EXPECT_EQ(filesIn(folder), std::vector<std::string>{"prefs.sqlite"}) << "nothing moved aside";
    }
}

TEST(Prefs, PathThatCannotHoldAStoreGivesAnEmptyMemoryStore)
{
    // These stop root too.
    struct Case {
        const char* what;
        std::function<fs::path(const TempFolder&)> path;
    };
    // Each function sets up its obstacle and returns the path to open. A folder cannot be opened
    // as a database, nothing can be made below a plain file, and /proc lets no user create files,
    // root included.
    const Case cases[] = {
        {"the path is a folder",
         [](const TempFolder& f) {
             fs::create_directory(f / "prefs.sqlite");
             return f / "prefs.sqlite";
         }},
        {"the parent is a file",
         [](const TempFolder& f) {
             writeBytes(f / "parent", "x");
             return f / "parent" / "prefs.sqlite";
         }},
        {"a folder of /proc", [](const TempFolder&) { return fs::path("/proc/self/solopool-prefs.sqlite"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const fs::path file = c.path(folder);
        // Listed after the obstacle is in place and before the open, so the comparison below sees
        // only what openPrefs itself did.
        const auto filesBefore = filesIn(folder.path());
        platform::log::Capture capture;
        auto prefs = openPrefs(file);
        ASSERT_NE(prefs, nullptr);
        EXPECT_EQ(prefs->getInt("billiard"), 0);
        prefs->setInt("billiard", 9);
        prefs->setString("gameData", "3/7/2024,431");
        EXPECT_EQ(prefs->getInt("billiard"), 9);
        EXPECT_EQ(prefs->getString("gameData"), "3/7/2024,431");
        // One line for the open; the two writes that follow add none.
        EXPECT_EQ(capture.lines(), 1) << capture.text();
        EXPECT_NE(capture.text().find(file.string()), std::string::npos) << capture.text();
        EXPECT_EQ(filesIn(folder.path()), filesBefore) << "nothing is moved or made";
    }
}

// A store file of the fuzz corpus: a "prefs" table without its key, holding "billiard" twice
// (8, then 9) and a row without a key.
fs::path keylessStore() { return fs::path(SOLOPOOL_SOURCE_DIR) / "fuzz" / "corpus" / "prefs" / "keyless"; }

TEST(Prefs, TableWithoutItsKeyIsRepairedAndKeepsTheLastValueOfEachKey)
{
    TempFolder folder;
    const fs::path file = folder / "prefs.sqlite";
    // Works on a copy, because the repair writes to the file and the corpus must stay as it is.
    fs::copy_file(keylessStore(), file);
    {
        platform::log::Capture capture;
        auto prefs = openPrefs(file);
        // The earlier value of the setting is dropped, and said so.
        EXPECT_EQ(capture.lines(), 1) << capture.text();
        EXPECT_NE(capture.text().find("'billiard' (2 rows, the last value kept)"), std::string::npos) << capture.text();
        EXPECT_EQ(prefs->getInt("billiard"), 9);
        // The setters return whether the write was taken. Reading 8 after the reopen shows that
        // the new value replaced the old row in the repaired table.
        EXPECT_TRUE(prefs->setInt("isTime", 1)) << "a write goes in, not in vain";
        EXPECT_TRUE(prefs->setInt("billiard", 8));
    }
    auto reopened = openPrefs(file);
    EXPECT_EQ(reopened->getInt("billiard"), 8);
    EXPECT_EQ(reopened->getInt("isTime"), 1);
    // The repair is made in place: the file is usable, so none is moved aside as a broken one.
    EXPECT_EQ(filesIn(folder.path()), std::vector<std::string>{"prefs.sqlite"});
}

// A copy of a store, prefs.sqlite in `top`, that the unprivileged user may read but not write.
fs::path readOnlyCopy(const fs::path& store, const TempFolder& top)
{
    // The unprivileged user needs to pass through the folder to reach the file, and mkdtemp makes
    // it for its owner only. Call this before the rights are dropped, since root is needed to give
    // the file away.
    fs::permissions(top.path(), fs::perms(0755));
    const fs::path file = top / "prefs.sqlite";
    fs::copy_file(store, file);
    giveToUnprivilegedUser(file);
    fs::permissions(file, fs::perms(0444));
    return file;
}

// A store file of the fuzz corpus: a keyless "prefs" table holding "gameData" in four rows
// (3/7/2024,431; then two records; then an empty one; then 6/1/2024,610), "billiard" twice (8,
// then 9) and one "gameDataBasic".
fs::path keylessRecordsStore()
{
    return fs::path(SOLOPOOL_SOURCE_DIR) / "fuzz" / "corpus" / "prefs" / "keyless-records";
}

// Repairing the key loses no score record: the rows of a key that holds records are joined in
// their order, in the stored form of a list of records; a setting keeps its last value. Both
// are said. A store that cannot be written reads the same in memory.
TEST(Prefs, RepairOfATableWithoutItsKeyKeepsEveryRecordOfADuplicatedKey)
{
    // The first row gives one record, the second two, the third is empty and adds neither a record
    // nor a stray semicolon, and the last gives one. The log still counts 4 rows.
    const std::string allRecords = "3/7/2024,431;4/1/2024,502;4/2/2024,77;6/1/2024,610";
    {
        TempFolder folder;
        const fs::path file = folder / "prefs.sqlite";
        fs::copy_file(keylessRecordsStore(), file);
        {
            platform::log::Capture capture;
            auto prefs = openPrefs(file);
            EXPECT_EQ(prefs->getString("gameData"), allRecords);
            // This key begins with "gameData" but is a key of its own: its value must not be
            // joined into the other list.
            EXPECT_EQ(prefs->getString("gameDataBasic"), "5/5/2025,9");
            EXPECT_EQ(prefs->getInt("billiard"), 9);
            EXPECT_EQ(capture.lines(), 1) << capture.text();
            EXPECT_NE(capture.text().find("'gameData' (4 rows, every value kept in order)"), std::string::npos)
                << capture.text();
            EXPECT_NE(capture.text().find("'billiard' (2 rows, the last value kept)"), std::string::npos)
                << capture.text();
            EXPECT_EQ(capture.text().find("gameDataBasic"), std::string::npos) << "one row: nothing to say";
        }
        // The first store is closed by now, so a silent open with the joined list means that the
        // repair reached the file and is not done again.
        platform::log::Capture again;
        auto reopened = openPrefs(file);
        EXPECT_EQ(reopened->getString("gameData"), allRecords) << "the repair was written";
        EXPECT_EQ(again.lines(), 0) << again.text();
    }
    TempFolder top;
    const fs::path file = readOnlyCopy(keylessRecordsStore(), top);
    // Made after the folder object, so it is destroyed first: root's rights are back when
    // TempFolder removes the files.
    WithoutRootRights unprivileged;
    if (!unprivileged.ok()) GTEST_SKIP() << "cannot drop root's rights here";
    auto prefs = openPrefs(file);
    EXPECT_EQ(prefs->getString("gameData"), allRecords);
    EXPECT_EQ(prefs->getInt("billiard"), 9);
}

// Integers are stored in 64 bits. Out of an int's range a value reads as the nearest int, which
// keeps its sign and that it is not 0: "isTime" 2147483648 is a time trial as 1 is, a huge
// "offMusic" or "IsSoundOn" is off. Read from the file and from its copy in memory alike. A
// record list stored as an integer is kept before a record saved onto it, and said.
TEST(Prefs, StoredNumbersBeyondAnIntReadAsTheNearestIntAndANumberInPlaceOfRecordsIsKept)
{
    const fs::path wide = fs::path(SOLOPOOL_SOURCE_DIR) / "fuzz" / "corpus" / "prefs" / "wide-numbers";
    // Shared by the file and its image in memory, so both must read alike. Cutting the numbers to
    // 32 bits would turn 2147483648 negative and 4294967296 into 0; instead they read as INT_MAX.
    // INT_MIN is neither 9 nor 10, so it decodes as eight-ball.
    auto check = [](Prefs& prefs) {
        EXPECT_EQ(prefs.getInt("isTime"), INT_MAX);
        EXPECT_TRUE(pool::decodeTimeTrial(prefs.getInt("isTime")));
        EXPECT_EQ(prefs.getInt("billiard"), INT_MIN);
        EXPECT_EQ(pool::decodeGameType(prefs.getInt("billiard")), pool::kEightBall);
        EXPECT_EQ(prefs.getInt("offMusic"), INT_MAX);
        EXPECT_NE(prefs.getInt("IsSoundOn"), 0) << "4294967296 is not 0: sound stays off";
        EXPECT_EQ(prefs.getInt("gameData"), 431);
    };
    TempFolder folder;
    const fs::path file = folder / "prefs.sqlite";
    fs::copy_file(wide, file);
    {
        auto prefs = openPrefs(file);
        check(*prefs);
        // Started after the open and the reads, so the one line counted below belongs to the save.
        platform::log::Capture capture;
        pool::Result::SaveDataAdvance(*prefs, platform::Device(), 500);
        const std::string saved = prefs->getString("gameData");
        // The result is "431;", then the day's date, then ",500". The date changes from day to
        // day, so only the start, the single semicolon and the last four characters are checked.
        EXPECT_EQ(saved.rfind("431;", 0), 0u) << saved;
        EXPECT_EQ(std::count(saved.begin(), saved.end(), ';'), 1) << saved;
        EXPECT_EQ(saved.substr(saved.size() - 4), ",500") << saved;
        EXPECT_EQ(capture.lines(), 1) << capture.text();
        EXPECT_NE(capture.text().find("'gameData' held the number 431"), std::string::npos) << capture.text();
    }
    // Read from the corpus file and not from the copy, where the save has already turned
    // "gameData" into a string.
    auto image = platform::openPrefsImage(readBytes(wide));
    check(*image);
}

TEST(Prefs, ReadOnlyTableWithoutItsKeyAndARowWithoutOneIsReadInMemory)
{
    TempFolder top;
    const fs::path file = readOnlyCopy(keylessStore(), top);
    platform::log::Capture capture;
    WithoutRootRights unprivileged;
    if (!unprivileged.ok()) GTEST_SKIP() << "cannot drop root's rights here";
    auto prefs = openPrefs(file);  // a row without a key aborted the game here
    EXPECT_EQ(prefs->getInt("billiard"), 9);
    EXPECT_TRUE(prefs->setInt("billiard", 8));
    EXPECT_EQ(prefs->getInt("billiard"), 8);
    // The open gives one line, and the write that stays in memory adds no other.
    EXPECT_EQ(capture.lines(), 1) << capture.text();
}

// The bytes of a store file opened in memory go through a file's checks and repair: a store
// gives its values, a keyless table is repaired, anything else gives an empty store that works.
TEST(Prefs, StoreImageOpensInMemoryWithTheChecksOfAFile)
{
    struct Case {
        const char* what;
        std::function<std::string(const TempFolder&)> bytes;
        int billiard;         // what the store holds under "billiard"
        const char* warning;  // what its one log line says; none for a usable store
    };
    // Like validStoreBytes, but with a "billiard" value to look for. The source file stays in the
    // folder, which does no harm because the folder is listed after the bytes are made.
    const auto storeWithValues = [](const TempFolder& f) {
        const fs::path file = f / "source.sqlite";
        {
            auto prefs = openPrefs(file);
            prefs->setInt("billiard", 8);
            for (int i = 0; i < 30; ++i) prefs->setString("row" + std::to_string(i), std::string(1500, 'a' + i % 26));
        }
        return readBytes(file);
    };
    const Case cases[] = {
        {"a store", storeWithValues, 8, nullptr},
        {"no bytes", [](const TempFolder&) { return std::string(); }, 0, nullptr},
        {"a table without its key", [](const TempFolder&) { return readBytes(keylessStore()); }, 9,
         "'billiard' (2 rows, the last value kept)"},
        {"random bytes",
         [](const TempFolder&) {
             // Seeded with a constant, so each run sees the same bytes.
             std::mt19937 gen(7);
             std::string s(4096, '\0');
             for (char& ch : s) ch = static_cast<char>(gen());
             return s;
         },
         0, "not a preferences store"},
        {"a text file", [](const TempFolder&) { return std::string("billiard=8\n"); }, 0, "not a preferences store"},
        {"a table whose key index tells another story",
         [](const TempFolder& f) { return storeWithAnIndexThatDisagrees(f); }, 0, "not a preferences store"},
        {"a store cut short",
         [&](const TempFolder& f) {
             const std::string whole = storeWithValues(f);
             return whole.substr(0, whole.size() / 3);
         },
         0, "not a preferences store"},
        {"a store kept with a write-ahead log",
         [&](const TempFolder& f) {
             std::string whole = storeWithValues(f);
             // In SQLite's file format both bytes are 1 for a rollback journal and 2 for a
             // write-ahead log. The pages are sound, so the warning differs from the one for bytes
             // that are no store.
             whole[18] = whole[19] = 2;  // the header's write and read versions
             return whole;
         },
         0, "cannot use the store image"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const std::string bytes = c.bytes(folder);
        const auto filesBefore = filesIn(folder.path());

        platform::log::Capture capture;
        auto prefs = platform::openPrefsImage(bytes);
        ASSERT_NE(prefs, nullptr);
        EXPECT_EQ(prefs->getInt("billiard"), c.billiard);
        // Only the intact store has 8 here, and only it may show "row3". The damaged ones are
        // built from the same rows, so this also checks that no part of them is taken over.
        EXPECT_EQ(prefs->hasKey("row3"), c.billiard == 8);
        if (c.warning) {
            EXPECT_EQ(capture.lines(), 1) << capture.text();
            EXPECT_NE(capture.text().find(c.warning), std::string::npos) << capture.text();
        } else {
            EXPECT_EQ(capture.lines(), 0) << capture.text();
        }
        // Whatever it opened takes writes, and only in memory.
        EXPECT_TRUE(prefs->setInt("billiard", 5));
        EXPECT_TRUE(prefs->setString("gameData", "3/7/2024,431"));
        EXPECT_EQ(prefs->getInt("billiard"), 5);
        EXPECT_EQ(prefs->getString("gameData"), "3/7/2024,431");
        EXPECT_EQ(filesIn(folder.path()), filesBefore);
        // Counted again after the writes: they must not add a line of their own.
        EXPECT_EQ(capture.lines(), c.warning ? 1 : 0) << capture.text();
    }
}

TEST(Prefs, NamesAtTheFileSystemsLimitNeitherAbortNorLeaveFilesBehind)
{
    // A file name may have 255 bytes and SQLite's "-journal" adds 8, so 247 is the longest name
    // that fits. 248 is the first that does not (256), and 255 is the longest that can exist at
    // all.
    for (std::size_t length : {248u, 250u, 255u}) {
        SCOPED_TRACE(length);
        TempFolder folder;
        const fs::path file = folder / std::string(length, 'p');
        {
            // No store yet: its journal's name would be too long. Memory, and nothing made.
            platform::log::Capture capture;
            auto prefs = openPrefs(file);
            ASSERT_NE(prefs, nullptr);
            EXPECT_TRUE(prefs->setInt("billiard", 9));
            EXPECT_EQ(capture.lines(), 1) << capture.text();
            // A file left here would be a store that could never be written, and the next run
            // would find it.
            EXPECT_TRUE(filesIn(folder.path()).empty()) << testing::PrintToString(filesIn(folder.path()));
        }
        {
            // A file there that is not a store: kept under a shortened name.
            writeBytes(file, "not a store, long enough to be no empty file either");
            platform::log::Capture capture;
            auto prefs = openPrefs(file);
            ASSERT_NE(prefs, nullptr);
            EXPECT_EQ(capture.lines(), 1) << capture.text();
            const auto names = filesIn(folder.path());
            // One name means that the bad file was moved and no new store took its place, since
            // the journal's name would still be too long. The game goes on in memory.
            ASSERT_EQ(names.size(), 1u) << testing::PrintToString(names);
            EXPECT_NE(names[0].find(".broken-"), std::string::npos) << names[0];
            // The ending comes on top of a name of up to 255 bytes, so the name has to be cut to
            // make room for it.
            EXPECT_LE(names[0].size(), 255u);
        }
    }
}

TEST(Prefs, StoreThatCannotBeOpenedForNowIsLeftAsItIs)
{
    struct Case {
        const char* what;
        // Puts the obstacle in the way of a healthy store. A descriptor handed back through lockFd
        // must stay open as long as the lock is needed, because closing it ends the lock.
        std::function<void(const fs::path& file, int& lockFd)> spoil;
    };
    const Case cases[] = {
        {"a folder in the journal's place",
         [](const fs::path& file, int&) { fs::create_directory(file.string() + "-journal"); }},
        {"locked by another program",
         [](const fs::path& file, int& lockFd) {
             // An exclusive lock as SQLite takes it: a write lock on its shared range, on an
             // open file description of its own, so it holds against this process too.
             lockFd = ::open(file.c_str(), O_RDWR);
             // Zeroed as a whole because a lock on an open file description requires l_pid to be
             // 0.
             struct flock lock {};
             lock.l_type = F_WRLCK;
             lock.l_whence = SEEK_SET;
             // SQLite's pending byte is at this offset, followed by its reserved byte and 510
             // shared bytes: 512 in all.
             lock.l_start = 0x40000000;
             lock.l_len = 512;
             // F_OFD_SETLK and not F_SETLK: ordinary record locks do not conflict within one
             // process, so the store opened by this test would not notice one.
             ASSERT_EQ(::fcntl(lockFd, F_OFD_SETLK, &lock), 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const fs::path file = folder / "prefs.sqlite";
        openPrefs(file)->setInt("billiard", 9);
        const std::string before = readBytes(file);
        int lockFd = -1;
        c.spoil(file, lockFd);
        // Taken after the obstacle is placed, so a folder put in the journal's place counts as
        // already there.
        const auto namesBefore = filesIn(folder.path());
        {
            platform::log::Capture capture;
            auto prefs = openPrefs(file);
            ASSERT_NE(prefs, nullptr);
            prefs->setInt("isTime", 1);
            EXPECT_EQ(prefs->getInt("isTime"), 1);
            EXPECT_EQ(capture.lines(), 1) << capture.text();
            EXPECT_NE(capture.text().find("memory"), std::string::npos) << capture.text();
            // The file is sound and only out of reach, so the log must not call it broken.
            EXPECT_EQ(capture.text().find("not a preferences store"), std::string::npos) << capture.text();
        }
        if (lockFd >= 0) ::close(lockFd);
        EXPECT_EQ(filesIn(folder.path()), namesBefore) << "nothing moved aside";
        EXPECT_TRUE(readBytes(file) == before);
        // Takes the obstacle away for the last open. For the locked case there is nothing by this
        // name, which remove_all does not treat as an error.
        fs::remove_all(file.string() + "-journal");
        EXPECT_EQ(openPrefs(file)->getInt("billiard"), 9) << "a later run finds the store again";
    }
}

TEST(Prefs, DataFolderFollowsXdgAndFallsBackToTheUserEntry)
{
    // Environment variables of this process, put back afterwards.
    struct Saved {
        const char* name;
        // Empty when the variable was not set, which is not the same as set to an empty string:
        // the first is unset again at the end, the second is set to "".
        std::optional<std::string> value;
    };
    std::vector<Saved> saved;
    for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
        const char* v = std::getenv(name);
        // Copied into a string at once, because the pointer from getenv may not outlive the setenv
        // calls below.
        saved.push_back({name, v ? std::optional<std::string>(v) : std::nullopt});
    }
    passwd* entry = ::getpwuid(::getuid());
    // Copied too, since getpwuid returns storage that a later call may overwrite. Empty when the
    // user has no entry or no home in it.
    const std::string userHome = entry && entry->pw_dir ? entry->pw_dir : "";
    struct Case {
        const char* xdg;   // null: unset
        const char* home;  // null: unset
        std::string folder;
    };
    // XDG_DATA_HOME counts only when it is absolute, and otherwise HOME is used with /.local/share
    // added. HOME must be absolute as well: unset, empty or "~", it gives way to the home in the
    // user entry.
    const Case cases[] = {
        {"/srv/data", "/home/p", "/srv/data"},
        {"relative/data", "/home/p", "/home/p/.local/share"},  // a relative one is ignored
        {"", "/home/p", "/home/p/.local/share"},
        {nullptr, "/home/p", "/home/p/.local/share"},
        {nullptr, nullptr, userHome + "/.local/share"},
        {nullptr, "", userHome + "/.local/share"},
        {nullptr, "~", userHome + "/.local/share"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.xdg ? c.xdg : "(unset)") + " " + (c.home ? c.home : "(unset)"));
        c.xdg ? ::setenv("XDG_DATA_HOME", c.xdg, 1) : ::unsetenv("XDG_DATA_HOME");
        c.home ? ::setenv("HOME", c.home, 1) : ::unsetenv("HOME");
        const auto folder = platform::userDataFolder();
        // Without a home in the user entry the expected text would be just "/.local/share", a
        // folder at the root. The function has to return nothing instead.
        if (userHome.empty() && c.folder.rfind("/.local", 0) == 0) {
            EXPECT_FALSE(folder);
            continue;
        }
        ASSERT_TRUE(folder);
        EXPECT_EQ(folder->string(), c.folder);
        EXPECT_EQ(platform::defaultPrefsPath()->string(), c.folder + "/SoloPool/SoloPool/prefs.sqlite");
    }
    // Each variable goes back to its old value or to unset, as the tests that follow share this
    // process's environment.
    for (const Saved& s : saved) s.value ? ::setenv(s.name, s.value->c_str(), 1) : ::unsetenv(s.name);
}

}  // namespace
