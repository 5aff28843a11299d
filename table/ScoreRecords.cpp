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

namespace {

// Counts over the places 0..n-1 (a Fenwick tree).
class PlaceCounts {
public:
    explicit PlaceCounts(std::size_t n) : m_tree(n + 1, 0) {}
    void add(std::size_t place, int amount)
    {
        for (std::size_t i = place + 1; i < m_tree.size(); i += i & (~i + 1)) m_tree[i] += amount;
    }
    // The count over the places before `place`.
    int before(std::size_t place) const
    {
        int sum = 0;
        for (std::size_t i = place; i > 0; i -= i & (~i + 1)) sum += m_tree[i];
        return sum;
    }
    // The place at which the count reaches rank + 1 (rank from 0): with a count of 1 at every
    // free place, the rank-th free place.
    std::size_t find(int rank) const
    {
        std::size_t at = 0;
        std::size_t step = 1;
        while (step * 2 < m_tree.size()) step *= 2;
        for (; step > 0; step /= 2) {
            if (at + step < m_tree.size() && m_tree[at + step] <= rank) {
                at += step;
                rank -= m_tree[at];
            }
        }
        return at;
    }

private:
    std::vector<int> m_tree;
};

}  // namespace

// Why this is the exchange procedure's order. Its pass for place i carries the record at i
// along the later places and swaps it for each strictly greater one met; so every place j sees
// the carries of the passes before it in turn, keeps the smaller of its own record and the
// carry (its own on a tie) and hands on the other. Seen from place j, the stream of carries
// leaving it is the stream arriving, which is sorted best first, with j's record put after every
// record not below it, and each run of equal lower scores turned by one: its first record held
// until a lower score arrives, so it leaves last of its run. Reading the records in their order
// and doing that to a list gives the procedure's result. Each run of equal scores only ever gets
// records at its end and turns, once for every later record above it; so each run is built on
// its own: its records go into a ring at its current end, the turns between two of them are
// counted with a Fenwick tree over the places, and the ring is laid out with another.
void sortByScore(std::vector<std::string>& records)
{
    const std::size_t n = records.size();
    if (n < 2) return;
    constexpr std::int64_t kDamaged = std::numeric_limits<std::int64_t>::min();
    std::vector<std::int64_t> keys(n);
    for (std::size_t i = 0; i < n; ++i) {
        const auto parts = parseRecord(records[i]);
        keys[i] = parts ? parts->value : kDamaged;
    }
    // The places of each score, best score first, each in the order of the places.
    std::vector<std::size_t> byScore(n);
    for (std::size_t i = 0; i < n; ++i) byScore[i] = i;
    std::stable_sort(byScore.begin(), byScore.end(), [&](std::size_t a, std::size_t b) { return keys[a] > keys[b]; });

    PlaceCounts above(n);  // 1 at the place of every record of a better score than the run's
    int aboveCount = 0;
    std::vector<std::size_t> order;
    order.reserve(n);
    std::vector<int> ringPlace;
    std::vector<std::size_t> laidOut;
    for (std::size_t first = 0; first < n;) {
        std::size_t end = first;
        while (end < n && keys[byScore[end]] == keys[byScore[first]]) ++end;
        const std::size_t m = end - first;
        // Where each record of the run goes into the ring (as a place in the ring's own layout)
        // and where the run's first record ends up.
        ringPlace.assign(m, 0);
        std::size_t start = 0;
        for (std::size_t k = 0; k < m; ++k) {
            const std::size_t place = byScore[first + k];
            if (k > 0) {
                const std::size_t turns =
                    static_cast<std::size_t>(above.before(place) - above.before(byScore[first + k - 1] + 1));
                start = (start + turns) % k;
            }
            ringPlace[k] = static_cast<int>(start);  // before the first, that is, at the end
            start = (start + 1) % (k + 1);
        }
        const std::size_t turns = static_cast<std::size_t>(aboveCount - above.before(byScore[end - 1] + 1));
        start = (start + turns) % m;
        // Each record went in before the ring's first: laid out from the last one back, it
        // takes the free place its insertion index names.
        laidOut.assign(m, 0);
        PlaceCounts free(m);
        for (std::size_t k = 0; k < m; ++k) free.add(k, 1);
        for (std::size_t k = m; k-- > 0;) {
            const std::size_t at = free.find(ringPlace[k]);
            laidOut[at] = byScore[first + k];
            free.add(at, -1);
        }
        for (std::size_t k = 0; k < m; ++k) order.push_back(laidOut[(start + k) % m]);
        for (std::size_t k = first; k < end; ++k) above.add(byScore[k], 1);
        aboveCount += static_cast<int>(m);
        first = end;
    }
    std::vector<std::string> sorted;
    sorted.reserve(n);
    for (std::size_t i : order) sorted.push_back(std::move(records[i]));
    records = std::move(sorted);
}

}  // namespace pool
