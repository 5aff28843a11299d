// How the balls play, measured on the game's own table and ball components for both tables
// (Classic and Real) side by side, beside the figures of real pool balls on a real cloth. Prints
// one table; `--breaks N` sets the breaks per rack (200 by default). Speeds are given in m/s
// (one unit = one ball width = 57.15 mm).
#include "support/FeelProbe.h"

#include "foundation/ConstOfGame.h"
#include "match/Stroke.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

namespace feel = pool::testing::feel;
using pool::TableFeel;

namespace {

// The order gives the column order: index 0 is Classic and 1 is Real, as in the header row and in
// measured().
constexpr TableFeel kFeels[] = {TableFeel::Classic, TableFeel::Real};

// The probe works in ball widths, so 1 m/s becomes 1 / 0.05715, about 17.5 units per second.
float units(float metresPerSecond) { return metresPerSecond / feel::kMetresPerUnit; }

// The widths are minimums: a longer text pushes the columns out of line but is not cut.
void row(const std::string& what, const std::string& classic, const std::string& real, const char* truth)
{
    std::printf("| %-58s | %-30s | %-30s | %-30s |\n", what.c_str(), classic.c_str(), real.c_str(), truth);
}

// One row measured on both tables.
void measured(const std::string& what, const std::function<std::string(TableFeel)>& measure, const char* truth)
{
    // C++ leaves open which of the two calls runs first, so a measurement must not rely on what
    // the other one left behind.
    row(what, measure(TableFeel::Classic), measure(TableFeel::Real), truth);
}

// Both arguments are doubles, so patterns need %f forms even for counts, hence "%.0f". A pattern
// with one number ignores `b`; a row with three numbers joins two calls.
std::string format(const char* pattern, double a, double b = 0.0)
{
    char line[128];
    // snprintf cuts the text at 127 characters rather than running past the buffer.
    std::snprintf(line, sizeof line, pattern, a, b);
    return line;
}

// Prints one block of rows for a rack. `billiard` is 8 or 9; the labels treat anything but 8 as
// nine-ball.
void printBreaks(int billiard, int count)
{
    feel::Breaks b[2];
    // Both tables are measured before the block's heading is printed, so a large count shows as a
    // pause here.
    for (int i = 0; i < 2; ++i) b[i] = feel::breaks(billiard, count, kFeels[i]);
    // 130 of 200 gives 65.0 %. The max keeps the division valid when no break was counted, and
    // 100.0 keeps it out of integer arithmetic.
    const auto share = [&](int i, int n) { return format("%.1f %%", 100.0 * n / std::max(1, b[i].count)); };
    // Like measured(), but the cell gets an index into `b`, so each row reads results already
    // gathered instead of playing the breaks again.
    const auto both = [&](const char* what, const std::function<std::string(int)>& cell, const char* truth) {
        row(what, cell(0), cell(1), truth);
    };
    // A heading inside the table: the other cells are empty. The number shown is the count asked
    // for, while the shares below divide by the count in the results.
    row(format("%.0f full-power breaks, aim within ±1°:", count) + (billiard == 8 ? " eight-ball" : " nine-ball"), "",
        "", "");
    both(
        "  pocket a numbered ball", [&](int i) { return share(i, b[i].pocketedAny); },
        billiard == 8 ? "about two thirds (professionals)" : "most breaks");
    both(
        billiard == 8 ? "  pocket the 8" : "  pocket the 9", [&](int i) { return share(i, b[i].pocketedKey); },
        "a few %");
    both(
        "  pocket the cue ball", [&](int i) { return share(i, b[i].pocketedCue); }, "a few %");
    both(
        "  balls at a cushion or down: median (fewest)",
        [&](int i) { return format("%.0f (%.0f)", b[i].medianCushionBalls, b[i].fewestCushionBalls); },
        "at least 4 (a legal break)");
    both(
        "  breaks with at least four there", [&](int i) { return share(i, b[i].fourAtCushions); }, "");
    both(
        "  time to rest: median, max",
        [&](int i) { return format("%.1f s, %.1f s", b[i].medianSeconds, b[i].maxSeconds); }, "about 5-15 s");
    both(
        "  balls lost (breaks not at rest after 60 s)",
        [&](int i) { return format("%.0f (%.0f)", b[i].lost, b[i].unrested); }, "0");
    both(
        "  median distance a racked ball moves, units", [&](int i) { return format("%.2f", b[i].medianMoved); }, "");
    both(
        "  deepest overlap, fastest vertical speed on bed",
        [&](int i) { return format("%.3f, %.2f", b[i].maxOverlap, b[i].maxBedVerticalSpeed); }, "");
    both(
        "  most energy gained over one physics step: bed; bed and mouths",
        [&](int i) {
            // The gains are fractions, so 0.0125 prints as "1.25 %"; "%%" is how printf writes one
            // percent sign.
            return format("%.2f %%; ", 100.0 * b[i].maxEnergyGain) +
                   format("%.2f %%", 100.0 * b[i].maxEnergyGainWithMouths);
        },
        "none");
}

}  // namespace

