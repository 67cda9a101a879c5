// Text-id tables of jobs, titles, backgrounds, clans and multiplayer settings.
#include "MainCode/Shell/TextIds.h"

#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "Engine/LocalTextManager.h"
#include "MainCode/Persons/Person.h"

namespace {

// Turns game values into text-block indexes or text keys through constant tables. Jobs, clans and
// multiplayer values are searched in lists of value and index pairs, where a miss gives the
// default named by the calling function. Titles and backgrounds count up from 0 and index arrays
// of keys directly, where a miss gives null. For a person, the campaign is first asked whether he
// leads an army of his base castle, and the answer goes to the plain job lookup.
struct SIndexPair {
    int nValue;
    int nTextIndex;
};

// The table's length is deduced from the array, so a new row is searched without changing a count.
// The first matching row wins.
template <size_t N>
int FindIndex(const SIndexPair (&pairs)[N], int nValue, int nDefault)
{
    for (const SIndexPair& pair : pairs)
        if (pair.nValue == nValue) return pair.nTextIndex;
    return nDefault;
}

// Both bounds are tested before the array is indexed, so a negative value gives null too.
template <size_t N>
const char* KeyAt(const char* const (&keys)[N], int nValue)
{
    return nValue >= 0 && nValue < static_cast<int>(N) ? keys[nValue] : nullptr;
}

// Job 1 has no row because its text depends on more than the value. Values are compared whole, not
// bit by bit: 6 matches neither 2 nor 4.
const SIndexPair s_jobs[] = {{2, 2715}, {4, 2978}, {8, 2716}, {16, 2717}, {32, 2718}};

// The position is the title number, so entries must not be reordered or removed. Titles 2, 3 and 5
// share one key.
const char* const s_titleKeys[] = {
    "LOCALTEXT_VRS_WRLD_TITLE_EMPEROR", "LOCALTEXT_VRS_WRLD_TITLE_SHOUGON", "LOCALTEXT_VRS_WRLD_TITLE_MIN",
    "LOCALTEXT_VRS_WRLD_TITLE_MIN",     "LOCALTEXT_VRS_WRLD_TITLE_CHIEF_MIN", "LOCALTEXT_VRS_WRLD_TITLE_MIN",
    "LOCALTEXT_VRS_WRLD_TITLE_SHOUHO",  "LOCALTEXT_VRS_WRLD_TITLE_SAMURAI", "LOCALTEXT_VRS_WRLD_TITLE_PEASANT",
};

const char* const s_backgroundKeys[] = {
    "LOCALTEXT_VRS_BACKGROUND_NOBLE",    "LOCALTEXT_VRS_BACKGROUND_GOVERNMENT_OFFICIAL",
    "LOCALTEXT_VRS_BACKGROUND_MINISTER", "LOCALTEXT_VRS_BACKGROUND_SAMURAI",
    "LOCALTEXT_VRS_BACKGROUND_PEASANT",  "LOCALTEXT_VRS_BACKGROUND_MONK",
    "LOCALTEXT_VRS_BACKGROUND_GUARDIAN", "LOCALTEXT_VRS_BACKGROUND_NINJA",
    "LOCALTEXT_VRS_BACKGROUND_MERCHANT", "LOCALTEXT_VRS_BACKGROUND_MASTER_SWORDSMAN",
    "LOCALTEXT_VRS_BACKGROUND_MAGISTRATE", "LOCALTEXT_VRS_BACKGROUND_PIRATE",
};

// The indexes do not rise with the values (setting 2 gives 2853, 3 gives 2852), so they cannot be
// computed from a base.
const SIndexPair s_settings[] = {{0, 2854}, {1, 2855}, {2, 2853}, {3, 2852}, {4, 3126}};
const SIndexPair s_choices[] = {{0, 3909}, {1, 3910}};
const SIndexPair s_sides[] = {{0, 3911}, {1, 3912}};
const SIndexPair s_levels[] = {{1, 3913}, {2, 3915}, {3, 3914}};
const SIndexPair s_clans[] = {{9, 3918}, {12, 3916}, {22, 3917}};

} // namespace

int GAME_GetJobTextIndex(int nJob, bool bLeadsArmyOfBaseCastle)
{
    // Must come before the search, which would give 2719 for job 1.
    if (nJob == 1) return bLeadsArmyOfBaseCastle ? 2714 : 2713;
    return FindIndex(s_jobs, nJob, 2719);
}

int GAME_GetJobTextIndex(const CPerson& person, const CCampaignData* pCampaign)
{
    const CCastle* pBaseCastle = pCampaign ? pCampaign->m_CastleList.FindByID(person.m_nBaseCastleId) : nullptr;
    // The castle is tested first, so a missing campaign or castle ends here as "leads none".
    const bool bLeadsArmy = pBaseCastle && pBaseCastle->m_ArmiesHome.FindByLeader(person.m_nId);
    return GAME_GetJobTextIndex(person.m_nJob, bLeadsArmy);
}

const char* GAME_GetTitleTextKey(int nTitle) { return KeyAt(s_titleKeys, nTitle); }

CTextBlock* GAME_GetTitleText(int nTitle, CLocalTextManager& texts)
{
    const char* pszKey = GAME_GetTitleTextKey(nTitle);
    return pszKey ? texts.GetTextBlockByTag(pszKey) : nullptr;
}

const char* GAME_GetBackgroundTextKey(int nBackground) { return KeyAt(s_backgroundKeys, nBackground); }

int GAME_GetMultiplayerSettingTextIndex(int nSetting) { return FindIndex(s_settings, nSetting, -1); }

int GAME_GetMultiplayerChoiceTextIndex(int nChoice) { return FindIndex(s_choices, nChoice, -1); }

int GAME_GetMultiplayerSideTextIndex(int nSide) { return FindIndex(s_sides, nSide, -1); }

int GAME_GetMultiplayerLevelTextIndex(int nLevel) { return FindIndex(s_levels, nLevel, -1); }

int GAME_GetClanTextIndex(int nClanID) { return FindIndex(s_clans, nClanID, -1); }
