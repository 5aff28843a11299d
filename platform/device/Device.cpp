/*
 * Sorts locale codes into the few languages told apart here, and serves game time, the local date,
 * random numbers and logging from one object.
 */
#include "platform/device/Device.h"
#include "platform/device/Log.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <random>

namespace platform {

SystemLanguage languageFromCode(const std::string& raw)
{
    std::string code;
    for (char c : raw) code.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    // With case and separator evened out, "zh-Hant" and "zh_TW" become "zh_hant" and "zh_tw", the
    // forms tested below.
    std::replace(code.begin(), code.end(), '-', '_');
    if (code.rfind("zh", 0) != 0) return code.rfind("en", 0) == 0 ? SystemLanguage::English : SystemLanguage::Other;
    if (code == "zh") return SystemLanguage::Chinese;
    const bool traditional = code.find("hant") != std::string::npos || code.find("_tw") != std::string::npos ||
                             code.find("_hk") != std::string::npos || code.find("_mo") != std::string::npos;
    return traditional ? SystemLanguage::ChineseTraditional : SystemLanguage::ChineseSimplified;
}

Device::Device() : m_random(std::random_device{}()) {}

void Device::advanceFrame(float dt)
{
    m_deltaTime = dt;
    m_time += dt;
}

LocalDate Device::localDate() const
{
    if (m_dateSource) return m_dateSource();
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    // tm counts years from 1900 and months from 0, so March 2024 arrives as 124 and 2 and leaves
    // as 2024 and 3.
    return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday};
}

float Device::randomRange(float lo, float hi) { return m_random.closedRealIn(lo, hi); }

void Device::log(const std::string& line) const { log::info(line); }

}  // namespace platform
