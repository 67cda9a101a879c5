// Portraits of persons: the portrait sprite with its icons, battle-size portrait paths, grade-icon cells.
#include "MainCode/Shell/Portraits.h"

#include <algorithm>

#include "Engine/DDDialog.h"
#include "Engine/DDSprite.h"
#include "MainCode/Shell/GamePaths.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Persons/PersonList.h"
#include "System/Log.h"

namespace {

// Builds a person's portrait sprite in a dialog and attaches small icons for reward stars, family
// tie and unit-type grade. GAME_GetPortraitPerson gathers what to show from a CPerson into an
// SPortraitPerson, GAME_NewPersonPortraitSprite loads the icon pictures and creates the sprites,
// and GAME_RefreshPortraitIcons later updates the stars and the family icons. One PORTRAIT_ICON_
// offset ties an icon together: it is the index in s_iconSets, and added to nIconSetBase and
// nIconSpriteBase it gives the numbers of the image set and the sprite.
constexpr int REWARD_STAR_CELLS = 5;

// The order is fixed: LoadIconSets numbers the sets by position and AddIcon finds them by the
// PORTRAIT_ICON_ constant, so an entry's index must equal its constant. With a base of 500 the
// eight sets take the numbers 500 to 507, which the dialog must keep free for them.
const SPortraitIconSet s_iconSets[] = {
    {"images\\cmn\\cmn_icon_GoldRewardStar.bmp", REWARD_STAR_CELLS, 1, true},
    {"images\\cmn\\cmn_icon_JobType.bmp", 1, 15, false},
    {"images\\cmn\\cmn_icon_DivType.bmp", 5, 5, true},
    {"images\\cmn\\cmn_icon_bigPortraitStatus.bmp", 20, 5, true},
    {"images\\cmn\\cmn_icon_bigRuler.bmp", 1, 1, true},
    {"images\\cmn\\cmn_icon_bigSpouse.bmp", 1, 1, true},
    {"images\\cmn\\cmn_icon_bigChild.bmp", 1, 1, true},
    {"images\\cmn\\cmn_icon_bigOtherRoyalFamilyMember.bmp", 1, 1, true},
};

// Kept out of s_iconSets, so LoadIconSets does not load it. It has the same five rows, which lets
// GAME_ShowRewardStars work on sprites that use it.
const SPortraitIconSet s_miniRewardStars = {"images\\cmn\\cmn_icon_MiniGoldRewardStar.bmp", REWARD_STAR_CELLS, 1, true};

constexpr int PORTRAITS_PORTRAIT_FONT = 30;
// In the ninja speciality word: the grade icon is not shown.
constexpr int HIDES_GRADE_FLAG = 0x2000;
const CPt2i PORTRAIT_LABEL_OFFSET(4, 63);

void LoadIconSets(CDDDialog& dialog, int nIconSetBase)
{
    // The sets are loaded together, so the first one being there stands for all of them; a second
    // portrait with the same base loads nothing again.
    if (dialog.GetImageSet(nIconSetBase)) return;
    int nID = nIconSetBase;
    for (const SPortraitIconSet& set : s_iconSets)
        dialog.NewImageSet(set.pszPath, nID++, set.nRows, set.nColumns, set.bTransparent);
}

// The picture of the portrait sprite; empty (the dialog then shows its blank picture) for a path
// that is too long or leaves the game folder.
std::string PortraitPicture(const std::string& portraitFileName)
{
    const std::string picture = GAME_GetBattlePortraitPath(portraitFileName);
    if (picture.empty()) {
        // Paths shorter than four characters end up here too. Only the first 40 characters are
        // quoted, since the path may be very long.
        LOG_Write(LOG_LEVEL_BAD_INPUT, "portrait path \"%.40s...\" (%zu characters) is not used\n",
                  portraitFileName.c_str(), portraitFileName.size());
        return {};
    }
    return GAME_CheckGamePath(picture, "portrait") ? picture : std::string();
}

// A child sprite of the portrait showing one icon set at an offset, one layer above it.
CDDSprite* AddIcon(CDDDialog& dialog, CDDSprite* pPortrait, int nIconSetBase, int nIconSpriteBase, int nIcon,
                   int dx, int dy)
{
    return dialog.NewSprite2(pPortrait, dialog.GetImageSet(nIconSetBase + nIcon), nIconSpriteBase + nIcon, dx, dy, 1);
}

int FamilyIconOf(const CPerson& person)
{
    const bool bIsRuler = person.m_nJob == JOB_RULER;
    const CNation* pNation = bIsRuler ? nullptr : person.GetNation();
    // The ruler and persons without a clan are settled here without building the family list: the
    // first gets the ruler icon, the others -1 for no icon.
    if (!pNation) return GAME_GetPortraitFamilyIcon(bIsRuler, false, false, false, false);
    CPersonList family;
    pNation->GetRoyalFamily(true, 0, family, false, true, true);
    const CPerson* pRuler = pNation->m_pRuler;
    // A clan may have no ruler, so the spouse and child tests look at pRuler only when it is set.
    return GAME_GetPortraitFamilyIcon(false, family.FindById(person.m_nId) != nullptr, pRuler != nullptr,
                                      pRuler && pRuler->m_nSpouseId == person.m_nId,
                                      pRuler && person.IsChildOf(pRuler->m_nId));
}

} // namespace

