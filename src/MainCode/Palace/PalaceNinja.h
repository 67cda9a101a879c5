// Ninja missions sent from the palace: the target's question and the mission.
#pragma once

#include <cstdint>

#include "MainCode/Palace/PalaceSteps.h"

class CJob;

// The drop of a ninja on a city or an army: the message for one of the player's own (3512 city,
// 3519 army), or 0 and the introduction of the mission question: 3525 / 3527 a friendly clan,
// 3526 / 3528 a clan war could be declared on, else 3517 / 3524.
int PALACE_CheckNinjaTarget(const CCampaignData& campaign, const CNation* pTargetClan, bool bArmy, int* pnIntro);

// Whether a question's tag is the introduction of a mission against a city or an army.
bool PALACE_IsNinjaCityTag(int nTag);
bool PALACE_IsNinjaArmyTag(int nTag);

// The mission bit of the chosen option (1 to 4); 0 for another option.
uint32_t PALACE_GetNinjaMissionKind(bool bArmy, int nOption);

// The chosen mission: refusals (3997 too little gold, 3625 a spy already there or an army already
// delayed) as messages; otherwise the job is made, carried out at once and paid, and its report goes
// to the sink. The job, or null when none was started (an object gone: logged).
CJob* PALACE_StartNinjaMission(CCampaignData& campaign, CPalaceSink& sink, int nNinjaId, bool bArmy, int nTargetId,
                               int nOption);

// The text key of the ninja's present mission: available, the latest job's kind, or "" for none.
const char* PALACE_GetNinjaMissionKey(const CPerson& ninja);
