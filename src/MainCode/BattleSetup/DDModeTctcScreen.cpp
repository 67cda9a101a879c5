// CDDModeTctcVRS: the deployment screen's scene: background and texts, the image sets, the map of the
// field, the formation icons, the slot markers and detachment arrows, the buttons, the list of generals
// with their marks, the unit preview dots and the slot handles.
#include "MainCode/BattleSetup/DDModeTctcVRS.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Engine/DDPushCmb.h"
#include "Engine/DDSprite.h"
#include "Engine/DDStaticScene.h"
#include "Engine/LocalTextManager.h"
#include "Engine/TextBlock.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Dialogs/DlgHelp.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Shell/OptionsInfo.h"
#include "MainCode/Shell/Portraits.h"
#include "System/File.h"
#include "System/Log.h"

namespace {

// Builds the deployment screen in three steps that must run in order: InitScene creates the scene,
// InitImageSets loads the pictures into it under fixed set numbers, and InitSprites makes sprites
// from those sets. The generals, their map sprites and the slot markers are stored in m_Divisions
// and m_Slots, while formation icons, buttons, preview dots and handles are found again later by
// sprite id. Much is created hidden and only switched on afterwards. Once the sprites exist,
// ShowFormationIcon can be called again to bring the formation icon and its description up to
// date.
constexpr int FILEID_BACKGROUND = 280;
constexpr int TOP_LAYER = 32667;
constexpr int SET_MAP = 21;
constexpr int SET_SLOT = 2096;
constexpr int SET_HQ_SLOT = 2097;
constexpr int SET_RESERVE_SLOT = 2098;
constexpr int SET_UNIT_DOT = 74;
constexpr int SET_SKILL_GRADES = 2105;
constexpr int SET_GOLD_STARS = 2109;
constexpr int FIRST_FAMILY_SET = 2112;
// A portrait index k is added to this base and to FIRST_MINI_SET. Indexes 0 to 1000 keep the
// ranges apart: 94 + 1000 = 1094 ends just below the small pictures at 1095, and 1095 + 1000 =
// 2095 ends just below SET_SLOT at 2096. A larger index would run into the next range.
constexpr int FIRST_PORTRAIT_SET = 94;
constexpr int FIRST_MINI_SET = 1095;
constexpr int FIRST_GOLD_STAR_ID = 154168;
constexpr int FIRST_FAMILY_ID = 254193;
constexpr int FIRST_GRADE_ID = 54124;
constexpr int PORTRAIT_FONT = 30;
constexpr int HELP_DEPLOYMENT_KIND = 3;
const CPt2i MAP_AT(CDDModeTctc::MAP_LEFT, CDDModeTctc::MAP_TOP);
const CPt2i ICON_AT(673, 213);

// Gives null both when there is no text manager and when it returns no block for the key, so
// callers need a single test.
const CTextBlock* Text(const char* pszKey)
{
    CLocalTextManager* pTexts = GAME_GetTextManager();
    return pTexts ? pTexts->GetTextBlockByTag(pszKey) : nullptr;
}

// Does nothing for a null sprite, in which case the text is not even looked up, and nothing for a
// key without text. Callers can therefore pass the result of a sprite creation straight in.
void Tooltip(CDDScene& scene, CDDSprite* pSprite, const char* pszKey)
{
    if (const CTextBlock* pText = pSprite ? Text(pszKey) : nullptr) scene.NewTooltip(pSprite, pText);
}

// One row of the loading table. The picture comes from pszPath if that is set, otherwise from the
// file name registered under nFileId; rows with a path carry -1 as file id, which is then not
// read.
struct SImageSet {
    int nId;
    const char* pszPath;
    int nFileId;
    // The grid of cells in the picture. Code that picks a cell with SetRow or SetCol has to stay
    // inside it: the gold stars, for example, have 5 rows and 1 column, so rows 0 to 4.
    int nRows, nColumns;
    bool bColourKey;
};

// The screen's image sets but the generals' and the map's, in the order they are made.
const SImageSet s_imageSets[] = {
    {9, nullptr, 284, 1, 1, true},
    {10, nullptr, 285, 1, 1, true},
    {11, nullptr, 286, 1, 1, true},
    {12, nullptr, 287, 1, 1, true},
    {13, nullptr, 288, 1, 1, true},
    {14, nullptr, 289, 1, 1, true},
    {15, nullptr, 290, 1, 1, true},
    {16, nullptr, 291, 1, 1, true},
    {17, nullptr, 292, 1, 1, true},
    {18, nullptr, 293, 1, 1, true},
    {19, nullptr, 294, 1, 1, true},
    {20, nullptr, 295, 1, 1, true},
    {4, nullptr, 282, 1, 2, false},
    {5, nullptr, 283, 1, 2, false},
    {6, "images\\tctc\\tctc_btn_autodeploy.bmp", -1, 1, 2, false},
    {7, nullptr, 299, 1, 2, true},
    {8, nullptr, 300, 1, 2, true},
    {SET_SLOT, nullptr, 322, 1, 1, true},
    {SET_HQ_SLOT, "images\\tctc\\tctc_icon_HQDivSlot.bmp", -1, 1, 1, true},
    {SET_RESERVE_SLOT, "images\\tctc\\tctc_icon_ReserveDivSlot.bmp", -1, 1, 1, true},
    {2099, nullptr, 323, 1, 1, false},
    {2100, nullptr, 324, 1, 1, false},
    {2102, nullptr, 325, 1, 1, false},
    {2101, nullptr, 326, 1, 1, false},
    {0, "images\\tctc\\tctc_btn_BttlReplay.bmp", -1, 1, 2, false},
    {1, "images\\tctc\\tctc_btn_delCustArmyFormation.bmp", -1, 1, 2, false},
    {2135, "images\\tctc\\tctc_btn_Next_General_Arrow.bmp", -1, 1, 2, false},
    {2136, "images\\tctc\\tctc_btn_Prev_General_Arrow.bmp", -1, 1, 2, false},
    {SET_UNIT_DOT, nullptr, 302, 1, 3, false},
    {2107, "images\\cmn\\cmn_icon_JobType.bmp", -1, 1, 15, false},
    {2108, "images\\cmn\\cmn_icon_MiniJobType.bmp", -1, 1, 15, false},
    {SET_SKILL_GRADES, "images\\cmn\\cmn_icon_DivType.bmp", -1, 5, 5, true},
    {SET_GOLD_STARS, "images\\cmn\\cmn_icon_GoldRewardStar.bmp", -1, 5, 1, true},
    {2110, "images\\cmn\\cmn_icon_MiniGoldRewardStar.bmp", -1, 5, 1, true},
    {2111, "images\\cmn\\cmn_icon_bigPortraitStatus.bmp", -1, 20, 5, true},
    {FIRST_FAMILY_SET, "images\\cmn\\cmn_icon_bigRuler.bmp", -1, 1, 1, true},
    {FIRST_FAMILY_SET + 1, "images\\cmn\\cmn_icon_bigSpouse.bmp", -1, 1, 1, true},
    {FIRST_FAMILY_SET + 2, "images\\cmn\\cmn_icon_bigChild.bmp", -1, 1, 1, true},
    {FIRST_FAMILY_SET + 3, "images\\cmn\\cmn_icon_bigOtherRoyalFamilyMember.bmp", -1, 1, 1, true},
    {2117, "images\\cmn\\cmn_icon_miniRuler.bmp", -1, 1, 1, true},
    {2118, "images\\cmn\\cmn_icon_miniSpouse.bmp", -1, 1, 1, true},
    {2119, "images\\cmn\\cmn_icon_miniChild.bmp", -1, 1, 1, true},
    {2120, "images\\cmn\\cmn_icon_miniOtherRoyalFamilyMember.bmp", -1, 1, 1, true},
};

// The army formations' icons, 2121 to 2134 in id order.
const char* const s_formationIcons[] = {"Default", "Fish",   "Wing",  "Half Moon", "Circle", "Yoke",      "Geese",
                                        "Spear",   "Wheel",  "Tiger", "Dragon",    "Open Wing", "Custom", "Castle"};

// The detachment markers by the side's compass index: the turn about the map's centre and the arrows'
// image sets for the left strikes, the right strikes and the delays.
struct SDetachmentTurn {
    // In radians. With y growing downwards a positive turn runs clockwise on the screen, so a
    // quarter turn brings the top edge's points to the right edge.
    double dTurn;
    int nLeftSet, nRightSet, nDelaySet;
};

// Takes the index 0 to 7 that InitDetachmentMarkers computes in steps of 45 degrees. Index 2 and
// the diagonal ones fall to the default and leave the markers unturned. The left and right sets
// trade places between opposite directions (9 and 10 for the default and 6, 11 and 12 for 4 and
// 0), so the arrows turn along with their positions.
SDetachmentTurn DetachmentTurn(int nCompass)
{
    switch (nCompass) {
    case 6: return {3.141592653589793, 10, 9, 17};
    case 4: return {1.5707963267948966, 11, 12, 19};
    case 0: return {-1.5707963267948966, 12, 11, 20};
    default: return {0.0, 9, 10, 18};
    }
}

} // namespace

