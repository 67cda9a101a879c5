// datatool palace: the world map started as datatool worldscreen starts it, the palace opened over it in
// memory and played by actions through its own handlers, one line after each action.
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "ArgParse.h"
#include "CampaignRun.h"
#include "Commands.h"
#include "Engine/DDSprite.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Palace/DDDlgPalace.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/WorldMap/DDModeWrld.h"
#include "Math/RandStream.h"
#include "PalaceActions.h"
#include "Platform/MessageCodes.h"
#include "Platform/WindowMessages.h"
#include "System/Log.h"
#include "WorldScreenRun.h"

namespace {

const char* const PALACE_USAGE = "usage: datatool palace GAMEFOLDER CAMPAIGN_ID SEED [ACTION...] [--bmp OUT]";
// Below 2147483647, so the gold action's cast to int loses nothing.
constexpr long long PALACE_MAX_GOLD = 2000000000LL;

// The sprites' centres the mouse actions press.
CPt2i PalaceSpriteCentre(const CDDSprite& sprite)
{
    return CPt2i(sprite.GetX() + sprite.GetWidth() / 2, sprite.GetY() + sprite.GetHeight() / 2);
}

} // namespace

// Feeds one message straight to the palace's handler with the point packed as a window message has
// it. What the handler leaves in bPassOn is not used.
void DATATOOL_PalaceMessage(CDDDlgPalace& palace, uint32_t nMessage, MSG_WPARAM wParam, const CPt2i& pt)
{
    bool bPassOn = true;
    palace.HandleMessage(nullptr, nMessage, wParam, PLAT_MakePointParam(pt.x, pt.y), bPassOn);
}

// False means the sprite is missing or hidden. True says only that the input was given, not that
// the palace acted on it.
bool DATATOOL_PalacePress(CDDDlgPalace& palace, int nSpriteId)
{
    const CDDSprite* pSprite = palace.GetSprite(nSpriteId);
    if (!pSprite || pSprite->IsHidden()) return false;
    // The point is copied before the first message, because a handler may change the palace's
    // sprites and pSprite is not used again after that.
    const CPt2i pt = PalaceSpriteCentre(*pSprite);
    DATATOOL_PalaceMessage(palace, MSG_MOUSEMOVE, 0, pt);
    DATATOOL_PalaceMessage(palace, MSG_LBUTTONDOWN, MK_LBUTTON, pt);
    DATATOOL_PalaceMessage(palace, MSG_LBUTTONUP, 0, pt);
    return true;
}

void DATATOOL_PalaceKey(CDDDlgPalace& palace, int nKey)
{
    DATATOOL_PalaceMessage(palace, MSG_KEYDOWN, MSG_WPARAM(nKey), CPt2i(0, 0));
    DATATOOL_PalaceMessage(palace, MSG_KEYUP, MSG_WPARAM(nKey), CPt2i(0, 0));
}

// Closes what the palace shows over itself (the first-time help), unanswered.
void DATATOOL_PalaceCloseChildren(CDDDlgPalace& palace)
{
    // The limit of 16 frames keeps a chain of dialogs from holding the tool forever. A child is
    // only marked as closing; Action then runs the frame. With no child but some pending, Action
    // alone is called.
    for (int n = 0; n < 16 && (palace.GetChild() || palace.GetPendingCount() > 0); ++n) {
        if (CDDDialog* pChild = palace.GetChild()) pChild->SetClosing(true);
        palace.Action();
    }
}

