// CDDModeWrld: the world map's image sets, the clans' flag sets and the recolouring of purple pictures.
#include "MainCode/WorldMap/DDModeWrld.h"

#include <array>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "Engine/DDImageSet.h"
#include "Engine/DDScene.h"
#include "Engine/DDSprite.h"
#include "Graphics/Image.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Shell/FileDefs.h"

namespace {

// Fills the world scene with its numbered image sets, and can also list the pictures behind them
// without loading any. LoadImageSets walks fixed tables and id formulas and sends each picture
// through NewSet, which hands back a set already held under the id, so the first picture loaded
// for an id stays. Army pictures are loaded once for each colour and recoloured straight away. A
// clan's flag sets are replaced as a group: the old sets are deleted first, and the sprites that
// used them are then attached to the new ones. Loading needs a work scene and, for the clan flags,
// campaign data.
constexpr int IMAGE_SETS_COLOUR_COUNT = 18;
// City indexes run from 1 to 37 and become set ids 4 to 40 by adding 3. The table of icon names
// must hold exactly this many entries, as a shorter list would leave null pointers at its end.
constexpr int CITY_COUNT = 37;
// A clan's id is added to each base, so clan 5 owns sets 2431, 2514, 2597 and 2680. The bases lie
// 83 apart with the 18 flag backgrounds in between, which leaves room for clan ids 0 to 63: 2426 +
// 63 is 2489, and 2490 is already a background.
constexpr int FLAG_SET_BASES[4] = {2426, 2509, 2592, 2675};

// The position ties a name to its city: entry 0 is city 1. Reordering the names gives cities the
// wrong icons.
const std::array<const char*, CITY_COUNT> CITY_ICON_NAMES = {
    "ichijodani", "himeji",   "templecity", "kishiwada",  "muromachi", "kanonji", "kameyama", "odani",
    "oyama",      "nanao",    "inabayama",  "kowatari",   "kiyosu",    "odazaki", "yoshida",  "hamamatsu",
    "inui",       "sunpuyakata", "odawara", "tamanawa",   "tsutsujigasakiyakata", "uehara", "fukushima",
    "kawagoe",    "edo",      "matsukura",  "takanashi",  "yoita",     "kasugayama", "katsurao", "shibata",
    "minowa",     "kurokawa", "clancity",   "sukagawa",   "ota",       "iwakiri"};

// The order fixes set ids, because each culture takes a run of 18 ids, one for each colour.
// Inserting a name shifts the ids of the cultures after it.
const std::array<const char*, 9> CULTURE_NAMES = {"Rome",  "Carthage", "Persia",   "Egypt", "India",
                                                  "China", "Mongolia", "Gaul",     "Japan"};

// One row of the loader's table: a picture cut into cells under an id.
struct SWrldImageSet {
    int nId;
    const char* pszPath;
    int nRows;
    int nColumns;
    // Handed on to NewImageSet when the set is loaded; the visitor of ListImageSets does not
    // receive it.
    bool bColourKey;
};

// Steps 1 to 18 of the loader, after the city icons of step 3 are added.
const SWrldImageSet FIRST_SETS[] = {
    {152969, "images\\wrld\\wrld_icon_NinjaSpy.bmp", 1, 1, true},
    {153058, "images\\wrld\\wrld_icon_castleNames.bmp", 37, 1, false},
};
const SWrldImageSet MIDDLE_SETS[] = {
    {152964, "images\\wrld\\wrld_icon_winter_snow.bmp", 1, 1, true},
    {152963, "images\\wrld\\wrld_icon_fall_leaves.bmp", 1, 1, true},
    {152965, "images\\wrld\\wrld_icon_spring_sakura.bmp", 1, 1, true},
    {152966, "images\\wrld\\wrld_icon_summer_fireworks.bmp", 1, 1, true},
    {152957, "images\\wrld\\wrld_icon_cloud1.BMP", 1, 1, false},
    {152958, "images\\wrld\\wrld_icon_cloud2.BMP", 1, 1, false},
    {152959, "images\\wrld\\wrld_icon_cloud3.BMP", 1, 1, false},
    {152960, "images\\wrld\\wrld_icon_cloud4.BMP", 1, 1, false},
    {152961, "images\\wrld\\wrld_icon_cloud5.BMP", 1, 1, false},
    {2865, "images\\wrld\\wrld_anim_CityFire.bmp", 1, 30, false},
    {2866, "images\\cmn\\cmn_anim_exclamation_45.bmp", 3, 24, false},
    {2867, "images\\cmn\\cmn_anim_exclamation_45Mini.bmp", 3, 24, false},
    {2868, "images\\wrld\\wrld_icon_city_status.bmp", 4, 7, false},
    {2869, "images\\wrld\\dlgPalace_icon_production.bmp", 1, 1, false},
    {2870, "images\\wrld\\wrld_anim_city_selection.BMP", 1, 7, false},
    {2871, "images\\wrld\\wrld_anim_city_selection_enemy.BMP", 1, 7, false},
    {2872, "images\\wrld\\wrld_anim_city_selection_neutral.BMP", 1, 7, false},
    {2873, "images\\wrld\\wrld_anim_city_selection_vorsan.BMP", 1, 7, false},
    {2874, "images\\wrld\\wrld_anim_city_selection_kesrith.BMP", 1, 7, false},
    {2875, "images\\wrld\\wrld_anim_city_selection_duvane.BMP", 1, 7, false},
    {152967, "images\\wrld\\wrld_anim_MoraleUp-UpperLayer.bmp", 1, 26, false},
    {152968, "images\\wrld\\wrld_anim_MoraleUp-LowerLayer.bmp", 1, 26, false},
    {153051, "images\\wrld\\wrld_anim_warriorMonkAttack-UpperLayer.bmp", 1, 26, false},
    {153052, "images\\wrld\\wrld_anim_warriorMonkAttack-LowerLayer.bmp", 1, 26, false},
    {152984, "images\\wrld\\wrld_icon_cityUnderSiege_upper.bmp", 1, 1, false},
    {152985, "images\\wrld\\wrld_icon_cityUnderSiege_lower.bmp", 1, 1, false},
    {152971, "images\\wrld\\wrld_anim_soldier_selection_Upper.bmp", 1, 13, false},
    {152972, "images\\wrld\\wrld_anim_soldier_selection_Lower.bmp", 1, 13, false},
    {152973, "images\\wrld\\wrld_anim_soldier_selection_Upper_ally.bmp", 1, 13, false},
    {152974, "images\\wrld\\wrld_anim_soldier_selection_Lower_ally.bmp", 1, 13, false},
    {152975, "images\\wrld\\wrld_anim_soldier_selection_Upper_neutral.bmp", 1, 13, false},
    {152976, "images\\wrld\\wrld_anim_soldier_selection_Lower_neutral.bmp", 1, 13, false},
    {152977, "images\\wrld\\wrld_anim_soldier_selection_Upper_enemy.bmp", 1, 13, false},
    {152978, "images\\wrld\\wrld_anim_soldier_selection_Lower_enemy.bmp", 1, 13, false},
    {152970, "images\\wrld\\wrld_anim_ArmyDelay.bmp", 1, 18, false},
    {153059, "images\\wrld\\wrld_armyindicator.bmp", 1, 13, false},
    {2369, "images\\wrld\\wrld_icon_multiplearmies.bmp", 1, 10, false},
    {2370, "images\\wrld\\wrld_icon_aicontrolledarmy.bmp", 1, 2, false},
};
// Steps 26 to 36; ids 2877 and 2878 come twice in the list and keep their first picture.
const SWrldImageSet LAST_SETS[] = {
    {2877, "images\\cmn\\cmn_icon_MiniGoldRewardStar.bmp", 5, 1, true},
    {2878, "images\\cmn\\cmn_icon_MiniJobType.bmp", 1, 15, true},
    {152927, "images\\cmn\\cmn_icon_JobType.bmp", 1, 15, false},
    {152926, "images\\cmn\\cmn_icon_DivType.bmp", 5, 5, true},
    {152928, "images\\cmn\\cmn_icon_GoldRewardStar.bmp", 5, 1, true},
    {2878, "images\\cmn\\cmn_icon_MiniJobType.bmp", 1, 15, false},
    {2877, "images\\cmn\\cmn_icon_MiniGoldRewardStar.bmp", 5, 1, true},
    {152929, "images\\cmn\\cmn_icon_bigPortraitStatus.bmp", 20, 5, true},
    {152930, "images\\cmn\\cmn_icon_bigRuler.bmp", 1, 1, true},
    {152931, "images\\cmn\\cmn_icon_bigSpouse.bmp", 1, 1, true},
    {152932, "images\\cmn\\cmn_icon_bigChild.bmp", 1, 1, true},
    {152933, "images\\cmn\\cmn_icon_bigOtherRoyalFamilyMember.bmp", 1, 1, true},
    {152935, "images\\cmn\\cmn_icon_miniRuler.bmp", 1, 1, true},
    {152936, "images\\cmn\\cmn_icon_miniSpouse.bmp", 1, 1, true},
    {152937, "images\\cmn\\cmn_icon_miniChild.bmp", 1, 1, true},
    {152938, "images\\cmn\\cmn_icon_miniOtherRoyalFamilyMember.bmp", 1, 1, true},
    {152956, "images\\wrld\\wrld_icon_marshall.bmp", 1, 1, true},
};

// The army images of colour 0; the ids of colour c are c higher.
const SWrldImageSet ARMY_SETS[] = {
    {2740, "wrld_anim_ArmyDotGeneric.bmp", 1, 1, false},
    {2804, "wrld_anim_CityDotGeneric.bmp", 1, 1, false},
    {2331, "wrld_icon_ImperialArmySeaSymbolGeneric.bmp", 2, 2, true},
    {2312, "wrld_icon_ArmySeaSymbolGeneric.bmp", 2, 2, true},
    {2350, "wrld_icon_NavyShipGeneric.bmp", 1, 44, true},
};

// The format must hold a single %s and the text must not be null. A result longer than 255
// characters is cut off, not overrun.
std::string Formatted(const char* pszFormat, const char* pszText)
{
    char szPath[256];
    std::snprintf(szPath, sizeof szPath, pszFormat, pszText);
    return szPath;
}

// The callers' %.3d pads the number with zeros to three digits, so flag 7 gives "NationFlag007".
std::string FlagPath(const char* pszFormat, int nFlag)
{
    char szPath[256];
    std::snprintf(szPath, sizeof szPath, pszFormat, nFlag);
    return szPath;
}

} // namespace