// Returns the battlefield's own picture only if the name is valid and the file can be opened. A
// valid name without a picture, a null pointer and an empty name give the default map silently; a
// non-empty invalid name gives it too, but is logged.
std::string CDDModeTctcVRS::GetMapPicture(const char* pszBattlefieldName)
{
    // The name is checked before it becomes part of a path, so that no arbitrary text reaches the
    // file system.
    if (pszBattlefieldName && CBattlefield::IsValidName(pszBattlefieldName)) {
        const std::string path = std::string("images\\tctc\\tctc_") + pszBattlefieldName + ".bmp";
        CFile file;
        if (file.Open(FILE_MapFileName(path).c_str(), "rb")) return path;
    } else if (pszBattlefieldName && *pszBattlefieldName) {
        // The precision in the format cuts the logged name to 64 characters, however long the bad
        // input is.
        LOG_Write(LOG_LEVEL_BAD_INPUT, "CDDModeTctcVRS: \"%.64s\" is no battlefield name: the default map\n",
                  pszBattlefieldName);
    }
    return DEFAULT_MAP_PICTURE;
}

// The index counts within a page, not over all generals. The first icon has a place of its own;
// the others step right by the portrait width plus 8 and alternate between two heights. With
// portraits 60 wide, index 1 stands at (125, 30) and index 2 at (193, 65).
CPt2i CDDModeTctcVRS::GetGeneralIconPosition(int i, int nPortraitWidth)
{
    if (i == 0) return CPt2i(40, 43);
    return CPt2i(57 + i * (nPortraitWidth + 8), i % 2 == 1 ? 30 : 65);
}

