// Governors and generals from the palace: the governor change and the general posting with their
// warnings and rebellions, the cost of moving a governor, the drop test and the answer of the cost
// question on the cities page, and the candidates for the post.
#pragma once

#include "MainCode/Palace/PalaceSteps.h"

class CPersonList;

#include "MainCode/Palace/PalaceQuestions.h"

// The rebellion message of a job (2916, 2948, 3005, 3004, 3006, 3007 by the first of the bits 32, 64,
// 256, 512, 1024, 16384 it holds); -1 for a job without them.
int PALACE_GetRebellionText(int nJob);

// Makes the person governor of the city. Stops at a warning (result 0) while a check is on and the
// change is a demotion or may make someone rebel; otherwise carries it out and pays the cost (only
// when the appointment happened). The result of CCastle::AppointGovernor, or 0 when it stopped or
// changed nothing; a person or former governor without a clan refuses (0, logged).
int PALACE_ChangeGovernor(CCampaignData& campaign, CPalaceSink& sink, CCastle& city, CPerson* pPerson, bool bCheckNew,
                          bool bCheckFormer, int nJob, CCastle* pCastle, int nCost);

// Makes the person a general of the city; true when he became one.
bool PALACE_PostAsGeneral(CCampaignData& campaign, CPalaceSink& sink, CCastle& city, CPerson& person,
                          int nOtherPersonId, bool bWarn);

// The answer yes of a warning: the step again with the answered check off. An object gone meanwhile
// drops the answer (logged). Result as the step's (true for a general posted).
int PALACE_AnswerWarning(CCampaignData& campaign, CPalaceSink& sink, const SPalaceWarning& warning);

// Gold for making the person governor of the target: whole hundreds, half again for the ruler.
int PALACE_GetGovernorMoveCost(const CPerson& person, const CCastle* pFrom, const CCastle& target);

// The drop of a candidate on a city: the text index of the refusal (3882, 3784, 3785), or 0 when the
// cost question is to be asked; then *peQuestion is the ruler's or another person's move.
int PALACE_CheckGovernorDrop(const CCampaignData& campaign, const CPerson& person, const CCastle& city,
                             EPalaceQuestion* peQuestion);

// The answer yes of the cost question (person id, city id, cost as stored): too little gold, a
// governor who cannot be replaced, or the governor change. Result as PALACE_ChangeGovernor's.
int PALACE_AnswerGovernorMove(CCampaignData& campaign, CPalaceSink& sink, int nPersonId, int nCityId, int nCost);

// The clan's candidates for a governor's post, in the clan's order.
bool PALACE_IsGovernorCandidate(CPerson& person);
void PALACE_CollectGovernorCandidates(const CNation& nation, CPersonList& out);
