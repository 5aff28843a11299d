#pragma once
#include "platform/device/Random.h"

#include <functional>
#include <string>

namespace platform {

struct LocalDate {
    int year = 1970;
    int month = 1;  // 1 to 12
    int day = 1;    // 1 to 31
};

enum class SystemLanguage { Chinese, ChineseSimplified, ChineseTraditional, English, Other };

/// A locale code ("zh", "zh_CN", "zh-Hant", "zh_TW", "en_GB", "ja", …) as a system language.
SystemLanguage languageFromCode(const std::string& code);

/// Time and the facts of the device. The backends fill the values; tests override them.
class Device {
public:
    Device();

    // Game clock: seconds since start, advanced once per frame; frozen while in the background.
    double time() const { return m_time; }
    float deltaTime() const { return m_deltaTime; }
    void advanceFrame(float dt);

    // Screen in drawable pixels (the same pixels as pointer positions).
    int screenWidth = 800;
    int screenHeight = 480;
    float dpi = 160.0f;
    /// "Android", "iOS", "Linux", "Windows", "macOS", …
    std::string platform = "Linux";
    SystemLanguage language = SystemLanguage::English;

    /// The local date, read once (year, month and day from one reading).
    LocalDate localDate() const;
    void setDateSource(std::function<LocalDate()> source) { m_dateSource = std::move(source); }

    /// A real number in [lo, hi], both ends included, from the one shared generator.
    float randomRange(float lo, float hi);
    void seedRandom(unsigned seed) { m_random.seed(seed); }

    void quit() { m_quitRequested = true; }
    bool quitRequested() const { return m_quitRequested; }

    /// The game's debug log line.
    void log(const std::string& line) const;

private:
    double m_time = 0.0;
    float m_deltaTime = 0.0f;
    std::function<LocalDate()> m_dateSource;
    Random m_random;
    bool m_quitRequested = false;
};

}  // namespace platform
