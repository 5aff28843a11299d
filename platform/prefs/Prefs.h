#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// Integers and strings by key, kept across runs. An absent key reads 0 or "". Integers are
/// stored in 64 bits; one beyond an int's range reads as the nearest int.
class Prefs {
public:
    virtual ~Prefs() = default;
    virtual int getInt(const std::string& key, int fallback = 0) const = 0;
    virtual std::string getString(const std::string& key, const std::string& fallback = "") const = 0;
    virtual bool hasKey(const std::string& key) const = 0;
    /// Writes are committed before they return: a crash after them loses nothing. False when
    /// the value could not be committed (a full disk, a store that turned read-only).
    virtual bool setInt(const std::string& key, int value) = 0;
    virtual bool setString(const std::string& key, const std::string& value) = 0;
};

/// A store that lives in memory only (tests, or when the database cannot be written).
class MemoryPrefs : public Prefs {
public:
    int getInt(const std::string& key, int fallback = 0) const override;
    std::string getString(const std::string& key, const std::string& fallback = "") const override;
    bool hasKey(const std::string& key) const override;
    bool setInt(const std::string& key, int value) override;
    bool setString(const std::string& key, const std::string& value) override;

private:
    std::map<std::string, int> m_ints;
    std::map<std::string, std::string> m_strings;
};

/// Opens the SQLite store at `file`. A file that is not a database (or a damaged one) is moved
/// aside (kept, renamed) and a fresh one started. A store that stays locked, cannot be read or
/// written, or whose folder takes no files gives an in-memory store (with what could be read)
/// and leaves the file untouched. Each case logs one line.
std::unique_ptr<Prefs> openPrefs(const std::filesystem::path& file);

/// Opens a store from the bytes of a store file held in memory, through the same checks and
/// repair as a file; nothing touches the disk and the store lives in memory only. Bytes that
/// are not a store (where a file would be moved aside) and bytes of a store kept with a
/// write-ahead log (which needs files beside it) give a new empty store, with one log line.
std::unique_ptr<Prefs> openPrefsImage(std::string_view bytes);

/// The user's data folder (XDG): $XDG_DATA_HOME, else ~/.local/share; none without a home.
std::optional<std::filesystem::path> userDataFolder();
/// The default store in the user's data folder; none when there is no such folder.
std::optional<std::filesystem::path> defaultPrefsPath();

}  // namespace platform