// Formations 1 to 12 map to sets 2121 to 2132, and any other id falls back to 2121. The custom and
// castle icons, 2133 and 2134, cannot be reached through here; InitSprites names them directly.
int CDDModeTctcVRS::GetFormationIconImageSet(int nFormationId)
{
    return nFormationId >= 1 && nFormationId <= 12 ? 2120 + nFormationId : 2121;
}

void CDDModeTctcVRS::InitScene()
{
    auto pScene = std::make_unique<CDDStaticScene>();
    // The raw pointer is taken before ownership moves to SetScene, because the static scene's own
    // methods are still needed below.
    CDDStaticScene* pStatic = pScene.get();
    SetScene(std::move(pScene));
    // A missing background is only logged; the screen is still built without it.
    if (!pStatic->NewBackground(FILE_GetFileName(FILEID_BACKGROUND).c_str()))
        LOG_Write(LOG_LEVEL_ERROR, "CDDModeTctcVRS: no background \"%s\"\n", FILE_GetFileName(FILEID_BACKGROUND).c_str());
    // ShowFormationIcon later replaces the words of this text block, finding it by its id. If no
    // block is made here, it has nothing to update and skips the description.
    if (const CTextBlock* pDescription = Text(GetFormationDescriptionKey(m_CurrentFormation.m_nId).c_str()))
        pStatic->NewText(DESCRIPTION_TEXT_ID, pDescription, CPt2i(671, 518));
}