// Takes a city index counted from 1; an index outside 1 to 37 gets the general Japan icon instead
// of reading past the table.
std::string CDDModeWrld::GetCityIconFile(int nCityIndex)
{
    if (nCityIndex < 1 || nCityIndex > CITY_COUNT) return "images\\wrld\\wrld_icon_city_Japan.bmp";
    return std::string("images\\wrld\\wrld_icon_city_") + CITY_ICON_NAMES[static_cast<size_t>(nCityIndex - 1)] +
           ".BMP";
}

// Returns the set already held under the id, even if it was made from another picture or grid, and
// creates one otherwise. To change the picture behind an id, the old set must be deleted first, as
// ReloadClanFlagImageSets does. Without a work scene the result is null.
CDDImageSet* CDDModeWrld::NewSet(const char* pszPath, int nId, int nRows, int nColumns, bool bColourKey)
{
    CDDScene* pScene = WorkScene();
    if (!pScene) return nullptr;
    if (CDDImageSet* pExisting = pScene->GetImageSet(nId)) return pExisting;
    return pScene->NewImageSet(FILE_MapFileName(pszPath).c_str(), nId, nRows, nColumns, nullptr, bColourKey);
}

// Calling this again on a filled scene keeps the sets that exist, apart from the clans' flag sets,
// which are deleted and built anew.
void CDDModeWrld::LoadImageSets()
{
    if (!WorkScene()) return;
    for (const SWrldImageSet& set : FIRST_SETS) NewSet(set.pszPath, set.nId, set.nRows, set.nColumns, set.bColourKey);
    // City 1 gets id 4 and city 37 gets id 40, each picture cut into one row of five cells.
    for (int i = 1; i <= CITY_COUNT; ++i) NewSet(GetCityIconFile(i).c_str(), i + 3, 1, 5, true);
    for (const SWrldImageSet& set : MIDDLE_SETS) NewSet(set.pszPath, set.nId, set.nRows, set.nColumns, set.bColourKey);
    // Flags depend on the clans of the campaign, so without campaign data this step is left out
    // and the rest still loads. Empty entries in the clan list are skipped.
    if (m_pCampaignData)
        for (const CNation* pClan : m_pCampaignData->m_NationList)
            if (pClan) ReloadClanFlagImageSets(*pClan);
    for (int c = 0; c < IMAGE_SETS_COLOUR_COUNT; ++c) {
        const std::string path =
            Formatted("images\\cmn\\nationflags\\cmn_btn_NationFlagBkgnd%sMini.bmp", GAME_GetColourName(c));
        // The same background is registered under four ids, each 19 below the matching flag base:
        // 2426 - 19 is 2407. Colour 17 ends the first run at 2424, just short of the flags.
        for (int nBase : {2407, 2490, 2573, 2656}) NewSet(path.c_str(), nBase + c, 1, 2, false);
    }
    NewSet("images\\cmn\\cmn_icon_ArmyStatus.bmp", 1176, 10, 5, true);
    for (int c = 0; c < IMAGE_SETS_COLOUR_COUNT; ++c) LoadArmyImages(c);
    // The number given to FILE_GetFileName is a file id, separate from the set ids: file 2332 is
    // loaded as set 2405, while set 2332 is an army picture of colour 1.
    NewSet(FILE_GetFileName(2332).c_str(), 2405, 1, 1, false);
    NewSet(FILE_GetFileName(2876).c_str(), 2406, 16, 18, false);
    NewSet(FILE_GetFileName(2955).c_str(), 2739, 1, 19, true);
    for (const SWrldImageSet& set : LAST_SETS) NewSet(set.pszPath, set.nId, set.nRows, set.nColumns, set.bColourKey);
    // The 63 large flags are loaded by flag number and not by clan, so flag 10 is set 152997
    // whoever uses it.
    for (int i = 0; i <= 62; ++i)
        NewSet(FlagPath("images\\cmn\\nationflags\\cmn_btn_NationFlag%.3d-big.bmp", i).c_str(), 152987 + i, 1, 1,
               true);
}

