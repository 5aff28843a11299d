#include "platform/device/Log.h"
#include "platform/prefs/BrowserStorage.h"
#include "platform/prefs/Prefs.h"

#include <sqlite3.h>

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <limits>
#include <map>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

namespace platform {
namespace {

// One row per key; an integer and a string never share a key (the last write decides the type).
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " int_value INTEGER,"
    " text_value TEXT)";

// A stored integer as the game's int. The store holds 64 bits; a value beyond an int's range
// reads as the nearest int, so that it keeps its sign and stays non-zero: "isTime" of 2147483648
// is a time trial, as 1 is, and not the practice a cut to 32 bits made of it.
int nearestInt(sqlite3_int64 value)
{
    return static_cast<int>(
        std::clamp<sqlite3_int64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

class SqlitePrefs : public Prefs {
public:
    explicit SqlitePrefs(sqlite3* db) : m_db(db) {}
    ~SqlitePrefs() override { sqlite3_close(m_db); }

    int getInt(const std::string& key, int fallback) const override
    {
        sqlite3_stmt* stmt = prepare("SELECT int_value FROM prefs WHERE key = ?1 AND int_value IS NOT NULL");
        if (!stmt) return fallback;
        sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        int value = fallback;
        if (sqlite3_step(stmt) == SQLITE_ROW) value = nearestInt(sqlite3_column_int64(stmt, 0));
        sqlite3_finalize(stmt);
        return value;
    }

    std::string getString(const std::string& key, const std::string& fallback) const override
    {
        sqlite3_stmt* stmt = prepare("SELECT text_value FROM prefs WHERE key = ?1 AND text_value IS NOT NULL");
        if (!stmt) return fallback;
        sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        std::string value = fallback;
        if (sqlite3_step(stmt) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            value.assign(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
        }
        sqlite3_finalize(stmt);
        return value;
    }

    bool hasKey(const std::string& key) const override
    {
        sqlite3_stmt* stmt = prepare("SELECT 1 FROM prefs WHERE key = ?1");
        if (!stmt) return false;
        sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        const bool found = sqlite3_step(stmt) == SQLITE_ROW;
        sqlite3_finalize(stmt);
        return found;
    }

    bool setInt(const std::string& key, int value) override
    {
        return write(
            "INSERT INTO prefs (key, int_value, text_value) VALUES (?1, ?2, NULL)"
            " ON CONFLICT(key) DO UPDATE SET int_value = excluded.int_value, text_value = NULL",
            key, [value](sqlite3_stmt* stmt) { sqlite3_bind_int(stmt, 2, value); });
    }

    bool setString(const std::string& key, const std::string& value) override
    {
        return write(
            "INSERT INTO prefs (key, int_value, text_value) VALUES (?1, NULL, ?2)"
            " ON CONFLICT(key) DO UPDATE SET int_value = NULL, text_value = excluded.text_value",
            key, [&value](sqlite3_stmt* stmt) {
                sqlite3_bind_text(stmt, 2, value.c_str(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
            });
    }

private:
    sqlite3_stmt* prepare(const char* sql) const
    {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
            log::warn(std::string("prefs: cannot read the store (") + sqlite3_errmsg(m_db) + ")");
            return nullptr;
        }
        return stmt;
    }

    // True when the value is committed.
    template <class Bind>
    bool write(const char* sql, const std::string& key, Bind bind)
    {
        sqlite3_stmt* stmt = prepare(sql);
        if (!stmt) return false;
        sqlite3_bind_text(stmt, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        bind(stmt);
        // Autocommit: the statement is its own transaction, on disk when step returns.
        const bool committed = sqlite3_step(stmt) == SQLITE_DONE;
        if (!committed && !m_writeFailureLogged) {
            m_writeFailureLogged = true;
            log::warn(std::string("prefs: could not save '") + log::printable(key) + "' (" + sqlite3_errmsg(m_db) +
                      ")");
        }
        sqlite3_finalize(stmt);
        if (committed) keepInBrowserStorage();
        return committed;
    }

    sqlite3* m_db;
    bool m_writeFailureLogged = false;
};

// Why a store could not be opened, and what follows from it.
struct OpenFailure {
    std::string problem;
    // The file holds something that is not a store (or a damaged one): move it aside. Every
    // other failure (locked, unreadable, a folder in the journal's place, a name too long) leaves
    // the file as it is for a later run.
    bool notAStore = false;
};

bool notAStoreCode(int code)
{
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Checks an open connection as a store: the table is made when there is none, every page is
// read and every index is held against its table. False with the reason when the store cannot
// be used (the connection stays open).
bool checkStore(sqlite3* db, OpenFailure& failure)
{
    auto fail = [&](int code, const std::string& problem) {
        failure.problem = problem;
        failure.notAStore = notAStoreCode(code);
        return false;
    };
    sqlite3_extended_result_codes(db, 1);
    // Another copy of the game may hold the store for a moment: wait for it.
    sqlite3_busy_timeout(db, 2000);
    char* error = nullptr;
    // FULL sync: a committed value survives a power cut, not only a crash of the game.
    int code = sqlite3_exec(db, "PRAGMA synchronous = FULL;", nullptr, nullptr, &error);
    if (code == SQLITE_OK) code = sqlite3_exec(db, kSchema, nullptr, nullptr, &error);
    if (code != SQLITE_OK) {
        const std::string problem = error ? error : sqlite3_errmsg(db);
        sqlite3_free(error);
        return fail(code, problem);
    }
    sqlite3_stmt* check = nullptr;
    // The full check, not the quick one: a key index that disagrees with its table passes the
    // quick check, and then a value committed to it may read back as another.
    // A store is a few pages, so the full check costs next to nothing.
    code = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
    if (code != SQLITE_OK) return fail(code, sqlite3_errmsg(db));
    std::string verdict;
    code = sqlite3_step(check);
    if (code == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        verdict = text ? text : "";
        code = SQLITE_CORRUPT;  // any verdict but "ok" says the file is damaged
    } else {
        verdict = sqlite3_errmsg(db);
    }
    sqlite3_finalize(check);
    if (verdict != "ok") return fail(code, verdict);
    return true;
}

// Opens and checks a store; null with the reason when it cannot be used.
sqlite3* tryOpen(const std::filesystem::path& file, OpenFailure& failure)
{
    sqlite3* db = nullptr;
    const int opened = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (opened != SQLITE_OK) {
        failure.problem = db ? sqlite3_errmsg(db) : "out of memory";
        failure.notAStore = notAStoreCode(opened);
    } else if (checkStore(db, failure)) {
        return db;
    }
    sqlite3_close(db);
    return nullptr;
}

// The same from the bytes of a store file, opened in memory. SQLite keeps its own copy of the
// bytes, which grows as the store is written.
sqlite3* tryOpenImage(std::string_view bytes, OpenFailure& failure)
{
    sqlite3* db = nullptr;
    int code = sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr);
    if (code == SQLITE_OK) {
        // Never a zero-byte buffer: no bytes are an empty store.
        const auto size = static_cast<sqlite3_int64>(bytes.size());
        auto* image = static_cast<unsigned char*>(sqlite3_malloc64(std::max<sqlite3_uint64>(bytes.size(), 1)));
        if (image) {
            std::copy(bytes.begin(), bytes.end(), image);
            // SQLite frees the copy itself, on close or when this fails.
            code = sqlite3_deserialize(db, "main", image, size, std::max<sqlite3_int64>(size, 1),
                                       SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE);
        } else {
            code = SQLITE_NOMEM;
        }
    }
    if (code != SQLITE_OK) {
        failure.problem = sqlite3_errstr(code);
        failure.notAStore = notAStoreCode(code);
    } else if (checkStore(db, failure)) {
        return db;
    }
    sqlite3_close(db);
    return nullptr;
}

constexpr const char* kUpsertProbe =
    "INSERT INTO prefs (key, int_value, text_value) VALUES ('.write-probe', 0, NULL)"
    " ON CONFLICT(key) DO UPDATE SET int_value = excluded.int_value";

// Whether a write can reach the disk: a read-only file or folder opens fine and fails later.
// The probe is the same upsert the store's writes use, so a table without its key fails here
// and not on every write.
bool canWrite(sqlite3* db)
{
    if (sqlite3_db_readonly(db, "main") == 1) return false;
    const std::string probe = std::string("BEGIN IMMEDIATE; ") + kUpsertProbe + "; ROLLBACK;";
    if (sqlite3_exec(db, probe.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

// One key of a table without its key, from all of its rows in their order.
struct KeyRows {
    std::string key;
    int rows = 0;
    std::optional<sqlite3_int64> lastInt;
    std::vector<std::string> texts;  // the non-empty values of rows that hold text
    bool anyText = false;
};

// The rows of a keyless table, key by key in the order the keys first appear. A row without a
// key is left out: nothing can read it.
std::vector<KeyRows> keyRows(sqlite3* db)
{
    std::vector<KeyRows> keys;
    std::map<std::string, std::size_t> index;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, int_value, text_value FROM prefs WHERE key IS NOT NULL ORDER BY rowid", -1,
                           &stmt, nullptr) != SQLITE_OK) {
        return keys;
    }
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        const std::string key(keyText ? keyText : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
        auto [at, added] = index.try_emplace(key, keys.size());
        if (added) {
            keys.emplace_back();
            keys.back().key = key;
        }
        KeyRows& k = keys[at->second];
        ++k.rows;
        const bool hasInt = sqlite3_column_type(stmt, 1) != SQLITE_NULL;
        const bool hasText = sqlite3_column_type(stmt, 2) != SQLITE_NULL;
        if (hasText) {
            k.anyText = true;
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
            std::string value(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, 2)));
            if (!value.empty()) k.texts.push_back(std::move(value));
        } else if (hasInt) {
            k.lastInt = sqlite3_column_int64(stmt, 1);
            k.texts.push_back(std::to_string(*k.lastInt));
        }
    }
    sqlite3_finalize(stmt);
    return keys;
}

// The text values of a key's rows as one list, in row order.
std::string joinedText(const KeyRows& k)
{
    std::string joined;
    for (const std::string& text : k.texts) joined += (joined.empty() ? "" : ";") + text;
    return joined;
}

// A "prefs" table that lost its key (made by hand or by an old tool) takes no upsert. Rebuilds
// it with the key. A key held by several rows loses none of its score records: when any of its
// rows holds text, its values are joined in row order as one list of records ("a;b", the form
// records are kept in); a key of integers only (a setting) keeps its last value, as the last
// write decides. Says in one line which keys had more than one row. False when it cannot be done.
bool repairKey(sqlite3* db)
{
    sqlite3_stmt* stmt = nullptr;
    const bool keyless = sqlite3_prepare_v2(db, kUpsertProbe, -1, &stmt, nullptr) != SQLITE_OK &&
                         std::string(sqlite3_errmsg(db)).find("ON CONFLICT") != std::string::npos;
    sqlite3_finalize(stmt);
    if (!keyless) return false;
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    const std::vector<KeyRows> keys = keyRows(db);
    bool done = sqlite3_exec(db,
                             "CREATE TABLE prefs_keyed (key TEXT PRIMARY KEY NOT NULL, int_value INTEGER,"
                             " text_value TEXT)",
                             nullptr, nullptr, nullptr) == SQLITE_OK;
    if (done) {
        done = sqlite3_prepare_v2(db, "INSERT INTO prefs_keyed (key, int_value, text_value) VALUES (?1, ?2, ?3)", -1,
                                  &stmt, nullptr) == SQLITE_OK;
    }
    std::string merged;
    for (std::size_t i = 0; done && i < keys.size(); ++i) {
        const KeyRows& k = keys[i];
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        sqlite3_bind_text(stmt, 1, k.key.data(), static_cast<int>(k.key.size()), SQLITE_TRANSIENT);
        const std::string joined = joinedText(k);
        if (k.anyText) {
            sqlite3_bind_text(stmt, 3, joined.data(), static_cast<int>(joined.size()), SQLITE_TRANSIENT);
        } else if (k.lastInt) {
            sqlite3_bind_int64(stmt, 2, *k.lastInt);
        }
        done = sqlite3_step(stmt) == SQLITE_DONE;
        if (k.rows > 1) {
            merged += (merged.empty() ? "'" : ", '") + log::printable(k.key) + "' (" + std::to_string(k.rows) +
                      (k.anyText ? " rows, every value kept in order)" : " rows, the last value kept)");
        }
    }
    sqlite3_finalize(stmt);
    done = done && sqlite3_exec(db, "DROP TABLE prefs; ALTER TABLE prefs_keyed RENAME TO prefs; COMMIT;", nullptr,
                                nullptr, nullptr) == SQLITE_OK;
    if (!done) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    if (!merged.empty()) {
        log::warn("prefs: the store's table had lost its key and held keys more than once; rebuilt it: " + merged);
    }
    return true;
}

// Copies what a store holds into memory, so a read-only store still gives its values (a key of
// several rows in a table without its key read as its repair would keep it).
std::unique_ptr<Prefs> copyToMemory(sqlite3* db)
{
    auto memory = std::make_unique<MemoryPrefs>();
    for (const KeyRows& k : keyRows(db)) {
        if (k.anyText) {
            memory->setString(k.key, joinedText(k));
        } else if (k.lastInt) {
            memory->setInt(k.key, nearestInt(*k.lastInt));
        }
    }
    sqlite3_close(db);
    return memory;
}

// A checked store as the game uses it: written in place (its key repaired when it lost it), or,
// when it takes no writes, copied into memory. `name` says which store in the one line.
std::unique_ptr<Prefs> writableOrCopy(sqlite3* db, const std::string& name)
{
    if (canWrite(db) || (repairKey(db) && canWrite(db))) return std::make_unique<SqlitePrefs>(db);
    log::warn("prefs: " + name + " cannot be written; settings and scores of this run are kept in memory only");
    return copyToMemory(db);
}

// A free name beside the store for a file that is not one: FILE.broken-STAMP[-N]. Names that
// would pass the file system's limit shorten the store's own name first. Empty when none fits.
std::filesystem::path asideName(const std::filesystem::path& file)
{
    const auto stamp =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    const std::filesystem::path folder = file.parent_path();
    const std::string base = file.filename().string();
    const long limit = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
    const std::size_t maxName = limit > 0 ? static_cast<std::size_t>(limit) : 255;
    for (int n = 0; n < 100; ++n) {
        const std::string suffix = ".broken-" + std::to_string(stamp) + (n ? "-" + std::to_string(n) : "");
        if (suffix.size() >= maxName) return {};
        const std::string name = base.substr(0, std::min(base.size(), maxName - suffix.size())) + suffix;
        const std::filesystem::path moved = folder / name;
        std::error_code ec;
        if (!std::filesystem::exists(moved, ec) && !ec) return moved;
    }
    return {};
}

}  // namespace

std::unique_ptr<Prefs> openPrefs(const std::filesystem::path& file)
{
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    const bool existed = std::filesystem::exists(file, ec);
    const std::string shown = log::printable(file.string(), 4096);
    const auto inMemory = [&shown](const std::string& why) -> std::unique_ptr<Prefs> {
        log::warn("prefs: cannot use '" + shown + "' (" + why +
                  "); settings and scores of this run are kept in memory only");
        return std::make_unique<MemoryPrefs>();
    };

    OpenFailure failure;
    if (sqlite3* db = tryOpen(file, failure)) return writableOrCopy(db, "'" + shown + "'");
    // Opening may have made an empty file (a name too long for the journal, a folder that
    // takes no new files): leave nothing behind that was not there before.
    if (!existed) {
        std::filesystem::remove(file, ec);
        return inMemory(failure.problem);
    }
    if (!failure.notAStore || !std::filesystem::is_regular_file(file, ec)) return inMemory(failure.problem);

    // A file we cannot read as a store: keep it for whoever wants to look, start afresh.
    const std::filesystem::path moved = asideName(file);
    if (moved.empty()) return inMemory(failure.problem + "; no free name to keep it under");
    std::filesystem::rename(file, moved, ec);
    if (ec) return inMemory(failure.problem + "; could not move it aside: " + ec.message());
    OpenFailure again;
    if (sqlite3* db = tryOpen(file, again)) {
        if (canWrite(db)) {
            log::warn("prefs: '" + shown + "' is not a preferences store (" + failure.problem + "); kept it as '" +
                      log::printable(moved.string(), 4096) + "', using defaults");
            return std::make_unique<SqlitePrefs>(db);
        }
        sqlite3_close(db);
        again.problem = "cannot be written";
    }
    std::filesystem::remove(file, ec);  // the new store that could not be made
    return inMemory(failure.problem + "; kept it as '" + log::printable(moved.string(), 4096) +
                    "'; a new store: " + again.problem);
}

std::unique_ptr<Prefs> openPrefsImage(std::string_view bytes)
{
    OpenFailure failure;
    if (sqlite3* db = tryOpenImage(bytes, failure)) return writableOrCopy(db, "the store image");
    // Where a file would be moved aside for a new store, there is nothing to keep: a new
    // store, in memory like the image's would have been.
    log::warn(std::string(failure.notAStore ? "prefs: the store image is not a preferences store ("
                                            : "prefs: cannot use the store image (") +
              failure.problem + "); a new empty store in memory");
    return std::make_unique<MemoryPrefs>();
}

std::optional<std::filesystem::path> userDataFolder()
{
    // The XDG base directories: $XDG_DATA_HOME when it is absolute, else ~/.local/share, with
    // the home folder from $HOME or, without one, from the user database.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::filesystem::path(xdg);
    const char* home = std::getenv("HOME");
    std::string homeFolder = home && home[0] == '/' ? home : "";
    if (homeFolder.empty()) {
        std::vector<char> buffer(16384);
        passwd entry{};
        passwd* found = nullptr;
        if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
            found->pw_dir[0] == '/') {
            homeFolder = found->pw_dir;
        }
    }
    if (homeFolder.empty()) return std::nullopt;
    return std::filesystem::path(homeFolder) / ".local" / "share";
}

std::optional<std::filesystem::path> defaultPrefsPath()
{
    const auto data = userDataFolder();
    if (!data) return std::nullopt;
    return *data / "SoloPool" / "SoloPool" / "prefs.sqlite";
}

}  // namespace platform