// Needs the scene from InitScene and the generals already entered in m_Divisions. It also settles
// m_strMapPicture, which InitSprites reads to decide whether the map's size can be trusted.
void CDDModeTctcVRS::InitImageSets()
{
    CDDScene& scene = *GetScene();
    for (const CTctcDivision& division : m_Divisions) {
        if (!division.m_pPerson) continue;
        const std::string portrait = division.m_pPerson->GetPortraitFileName(true);
        const int k = GetPortraitIndex(portrait.c_str());
        // Generals may share a portrait. The large and the small picture are loaded together, so
        // finding the large set means that both have been handled.
        if (scene.GetImageSet(FIRST_PORTRAIT_SET + k)) continue;
        scene.NewImageSet(portrait.c_str(), FIRST_PORTRAIT_SET + k, 1, 1, nullptr, false);
        // Swaps the four-character extension for the small picture's ending: "abc.bmp" becomes
        // "abcMini.bmp". A name of four characters or fewer has nothing to cut and is used as it
        // is.
        const std::string mini = portrait.size() > 4 ? portrait.substr(0, portrait.size() - 4) + "Mini.bmp" : portrait;
        scene.NewImageSet(mini.c_str(), FIRST_MINI_SET + k, 1, 2, nullptr, false);
    }
    m_strMapPicture = GetMapPicture(m_Engagement.m_strBattlefieldName.GetBuffer());
    scene.NewImageSet(m_strMapPicture.c_str(), SET_MAP, 1, 1, nullptr, false);
    for (const SImageSet& set : s_imageSets) {
        const std::string path = set.pszPath ? set.pszPath : FILE_GetFileName(set.nFileId);
        scene.NewImageSet(path.c_str(), set.nId, set.nRows, set.nColumns, nullptr, set.bColourKey);
    }
    for (int n = 0; n < 14; ++n) {
        // The position in s_formationIcons fixes the set number, so the order of that table must
        // not change: entry 0 becomes 2121 and entry 13, the castle, 2134.
        const std::string path = std::string("images\\tctc\\tctc_icon_Army_Formation_") + s_formationIcons[n] + ".bmp";
        scene.NewImageSet(path.c_str(), 2121 + n, 1, 1, nullptr, false);
    }
    scene.NewImageSet("images\\bttl\\interface\\bttl_icon_IfcMoraleStrengthPortraitFrame.bmp", 2137, 1, 1, nullptr, false);
    scene.NewImageSet("images\\bttl\\interface\\bttl_icon_IfcMoraleStrengthBar.bmp", 2138, 20, 5, nullptr, false);
}

// The order matters. The map comes first because its size places the detachment markers, and the
// formation icons must exist before ShowFormationIcon looks them up by id.
void CDDModeTctcVRS::InitSprites()
{
    CDDScene& scene = *GetScene();
    CFile picture;
    // Opened only to learn whether the picture exists; nothing is read from it.
    const bool bMapPicture = picture.Open(FILE_MapFileName(m_strMapPicture).c_str(), "rb");
    picture.Close();
    // Without its picture the map keeps the default width: the markers stay apart.
    if (CDDSprite* pMap = scene.NewSprite1(SET_MAP, MAP_SPRITE_ID, MAP_AT.x, MAP_AT.y, -1); pMap && bMapPicture) {
        m_nMapWidth = pMap->GetWidth();
        m_nMapHeight = pMap->GetHeight();
    }
    // These icons all share one spot with the custom and the special icon, so they start hidden
    // and ShowFormationIcon picks the one to show.
    for (int f = 1; f <= 12; ++f)
        if (CDDSprite* pIcon = scene.NewSprite1(GetFormationIconImageSet(f), FIRST_FORMATION_ICON_ID + f, ICON_AT.x,
                                                ICON_AT.y, TOP_LAYER))
            pIcon->SetVisible(false);
    if (CDDSprite* pCustom = scene.NewSprite1(2133, CUSTOM_FORMATION_ICON_ID, ICON_AT.x, ICON_AT.y, TOP_LAYER))
        pCustom->SetVisible(false);
    scene.NewSprite1(2134, SPECIAL_FORMATION_ICON_ID, ICON_AT.x, ICON_AT.y, TOP_LAYER);
    ShowFormationIcon();
    if (IsNetworkBattle()) InitChat();
    InitDetachmentMarkers();
    InitButtons();
    InitFormationMarkers();
    InitGeneralSprites();
    InitPreviewAndHandles();
    InitDebugTexts();
}

