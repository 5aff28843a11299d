#include "table/ScoreRecords.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <utility>

namespace pool {

std::optional<RecordParts> parseRecord(std::string_view record)
{
    const std::size_t comma = record.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    std::string_view score = record.substr(comma + 1);
    score = score.substr(0, score.find(','));
    int value = 0;
    const char* end = score.data() + score.size();
    const auto [stop, error] = std::from_chars(score.data(), end, value);
    // The whole piece must be the number: "12ab", "" and numbers beyond int are damaged.
    if (score.empty() || error != std::errc() || stop != end) return std::nullopt;
    return RecordParts{record.substr(0, comma), score, value};
}

void exchangeSortByScore(std::vector<std::string>& records, std::size_t places)
{
    const std::size_t n = records.size();
    if (n < 2) return;
    // Below every int, so a damaged record sinks under every real score.
    constexpr std::int64_t kDamaged = std::numeric_limits<std::int64_t>::min();
    std::vector<std::int64_t> keys(n);
    std::vector<std::size_t> order(n);
    for (std::size_t i = 0; i < n; ++i) {
        const auto parts = parseRecord(records[i]);
        keys[i] = parts ? parts->value : kDamaged;
        order[i] = i;
    }
    const std::size_t last = std::min(places, n - 1);
    for (std::size_t i = 0; i < last; ++i) {
        // The record at i changes with every swap; it is the one compared with the next j.
        std::int64_t best = keys[i];
        for (std::size_t j = i + 1; j < n; ++j) {
            if (best < keys[j]) {
                keys[i] = keys[j];
                keys[j] = best;
                best = keys[i];
                std::swap(order[i], order[j]);
            }
        }
    }
    std::vector<std::string> sorted;
    sorted.reserve(n);
    for (std::size_t i : order) sorted.push_back(std::move(records[i]));
    records = std::move(sorted);
}

}  // namespace pool