// Reports path, id, rows and columns in roughly the loader's order and touches neither scene nor
// campaign. Rows that repeat an id are reported each time, since nothing passes through NewSet
// here. A picture added to LoadImageSets outside the shared tables has to be added here as well.
void CDDModeWrld::ListImageSets(const ImageSetVisitor& visit)
{
    auto visitAll = [&](const auto& sets) {
        for (const SWrldImageSet& set : sets) visit(set.pszPath, set.nId, set.nRows, set.nColumns);
    };
    visitAll(FIRST_SETS);
    for (int i = 1; i <= CITY_COUNT; ++i) visit(GetCityIconFile(i), i + 3, 1, 5);
    // Index -1 is out of range on purpose, to obtain the general city icon; it is reported under
    // id 3, just below the cities' ids.
    visit(GetCityIconFile(-1), 3, 1, 5);
    visitAll(MIDDLE_SETS);
    // Which clan uses which flag is unknown here, so all 63 flag numbers are reported. The normal
    // and mini flags carry the bare base id, with no clan added.
    for (int nFlag = 0; nFlag <= 62; ++nFlag) {
        visit(FlagPath("images\\cmn\\nationflags\\cmn_btn_NationFlag%.3d.bmp", nFlag), FLAG_SET_BASES[0], 1, 2);
        visit(FlagPath("images\\cmn\\nationflags\\cmn_btn_NationFlag%.3dMini.bmp", nFlag), FLAG_SET_BASES[1], 1, 2);
        visit(FlagPath("images\\cmn\\nationflags\\cmn_btn_NationFlag%.3d-big.bmp", nFlag), 152987 + nFlag, 1, 1);
    }
    for (int c = 0; c < IMAGE_SETS_COLOUR_COUNT; ++c)
        visit(Formatted("images\\cmn\\nationflags\\cmn_btn_NationFlagBkgnd%sMini.bmp", GAME_GetColourName(c)), 2407 + c,
              1, 2);
    visit("images\\cmn\\cmn_icon_ArmyStatus.bmp", 1176, 10, 5);
    const char* const pszFolder = "images\\wrld\\ColoredNationImages\\";
    for (size_t k = 0; k < CULTURE_NAMES.size(); ++k) {
        // These are the ids of colour 0. The other colours come from the same files, so one visit
        // for each culture covers them.
        const int nId = static_cast<int>(k) * 18;
        visit(std::string(pszFolder) + Formatted("wrld_icon_ArmySymbol%s.bmp", CULTURE_NAMES[k]), 59 + nId, 9, 2);
        visit(std::string(pszFolder) + Formatted("wrld_icon_ImperialArmySymbol%s.bmp", CULTURE_NAMES[k]), 1195 + nId, 9,
              2);
    }
    for (const SWrldImageSet& set : ARMY_SETS)
        visit(std::string(pszFolder) + set.pszPath, set.nId, set.nRows, set.nColumns);
    visit(FILE_GetFileName(2332), 2405, 1, 1);
    visit(FILE_GetFileName(2876), 2406, 16, 18);
    visit(FILE_GetFileName(2955), 2739, 1, 19);
    visitAll(LAST_SETS);
}