// Shows one icon out of three kinds: the special one for a special layout, the numbered one for
// ids 1 to 12, and the custom one for the rest. The description follows the same formation, except
// that a changed formation is described as id -1.
void CDDModeTctcVRS::ShowFormationIcon()
{
    const int nId = m_CurrentFormation.m_nId;
    // Both values count: changing a formation by hand keeps its id but still needs another
    // description.
    if (nId == m_nShownFormation && m_bFormationChanged == m_bShownChanged) return;
    m_nShownFormation = nId;
    m_bShownChanged = m_bFormationChanged;
    // Only the description uses this value. The icon goes on following the real id, so a changed
    // formation 3 keeps icon 3 but gets the text for -1.
    const int nDescribed = m_bFormationChanged ? -1 : nId;
    const bool bSpecial = m_FormationSet.GetArmyFormations().IsSpecialLayoutFormation(nId);
    const bool bNumbered = nId >= 1 && nId <= 12;
    for (int f = 1; f <= 12; ++f)
        if (CDDSprite* pIcon = FindSprite(FIRST_FORMATION_ICON_ID + f)) pIcon->SetVisible(!bSpecial && f == nId);
    if (CDDSprite* pCustom = FindSprite(CUSTOM_FORMATION_ICON_ID)) pCustom->SetVisible(!bSpecial && !bNumbered);
    if (CDDSprite* pSpecial = FindSprite(SPECIAL_FORMATION_ICON_ID)) pSpecial->SetVisible(bSpecial);
    if (CTextBlock* pText = GetScene() ? GetScene()->GetText(DESCRIPTION_TEXT_ID) : nullptr) {
        const CTextBlock* pDescription = Text(GetFormationDescriptionKey(nDescribed).c_str());
        std::u16string text = pDescription && pDescription->GetText() ? pDescription->GetText() : u"";
        // The default formations get their number appended to the text. A changed formation has -1
        // here and gets none. The digits are widened one at a time because the text is UTF-16.
        if (nDescribed >= 1 && nDescribed <= m_nHighestDefaultFormationId)
            for (char c : std::to_string(nDescribed)) text += static_cast<char16_t>(c);
        pText->SetText(text.c_str());
    }
}

// Lays the eight detachment positions out for a side in the default direction, then turns them
// about the map's centre to suit the local side. It needs the final m_nMapWidth and m_nMapHeight,
// which InitSprites sets beforehand.
void CDDModeTctcVRS::InitDetachmentMarkers()
{
    CDDScene& scene = *GetScene();
    // The flanks' rows stand 30 pixels inside the map's top and bottom edges (217 and 707 on a map 550 high), so
    // that a map of any height, turned for a side facing west, north or south, keeps them on the field.
    const int nTop = MAP_AT.y + 30;
    // At a height of 60 or less the two 30-pixel margins would meet or cross, so the bottom row
    // falls back to the fixed height.
    const int nBottom = m_nMapHeight > 60 ? MAP_AT.y + m_nMapHeight - 30 : 707;
    // The order is tied to the slot numbers: three strikes at the top, three at the bottom, then
    // one delay at the top and one at the bottom. The table has eight entries, so SLOT_COUNT may
    // exceed FIRST_DETACHMENT_SLOT by 8 at most.
    const CPt2i s_points[8] = {{373, nTop},    {403, nTop},    {433, nTop}, {373, nBottom},
                               {403, nBottom}, {433, nBottom}, {343, nTop}, {343, nBottom}};
    const CPt2i centre(MAP_AT.x + m_nMapWidth / 2, MAP_AT.y + m_nMapHeight / 2);
    // Adding 0.5 before the floor rounds to the nearest eighth of a circle: an angle of 100 gives
    // 2.72 and so 2.
    const double dSectors = std::floor(m_Engagement.m_Facings[m_nLocalSide].GetAngle() / 45.0 + 0.5);
    // The remainder of a negative number is negative in C++, hence the added 8. An angle of -90
    // gives -2, then 6, which selects the half turn.
    const int nCompass = ((static_cast<int>(dSectors) % 8) + 8) % 8;
    const SDetachmentTurn turn = DetachmentTurn(nCompass);
    const double c = std::cos(turn.dTurn), s = std::sin(turn.dTurn);
    for (int i = FIRST_DETACHMENT_SLOT; i < SLOT_COUNT; ++i) {
        const CPt2i d = s_points[i - FIRST_DETACHMENT_SLOT] - centre;
        // An ordinary rotation about the centre. On a map 550 high a top point 30 left of the
        // centre has the offset (-30, -245): a half turn makes it (30, 245), a positive quarter
        // turn (245, -30). Rounding is needed because the cosine of a quarter turn is not exactly
        // zero, and plain truncation could lose a pixel.
        const CPt2i at(centre.x + static_cast<int>(std::lround(d.x * c - d.y * s)),
                       centre.y + static_cast<int>(std::lround(d.x * s + d.y * c)));
        // The limits 14 and 17 are absolute slot numbers. They match the groups of three in
        // s_points only as long as the first detachment slot is 12.
        const int nSet = i <= 14 ? turn.nLeftSet : i <= 17 ? turn.nRightSet : turn.nDelaySet;
        const char* pszTip = i <= 17 ? "LOCALTEXT_VRS_TOOLTIP_TCTC_DETACHMENT_STRIKE" : "LOCALTEXT_VRS_TOOLTIP_TCTC_DETACHMENT_DELAY";
        // The layer grows with the screen height, so arrows further down get higher layers, and
        // the marker takes the layer one above its own arrow.
        CDDSprite* pArrow = scene.NewSprite1(nSet, 10 + i - FIRST_DETACHMENT_SLOT, 0, 0, at.y + 1000);
        CentreSprite(pArrow, at, at.y + 1000);
        Tooltip(scene, pArrow, pszTip);
        CDDSprite* pMarker = scene.NewSprite1(SET_SLOT, FIRST_DETACHMENT_MARKER_ID + i - FIRST_DETACHMENT_SLOT, 0, 0, at.y + 1001);
        Tooltip(scene, pMarker, pszTip);
        m_Slots[i].m_pMarker = pMarker;
        PlaceMarkerAt(i, at);
        m_Slots[i].m_nLayer = at.y + 1001;
        ApplySlotLayer(i);
    }
}

