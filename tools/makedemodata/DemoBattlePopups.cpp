// The battle's popups: the generals' emotion frames and talk bubbles, the captains' small portrait, and the
// generals' lines by their text blocks.
#include <algorithm>
#include <cstdint>
#include <string>

#include "DemoData.h"
#include "Graphics/Image.h"

namespace demo_battle_popups {

constexpr uint32_t POPUP_KEY = 0x00FF00FF;
constexpr uint32_t POPUP_EDGE = 0x00101010;
const std::string POPUP_STEM = "images\\bttl\\interface\\bttl_icon_IfcEmotion";

// The emotions and their faces' colours: none, excited, calm, sad.
struct SEmotion
{
    const char* pszName;
    int r, g, b;
};
const SEmotion s_emotions[] = {
    {"", 90, 80, 60}, {"Excite", 170, 70, 40}, {"Normal", 70, 110, 70}, {"Sad", 60, 70, 130}};

// The frame behind a general's battle portrait (64 x 80 at (15, 50)): a face in the emotion's colour.
bool WriteEmotionFrame(const SEmotion& emotion)
{
    constexpr int WIDTH = 94, HEIGHT = 150;
    return DEMO_Save(POPUP_STEM + emotion.pszName + ".bmp", DEMO_Draw(WIDTH, HEIGHT, [&](int x, int y) {
                         const bool bEdge = x < 2 || y < 2 || x >= WIDTH - 2 || y >= HEIGHT - 2;
                         return bEdge ? DEMO_Rgb(200, 176, 120) : DEMO_Rgb(emotion.r, emotion.g, emotion.b);
                     }));
}

// A talk bubble of 200 x 90 on the key colour: a rounded body with a rim in the emotion's colour and its tail at
// the side that faces the general. The face is square enough to hold three lines from the line's place (37 or
// 17 pixels in, 25 down) to their block's end.
constexpr int BUBBLE_WIDTH = 200;
constexpr int BUBBLE_HEIGHT = 90;

// Whether a point of the body lies inside its rounded outline drawn nInset pixels in.
bool InsideBody(int x, int y, int nBodyWidth, int nInset)
{
    constexpr int RADIUS = 16;
    const int r = RADIUS - nInset;
    const int cx = std::clamp(x, RADIUS, nBodyWidth - 1 - RADIUS), cy = std::clamp(y, RADIUS, BUBBLE_HEIGHT - 1 - RADIUS);
    if (x < nInset || y < nInset || x > nBodyWidth - 1 - nInset || y > BUBBLE_HEIGHT - 1 - nInset) return false;
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}

bool WriteTalkBubble(const SEmotion& emotion, bool bRight)
{
    constexpr int TAIL = 14, RIM = 3;
    return DEMO_Save(POPUP_STEM + (bRight ? "RightTalkBubble" : "LeftTalkBubble") + emotion.pszName + ".bmp",
                     DEMO_Draw(BUBBLE_WIDTH, BUBBLE_HEIGHT, [&](int x, int y) {
                         const int xBody = bRight ? x - TAIL : x;
                         const int nBodyWidth = BUBBLE_WIDTH - TAIL;
                         const int xTail = bRight ? x : BUBBLE_WIDTH - 1 - x;
                         const bool bTail = xTail < TAIL + 4 && y >= 35 - 4 + xTail / 3 && y <= 35 + 4 - xTail / 3 + TAIL / 2;
                         if (x == 0 && y == 0) return POPUP_KEY;
                         if (InsideBody(xBody, y, nBodyWidth, RIM)) return DEMO_Rgb(240, 236, 222);
                         if (InsideBody(xBody, y, nBodyWidth, 0) || bTail) return DEMO_Rgb(emotion.r, emotion.g, emotion.b);
                         return POPUP_KEY;
                     }));
}

// The small portrait of a captain without a portrait of his own (two cells of 32 x 20).
bool WriteCaptainMini()
{
    return DEMO_Save("images\\cmn\\portraits\\cmn_icon_Portrait_Generic_CaptainMini.bmp",
                     DEMO_Draw(32, 40, [](int x, int y) {
                         const int cy = y % 20;
                         if (x == 0 || cy == 0 || x == 31 || cy == 19) return POPUP_EDGE;
                         const int dx = x - 16, dy = cy - 8;
                         if (dx * dx + dy * dy <= 25) return DEMO_Rgb(225, 190, 150);
                         return cy > 12 ? DEMO_Rgb(60, 50, 40) : DEMO_Rgb(70, 70, 70);
                     }));
}

// Each line wraps within the bubble's face, in at most three lines.
constexpr int LINE_WIDTH = 150;
constexpr int LINE_HEIGHT = 56;
#define POPUP_LINE(nIndex, pszText) {nIndex, {"LOCALTEXT_VRS_BTTL_POPUP_" #nIndex, LINE_WIDTH, LINE_HEIGHT, "Talk_Dialog", nullptr, pszText}}
const SDemoIndexedText s_popupTexts[] = {
    POPUP_LINE(2856, u"Fresh troops have joined us!"),
    POPUP_LINE(2857, u"My division stands ready."),
    POPUP_LINE(2858, u"We are losing too many men."),
    POPUP_LINE(2859, u"The line holds."),
    POPUP_LINE(2860, u"My men are worn out."),
    POPUP_LINE(2861, u"They break! After them!"),
    POPUP_LINE(2862, u"We keep our ground."),
    POPUP_LINE(2863, u"We cannot hold much longer."),
    POPUP_LINE(2864, u"Orders received, my lord."),
    POPUP_LINE(2865, u"We are moving into place."),
    POPUP_LINE(2866, u"I am wounded and must leave the field."),
    POPUP_LINE(2867, u"The enemy is in sight."),
    POPUP_LINE(2868, u"We have reached the position."),
    POPUP_LINE(2869, u"My division is scattered."),
    POPUP_LINE(2870, u"The men have rallied."),
    POPUP_LINE(2871, u"We regroup behind the line."),
    POPUP_LINE(2872, u"The drums sound."),
    POPUP_LINE(2873, u"The drums are silent."),
    POPUP_LINE(2874, u"We fall back as ordered."),
    POPUP_LINE(2876, u"Our last flag has fallen."),
    POPUP_LINE(2877, u"Their last flag is ours!"),
    POPUP_LINE(2878, u"The enemy is at our flags!"),
    POPUP_LINE(2879, u"We are at their flags!"),
    POPUP_LINE(2880, u"The drums lift the men's spirits."),
    POPUP_LINE(2881, u"The drums steady the ranks."),
    POPUP_LINE(2882, u"The drums carry across the field."),
    POPUP_LINE(2883, u"The drummers are tired."),
    POPUP_LINE(2884, u"The drums have no more to give."),
    POPUP_LINE(2885, u"With a flag lost, the drums go unheard."),
    POPUP_LINE(2886, u"My division is on its way."),
    POPUP_LINE(2887, u"My men are wavering."),
    POPUP_LINE(2888, u"We hold as ordered."),
    POPUP_LINE(2889, u"Forward, at them!"),
    POPUP_LINE(3707, u"Leave this flank to me!"),
    POPUP_LINE(3766, u"An enemy commander has fallen!"),
    POPUP_LINE(3767, u"The enemy general has fallen!"),
};
#undef POPUP_LINE

} // namespace demo_battle_popups

std::span<const SDemoIndexedText> DEMO_GetBattlePopupIndexedTexts()
{
    using namespace demo_battle_popups;
    return {std::begin(s_popupTexts), std::end(s_popupTexts)};
}

bool DEMO_WriteBattlePopups()
{
    using namespace demo_battle_popups;
    for (const SEmotion& emotion : s_emotions)
        if (!WriteEmotionFrame(emotion) || !WriteTalkBubble(emotion, true) || !WriteTalkBubble(emotion, false))
            return false;
    return WriteCaptainMini();
}
