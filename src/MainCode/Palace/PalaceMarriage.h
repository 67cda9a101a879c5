// Marriages arranged from the palace: the obstacles, the other clan's decision and what follows.
#pragma once

#include "MainCode/Palace/PalaceSteps.h"

// The drop of a family member (M) on a person (P): 0 the proposal is to be asked, else the refusal:
// the message to show (the obstacles' lines, or one text: 3685, 3706, 3993, 3994).
int PALACE_CheckMarriageDrop(const CCampaignData& campaign, const CPerson& member, const CPerson& person,
                             bool bRowDisabled, SPalaceMessage& refusal);

// The clan may marry into clan 4: its person in charge's standing is below 5.
bool PALACE_CanMarryIntoClanFour(const CNation& nation);

// The other clan's answer to a proposal of the proposing clan's person: the same clan always
// accepts; otherwise one main-stream draw against the chance, lowered by each earlier proposal.
bool PALACE_AcceptsMarriage(const CNation& receiver, const CNation& proposer, const CPerson& proposing);

// The answer yes of the proposal (P by id, M by id): the decision, the marriage and the relations;
// the outcome's message goes to the sink. 1 married, 0 refused, -1 a person or clan gone (logged).
int PALACE_AnswerMarriage(CCampaignData& campaign, CPalaceSink& sink, int nPersonId, int nMemberId);