// Loads one colour's copy of the army pictures, each under an id of its own, and recolours it. The
// colour must lie between 0 and 17, or its ids run into those of the next culture.
void CDDModeWrld::LoadArmyImages(int nColour)
{
    const char* const pszFolder = "images\\wrld\\ColoredNationImages\\";
    for (int k = 1; k <= static_cast<int>(CULTURE_NAMES.size()); ++k) {
        const char* pszCulture = CULTURE_NAMES[static_cast<size_t>(k - 1)];
        const std::string army = std::string(pszFolder) + Formatted("wrld_icon_ArmySymbol%s.bmp", pszCulture);
        const std::string imperial =
            std::string(pszFolder) + Formatted("wrld_icon_ImperialArmySymbol%s.bmp", pszCulture);
        // The factor 18 must match the number of colours. For colour 2 and Persia, the third
        // culture, the id is 59 + 2 + 36 = 97.
        RecolourPurple(NewSet(army.c_str(), 59 + nColour + 18 * (k - 1), 9, 2, true), nColour);
        RecolourPurple(NewSet(imperial.c_str(), 1195 + nColour + 18 * (k - 1), 9, 2, true), nColour);
    }
    for (const SWrldImageSet& set : ARMY_SETS) {
        const std::string path = std::string(pszFolder) + set.pszPath;
        RecolourPurple(NewSet(path.c_str(), set.nId + nColour, set.nRows, set.nColumns, set.bColourKey), nColour);
    }
}

