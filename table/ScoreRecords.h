#pragma once
#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pool {

/// One stored score record "date,score" taken apart. The views point into the record text.
struct RecordParts {
    std::string_view date;
    std::string_view score;
    int value = 0;
};

/// Takes a record apart: the date before the first ',', the score text between it and the next
/// ',' (or the end), and that text read as a whole decimal integer. Nothing for a damaged record:
/// an empty piece, no ',', or a score that is not an integer.
std::optional<RecordParts> parseRecord(std::string_view record);

/// Sorts records best score first with the exchange procedure: for each place i and each later
/// place j in turn, the two swap when the score at i is smaller than the one at j. Equal scores
/// never swap, so they end in whatever order this leaves (A5 B5 C7 gives C B A). Damaged records
/// count as lower than every score. Each score is read once, not once per comparison. Only the
/// first `places` places are settled (the rest hold the others in the order the procedure left
/// them); settling fewer places is much cheaper and gives the same leading records.
void exchangeSortByScore(std::vector<std::string>& records,
                         std::size_t places = std::numeric_limits<std::size_t>::max());

/// The same order as exchangeSortByScore settling every place, in n log n time rather than n².
/// The exchange procedure keeps the first of the best scores where it is and moves the others
/// in a way that depends on the whole list; this reaches the very order it leaves, equal scores
/// included, without the n² comparisons.
void sortByScore(std::vector<std::string>& records);

}  // namespace pool
