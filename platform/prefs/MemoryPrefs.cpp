/*
 * Keeps preferences in two maps, one for integers and one for strings. Each write erases the key
 * from the other map, so a key holds one type at a time.
 */
#include "platform/prefs/Prefs.h"

namespace platform {

int MemoryPrefs::getInt(const std::string& key, int fallback) const
{
    auto it = m_ints.find(key);
    return it == m_ints.end() ? fallback : it->second;
}

std::string MemoryPrefs::getString(const std::string& key, const std::string& fallback) const
{
    auto it = m_strings.find(key);
    return it == m_strings.end() ? fallback : it->second;
}

bool MemoryPrefs::hasKey(const std::string& key) const { return m_ints.count(key) || m_strings.count(key); }

bool MemoryPrefs::setInt(const std::string& key, int value)
{
    // Without this, getString would still return the old text after the key became an integer.
    m_strings.erase(key);
    m_ints[key] = value;
    return true;
}

bool MemoryPrefs::setString(const std::string& key, const std::string& value)
{
    m_ints.erase(key);
    m_strings[key] = value;
    return true;
}

}  // namespace platform
