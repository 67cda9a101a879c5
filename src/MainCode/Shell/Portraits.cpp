// Portraits of persons: icon sets, battle-size portrait paths, grade-icon cells.
#include "Portraits.h"

namespace {

const SPortraitIconSet s_iconSets[] = {
    {"images\\cmn\\cmn_icon_GoldRewardStar.bmp", 5, 1, true},
    {"images\\cmn\\cmn_icon_JobType.bmp", 1, 15, false},
    {"images\\cmn\\cmn_icon_DivType.bmp", 5, 5, true},
    {"images\\cmn\\cmn_icon_bigPortraitStatus.bmp", 20, 5, true},
    {"images\\cmn\\cmn_icon_bigRuler.bmp", 1, 1, true},
    {"images\\cmn\\cmn_icon_bigSpouse.bmp", 1, 1, true},
    {"images\\cmn\\cmn_icon_bigChild.bmp", 1, 1, true},
    {"images\\cmn\\cmn_icon_bigOtherRoyalFamilyMember.bmp", 1, 1, true},
};

} // namespace

std::span<const SPortraitIconSet> GAME_GetPortraitIconSets() { return s_iconSets; }

std::string GAME_GetBattlePortraitPath(std::string_view portraitPath)
{
    if (portraitPath.size() < 4 || portraitPath.size() > PORTRAIT_PATH_MAX_LENGTH) return {};
    return std::string(portraitPath.substr(0, portraitPath.size() - 4)) + "Bttl.bmp";
}

CPt2i GAME_GetSkillIconCell(int nUnitType, int nPercent)
{
    static const int s_columns[] = {2, 1, 0, 4, 3};
    const int nColumn = nUnitType >= 0 && nUnitType < 5 ? s_columns[nUnitType] : 0;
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
