// The treaties page's clans: the list of clan ids in the order of the last sort, the figures of each
// row, the ranking panel's partners and troops, and the treaties dialog's opening and answer.
#pragma once

#include <array>
#include <vector>

#include "MainCode/Palace/PalaceSteps.h"

class CPalaceClanList {
public:
    // The campaign's clans, in its order.
    void Build(const CCampaignData& campaign);
    // Columns 0 name, 1 ruler, 2 cities, 3 generals, 4 armies; stable. Returns the new row of the chosen
    // clan (-1 when it is not listed), so that a sort keeps the clan, not the row.
    int Sort(const CCampaignData& campaign, int nColumn, bool bAscending, int nChosenId);
    // The clan of the row; null when the row is outside the list or the clan is gone (logged).
    CNation* GetClan(const CCampaignData& campaign, int nRow) const;
    int GetRowOfClan(int nId) const;
    const std::vector<int>& GetIds() const { return m_Ids; }
    int GetCount() const { return static_cast<int>(m_Ids.size()); }

private:
    std::vector<int> m_Ids;
};

struct SPalaceClanFigures {
    int nCities = 0;
    int nGenerals = 0; // living adult commanders (generals, rulers, governors) in the clan's cities
    int nArmies = 0;   // the clan's own armies and those of its cities
};
SPalaceClanFigures PALACE_GetClanFigures(const CNation& nation);

// At most three clans whose relation towards the clan matches the flag (1 at war, 16 military
// treaty), strongest first.
std::vector<int> PALACE_GetClanPartners(const CCampaignData& campaign, const CNation& nation, int nRelationFlag);

// The troops of the clan's cities: light infantry, heavy infantry, archers, cavalry, riflemen, supplies.
std::array<int, 6> PALACE_GetClanTroops(const CNation& nation);

// The make-treaty button with the focus clan: 1 the player's own clan (its message is shown), -1
// nothing to open (no such clan), 0 the treaties dialog is to be opened with *ppNegotiator (the ruler
// when he is a present living adult, else null).
int PALACE_CheckMakeTreaty(const CCampaignData& campaign, CPalaceSink& sink, int nFocusClanId,
                           CPerson** ppNegotiator);

// After the treaties dialog: a negotiator with job flag 8 lost dies and the relation with the clan
// falls by 100 (message 2758); one who was used is away.
void PALACE_AnswerTreaties(CCampaignData& campaign, CPalaceSink& sink, int nClanId, int nNegotiatorId, bool bLost,
                           bool bUsed);
