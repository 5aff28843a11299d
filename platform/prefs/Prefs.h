#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace platform {

/// Integers and strings by key, kept across runs. An absent key reads 0 or "".
class Prefs {
public:
    virtual ~Prefs() = default;
    virtual int getInt(const std::string& key, int fallback = 0) const = 0;
    virtual std::string getString(const std::string& key, const std::string& fallback = "") const = 0;
    virtual bool hasKey(const std::string& key) const = 0;
    /// Writes are committed before they return: a crash after them loses nothing.
    virtual void setInt(const std::string& key, int value) = 0;
    virtual void setString(const std::string& key, const std::string& value) = 0;
};

/// A store that lives in memory only (tests, or when the database cannot be written).
class MemoryPrefs : public Prefs {
public:
    int getInt(const std::string& key, int fallback = 0) const override;
    std::string getString(const std::string& key, const std::string& fallback = "") const override;
    bool hasKey(const std::string& key) const override;
    void setInt(const std::string& key, int value) override;
    void setString(const std::string& key, const std::string& value) override;

private:
    std::map<std::string, int> m_ints;
    std::map<std::string, std::string> m_strings;
};

/// Opens the SQLite store at `file`. A file that is not a readable store is moved aside (kept,
/// renamed) and a fresh one started; a folder that cannot be written gives an in-memory store.
/// Either case logs one line.
std::unique_ptr<Prefs> openPrefs(const std::filesystem::path& file);

/// The default location: the user's data folder for this game.
std::filesystem::path defaultPrefsPath();

}  // namespace platform