// Creates all the buttons, even those that do not apply to this battle, and merely hides the
// latter, so that they can still be found by id. Page buttons are hidden when the generals fit on
// one page, formation buttons when the slots have no handles.
void CDDModeTctcVRS::InitButtons()
{
    CDDScene& scene = *GetScene();
    const int nKind = m_Engagement.m_nEngagementKind;
    const bool bCastle = !HasSlotHandles();
    const int nGenerals = m_nNumGenerals;
    const bool bNoQuit = nKind == CEngagementData::KIND_CAMPAIGN || nKind == CEngagementData::KIND_BRIEFING;
    // Quit and record share a place; where quit shows, record stands beside it, so that each can be pressed.
    const int nRecordX = bNoQuit ? 800 : 700;
    const struct {
        int nId, nSet, x, y;
        const char* pszTip;
        bool bHidden;
    } buttons[] = {
        {START_BUTTON_ID, 4, 900, 710, nullptr, false},
        {QUIT_BUTTON_ID, 5, 800, 710, nullptr, bNoQuit},
        {RECORD_BUTTON_ID, 0, nRecordX, 710, "LOCALTEXT_VRS_TOOLTIP_TCTC_RECORD_BATTLE", false},
        {NEXT_PAGE_BUTTON_ID, 2135, 967, 41, "LOCALTEXT_VRS_TOOLTIP_TCTC_NEXT_GENERAL_PAGE", nGenerals <= LIST_PAGE_SIZE},
        {PREV_PAGE_BUTTON_ID, 2136, 937, 41, "LOCALTEXT_VRS_TOOLTIP_TCTC_PREV_GENERAL_PAGE", nGenerals <= LIST_PAGE_SIZE},
        {AUTO_DEPLOY_BUTTON_ID, 6, 925, 70, "LOCALTEXT_VRS_TOOLTIP_TCTC_AUTODEPLOY", false},
        {NEXT_FORMATION_BUTTON_ID, 7, 900, 475, "LOCALTEXT_VRS_TOOLTIP_TCTC_CHANGE_FORMATION_MANUALLY", bCastle},
        {PREV_FORMATION_BUTTON_ID, 8, 850, 475, "LOCALTEXT_VRS_TOOLTIP_TCTC_CHANGE_FORMATION_MANUALLY", bCastle},
        {DELETE_BUTTON_ID, 1, 920, 670, "LOCALTEXT_VRS_TOOLTIP_TCTC_SAVE_FORMATION", bCastle},
    };
    for (const auto& b : buttons) {
        CDDPushCmb* pButton = scene.NewPushCmb2(b.nSet, b.nId, b.x, b.y, -1);
        if (!pButton) continue;
        if (b.pszTip) Tooltip(scene, pButton, b.pszTip);
        pButton->SetVisible(!b.bHidden);
    }
}

