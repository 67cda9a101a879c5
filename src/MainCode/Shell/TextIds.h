// Text-id tables: the text-block index or text key of a job, a title, a background, a clan and the
// settings of the multiplayer screens.
#pragma once

class CCampaignData;
class CLocalTextManager;
class CPerson;
class CTextBlock;

// The text index of a person's job value: 1 (general) gives 2714 when the person leads one of the
// world armies of his base castle, else 2713; 2 → 2715, 4 → 2978, 8 → 2716, 16 → 2717, 32 → 2718;
// anything else 2719.
int GAME_GetJobTextIndex(int nJob, bool bLeadsArmyOfBaseCastle);
// The same for a person of the campaign: his job value, and whether an army raised at his base castle
// (the campaign's castle with his base castle id) has him as its leader. Without a campaign or such a
// castle he leads none.
int GAME_GetJobTextIndex(const CPerson& person, const CCampaignData* pCampaign);
// The text key of a title 0 to 8; null for any other title.
const char* GAME_GetTitleTextKey(int nTitle);
// The text block of a title's key; null for a title without a key.
CTextBlock* GAME_GetTitleText(int nTitle, CLocalTextManager& texts);
// The text key of a person's background 0 to 11; null for any other value.
const char* GAME_GetBackgroundTextKey(int nBackground);

// Text indexes of the multiplayer screens; -1 for any other argument.
int GAME_GetMultiplayerSettingTextIndex(int nSetting);
int GAME_GetMultiplayerChoiceTextIndex(int nChoice);
int GAME_GetMultiplayerSideTextIndex(int nSide);
int GAME_GetMultiplayerLevelTextIndex(int nLevel);
// The three playable clans 9, 12 and 22.
int GAME_GetClanTextIndex(int nClanID);
