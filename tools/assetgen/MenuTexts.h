/*
 * Supplies the wording of the menu, help and about pictures as compile-time constants, with two
 * ways to turn an entry into a string for one language. A caller that has a Column passes it to
 * say together with a Words constant from the text namespace, or to word together with a number
 * from wordingIndex. Both return a std::string by value, so the result can be joined with other
 * text before it is lettered. kColumns lists the languages for code that has to produce a picture
 * in each of them.
 */
#pragma once

// Every text lettered into the menus' pictures, in the three languages the game speaks. Texts
// the game's wording table holds (the title, the level and mode names, the leaderboard's
// headings) are taken from there; the rest are here, each once.

#include "foundation/Wording.h"

#include <array>
#include <string>

namespace assetgen {

using Column = pool::WordingColumn;

/// English first: the pictures without a language suffix are the English ones.
inline constexpr std::array kColumns{Column::English, Column::Simplified, Column::Traditional};

/// One text in the three columns.
struct Words {
    // The initialisers below are positional: English, simplified, traditional. Swapping two of
    // these fields would still compile but would put the wrong language into the pictures. The
    // pointers refer to string literals, which live as long as the program, so nothing here owns
    // or frees them.
    const char* english;
    const char* simplified;
    // An initialiser with only two strings also compiles and leaves this pointer null, because
    // aggregate members without a value are zero-initialised. Give all three texts for every new
    // entry.
    const char* traditional;
};

/// `words` in `column`.
std::string say(const Words& words, Column column);
/// The game's wording `index` (0 to 19) in `column`.
std::string word(int index, Column column);
/// "" for English, a short note such as " (simplified Chinese)" for the others: for the list
/// of assets.
std::string columnNote(Column column);

/// Indices into the game's wording table.
namespace wordingIndex {
// These numbers are positions in the game's wording table, not in the constants below, and nothing
// here ties them to it. If entries move in that table, the numbers must move with them.
inline constexpr int title = 6;
inline constexpr int selectLevel = 7;
inline constexpr int selectMode = 8;
inline constexpr int leaderboard = 9;
inline constexpr int practice = 10;
inline constexpr int timeTrial = 11;
inline constexpr int easy = 12;
inline constexpr int hard = 13;
inline constexpr int start = 14;
// The numbering jumps from 14 to 18, so the values must stay explicit; counting on from start
// would give 15.
inline constexpr int score = 18;
// The last index that word is documented to take.
inline constexpr int date = 19;
}  // namespace wordingIndex

namespace text {
// Menu backgrounds and buttons.
inline constexpr Words tagline{"A quiet game of pool, just you and the table", "安静的台球时光，只有你和球桌",
                               "安靜的撞球時光，只有你和球桌"};
inline constexpr Words sound{"Sound", "声音", "聲音"};
inline constexpr Words help{"Help", "帮助", "幫助"};
inline constexpr Words about{"About", "关于", "關於"};
inline constexpr Words eightBallRules{"8-ball rules", "8球规则", "8球規則"};
inline constexpr Words nineBallRules{"9-ball rules", "9球规则", "9球規則"};
inline constexpr Words music{"Music", "音乐", "音樂"};
// Both Chinese columns use the same word here, but it must still be written twice, since Words has
// no default that copies one column to another.
inline constexpr Words effects{"Effects", "音效", "音效"};
inline constexpr Words on{"On", "开", "開"};
inline constexpr Words off{"Off", "关", "關"};
// Differs from the plain on entry in English only, where it is in capitals; the Chinese columns
// are the same in both.
inline constexpr Words switchOn{"ON", "开", "開"};
inline constexpr Words switchOff{"OFF", "关", "關"};
inline constexpr Words byScore{"By Score", "按分数", "按分數"};
inline constexpr Words byDate{"By Date", "按日期", "按日期"};

// Help pages: the frame.
inline constexpr Words swipeUp{"Swipe up for more", "向上滑动查看更多", "向上滑動查看更多"};
// Counterpart of swipeUp: the help pages follow each other from top to bottom, so swiping up moves
// on and swiping down returns.
inline constexpr Words swipeDown{"Swipe down to go back", "向下滑动返回", "向下滑動返回"};

// Help page 0: the goal.
inline constexpr Words howToPlay{"How to Play", "玩法", "玩法"};
inline constexpr Words goal1{
    "Clear the table with the white cue ball, one stroke at a time. There is no opponent: every stroke is yours.",
    "用白色母球一杆一杆地清台。没有对手：每一杆都由你来打。", "用白色母球一桿一桿地清檯。沒有對手：每一桿都由你來打。"};
// English calls the button Go, while the Chinese columns describe it as the strike button. power4
// uses the same wording, so a renamed button means changing both entries.
inline constexpr Words goal2{"Aim, set the power and tap Go to strike.", "瞄准，调好力度，再点击击球按钮出杆。",
                             "瞄準，調好力道，再點擊擊球按鈕出桿。"};
inline constexpr Words goal3{"Win by pocketing the black 8 ball last of all.", "最后将黑色8号球打进袋即获胜。",
                             "最後將黑色8號球打進袋即獲勝。"};
inline constexpr Words goal4{
    "A forbidden ball in a pocket ends the match, in practice too. A pocketed cue ball just returns to its spot.",
    "打进不该进的球即结束本局，练习模式也一样。母球进袋只会回到原位。",
    "打進不該進的球即結束本局，練習模式也一樣。母球進袋只會回到原位。"};
inline constexpr Words goalShot{"Line up a shot and pocket the balls", "瞄准一杆，把球打进袋", "瞄準一桿，把球打進袋"};
inline constexpr Words goalLast{"The 8 ball comes last", "8号球最后打", "8號球最後打"};

// Help page 1: eight-ball.
inline constexpr Words hardTitle{"Hard: 8-Ball Rules", "困难：8球规则", "困難：8球規則"};
inline constexpr Words hard1{"Fifteen balls are racked in a triangle, the 8 ball in its middle.",
                             "十五颗球摆成三角形，8号球在正中。", "十五顆球擺成三角形，8號球在正中。"};
// By this rule, two solids and one stripe pocketed make the solids yours. The number ranges repeat
// those in the solids and stripes captions, so keep them alike.
inline constexpr Words hard2{
    "Pocket any ball but the 8 at first. The group you pocket more of becomes yours: solids 1 to 7 or stripes 9 to 15.",
    "开局可打进除8号球以外的任意球。你打进较多的那一组归你：全色球1至7号，或花色球9至15号。",
    "開局可打進除8號球以外的任意球。你打進較多的那一組歸你：全色球1至7號，或花色球9至15號。"};
inline constexpr Words hard3{"Clear your group, then pocket the 8 ball to win.", "清完你的一组球，再打进8号球即获胜。",
                             "清完你的一組球，再打進8號球即獲勝。"};
inline constexpr Words hard4{"A ball of the other group, or the 8 ball too early, ends the match, in practice too.",
                             "打进另一组的球，或过早打进8号球，即结束本局，练习模式也一样。",
                             "打進另一組的球，或過早打進8號球，即結束本局，練習模式也一樣。"};
inline constexpr Words solids{"Solids 1 to 7", "全色球 1~7", "全色球 1~7"};
inline constexpr Words stripes{"Stripes 9 to 15", "花色球 9~15", "花色球 9~15"};
inline constexpr Words hardLast{"The 8 ball: after your group", "8号球：在你的一组之后", "8號球：在你的一組之後"};

// Help page 2: nine-ball.
inline constexpr Words easyTitle{"Easy: 9-Ball Rules", "简单：9球规则", "簡單：9球規則"};
// The 8 ball takes the centre and is also the winning ball here, unlike common nine-ball, where
// that part falls to the 9. Don't correct the number to match the usual rules.
inline constexpr Words easy1{"Nine balls, 1 to 9, are racked in a diamond with the 8 ball in its centre.",
                             "1至9号九颗球摆成菱形，8号球在中央。", "1至9號九顆球擺成菱形，8號球在中央。"};
inline constexpr Words easy2{"Pocket them in any order you like.", "可以按任意顺序打进。", "可以按任意順序打進。"};
inline constexpr Words easy3{"Keep the 8 ball for last: it wins when it is the last ball on the table.",
                             "把8号球留到最后：它是台面上最后一颗球时打进即获胜。",
                             "把8號球留到最後：它是檯面上最後一顆球時打進即獲勝。"};
// The counterpart of easy3: the same ball wins or loses depending on whether others are still on
// the table.
inline constexpr Words easy4{"Pocketing the 8 ball while other balls remain ends the match, in practice too.",
                             "台面上还有其他球时打进8号球，即结束本局，练习模式也一样。",
                             "檯面上還有其他球時打進8號球，即結束本局，練習模式也一樣。"};
inline constexpr Words easyOrder{"Any order, the 8 ball last", "顺序随意，8号球最后", "順序隨意，8號球最後"};

// Help page 3: the time trial (its title is the mode's name).
inline constexpr Words time1{"You have 720 seconds, twelve minutes, to win the match.",
                             "你有720秒，也就是十二分钟，来赢下本局。", "你有720秒，也就是十二分鐘，來贏下本局。"};
inline constexpr Words time2{"The clock at the top of the screen counts down. When it reaches zero, the match is lost.",
                             "屏幕上方的时钟会倒数。归零时即输掉本局。", "螢幕上方的時鐘會倒數。歸零時即輸掉本局。"};
// The compiler joins neighbouring literals without adding anything, so the space before the
// closing quote is what separates "the" from "better". The commas, not the line ends, divide the
// languages.
inline constexpr Words time3{
    "A win enters the leaderboard of its level. The score is the number of seconds left on the clock: the faster, the "
    "better.",
    "获胜会记入该等级的排行榜。分数是时钟上剩余的秒数：越快越好。",
    "獲勝會記入該等級的排行榜。分數是時鐘上剩餘的秒數：越快越好。"};
// Minutes and seconds: 12 × 60 gives the 720 seconds named in time1. A different limit has to be
// changed in both entries, in all three columns.
inline constexpr Words clockStart{"The clock starts at 12:00", "时钟从 12:00 开始", "時鐘從 12:00 開始"};
// With 720 seconds to start, a win after 500 seconds leaves 220 on the clock and so scores 220.
inline constexpr Words scoreRule{"Score = seconds left at the win", "分数 = 获胜时剩余的秒数",
                                 "分數 = 獲勝時剩餘的秒數"};

// Help page 4: aiming.
inline constexpr Words aiming{"Aiming", "瞄准", "瞄準"};
inline constexpr Words aim1{"Hold Left or Right to turn the aim a little at a time, for fine adjustment.",
                            "按住向左或向右按钮，可一点一点地转动瞄准方向，用于微调。",
                            "按住向左或向右按鈕，可一點一點地轉動瞄準方向，用於微調。"};
inline constexpr Words aim2{
    "Or drag across the table: in the view behind the cue a sideways drag swings the cue; in the top view, tap where "
    "the cue ball should go.",
    "也可以在球桌上拖动：在球杆后方视角中，左右拖动可摆动球杆；在俯视视角中，点击母球要去的位置。",
    "也可以在球桌上拖曳：在球桿後方視角中，左右拖曳可擺動球桿；在俯視視角中，點擊母球要去的位置。"};
inline constexpr Words aim3{"The dashed aim line runs from the cue ball to where it first meets a ball or a cushion.",
                            "虚线瞄准线从母球延伸到它最先碰到的球或库边。",
                            "虛線瞄準線從母球延伸到它最先碰到的球或庫邊。"};
inline constexpr Words aimLine{"Aim line and contact point", "瞄准线和接触点", "瞄準線和接觸點"};
// aim1 refers to the buttons by these words, so left and right must keep matching that sentence in
// each column.
inline constexpr Words left{"Left", "向左", "向左"};
inline constexpr Words right{"Right", "向右", "向右"};
inline constexpr Words drag{"Drag", "拖动", "拖曳"};
inline constexpr Words holdOrDrag{"Hold to turn, or drag", "按住转动，或拖动", "按住轉動，或拖曳"};

// Help page 5: power.
inline constexpr Words powerTitle{"Power and Strike", "力度与击球", "力道與擊球"};
inline constexpr Words power1{"The power bar stands at the left of the screen.", "力度条位于屏幕左侧。",
                              "力道條位於螢幕左側。"};
inline constexpr Words power2{
    "Press on the bar and slide up or down to set the strength: the top is full power, the bottom none at all.",
    "按住力度条上下滑动来设定力度：最上方为全力，最下方为零。",
    "按住力道條上下滑動來設定力道：最上方為全力，最下方為零。"};
inline constexpr Words power3{"Your power stays set from stroke to stroke.", "设定的力度会一直保留到下一杆。",
                              "設定的力道會一直保留到下一桿。"};
inline constexpr Words power4{"Tap Go to strike.", "点击击球按钮出杆。", "點擊擊球按鈕出桿。"};
// Fits the direction given in power2: stronger belongs to the top of the bar and softer to the
// bottom.
inline constexpr Words stronger{"stronger", "更强", "更強"};
inline constexpr Words softer{"softer", "更轻", "更輕"};
inline constexpr Words tapToStrike{"Tap to strike", "点击出杆", "點擊出桿"};

// Help page 6: camera.
inline constexpr Words cameraTitle{"Camera Views", "镜头视角", "鏡頭視角"};
inline constexpr Words camera1{
    "Behind the cue: the view you start in. It follows your aim; drag up or down to tilt it.",
    "球杆后方：开局时的视角。它跟随你的瞄准方向；上下拖动可调整俯仰。",
    "球桿後方：開局時的視角。它跟隨你的瞄準方向；上下拖曳可調整俯仰。"};
inline constexpr Words camera2{"Top view: the whole table from above. The 2D/3D button switches between the two.",
                               "俯视：从上方看整张球桌。2D/3D 按钮在两者之间切换。",
                               "俯視：從上方看整張球桌。2D/3D 按鈕在兩者之間切換。"};
// The words "where offered" keep the sentence true in places that have no free view; keep that
// condition in the translations.
inline constexpr Words camera3{"Free view, where offered: drag to look around the table; your aim stays put.",
                               "自由视角（如有提供）：拖动可环视球桌，瞄准方向保持不变。",
                               "自由視角（如有提供）：拖曳可環視球桌，瞄準方向保持不變。"};
inline constexpr Words camera4{"Near and Far bring the camera closer or take it farther away.",
                               "拉近和拉远按钮让镜头靠近或远离。", "拉近和拉遠按鈕讓鏡頭靠近或遠離。"};
inline constexpr Words behindCue{"Behind the cue", "球杆后方", "球桿後方"};
inline constexpr Words topView{"Top view (2D / 3D)", "俯视（2D / 3D）", "俯視（2D / 3D）"};
inline constexpr Words freeView{"Free view", "自由视角", "自由視角"};
inline constexpr Words far{"Far", "拉远", "拉遠"};
// camera4 names the two buttons with the words in near and far, so change them together.
inline constexpr Words near{"Near", "拉近", "拉近"};
inline constexpr Words zoom{"Zoom out and in", "拉远与拉近", "拉遠與拉近"};

// Help page 7: the aim line's colours.
inline constexpr Words colourTitle{"Aim Line Colours", "瞄准线的颜色", "瞄準線的顏色"};
inline constexpr Words colourIntro{
    "The ball at the end of the aim line blinks in a colour that tells what pocketing it would mean:",
    "瞄准线末端的球会以不同颜色闪烁，提示打进它的后果：", "瞄準線末端的球會以不同顏色閃爍，提示打進它的後果："};
inline constexpr Words green{"Green", "绿色", "綠色"};
// Starts in lower case in English because it reads on from the colour's name in green; redMeans
// and yellowBlueMeans follow the same pattern.
inline constexpr Words greenMeans{"you may pocket this ball.", "可以打进这颗球。", "可以打進這顆球。"};
inline constexpr Words red{"Red", "红色", "紅色"};
inline constexpr Words redMeans{"pocketing this ball loses the match.", "打进这颗球会输掉本局。",
                                "打進這顆球會輸掉本局。"};
inline constexpr Words yellowBlue{"Yellow and blue", "黄蓝相间", "黃藍相間"};
inline constexpr Words yellowBlueMeans{"the 8 ball, and pocketing it now wins!", "这是8号球，现在打进即获胜！",
                                       "這是8號球，現在打進即獲勝！"};
// Covers the case colourIntro leaves out, when the aim line ends at a cushion and there is no ball
// to blink.
inline constexpr Words colourNote{
    "With no ball in its path, the marker shows the cue ball where it will meet the cushion, blinking green.",
    "路径上没有球时，标记会显示母球碰到库边的位置，并闪烁绿色。",
    "路徑上沒有球時，標記會顯示母球碰到庫邊的位置，並閃爍綠色。"};

// The about picture.
inline constexpr Words version{"Version ", "版本 ", "版本 "};
// Line breaks are written out as \n, and their number differs: English has one, the Chinese
// columns two each. The full stop standing alone in a literal still belongs to the text before it.
// A comma put in front of it would make it a separate column, while a missing comma between
// languages would merge two of them and leave the last pointer null.
inline constexpr Words aboutText{
    "A relaxing game of pool for one player.\n"
    "Choose Hard for 8-ball rules or Easy for 9-ball, practise at your own pace, "
    "or race the clock in the time trial and climb the leaderboard.",
    "一款轻松的单人台球游戏。\n选择困难玩8球规则，或选择简单玩9球规则；\n按自己的节奏练习，或挑战计时模式，登上排行榜"
    "。",
    "一款輕鬆的單人撞球遊戲。\n選擇困難玩8球規則，或選擇簡單玩9球規則；\n按自己的節奏練習，或挑戰計時模式，登上排行榜"
    "。"};
inline constexpr Words aboutFoot{"Take your time. Line it up. Sink the 8 last.", "慢慢来，瞄准好，最后打进8号球。",
                                 "慢慢來，瞄準好，最後打進8號球。"};
}  // namespace text

}  // namespace assetgen