// Only creates the markers and stores them in m_Slots; they stay at (0, 0) until other code places
// them. Slot 0 is the headquarters, slots 7 and 11 are the reserves, and the rest share the plain
// picture.
void CDDModeTctcVRS::InitFormationMarkers()
{
    CDDScene& scene = *GetScene();
    for (int i = 0; i < FORMATION_SLOT_COUNT; ++i) {
        const bool bReserve = i == 7 || i == 11;
        const int nSet = i == 0 ? SET_HQ_SLOT : bReserve ? SET_RESERVE_SLOT : SET_SLOT;
        CDDSprite* pMarker = scene.NewSprite1(nSet, FIRST_FORMATION_MARKER_ID + i, 0, 0, -1);
        if (i == 0) Tooltip(scene, pMarker, "LOCALTEXT_VRS_TOOLTIP_TCTC_DIVISION_SLOT_MARSHAL");
        if (bReserve) Tooltip(scene, pMarker, "LOCALTEXT_VRS_TOOLTIP_TCTC_DIVISION_SLOT_RESERVE");
        m_Slots[i].m_pMarker = pMarker;
    }
}

// Gives every division that has a general two sprites: a portrait for the list and a small one for
// the map. Relies on InitImageSets having loaded both pictures under the same portrait index.
void CDDModeTctcVRS::InitGeneralSprites()
{
    CDDScene& scene = *GetScene();
    const CDDImageSet* pFirst = scene.GetImageSet(FIRST_PORTRAIT_SET);
    // The spacing of all list icons comes from this one set; if it does not exist, a width of 8 is
    // used.
    const int nWidth = pFirst ? pFirst->GetCellWidth() : 8;
    for (int j = 0; j < DIVISION_COUNT; ++j) {
        CTctcDivision& division = m_Divisions[j];
        if (!division.m_pPerson) continue;
        const int k = GetPortraitIndex(division.m_pPerson->GetPortraitFileName(true).c_str());
        // Generals of different pages share the same places, which is why only one page may be
        // visible at a time.
        const CPt2i at = GetGeneralIconPosition(j % LIST_PAGE_SIZE, nWidth);
        const std::u16string name = division.m_pPerson->GetDisplayName();
        division.m_pListIcon = scene.NewPortraitSprite2(FIRST_PORTRAIT_SET + k, FIRST_LIST_ICON_ID + j, name.c_str(),
                                                        PORTRAIT_FONT, at.x, at.y, -1, CPt2i(4, 63));
        if (division.m_pListIcon) {
            division.m_pListIcon->SetVisible(j < LIST_PAGE_SIZE);
            DrawGeneralIcon(division.m_pListIcon, j, *division.m_pPerson);
        }
        division.m_pMapSprite = scene.NewSprite1(FIRST_MINI_SET + k, FIRST_MAP_SPRITE_ID + j, 0, 0, -1);
        if (division.m_pMapSprite) {
            ShowRewardStars(division.m_pMapSprite, j, *division.m_pPerson);
            // The map sprite stays hidden and disabled here, since at this point the general is
            // shown in the list.
            division.m_pMapSprite->SetVisible(false);
            division.m_pMapSprite->SetDisabled(true);
        }
    }
    // A negative start makes ShowGeneralPage and TurnGeneralPage refuse to show a page; from here
    // on both work.
    m_nGeneralPageStart = 0;
}

