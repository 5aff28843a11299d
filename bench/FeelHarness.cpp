// How the balls play, measured on the game's own table and ball components, beside the figures
// of real pool balls on a real cloth. Prints one table; `--breaks N` sets the breaks per rack
// (200 by default). Speeds are world units per second (one unit = one ball width = 57.15 mm).
#include "support/FeelProbe.h"

#include "match/Stroke.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace feel = pool::testing::feel;

namespace {

// Lengths scale by 0.05715, so 10 units per second is 0.57 m/s. The factor is the same for a
// deceleration, which is why the rolling rows pass theirs through here too.
float mps(float unitsPerSecond) { return unitsPerSecond * feel::kMetresPerUnit; }

void row(const char* what, const char* game, const char* real)
{
    std::printf("| %-52s | %-34s | %-28s |\n", what, game, real);
}

// Plays the breaks once and prints a block of rows from that one result. Any `billiard` other than
// 8 is labelled as nine-ball.
void printBreaks(int billiard, int count)
{
    const feel::Breaks b = feel::breaks(billiard, count);
    char line[128];
    // Percentages are taken of the count the probe reports. The cast comes before the division, so
    // 3 of 200 gives 1.5 and not 0. `main` asks for at least one break.
    const auto share = [&](int n) { return 100.0f * static_cast<float>(n) / static_cast<float>(b.count); };
    std::printf("\n%d full-power breaks of the %s rack, aim within ±1°:\n", b.count,
                billiard == 8 ? "eight-ball" : "nine-ball");
    // One buffer serves every row: `row` prints at once, so the text may be overwritten straight
    // after.
    std::snprintf(line, sizeof line, "%.1f %%", share(b.pocketedAny));
    row("  pocket a numbered ball", line, "about 70-90 % (a firm break)");
    std::snprintf(line, sizeof line, "%.1f %%", share(b.pocketedKey));
    row(billiard == 8 ? "  pocket the 8" : "  pocket the 9", line, "a few %");
    std::snprintf(line, sizeof line, "%.1f %%", share(b.pocketedCue));
    row("  pocket the cue ball", line, "a few %");
    std::snprintf(line, sizeof line, "median %.1f s, max %.1f s", b.medianSeconds, b.maxSeconds);
    row("  time to rest", line, "about 5-10 s");
    std::snprintf(line, sizeof line, "%d (not at rest: %d)", b.lost, b.unrested);
    row("  balls lost", line, "0");
    std::snprintf(line, sizeof line, "%.2f units", b.medianMoved);
    row("  median distance a racked ball moves", line, "");
    std::snprintf(line, sizeof line, "%.0f", b.medianNearSpot);
    row("  racked balls left within half a ball of the spot", line, "");
    std::snprintf(line, sizeof line, "overlap %.3f, vy %.2f", b.maxOverlap, b.maxBedVerticalSpeed);
    row("  deepest overlap, fastest vertical speed on bed", line, "");
    // The gain is a fraction of the energy: 0.012 prints as 1.20 %.
    std::snprintf(line, sizeof line, "%.2f %%", 100.0f * b.maxEnergyGain);
    row("  most energy gained over one physics step", line, "none");
}

}  // namespace