namespace {

// Every page, each sort header of its lists (twice, back to where it was) and each overlay (on and off).
void PalaceLook(CDDDlgPalace& palace)
{
    const int nStart = palace.GetCurrentPage();
    for (int nPage : CDDDlgPalace::PAGE_ORDER) {
        // The emperor's tab is left to the emperor action, which answers the dialogs that pressing
        // it brings up.
        if (nPage == PALACE_PAGE_EMPEROR) continue;
        // A page's number is also the sprite id of its tab.
        DATATOOL_PalacePress(palace, nPage);
        // The city and person lists' headers, the ninja list's, the governor candidates', the special items' and
        // the ruling family's.
        for (const auto& [nFirst, nLast] : {std::pair{6603090, 6603145}, std::pair{7353165, 7353171},
                                            std::pair{7660226, 7660228}, std::pair{7507699, 7507700},
                                            std::pair{7510209, 7510210}})
            for (int nHeader = nFirst; nHeader <= nLast; ++nHeader)
                for (int k = 0; k < 2; ++k) DATATOOL_PalacePress(palace, nHeader);
        // As with the headers, the same ids are tried on every page: DATATOOL_PalacePress does
        // nothing for a sprite the page does not show.
        for (int nSwitch : {27, 28})
            for (int k = 0; k < 2; ++k) DATATOOL_PalacePress(palace, nSwitch);
        // Whatever the presses opened is closed before the next page's tab is pressed.
        DATATOOL_PalaceCloseChildren(palace);
    }
    DATATOOL_PalacePress(palace, nStart);
}

// Joins the ids of the first VISIBLE_ROWS entries with commas, counted from the list's start and
// not from the scrolled row. A null entry gives -1 and an empty list gives "-".
std::string PalaceFirstIds(const CDDDlgPalace& palace, bool bCities)
{
    std::string ids;
    int n = 0;
    if (bCities) {
        for (const CCastle* pCity : palace.m_CityList) {
            if (n++ == CDDDlgPalace::VISIBLE_ROWS) break;
            ids += (ids.empty() ? "" : ",") + std::to_string(pCity ? pCity->m_nId : -1);
        }
    } else {
        for (const CPerson* pPerson : palace.m_PersonList.GetFlat()) {
            if (n++ == CDDDlgPalace::VISIBLE_ROWS) break;
            ids += (ids.empty() ? "" : ",") + std::to_string(pPerson ? pPerson->m_nId : -1);
        }
    }
    return ids.empty() ? "-" : ids;
}

// "sort persons|cities|ninja TYPE": the list of the player's clan in nation mode, sorted as a header of the
// type sorts it (its direction flag turned first).
bool PalaceSort(CDDDlgPalace& palace, const std::vector<std::string>& words, size_t& i, std::string& result)
{
    // The caller has already made sure that two words follow the action.
    const std::string& list = words[i + 1];
    const bool bCities = list == "cities";
    // Comparing with 0 turns DATATOOL_Fail's exit code into this function's bool, so a non-zero
    // code becomes false.
    if (!bCities && list != "persons" && list != "ninja")
        return DATATOOL_Fail("unknown list '%s' (persons, cities or ninja)", list.c_str()) == 0;
    long long nType = 0;
    // Persons and ninja share one numbering of sort types, 0 to 24 and 25 to 27, and one array of
    // direction flags. Cities have their own numbering from 0.
    const long long nMin = list == "ninja" ? 25 : 0;
    const long long nMax = bCities ? CDDDlgPalace::CITY_SORT_COUNT - 1 : list == "ninja" ? 27 : 24;
    if (!DATATOOL_ArgLongLong("TYPE", words[i + 2].c_str(), nMin, nMax, nType)) return false;
    // Moved onto the last word used, so the caller prints all three words and its loop then steps
    // to the next action.
    i += 2;
    DATATOOL_PalacePress(palace, bCities ? PALACE_PAGE_CITIES : list == "ninja" ? PALACE_PAGE_NINJA : PALACE_PAGE_PERSONS);
    // Map mode and clan are set before the list is rebuilt. Without a player nation the clan is
    // -1.
    palace.m_nMapMode = CDDDlgPalace::MAP_MODE_NATION;
    palace.FocusClan(palace.m_pPlayerNation ? palace.m_pPlayerNation->m_nId : -1);
    const int nSort = static_cast<int>(nType);
    if (bCities) {
        uint8_t& bUp = palace.m_CitySortUp[static_cast<size_t>(nSort)];
        // The flag is turned before the rebuild, as a header press does, so sorting twice by one
        // type gives both directions.
        bUp = bUp ? 0 : 1;
        palace.RebuildCityList(nSort);
    } else {
        uint8_t& bUp = palace.m_PersonSortUp[static_cast<size_t>(nSort)];
        bUp = bUp ? 0 : 1;
        palace.RebuildPersonList(nSort);
    }
    // Back to the top row, so the page shows the same rows whose ids are returned.
    palace.m_nFirstVisibleRow = 0;
    palace.ShowPage(true, true);
    result = PalaceFirstIds(palace, bCities);
    return true;
}

} // namespace