// Swaps a clan's four flag sets for its current flag number while the sprites showing them stay in
// place. On the first load there are no old sets, and the sets are simply created.
void CDDModeWrld::ReloadClanFlagImageSets(const CNation& clan)
{
    CDDScene* pScene = WorkScene();
    if (!pScene) return;
    const int n = clan.m_nId;
    // A clan without a valid flag number gets flag 0.
    const int nFlag = clan.m_nFlagNumber < 0 ? 0 : clan.m_nFlagNumber;
    std::vector<CDDSprite*> users[4];
    // The users have to be found before the deletion, because they are recognised by their pointer
    // to the old set. The pointers kept here are borrowed; the scene owns the sprites.
    for (int s = 0; s < 4; ++s) {
        const CDDImageSet* pOld = pScene->GetImageSet(n + FLAG_SET_BASES[s]);
        if (!pOld) continue;
        for (const auto& [nId, pSprite] : pScene->GetSprites())
            if (pSprite->GetImageSet() == pOld) users[s].push_back(pSprite.get());
        // Without this deletion NewSet would find the id taken and hand back the old flag.
        pScene->DeleteImageSet(n + FLAG_SET_BASES[s], true);
    }
    const std::string big = FlagPath("images\\cmn\\nationflags\\cmn_btn_NationFlag%.3d.bmp", nFlag);
    const std::string mini = FlagPath("images\\cmn\\nationflags\\cmn_btn_NationFlag%.3dMini.bmp", nFlag);
    // The second base takes the mini picture, the other three the normal one; the order must
    // follow FLAG_SET_BASES.
    const std::string* paths[4] = {&big, &mini, &big, &big};
    for (int s = 0; s < 4; ++s) {
        CDDImageSet* pSet = NewSet(paths[s]->c_str(), n + FLAG_SET_BASES[s], 1, 2, false);
        for (CDDSprite* pSprite : users[s]) pSprite->SetImageSet(pSet);
    }
}

// Looks up the conversion named "Purple To" plus the colour's name and applies it to the set's
// picture. A missing set, picture or conversion leaves everything unchanged.
void CDDModeWrld::RecolourPurple(CDDImageSet* pImageSet, int nColourId) const
{
    CMyImage* pImage = pImageSet ? pImageSet->GetImage() : nullptr;
    if (!pImage) return;
    const std::string name = Formatted("Purple To %s", GAME_GetColourName(nColourId));
    const CColorConversion* pEntry = m_ColorConversionDB.GetAt(m_ColorConversionDB.FindByName(name.c_str()));
    if (!pEntry) return;
    std::map<uint32_t, uint32_t> colours;
    const auto& from = pEntry->GetFromColors();
    const auto& to = pEntry->GetToColors();
    // The two lists are paired by position and the surplus of the longer one is ignored. If a
    // source colour occurs twice, the later pair wins.
    for (size_t i = 0; i < from.size() && i < to.size(); ++i)
        colours[static_cast<uint32_t>(from[i])] = static_cast<uint32_t>(to[i]);
    pImage->ReplaceColours(colours);
}