std::span<const SPortraitIconSet> GAME_GetPortraitIconSets() { return s_iconSets; }

const SPortraitIconSet& GAME_GetPortraitIconSet(int nOffset)
{
    // An offset outside the table gives the first or the last set instead of reading past the
    // array.
    return s_iconSets[std::clamp(nOffset, PORTRAIT_ICON_REWARD_STARS, PORTRAIT_ICON_OTHER_FAMILY)];
}

const SPortraitIconSet& GAME_GetMiniRewardStarsSet() { return s_miniRewardStars; }

void GAME_ShowRewardStars(CDDSprite& stars, int nStars)
{
    stars.SetCol(0);
    // Rows count from 0, so 3 stars select row 2. Values outside 1 to 5 are clamped: 0 shows one
    // star, 9 shows five.
    stars.SetRow(std::clamp(nStars, 1, REWARD_STAR_CELLS) - 1);
}

std::string GAME_GetBattlePortraitPath(std::string_view portraitPath)
{
    // At least four characters are needed because four are cut off below; with fewer, the unsigned
    // subtraction would wrap around.
    if (portraitPath.size() < 4 || portraitPath.size() > PORTRAIT_PATH_MAX_LENGTH) return {};
    // The last four characters are dropped whatever they are: face.bmp becomes faceBttl.bmp, so
    // the result is four characters longer than the input.
    return std::string(portraitPath.substr(0, portraitPath.size() - 4)) + "Bttl.bmp";
}

CPt2i GAME_GetSkillIconCell(int nUnitType, int nPercent)
{
    // Maps a unit type to its column in the grade picture, whose columns are in another order:
    // type 0 is in column 2, type 3 in column 4. A type outside 0 to 4 falls back to column 0.
    static const int s_columns[] = {2, 1, 0, 4, 3};
    const int nColumn = nUnitType >= 0 && nUnitType < 5 ? s_columns[nUnitType] : 0;
    // The best grade is in the top row: 90 percent gives row 0, 85 row 1, 60 row 3, and anything
    // below 60 stays in row 4.
    int nRow = 4;
    if (nPercent >= 90)
        nRow = 0;
    else if (nPercent >= 80)
        nRow = 1;
    else if (nPercent >= 70)
        nRow = 2;
    else if (nPercent >= 60)
        nRow = 3;
    return CPt2i(nColumn, nRow);
}

int GAME_GetPortraitFamilyIcon(bool bIsRuler, bool bInRulersFamily, bool bClanHasRuler, bool bIsRulersSpouse,
                               bool bIsRulersChild)
{
    if (bIsRuler) return PORTRAIT_ICON_RULER;
    // Family membership is tested before the ties to the ruler, so a spouse or child who is not in
    // the family list gets no icon.
    if (!bInRulersFamily) return -1;
    // Without a ruler there is nobody to be spouse or child of, so every family member gets the
    // general icon.
    if (!bClanHasRuler) return PORTRAIT_ICON_OTHER_FAMILY;
    if (bIsRulersSpouse) return PORTRAIT_ICON_SPOUSE;
    return bIsRulersChild ? PORTRAIT_ICON_CHILD : PORTRAIT_ICON_OTHER_FAMILY;
}

