/*
 * Holds the catalogue of generated pictures and sounds, and turns it into files or into a Markdown
 * table. An entry pairs a name and a purpose with a function that makes the asset; pictures also
 * carry their expected size. The two lists are built on first use and then kept, which lets the
 * jobs of a run refer to entries by reference. Worker threads draw, check and save the assets,
 * while the table is printed from the entries alone, without drawing anything.
 */
#include "assetgen/Catalog.h"

#include "assetgen/BallArt.h"
#include "assetgen/ButtonArt.h"
#include "assetgen/HelpArt.h"
#include "assetgen/MenuArt.h"
#include "assetgen/MenuTexts.h"
#include "assetgen/PanelArt.h"
#include "assetgen/PowerArt.h"
#include "assetgen/Synth.h"
#include "assetgen/TableArt.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <ostream>
#include <string>
#include <system_error>
#include <thread>

namespace assetgen {

namespace {

// Builds the list without drawing: an entry only stores a closure that draws when called. The
// closures outlive this function and its loops, so they capture by value. Names must be unique,
// because the name becomes the file name and two jobs could otherwise write the same file at once.
// The order here is the order of the printed table.
std::vector<PictureAsset> buildPictures()
{
    std::vector<PictureAsset> list;
    auto add = [&](std::string name, int w, int h, std::string purpose, std::function<Image()> make) {
        list.push_back({std::move(name), w, h, std::move(purpose), std::move(make)});
    };
    // A lettered picture once per language: NAME in English, NAME plus the column's suffix in
    // the others.
    auto addLettered = [&](const std::string& name, int w, int h, const std::string& purpose,
                           std::function<Image(Column)> make) {
        // The maker is copied into one closure per column, so a single drawing function serves all
        // languages. The suffix comes last, after any "Down" that is already part of the name.
        for (Column column : kColumns) {
            add(name + pool::pictureSuffix(column), w, h, purpose + columnNote(column),
                [make, column] { return make(column); });
        }
    };

    // The order of the tests matters: 0 and 8 are picked out first, so "n < 8" leaves 1 to 7 as
    // solids and the rest, 9 to 15, as stripes.
    for (int n = 0; n <= 15; ++n) {
        const std::string what = n == 0   ? "the cue ball"
                                 : n == 8 ? "the black 8 ball"
                                 : n < 8  ? "solid ball " + std::to_string(n)
                                          : "striped ball " + std::to_string(n);
        // The closure returns a copy, so the cached texture stays untouched for the mini map
        // icons.
        add("snooker" + std::to_string(n), kBallTextureWidth, kBallTextureHeight, "sphere texture of " + what,
            [n] { return sharedBallTexture(n); });
    }
    // These icons are views of the same cached textures. Whichever job comes first paints the
    // texture under the cache's lock, so a ball is painted once however the threads interleave.
    for (int n = 0; n <= 15; ++n) {
        add("minimap" + std::to_string(n), kMiniBallSize, kMiniBallSize, "mini map icon of ball " + std::to_string(n),
            [n] { return miniBallIcon(n); });
    }
    // Makers without parameters are passed as they are. Where the size is written as plain
    // numbers, as for the cue below, it has to be kept equal to what the maker draws, or
    // generateAll rejects the picture.
    add("minitable", kMiniTableWidth, kMiniTableHeight, "mini map table, top view, long axis left to right", miniTable);
    add("cueMini", 320, 32, "mini map cue, butt left, tip right", cueMini);
    add("cloth", 512, 512, "tiling felt of the table's bed", clothTexture);
    add("wood", 512, 512, "tiling rail wood, grain along u", woodTexture);
    add("leather", 256, 256, "tiling leather of the pockets' caps", leatherTexture);
    add("pocketLiner", 64, 256, "pocket liner, black at the catch (v 0) to leather at the cloth", pocketLiner);
    add("wallpaper", 256, 256, "tiling striped wallpaper of the room", wallpaper);
    add("floorBoards", 256, 256, "tiling oak floorboards of the room, boards along v", floorBoards);
    add("shadow", 128, 128, "soft shadow blob under a ball", shadowBlob);
    add("cueTipBall", 128, 128, "cue-tip control: the cue ball from behind, ring at half a radius", cueTipBall);
    add("cueTipDot", 32, 32, "cue-tip control: the tip's mark", cueTipDot);
    add("halo", 128, 128, "white glow of the contact marker's particles", haloGlow);
    add("aimLine", 32, 512, "aim line dashes, repeating along v", aimLineDashes);

    // Game screen: the shot buttons, each with a pressed picture named NAMEDown.
    struct Shot {
        const char* name;
        ShotButton which;
        const char* purpose;
    };
    // The list lives only as long as the loop, so the closures copy the button's kind instead of
    // referring to the row.
    for (const Shot& b :
         {Shot{"btnGo", ShotButton::Go, "strike"}, Shot{"btnFar", ShotButton::Far, "camera farther (zoom out)"},
          Shot{"btnNear", ShotButton::Near, "camera nearer (zoom in)"},
          Shot{"btnLeft", ShotButton::Left, "turn the aim left"},
          Shot{"btnRight", ShotButton::Right, "turn the aim right"}}) {
        add(b.name, kShotButtonSize, kShotButtonSize, std::string("shot button: ") + b.purpose,
            [w = b.which] { return shotButton(w, false); });
        // Up and pressed pictures differ in the flag alone; btnGo, for example, gives btnGo and
        // btnGoDown.
        add(std::string(b.name) + "Down", kShotButtonSize, kShotButtonSize,
            std::string("shot button pressed: ") + b.purpose, [w = b.which] { return shotButton(w, true); });
    }

    // Power bar and countdown clock.
    add("powerBarBg", kPowerBarBgWidth, kPowerBarBgHeight, "power bar frame (100 x 230 design units)",
        powerBarBackground);
    add("powerBarFill", kPowerBarFillWidth, kPowerBarFillHeight,
        "power bar fill, 22 steps green to red, drawn from the bottom", powerBarFill);
    // The digit is the last character of the name, so clock7 shows a 7. The separator has the same
    // cell size as the digits.
    for (int d = 0; d <= 9; ++d) {
        add("clock" + std::to_string(d), kClockGlyphSize, kClockGlyphSize, "countdown clock digit " + std::to_string(d),
            [d] { return clockDigit(d); });
    }
    add("clockColon", kClockGlyphSize, kClockGlyphSize, "countdown clock separator (last glyph)", clockColon);

    // HUD.
    struct Hud {
        const char* name;
        HudIcon which;
        const char* purpose;
    };
    // An on/off pair is two icons with names of their own, not one icon in two states, and HUD
    // buttons get no "Down" picture.
    for (const Hud& h :
         {Hud{"SoundOn", HudIcon::SoundOn, "sound icon while sound is on"},
          Hud{"SoundOff", HudIcon::SoundOff, "sound icon while sound is off"},
          Hud{"view3D", HudIcon::View3D, "2D/3D switch after choosing a 3D view"},
          Hud{"view2D", HudIcon::View2D, "2D/3D switch after choosing the top view"},
          Hud{"messageOn", HudIcon::MessageOn, "message window switch, window shown"},
          Hud{"messageOff", HudIcon::MessageOff, "message window switch, window hidden"},
          Hud{"miniMapOn", HudIcon::MiniMapOn, "mini map switch, map on"},
          Hud{"miniMapOff", HudIcon::MiniMapOff, "mini map switch, map off"},
          Hud{"btnSettings", HudIcon::Settings, "opens the settings menu"},
          Hud{"btnReload", HudIcon::Reload, "plays the same game again"},
          Hud{"btnMenu", HudIcon::Menu, "back to the menu"},
          Hud{"btnResume", HudIcon::Resume, "closes the settings menu"},
          Hud{"btnZoomIn", HudIcon::ZoomIn, "camera nearer"}, Hud{"btnZoomOut", HudIcon::ZoomOut, "camera farther"},
          Hud{"btnFreeView", HudIcon::FreeView, "free view switch: into the free view and back behind the cue"}}) {
        add(h.name, kHudIconSize, kHudIconSize, h.purpose, [w = h.which] { return hudButton(w); });
    }
    // The panels below are drawn once for all languages, hence add and not addLettered.
    add("hudPanel", 600, 420, "settings menu panel", hudPanel);
    add("winWindow", 640, 480, "win window background (title by the HUD)", winWindow);
    add("loseWindow", 640, 480, "loss window background (title by the HUD)", loseWindow);
    add("messageWindow", 720, 120, "message window background behind the tip", messageWindow);
    add("scoreStrip", 440, 80, "strip behind the time trial's score line", scoreStrip);
    add("ballCounter", 220, 84, "plate behind the pocketed-ball count", ballCounter);
    add("ballTray", 534, 58, "plate behind the ball tray (267 x 29 design units)", ballTray);
    add("noticePlate", 800, 80, "plate behind a notice after a stroke (400 x 40 design units)", noticePlate);

    // Menus: backgrounds.
    add("menuBg", kScreenWidth, kScreenHeight, "start menu background (titles by the menu's labels)",
        [] { return menuBackground(""); });
    addLettered("mainLayerBg", kScreenWidth, kScreenHeight, "main menu background with the logo", mainMenuBackground);
    struct Backdrop {
        const char* name;
        // A function rather than a string, because the title depends on the language. Some titles
        // are looked up by wording index through word, others by text id through say.
        std::function<std::string(Column)> title;
        const char* purpose;
    };
    for (const Backdrop& b :
         {Backdrop{"typeLayerBg", [](Column c) { return word(wordingIndex::selectLevel, c); }, "level menu background"},
          Backdrop{"modeLayerBg", [](Column c) { return word(wordingIndex::selectMode, c); }, "mode menu background"},
          Backdrop{"soundLayerBg", [](Column c) { return say(text::sound, c); }, "sound menu background"},
          Backdrop{"aboutLayerBg", [](Column c) { return say(text::about, c); }, "about screen background"},
          Backdrop{"rankLayerBg", [](Column c) { return word(wordingIndex::leaderboard, c); },
                   "leaderboard background"}}) {
        // The title is asked for twice: now in English, to quote it in the purpose, and again
        // while drawing, in the column of that picture. The closure keeps its own copy of the
        // function, as the row is gone by then.
        addLettered(b.name, kScreenWidth, kScreenHeight,
                    std::string(b.purpose) + ", \"" + b.title(Column::English) + "\"",
                    [title = b.title](Column c) { return menuBackground(title(c)); });
    }

    // Menus: buttons with their pressed pictures.
    struct Menu {
        const char* name;
        MenuButton which;
        const char* purpose;
    };
    for (const Menu& m :
         {Menu{"btnStart", MenuButton::Start, "main menu: start"},
          Menu{"btnSound", MenuButton::Sound, "main menu: sound settings"},
          Menu{"btnHelp", MenuButton::Help, "main menu: help"}, Menu{"btnAbout", MenuButton::About, "main menu: about"},
          Menu{"btnTimeTrial", MenuButton::TimeTrial, "mode menu: time trial"},
          Menu{"btnPractice", MenuButton::Practice, "mode menu: practice"},
          Menu{"btnRank", MenuButton::Rank, "mode menu: leaderboard"}}) {
        // "Down" is added before the language suffix, so a name reads button, state, language.
        for (bool pressed : {false, true}) {
            addLettered(std::string(m.name) + (pressed ? "Down" : ""), kMenuButtonWidth, kMenuButtonHeight,
                        std::string(m.purpose) + (pressed ? ", pressed" : ""),
                        [w = m.which, pressed](Column c) { return menuButton(w, pressed, c); });
        }
    }
    // The level decides name, purpose and drawing together: Hard stands for 8-ball rules and Easy
    // for 9-ball rules.
    for (bool hard : {true, false}) {
        for (bool pressed : {false, true}) {
            addLettered(std::string(hard ? "btnHard" : "btnEasy") + (pressed ? "Down" : ""), kTypeButtonSize,
                        kTypeButtonSize,
                        std::string(hard ? "level menu: Hard, 8-ball rules" : "level menu: Easy, 9-ball rules") +
                            (pressed ? ", pressed" : ""),
                        [hard, pressed](Column c) { return typeButton(hard, pressed, c); });
        }
    }
    // The first flag of plainButton chooses blue over orange, the second the pressed state. With
    // no caption on it, one picture does for all languages.
    add("btnPlain", kMenuButtonWidth, kMenuButtonHeight, "caption-free orange button for lettered menus",
        [] { return plainButton(false, false); });
    add("btnPlainDown", kMenuButtonWidth, kMenuButtonHeight, "caption-free orange button, pressed",
        [] { return plainButton(false, true); });
    add("btnPlainBlue", kMenuButtonWidth, kMenuButtonHeight, "caption-free blue button for lettered menus",
        [] { return plainButton(true, false); });
    add("btnPlainBlueDown", kMenuButtonWidth, kMenuButtonHeight, "caption-free blue button, pressed",
        [] { return plainButton(true, true); });
    add("btnBack", kBackButtonSize, kBackButtonSize, "round back button", [] { return backButton(false); });
    add("btnBackDown", kBackButtonSize, kBackButtonSize, "round back button, pressed", [] { return backButton(true); });

    // Sound menu: labels and switches, index 0 "on" and 1 "off".
    for (bool music : {true, false}) {
        // The name is put together from parts: effects, off and pressed give btnEffectOffDown,
        // plus the language suffix.
        const std::string what = music ? "Music" : "Effect";
        const std::string words = music ? "music" : "sound effects";
        for (bool on : {true, false}) {
            const std::string state = on ? "On" : "Off";
            const std::string purpose = words + " " + (on ? "on" : "off");
            addLettered("label" + what + state, kSoundLabelWidth, kSoundLabelHeight, "sound menu label: " + purpose,
                        [music, on](Column c) { return soundLabel(music, on, c); });
            for (bool pressed : {false, true}) {
                // soundSwitch is not told whether it serves music or effects, so btnMusicOn and
                // btnEffectOn hold the same drawing under two names.
                addLettered("btn" + what + state + (pressed ? "Down" : ""), kSoundSwitchWidth, kSoundSwitchHeight,
                            "sound menu switch: " + purpose + (pressed ? ", pressed" : ""),
                            [on, pressed](Column c) { return soundSwitch(on, pressed, c); });
            }
        }
    }

    // Leaderboard.
    add("rankBox", kRankBoxWidth, kRankBoxHeight, "leaderboard frame with the list well", rankBox);
    // Both orders come from sortButton; the flag is true for score and false for date.
    for (bool byScore : {false, true}) {
        for (bool pressed : {false, true}) {
            addLettered(
                std::string(byScore ? "btnByScore" : "btnByDate") + (pressed ? "Down" : ""), kSortButtonWidth,
                kSortButtonHeight,
                std::string("leaderboard: order by ") + (byScore ? "score" : "date") + (pressed ? ", pressed" : ""),
                [byScore, pressed](Column c) { return sortButton(byScore, pressed, c); });
        }
    }
    for (int d = 0; d <= 9; ++d) {
        // Adding an int to a char gives an int, so the cast is needed to get the character back: d
        // = 3 gives '3'.
        add("rank" + std::to_string(d), kRankGlyphSize, kRankGlyphSize, "leaderboard glyph " + std::to_string(d),
            [d] { return rankGlyph(static_cast<char>('0' + d)); });
    }
    add("rankDash", kRankGlyphSize, kRankGlyphSize, "leaderboard glyph '-' (the eleventh glyph)",
        [] { return rankGlyph('-'); });
    // Spelled out in the name because that becomes a file name, where '/' would separate
    // directories.
    add("rankSlash", kRankGlyphSize, kRankGlyphSize, "leaderboard glyph '/' for the dates",
        [] { return rankGlyph('/'); });

    // Help pages and about.
    static constexpr const char* kHelpTopics[kHelpPages] = {
        "the goal", "Hard: 8-ball rules",   "Easy: 9-ball rules",    "the time trial",
        "aiming",   "power bar and strike", "camera views and zoom", "the aim line's colours"};
    // The topics are matched to the pages by index. If kHelpPages grows, a topic must be added
    // too: an array slot without an initializer is a null pointer, which cannot be joined to a
    // string.
    for (int i = 0; i < kHelpPages; ++i) {
        addLettered("help" + std::to_string(i), kScreenWidth, kScreenHeight,
                    std::string("help page: ") + kHelpTopics[i], [i](Column c) { return helpPage(i, c); });
    }
    addLettered("about", kAboutWidth, kAboutHeight, "about picture (504 x 299 design units)", aboutPicture);
    return list;
}

// Unlike pictures, sounds carry no expected size, so generateAll can only report that a file was
// not written.
std::vector<SoundAsset> buildSounds()
{
    return {
        {"ballHit", "click of two balls striking", ballHitSound},
        {"ballIn", "ball dropping into a pocket", ballInSound},
        {"cueStrike", "cue tip striking the cue ball", cueStrikeSound},
        {"menuClick", "menu button click", menuClickSound},
        {"music", "background music, loops seamlessly", musicLoop},
    };
}

}  // namespace

const std::vector<PictureAsset>& pictures()
{
    // A local static is initialized once even if several threads call at the same time. The list
    // is never changed afterwards, so references to its entries stay good until the program ends.
    static const std::vector<PictureAsset> list = buildPictures();
    return list;
}

const std::vector<SoundAsset>& sounds()
{
    static const std::vector<SoundAsset> list = buildSounds();
    return list;
}

// Makes all assets in dir and returns true only if each one was made in its declared size and
// saved. A failed asset is logged and the others still go on; only a directory that cannot be
// created stops the run at once. A directory that already exists is no error.
bool generateAll(const std::filesystem::path& dir, std::ostream& log)
{
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        log << "assetgen: cannot create " << dir.string() << ": " << ec.message() << "\n";
        return false;
    }
    // One job per file. The sounds go first: the music takes longest.
    std::vector<std::function<std::string()>> jobs;
    // A job returns an empty string on success and the message to log otherwise. It may hold
    // references, since the entries live in the static lists and dir outlasts the threads, which
    // are joined before the return.
    for (const SoundAsset& s : sounds()) {
        jobs.emplace_back([&dir, &s]() -> std::string {
            return s.make().saveWav(dir / (s.name + ".wav")) ? "" : "cannot write " + s.name + ".wav";
        });
    }
    for (const PictureAsset& p : pictures()) {
        jobs.emplace_back([&dir, &p]() -> std::string {
            const Image img = p.make();
            // Checked before saving, so a picture of the wrong size is not written, and a file
            // left from an earlier run stays as it was.
            if (img.width() != p.width || img.height() != p.height) {
                return p.name + " came out " + std::to_string(img.width()) + "x" + std::to_string(img.height()) +
                       " instead of " + std::to_string(p.width) + "x" + std::to_string(p.height);
            }
            return img.savePng(dir / (p.name + ".png")) ? "" : "cannot write " + p.name + ".png";
        });
    }

