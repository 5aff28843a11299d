#pragma once
#include <optional>
#include <string_view>

namespace pool {

/// How the table plays. Classic keeps the game's own stroke, per-frame damping and rack; Real
/// plays like a real table (a break at 9.5 m/s, constant rolling resistance, a touching rack,
/// ball-ball friction that falls with the sliding speed, wider side mouths).
enum class TableFeel { Classic = 0, Real = 1 };

/// The stored "tableFeel": 1 is Real; anything else, nothing stored included, is Classic.
constexpr TableFeel decodeTableFeel(int stored) { return stored == 1 ? TableFeel::Real : TableFeel::Classic; }
constexpr int encodeTableFeel(TableFeel feel) { return feel == TableFeel::Real ? 1 : 0; }

/// The command line's name of a feel ("classic" or "real"); nothing for any other text.
constexpr std::optional<TableFeel> tableFeelNamed(std::string_view name)
{
    if (name == "classic") return TableFeel::Classic;
    if (name == "real") return TableFeel::Real;
    return std::nullopt;
}

}  // namespace pool