int DATATOOL_Palace(int argc, char** argv)
{
    if (argc < 3) return DATATOOL_UsageFail(PALACE_USAGE, "%d arguments given: 3 or more expected", argc);
    SWorldScreenOptions options;
    options.start.folder = argv[0];
    // The seed may be any unsigned 32-bit value, and a campaign id may be as low as -1.
    if (!DATATOOL_ArgLongLong("CAMPAIGN_ID", argv[1], -1, 2147483647LL, options.start.nCampaignId) ||
        !DATATOOL_ArgLongLong("SEED", argv[2], 0, 4294967295LL, options.start.nSeed))
        return 1;
    std::vector<std::string> words;
    // The --bmp option may stand anywhere after the seed. It and its file are taken out here, so
    // the action loop sees only action words.
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "--bmp") == 0) {
            if (i + 1 >= argc) return DATATOOL_Fail("--bmp takes a file");
            // Made absolute before the world map starts, so a later change of the working
            // directory does not move the picture.
            options.bmpPath = DATATOOL_AbsolutePath(argv[++i]);
            continue;
        }
        words.emplace_back(argv[i]);
    }
    // The game and the log are released on a failed start too, since it may have got part of the
    // way.
    if (!DATATOOL_StartWorldScreen(options)) {
        GAME_Release();
        LOG_Close();
        return 1;
    }
    auto& mode = *dynamic_cast<CDDModeWrld*>(GAME_GetCurrentMode());
    // From here on each early exit has to release the game and close the log. This does both and
    // then prints the reason.
    const auto fail = [](const char* pszReason) {
        GAME_Release();
        LOG_Close();
        return DATATOOL_Fail("%s", pszReason);
    };
    while (mode.GetOpenDialog()) mode.CloseOpenDialog();
    CDDDlgPalace* pPalace = mode.OpenPalace();
    if (!pPalace) return fail("the palace does not open");
    DATATOOL_PalaceCloseChildren(*pPalace);
    CCampaignData* pCampaign = mode.GetCampaignData();
    // Actions with arguments move i onto their last word. For "gold 500 tab", nFirst is 0 and i
    // ends at 1, the line reads "gold 500", and the next turn starts at "tab".
    for (size_t i = 0; i < words.size(); ++i) {
        const size_t nFirst = i;
        const std::string& action = words[i];
        std::string result = "-";
        std::string extra;
        if (action == "look") {
            PalaceLook(*pPalace);
        } else if (action == "tab") {
            DATATOOL_PalaceKey(*pPalace, VK_TAB);
            DATATOOL_PalaceCloseChildren(*pPalace);
        } else if (action == "press") {
            // A sprite of the palace (a page's tab, a row, a button) pressed by its id, what it opens left open.
            long long nId = 0;
            if (i + 1 >= words.size()) return fail("press takes a sprite id");
            if (!DATATOOL_ArgLongLong("ID", words[++i].c_str(), 0, 2147483647LL, nId)) {
                GAME_Release();
                LOG_Close();
                return 1;
            }
            // A sprite that is missing or hidden is reported as "hidden" and does not end the run.
            result = DATATOOL_PalacePress(*pPalace, static_cast<int>(nId)) ? "pressed" : "hidden";
        } else if (action == "gold") {
            long long nGold = 0;
            if (i + 1 >= words.size()) return fail("gold takes an amount");
            if (!DATATOOL_ArgLongLong("N", words[++i].c_str(), 0, PALACE_MAX_GOLD, nGold)) {
                GAME_Release();
                LOG_Close();
                return 1;
            }
            // The amount is written to the capital's own store, so a clan without a capital has
            // nowhere to keep it.
            if (!pPalace->m_pPlayerCapital) return fail("the player's clan has no capital");
            pPalace->m_pPlayerCapital->m_Resource.m_nGold = static_cast<int>(nGold);
        } else if (action == "sort") {
            if (i + 2 >= words.size()) return fail("sort takes a list and a type");
            if (!PalaceSort(*pPalace, words, i, result)) {
                GAME_Release();
                LOG_Close();
                return 1;
            }
        } else {
            // All other words go to DATATOOL_PalacePageAction, which also moves i and gives the
            // reason when it fails.
            std::string reason;
            if (!DATATOOL_PalacePageAction(*pPalace, words, i, result, extra, reason)) return fail(reason.c_str());
        }
        std::string line;
        for (size_t k = nFirst; k <= i; ++k) line += (k == nFirst ? "" : " ") + words[k];
        // Read after the action, so the line shows the gold that is left, or 0 without a capital.
        const int nGold = pPalace->m_pPlayerCapital ? pPalace->m_pPlayerCapital->m_Resource.m_nGold : 0;
        // An action's own figures (the governor's " cost=C") close the line, after the fields every line has.
        std::printf("%s result=%s gold=%d draws=%d hash=%016" PRIx64 "%s\n", line.c_str(), result.c_str(), nGold,
                    MATH_GetRandomDrawCount(), pCampaign ? WORLDRUN_HashCampaignAsPlayed(*pCampaign) : 0, extra.c_str());
        // Flushed after each action, so the finished lines are already out if a later one stops
        // the program.
        std::fflush(stdout);
    }
    // The picture shows the state after the last action; a failed action has returned before this.
    // A failed save only sets the result, so the release below still runs.
    int nResult = 0;
    if (!options.bmpPath.empty()) {
        DATATOOL_ShowWorldFrame(mode);
        if (!WORLDRUN_SaveFrame(options.bmpPath)) nResult = DATATOOL_Fail("'%s' could not be written", options.bmpPath.c_str());
    }
    GAME_Release();
    LOG_Close();
    return nResult;
}
