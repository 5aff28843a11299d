#include "platform/prefs/Prefs.h"
#include "platform/device/Log.h"

#include <SDL.h>
#include <sqlite3.h>

#include <unistd.h>

#include <chrono>
#include <optional>
#include <system_error>

namespace platform {
namespace {

// One row per key; an integer and a string never share a key (the last write decides the type).
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " int_value INTEGER,"
    " text_value TEXT)";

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
        if (sqlite3_step(stmt) == SQLITE_ROW) value = sqlite3_column_int(stmt, 0);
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

    void setInt(const std::string& key, int value) override
    {
        write("INSERT INTO prefs (key, int_value, text_value) VALUES (?1, ?2, NULL)"
              " ON CONFLICT(key) DO UPDATE SET int_value = excluded.int_value, text_value = NULL",
              key, [value](sqlite3_stmt* stmt) { sqlite3_bind_int(stmt, 2, value); });
    }

    void setString(const std::string& key, const std::string& value) override
    {
        write("INSERT INTO prefs (key, int_value, text_value) VALUES (?1, NULL, ?2)"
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

    template <class Bind>
    void write(const char* sql, const std::string& key, Bind bind)
    {
        sqlite3_stmt* stmt = prepare(sql);
        if (!stmt) return;
        sqlite3_bind_text(stmt, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        bind(stmt);
        // Autocommit: the statement is its own transaction, on disk when step returns.
        if (sqlite3_step(stmt) != SQLITE_DONE && !m_writeFailureLogged) {
            m_writeFailureLogged = true;
            log::warn(std::string("prefs: could not save '") + key + "' (" + sqlite3_errmsg(m_db) + ")");
        }
        sqlite3_finalize(stmt);
    }

    sqlite3* m_db;
    bool m_writeFailureLogged = false;
};

// Opens and checks a store; the message says what is wrong when it cannot be used.
sqlite3* tryOpen(const std::filesystem::path& file, std::string& problem)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        problem = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, 2000);
    char* error = nullptr;
    // FULL sync: a committed value survives a power cut, not only a crash of the game.
    const char* setup = "PRAGMA synchronous = FULL;";
    if (sqlite3_exec(db, setup, nullptr, nullptr, &error) != SQLITE_OK ||
        sqlite3_exec(db, kSchema, nullptr, nullptr, &error) != SQLITE_OK) {
        problem = error ? error : sqlite3_errmsg(db);
        sqlite3_free(error);
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK) {
        problem = sqlite3_errmsg(db);
        sqlite3_close(db);
        return nullptr;
    }
    std::string verdict;
    if (sqlite3_step(check) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        verdict = text ? text : "";
    } else {
        verdict = sqlite3_errmsg(db);
    }
    sqlite3_finalize(check);
    if (verdict != "ok") {
        problem = verdict;
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

// Whether a write can reach the disk: a read-only file or folder opens fine and fails later.
bool canWrite(sqlite3* db)
{
    if (sqlite3_db_readonly(db, "main") == 1) return false;
    const char* probe =
        "BEGIN IMMEDIATE; INSERT OR REPLACE INTO prefs (key, int_value) VALUES ('.write-probe', 0); ROLLBACK;";
    if (sqlite3_exec(db, probe, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

// Copies what a store holds into memory, so a read-only store still gives its values.
std::unique_ptr<Prefs> copyToMemory(sqlite3* db)
{
    auto memory = std::make_unique<MemoryPrefs>();
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, int_value, text_value FROM prefs", -1, &stmt, nullptr) == SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            if (sqlite3_column_type(stmt, 1) != SQLITE_NULL) {
                memory->setInt(key, sqlite3_column_int(stmt, 1));
            } else if (sqlite3_column_type(stmt, 2) != SQLITE_NULL) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
                memory->setString(key, std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, 2))));
            }
        }
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return memory;
}

std::filesystem::path asideName(const std::filesystem::path& file)
{
    const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    std::filesystem::path moved = file;
    moved += ".broken-" + std::to_string(stamp);
    for (int n = 1; std::filesystem::exists(moved); ++n) {
        moved = file;
        moved += ".broken-" + std::to_string(stamp) + "-" + std::to_string(n);
    }
    return moved;
}

}  // namespace

std::unique_ptr<Prefs> openPrefs(const std::filesystem::path& file)
{
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);

    std::string problem;
    if (sqlite3* db = tryOpen(file, problem)) {
        if (canWrite(db)) return std::make_unique<SqlitePrefs>(db);
        log::warn("prefs: '" + file.string() +
                  "' cannot be written; settings and scores of this run are kept in memory only");
        return copyToMemory(db);
    }

    const bool present = std::filesystem::exists(file, ec) && std::filesystem::is_regular_file(file, ec);
    const bool writableFolder =
        ::access((file.has_parent_path() ? file.parent_path() : std::filesystem::path(".")).c_str(), W_OK) == 0;
    if (present && writableFolder) {
        // A file we cannot read as a store: keep it for whoever wants to look, start afresh.
        const std::filesystem::path moved = asideName(file);
        std::filesystem::rename(file, moved, ec);
        if (!ec) {
            std::string again;
            if (sqlite3* db = tryOpen(file, again)) {
                if (canWrite(db)) {
                    log::warn("prefs: '" + file.string() + "' is not a preferences store (" + problem +
                              "); kept it as '" + moved.string() + "', using defaults");
                    return std::make_unique<SqlitePrefs>(db);
                }
                sqlite3_close(db);
                again = "cannot be written";
            }
            problem += "; kept it as '" + moved.string() + "'; a new store: " + again;
        }
    }
    log::warn("prefs: cannot use '" + file.string() + "' (" + problem +
              "); settings and scores of this run are kept in memory only");
    return std::make_unique<MemoryPrefs>();
}

std::filesystem::path defaultPrefsPath()
{
    char* folder = SDL_GetPrefPath("SoloPool", "SoloPool");
    std::filesystem::path path = folder ? std::filesystem::path(folder) / "prefs.sqlite" : "prefs.sqlite";
    SDL_free(folder);
    return path;
}

}  // namespace platform
