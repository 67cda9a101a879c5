// Portraits of persons in dialogs: the portrait sprite with its icons and the grade-icon cell.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "Math/Pt2i.h"

class CDDDialog;
class CDDSprite;
class CPerson;

// One of the eight icon sets drawn over portraits; set k has the id iconSetBase + k.
struct SPortraitIconSet {
    const char* pszPath;
    int nRows;
    int nColumns;
    bool bTransparent;
};

// Offsets of the icon sets from iconSetBase (and of their sprites from iconSpriteBase).
constexpr int PORTRAIT_ICON_REWARD_STARS = 0;
constexpr int PORTRAIT_ICON_JOB = 1;
constexpr int PORTRAIT_ICON_GRADE = 2;
constexpr int PORTRAIT_ICON_STATUS = 3;
constexpr int PORTRAIT_ICON_RULER = 4;
constexpr int PORTRAIT_ICON_SPOUSE = 5;
constexpr int PORTRAIT_ICON_CHILD = 6;
constexpr int PORTRAIT_ICON_OTHER_FAMILY = 7;

// The eight icon sets in id order.
std::span<const SPortraitIconSet> GAME_GetPortraitIconSets();
// One of them by its offset (PORTRAIT_ICON_REWARD_STARS to PORTRAIT_ICON_OTHER_FAMILY); every dialog that
// loads one of these pictures under an id of its own takes its grid from here.
const SPortraitIconSet& GAME_GetPortraitIconSet(int nOffset);
// The small reward stars of the mini portraits: the big stars' grid.
const SPortraitIconSet& GAME_GetMiniRewardStarsSet();
// Shows the cell of a number of reward stars (1 to 5; more show five): the star pictures hold their five
// cells one under the other.
void GAME_ShowRewardStars(CDDSprite& stars, int nStars);

// The (column, row) of the grade-icon cell for a unit type and a skill percent: column by unit type
// 0 → 2, 1 → 1, 2 → 0, 3 → 4, 4 → 3 (others 0); row 0 from 90 percent, 1 from 80, 2 from 70,
// 3 from 60, else 4.
CPt2i GAME_GetSkillIconCell(int nUnitType, int nPercent);

// Longest portrait path accepted from a person's record.
constexpr size_t PORTRAIT_PATH_MAX_LENGTH = 520;

// The picture a portrait sprite shows for a portrait path: the path without its last four
// characters (".bmp"), followed by "Bttl.bmp". Empty for a path shorter than four characters or
// longer than PORTRAIT_PATH_MAX_LENGTH.
std::string GAME_GetBattlePortraitPath(std::string_view portraitPath);

// What a portrait shows of a person, filled by the caller from the person's record.
struct SPortraitPerson {
    // The person's portrait picture (CPerson::GetPortraitFileName with the child check), ".bmp".
    std::string portraitFileName;
    // The label under the portrait: the person's display name.
    std::u16string displayName;
    int nRewardStars = 0;
    // One of PORTRAIT_ICON_RULER to PORTRAIT_ICON_OTHER_FAMILY, or -1 for none
    // (GAME_GetPortraitFamilyIcon).
    int nFamilyIcon = -1;
    // -1 for none.
    int nUnitType = -1;
    // The person's skill with his unit type, in percent.
    int nUnitTypeSkill = 0;
    // High standing and the "hide grade" flag (0x2000) clear.
    bool bShowsGrade = false;
};

// The family icon of a person: the ruler icon for the ruler (job 16); for another member of the
// ruler's family the spouse or child icon, or the other-family icon (also when the clan has no
// ruler); -1 for anyone else.
int GAME_GetPortraitFamilyIcon(bool bIsRuler, bool bInRulersFamily, bool bClanHasRuler, bool bIsRulersSpouse,
                               bool bIsRulersChild);

// Builds a person's portrait sprite in the dialog at pos: the battle-size portrait picture (image set
// portraitSetId, sprite portraitSpriteId, label in the "Portrait" font) with child sprites for the
// reward stars, the family icon and the grade icon. Loads the eight icon sets (ids iconSetBase to
// iconSetBase + 7) when the dialog has none yet. A portrait path that leaves the game folder, or a
// missing picture, gives the dialog's blank picture. Null when the portrait sprite id is taken.
CDDSprite* GAME_NewPersonPortraitSprite(CDDDialog& dialog, const SPortraitPerson& person, const CPt2i& pos,
                                        int nPortraitSetID, int nPortraitSpriteID, int nIconSetBase,
                                        int nIconSpriteBase);

// Brings the reward stars and the family icon of a portrait made by GAME_NewPersonPortraitSprite (same
// bases) up to what the person shows now: the stars' cell, a new family icon; icons that no longer apply
// are hidden and stay hidden when the portrait is shown again.
void GAME_RefreshPortraitIcons(CDDDialog& dialog, CDDSprite& portrait, const SPortraitPerson& person,
                               int nIconSetBase, int nIconSpriteBase);

// What a portrait shows of a person of the campaign: his portrait picture with the child check, his
// display name, his reward stars, his family icon (job 16 is the ruler; otherwise his place in the
// family of his clan's ruler), his unit type with its skill, and the grade unless his standing is
// not high or bit 0x2000 of his ninja speciality word is set.
SPortraitPerson GAME_GetPortraitPerson(CPerson& person);
// The portrait sprite of a person of the campaign (GAME_GetPortraitPerson).
CDDSprite* GAME_NewPersonPortraitSprite(CDDDialog& dialog, CPerson& person, const CPt2i& pos, int nPortraitSetID,
                                        int nPortraitSpriteID, int nIconSetBase, int nIconSpriteBase);