    std::atomic<std::size_t> next{0};
    std::atomic<bool> ok{true};
    std::mutex logLock;
    auto worker = [&] {
        // The atomic counter hands each index to one worker only, and a worker stops at the first
        // index past the end. With 3 jobs and 2 workers, 0, 1 and 2 are worked off, then 3 and 4
        // end the loops.
        for (std::size_t i = next++; i < jobs.size(); i = next++) {
            // Jobs report trouble through the string and must not throw: an exception that leaves
            // a thread's function ends the program.
            const std::string problem = jobs[i]();
            if (!problem.empty()) {
                ok = false;
                // The lock keeps lines from different threads from mixing. Their order follows
                // when the jobs finish, not the list.
                const std::lock_guard guard(logLock);
                log << "assetgen: " << problem << "\n";
            }
        }
    };
    // hardware_concurrency may return 0 when the number is unknown; the clamp makes that 1, and
    // holds 16 down to 8.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::vector<std::thread> pool;
    // Starts at 1 because the calling thread works too: 8 threads means 7 started here. With 1,
    // everything runs on the caller.
    for (unsigned t = 1; t < threads; ++t) {
        pool.emplace_back(worker);
    }
    worker();
    // The workers use locals of this function by reference, and destroying a thread that was not
    // joined would end the program. Only after the joins is the result final.
    for (std::thread& t : pool) {
        t.join();
    }
    return ok;
}

// Prints the declared sizes, which match the files because generateAll refuses any other. Names
// and purposes go out as they are, so a '|' in one of them would split its table cell.
void writeIndex(std::ostream& out)
{
    out << "| Name | File | Size | Purpose |\n|---|---|---|---|\n";
    for (const PictureAsset& p : pictures()) {
        out << "| " << p.name << " | " << p.name << ".png | " << p.width << " × " << p.height << " | " << p.purpose
            << " |\n";
    }
    for (const SoundAsset& s : sounds()) {
        // The sound format is fixed text here, not read from the sound, so it has to be changed by
        // hand if the makers change theirs.
        out << "| " << s.name << " | " << s.name << ".wav | 44.1 kHz mono | " << s.purpose << " |\n";
    }
}

}  // namespace assetgen