int main(int argc, char** argv)
{
    int breaks = 200;
    // Stops one short of the end so that `argv[i + 1]` is always a value; a `--breaks` in last
    // place is ignored and the default stays.
    for (int i = 1; i + 1 < argc; ++i) {
        // Text that is no number reads as 0 and is raised to 1, so there is always a break to
        // divide by. When the flag is repeated the last one wins; other arguments are passed over.
        if (std::strcmp(argv[i], "--breaks") == 0) breaks = std::max(1, std::atoi(argv[i + 1]));
    }
    char line[128];
    row("quantity", "the game", "real pool");
    // The dashes under the headings make the output a Markdown table.
    row("---", "---", "---");
    // The last speed is the game's own full stroke, so this row and its label follow when that
    // constant changes.
    for (const float v : {10.0f, 25.0f, pool::kFullStrokeSpeed}) {
        char what[96];
        std::snprintf(what, sizeof what, "ball-ball restitution at %.1f (%.2f m/s)", v, mps(v));
        std::snprintf(line, sizeof line, "%.3f", feel::ballBallRestitution(v));
        row(what, line, "0.93-0.98");
    }
    for (const float v : {10.0f, 25.0f, pool::kFullStrokeSpeed}) {
        char what[96];
        std::snprintf(what, sizeof what, "ball-cushion restitution at %.1f (%.2f m/s)", v, mps(v));
        std::snprintf(line, sizeof line, "%.3f", feel::cushionRestitution(v));
        row(what, line, "0.6-0.85, lower at speed");
    }
    // About 17.5 units. It also turns m/s into units per second, because the seconds are the same
    // on both sides.
    const float oneMetre = 1.0f / feel::kMetresPerUnit;
    const feel::SlideToRoll s = feel::slideToRoll(oneMetre);
    // Both formats take the same two numbers in the same order, seconds then distance; keep them
    // matched when either is edited.
    std::snprintf(line, sizeof line, s.rolled ? "%.2f s over %.1f ball widths" : "never (stopped after %.2f s, %.1f)",
                  s.seconds, s.distance);
    row("sliding at 1 m/s starts to roll after", line, "about 0.15 s, 2 ball widths");
    // Two separate speed ranges show whether the slow-down depends on speed. The probe takes
    // units, so 0.8 m/s goes in as about 14 units per second and the answer is converted back to
    // metres.
    for (const auto& [from, to] : {std::pair{0.8f, 0.6f}, std::pair{0.2f, 0.1f}}) {
        char what[96];
        std::snprintf(what, sizeof what, "rolling slow-down from %.1f to %.1f m/s", from, to);
        std::snprintf(line, sizeof line, "%.3f m/s²", mps(feel::rollingDeceleration(from * oneMetre, to * oneMetre)));
        row(what, line, "nearly constant, 0.1-0.2 m/s²");
    }
    // The speeds are written out again in the labels, so a change to one needs a change to the
    // other. The last two cases differ only in whether the cue ball rolls, which sets the effect
    // of rolling apart from that of speed.
    const struct {
        const char* what;
        float speed;
        bool rolling;
    } cuts[] = {{"throw on a 30° cut, firm (sliding, 30 = 1.7 m/s)", 30.0f, false},
                {"throw on a 30° cut, slow (sliding, 5 = 0.29 m/s)", 5.0f, false},
                {"throw on a 30° cut, slow and rolling (5 = 0.29 m/s)", 5.0f, true}};
    for (const auto& c : cuts) {
        std::snprintf(line, sizeof line, "%.2f°", feel::cutThrowDegrees(30.0f, c.speed, c.rolling));
        row(c.what, line, "1-3°");
    }
    // `settled` is the share of the cue ball's speed that it keeps. For equal balls without spin
    // that is (1-e)/2, so a restitution of 0.95 leaves 2.5 %.
    const feel::FullHit stun = feel::straightFullHit(20.0f, false);
    std::snprintf(line, sizeof line, "keeps %.1f %%, goes on %.2f", 100.0f * stun.settled, stun.travel);
    row("straight full hit, cue ball sliding (20 = 1.14 m/s)", line, "stops (stun): (1-e)/2 = 2.5 %");
    // A rolling ball gives up its forward speed in the hit but keeps its spin, and the cloth turns
    // that spin back into motion: 2/7 of the speed for a solid ball.
    const feel::FullHit follow = feel::straightFullHit(10.0f, true);
    std::snprintf(line, sizeof line, "keeps %.1f %%, rolls on %.2f", 100.0f * follow.settled, follow.travel);
    row("straight full hit, cue ball rolling (10 = 0.57 m/s)", line, "follows at about 2/7 = 29 %");
    // Each rack gets the full number of breaks, 400 in all by default.
    printBreaks(8, breaks);
    printBreaks(9, breaks);
    return 0;
}