// The marks are created with the portrait as their parent sprite, and each is left out when the
// person has nothing to show for it.
void CDDModeTctcVRS::DrawGeneralIcon(CDDSprite* pPortrait, int j, CPerson& person)
{
    CDDScene& scene = *GetScene();
    if (!pPortrait) return;
    const SPortraitPerson shown = GAME_GetPortraitPerson(person);
    if (shown.nRewardStars > 0)
        if (CDDSprite* pStars = scene.NewSprite1(pPortrait, SET_GOLD_STARS, FIRST_GOLD_STAR_ID + j, 5, 53, 1))
            pStars->SetRow(std::min(shown.nRewardStars - 1, 4));
    // The icon's distance from PORTRAIT_ICON_RULER selects the set, so the four family sets must
    // stay in the order ruler, spouse, child, other. Multiplayer battles show no family mark.
    if (m_Engagement.m_nEngagementKind != CEngagementData::KIND_MULTIPLAYER && shown.nFamilyIcon != -1)
        scene.NewSprite1(pPortrait, FIRST_FAMILY_SET + shown.nFamilyIcon - PORTRAIT_ICON_RULER, FIRST_FAMILY_ID + j, 2, 2, 1);
    DrawStrength(pPortrait, j, person);
    if (shown.nUnitType != -1 && shown.bShowsGrade)
        if (CDDSprite* pGrade = scene.NewSprite1(pPortrait, SET_SKILL_GRADES, FIRST_GRADE_ID + j, -10, -23, 1)) {
            // The cell holds the column in x and the row in y, within the 5 by 5 grid of the
            // grades picture.
            const CPt2i cell = GAME_GetSkillIconCell(shown.nUnitType, shown.nUnitTypeSkill);
            pGrade->SetCol(cell.x);
            pGrade->SetRow(cell.y);
        }
}

// Prepares hidden sprites for LayOutPreview, ShowPlacedUnits and ShowSlotHandles, which look them
// up and only move, recolour or show them.
void CDDModeTctcVRS::InitPreviewAndHandles()
{
    CDDScene& scene = *GetScene();
    for (int n = 0; n < PREVIEW_DOT_COUNT; ++n)
        if (CDDSprite* pDot = scene.NewSprite1(SET_UNIT_DOT, FIRST_PREVIEW_DOT_ID + n, 0, 0, -1)) {
            // Column 0 is the starting state. ShowPlacedUnits later sets a slot's dots to column 2
            // and then those of units really present to column 1.
            pDot->SetCol(0);
            pDot->SetVisible(false);
            // The dots lie over the map and the markers; without this they would catch the presses
            // meant for what is beneath them.
            pDot->SetNoHitTest(true);
        }
    const struct {
        int nId, nSet;
        const char* pszTip;
    } handles[] = {{ROTATE_HANDLE_ID, 2100, "LOCALTEXT_VRS_TOOLTIP_TCTC_CHANGE_FORMATION_MANUALLY_ROTATE"},
                   {MOVE_HANDLE_ID, 2099, "LOCALTEXT_VRS_TOOLTIP_TCTC_CHANGE_FORMATION_MANUALLY_MOVE"},
                   {PREV_DIV_FORMATION_HANDLE_ID, 2101, "LOCALTEXT_VRS_TOOLTIP_TCTC_CHANGE_FORMATION_MANUALLY"},
                   {NEXT_DIV_FORMATION_HANDLE_ID, 2102, "LOCALTEXT_VRS_TOOLTIP_TCTC_CHANGE_FORMATION_MANUALLY"}};
    // The position (-1, -1) is only provisional: ShowSlotHandles puts the handles beside a slot
    // before making them visible.
    for (const auto& handle : handles)
        if (CDDSprite* pHandle = scene.NewSprite1(handle.nSet, handle.nId, -1, -1, TOP_LAYER)) {
            Tooltip(scene, pHandle, handle.pszTip);
            pHandle->SetVisible(false);
        }
}

// Opens the help dialog the first time this screen is used and remembers that in the options.
// Without options it opens nothing.
void CDDModeTctcVRS::OpenFirstHelp()
{
    COptionsInfo* pOptions = GAME_GetOptions();
    if (!pOptions || pOptions->m_HelpShown[COptionsInfo::HELP_DEPLOYMENT] != 0) return;
    NewDialog(std::make_unique<CDlgHelp>(HELP_DEPLOYMENT_KIND));
    // Must be set before saving, or the file would keep the old value. If saving fails, the flag
    // still holds in memory, but the help can appear again once the options are reloaded from the
    // file.
    pOptions->m_HelpShown[COptionsInfo::HELP_DEPLOYMENT] = 1;
    if (!pOptions->SaveToFile(GAME_GetOptionsFileName()))
        LOG_Write(LOG_LEVEL_ERROR, "CDDModeTctcVRS: the options file \"%s\" could not be written\n",
                  GAME_GetOptionsFileName());
}