CDDSprite* GAME_NewPersonPortraitSprite(CDDDialog& dialog, const SPortraitPerson& person, const CPt2i& pos,
                                        int nPortraitSetID, int nPortraitSpriteID, int nIconSetBase,
                                        int nIconSpriteBase)
{
    // Must come before the icons are added, because AddIcon looks the image sets up by number.
    LoadIconSets(dialog, nIconSetBase);
    const std::string picture = PortraitPicture(person.portraitFileName);
    CDDSprite* pPortrait =
        dialog.NewPortraitSprite3(picture.c_str(), person.displayName.c_str(), nPortraitSetID, nPortraitSpriteID,
                                  PORTRAITS_PORTRAIT_FONT, 1, 1, pos.x, pos.y, -1, false, PORTRAIT_LABEL_OFFSET);
    // The icons are children of the portrait, so without it none are made.
    if (!pPortrait) return nullptr;
    if (person.nRewardStars > 0) {
        if (CDDSprite* pStars =
                AddIcon(dialog, pPortrait, nIconSetBase, nIconSpriteBase, PORTRAIT_ICON_REWARD_STARS, 5, 53))
            GAME_ShowRewardStars(*pStars, person.nRewardStars);
    }
    const int nFamily = person.nFamilyIcon;
    // The range test drops -1, meaning no family icon. A sprite that already has this number is
    // left alone rather than created a second time.
    if (nFamily >= PORTRAIT_ICON_RULER && nFamily <= PORTRAIT_ICON_OTHER_FAMILY &&
        !dialog.GetSprite(nIconSpriteBase + nFamily))
        AddIcon(dialog, pPortrait, nIconSetBase, nIconSpriteBase, nFamily, 2, 2);
    if (person.nUnitType != -1 && person.bShowsGrade) {
        if (CDDSprite* pGrade =
                AddIcon(dialog, pPortrait, nIconSetBase, nIconSpriteBase, PORTRAIT_ICON_GRADE, -10, -23)) {
            // For example, unit type 1 with a skill of 75 gives column 1, row 2.
            const CPt2i cell = GAME_GetSkillIconCell(person.nUnitType, person.nUnitTypeSkill);
            pGrade->SetCol(cell.x);
            pGrade->SetRow(cell.y);
        }
    }
    return pPortrait;
}

void GAME_RefreshPortraitIcons(CDDDialog& dialog, CDDSprite& portrait, const SPortraitPerson& person,
                               int nIconSetBase, int nIconSpriteBase)
{
    const bool bPortraitShown = !portrait.IsHidden();
    // Brings one icon up to date and returns its sprite, or null when the icon is not wanted and
    // was never created. The grade icon is not handled here and stays as it was.
    const auto show = [&](int nIcon, int dx, int dy, bool bShown) {
        CDDSprite* pIcon = dialog.GetSprite(nIconSpriteBase + nIcon);
        // An icon the person did not have when the portrait was made is created now, at the same
        // offset that GAME_NewPersonPortraitSprite uses.
        if (!pIcon && bShown) pIcon = AddIcon(dialog, &portrait, nIconSetBase, nIconSpriteBase, nIcon, dx, dy);
        if (!pIcon) return pIcon;
        // An icon that does not apply keeps its own hidden state, so that showing the portrait
        // later does not bring it up as well.
        pIcon->SetKeepsOwnVisibility(!bShown);
        pIcon->SetVisible(bShown && bPortraitShown);
        return pIcon;
    };
    // Called with zero stars too, to hide the icon. The count is tested again before the row is
    // set, because GAME_ShowRewardStars would turn 0 into one star.
    if (CDDSprite* pStars = show(PORTRAIT_ICON_REWARD_STARS, 5, 53, person.nRewardStars > 0);
        pStars && person.nRewardStars > 0)
        GAME_ShowRewardStars(*pStars, person.nRewardStars);
    // The family icons share one place on the portrait, so the matching one is shown and the
    // others are hidden; -1 hides them all.
    for (int nIcon = PORTRAIT_ICON_RULER; nIcon <= PORTRAIT_ICON_OTHER_FAMILY; ++nIcon)
        show(nIcon, 2, 2, nIcon == person.nFamilyIcon);
}

SPortraitPerson GAME_GetPortraitPerson(CPerson& person)
{
    SPortraitPerson shown;
    shown.portraitFileName = person.GetPortraitFileName(true);
    shown.displayName = person.GetDisplayName();
    shown.nRewardStars = person.m_Reward.GetTitleRank();
    shown.nFamilyIcon = FamilyIconOf(person);
    shown.nUnitType = person.m_nUnitType;
    // The skill is asked for only with a real unit type; the 0 used otherwise is not shown, since
    // no grade icon is made for type -1.
    shown.nUnitTypeSkill = person.m_nUnitType != -1 ? person.GetUnitTypeSkill(person.m_nUnitType) : 0;
    shown.bShowsGrade = person.HasHighStanding() && (person.m_nNinjaSpeciality & HIDES_GRADE_FLAG) == 0;
    return shown;
}

CDDSprite* GAME_NewPersonPortraitSprite(CDDDialog& dialog, CPerson& person, const CPt2i& pos, int nPortraitSetID,
                                        int nPortraitSpriteID, int nIconSetBase, int nIconSpriteBase)
{
    // The person is read once, here; later changes show only after GAME_RefreshPortraitIcons is
    // called with a newly filled SPortraitPerson.
    return GAME_NewPersonPortraitSprite(dialog, GAME_GetPortraitPerson(person), pos, nPortraitSetID,
                                        nPortraitSpriteID, nIconSetBase, nIconSpriteBase);
}