// Prints the single-shot measurements first, row by row, then the break statistics for each rack.
int main(int argc, char** argv)
{
    int breaks = 200;
    // Stopping one short of the end keeps argv[i + 1] valid, so a last "--breaks" without a number
    // is ignored. The final one given wins, and atoi turns a word into 0, which becomes 1 break.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--breaks") == 0) breaks = std::max(1, std::atoi(argv[i + 1]));
    }
    row("quantity", "Classic", "Real", "real pool");
    // The dashes under the column names make the output a Markdown table.
    row("---", "---", "---", "---");
    measured(
        "full stroke (bar level 22), m/s",
        [](TableFeel f) { return format("%.2f", pool::strokeSpeed(22, f) * feel::kMetresPerUnit); }, "7-11 (a break)");
    measured(
        "softest strokes (levels 1, 2, 3), m/s",
        [](TableFeel f) {
            // strokeSpeed gives units per second; the factor turns that into m/s for the row.
            const auto v = [&](int b) { return pool::strokeSpeed(b, f) * feel::kMetresPerUnit; };
            return format("%.2f, %.2f, ", v(1), v(2)) + format("%.2f", v(3));
        },
        "a touch: about 0.1");
    // These speeds are in m/s, for the label; units() converts them only where the probe is
    // called.
    for (const float v : {0.5f, 1.5f, 2.7f}) {
        measured(
            format("ball-ball restitution at %.1f m/s", v),
            [v](TableFeel f) { return format("%.3f", feel::ballBallRestitution(units(v), f)); }, "0.93-0.98");
    }
    for (const float v : {0.5f, 2.7f, 6.0f}) {
        measured(
            format("ball-cushion restitution at %.1f m/s", v),
            [v](TableFeel f) { return format("%.3f", feel::cushionRestitution(units(v), f)); },
            "0.6-0.85, lower at speed");
    }
    measured(
        "sliding at 1 m/s starts to roll after",
        [](TableFeel f) {
            const feel::SlideToRoll s = feel::slideToRoll(units(1.0f), f);
            // The time and distance are shown only if the ball did begin to roll. The distance
            // needs no factor, because one unit is one ball width.
            return s.rolled ? format("%.2f s, %.1f widths", s.seconds, s.distance) : std::string("never");
        },
        "about 0.15 s, 2 ball widths");
    // The lambda copies `from` and `to` by name because C++ before C++20 does not let a lambda
    // capture structured bindings directly.
    for (const auto& [from, to] : {std::pair{0.8f, 0.6f}, std::pair{0.2f, 0.1f}}) {
        measured(
            format("rolling slow-down from %.1f to %.1f m/s", from, to),
            [from = from, to = to](TableFeel f) {
                // The same factor serves for a deceleration: 1.75 units/s² is about 0.1 m/s².
                return format("%.3f m/s²", feel::rollingDeceleration(units(from), units(to), f) * feel::kMetresPerUnit);
            },
            "nearly constant, 0.05-0.15 m/s²");
    }
    measured(
        "a ball rolling at 1 m/s rolls on",
        [](TableFeel f) { return format("%.2f m", feel::rollDistance(units(1.0f), f) * feel::kMetresPerUnit); },
        "3.4-10 m");
    // Each label repeats its speed and whether the ball rolls, and the 30° is written again in the
    // call below, so a change to one must be made in the other.
    const struct {
        const char* what;
        float speed;
        bool rolling;
    } cuts[] = {{"throw on a 30° cut, firm (sliding, 1.7 m/s)", 1.7f, false},
                {"throw on a 30° cut, slow (sliding, 0.29 m/s)", 0.29f, false},
                {"throw on a 30° cut, slow and rolling (0.29 m/s)", 0.29f, true}};
    for (const auto& c : cuts) {
        // The reference depends on speed: the 1.7 m/s cut is set beside "1-2°", both 0.29 m/s cuts
        // beside "4-6°".
        measured(
            c.what,
            [&](TableFeel f) { return format("%.2f°", feel::cutThrowDegrees(30.0f, units(c.speed), c.rolling, f)); },
            c.speed > 1.0f ? "1-2°" : "4-6° (slow throw is largest)");
    }
    // For equal masses the cue ball keeps (1-e)/2 of its speed, so a restitution of 0.95 gives the
    // 2.5 % in the last column.
    measured(
        "straight full hit, sliding cue ball (1.14 m/s): keeps, goes on",
        [](TableFeel f) {
            const feel::FullHit h = feel::straightFullHit(units(1.14f), false, f);
            return format("%.1f %%, %.2f", 100.0 * h.settled, h.travel);
        },
        "stops (stun): (1-e)/2 = 2.5 %");
    // A rolling ball stopped by a full hit still has its spin, and the cloth turns that into 2/7
    // of the old speed, 0.286 or about 29 %.
    measured(
        "straight full hit, rolling cue ball (0.57 m/s): keeps",
        [](TableFeel f) { return format("%.1f %%", 100.0 * feel::straightFullHit(units(0.57f), true, f).settled); },
        "follows at about 2/7 = 29 %");
    const float gap = 1.0f;  // units: the cue ball a ball width (5.7 cm) short of the object ball
    // The speed goes in as 1.5 without units(), unlike the calls above, while the result is still
    // converted to metres. The second number of the tip offset is the height: -0.4 is low, 0.4 in
    // the next row high.
    measured(
        "draw: 1.5 m/s, tip 0.4 low, full hit from 5.7 cm: cue ball ends",
        [gap](TableFeel f) {
            return format("%.2f m", feel::cueBallAfterFullHit(1.5f, {0.0f, -0.4f}, gap, f) * feel::kMetresPerUnit);
        },
        "comes back, 0.3 m or more");
    measured(
        "follow: 1.5 m/s, tip 0.4 high, same shot: cue ball ends",
        [gap](TableFeel f) {
            return format("%.2f m", feel::cueBallAfterFullHit(1.5f, {0.0f, 0.4f}, gap, f) * feel::kMetresPerUnit);
        },
        "goes on: (2/7 v)² / 2a");
    measured(
        "centre hit, same shot: cue ball ends",
        [gap](TableFeel f) {
            return format("%.2f m", feel::cueBallAfterFullHit(1.5f, {0.0f, 0.0f}, gap, f) * feel::kMetresPerUnit);
        },
        "rolls on a little");
    measured(
        "45° into a cushion at 1 m/s: rebound from the normal, no side",
        [](TableFeel f) {
            return format("%.1f°", feel::cushionReboundDegrees(1.0f, {0.0f, 0.0f}, f));
        },
        "a little under 45° (rolling)");
    // Here the first number of the offset changes: 0.4 is running side and -0.4 reverse, with the
    // speed and height of the row above so that the three angles can be compared.
    measured(
        "  the same with 0.4 of running side, of reverse side",
        [](TableFeel f) {
            return format("%.1f°, ", feel::cushionReboundDegrees(1.0f, {0.4f, 0.0f}, f)) +
                   format("%.1f°", feel::cushionReboundDegrees(1.0f, {-0.4f, 0.0f}, f));
        },
        "several degrees wider, narrower");
    printBreaks(8, breaks);
    printBreaks(9, breaks);
    return 0;
}
