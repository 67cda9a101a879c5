// CArmyDecisionScope: while the armies of a clan take their decisions of the turn, each castle's
// nearby armies, their strengths and each clan's enemies are found once. No army may move while a scope
// is open; an army raised or disbanded or a war begun or ended drops what the scope found, so the lists
// are found anew from the next question on.
#pragma once

#include <map>
#include <utility>
#include <vector>

#include "MainCode/Campaign/CastleList.h"
#include "MainCode/Campaign/WorldArmyList.h"

class CCampaignData;
class CCastle;
class CNation;
class CWorldArmy;

class CArmyDecisionScope {
public:
    // Opens the scope unless one is open already (the outer one then serves).
    explicit CArmyDecisionScope(CCampaignData& campaign);
    CArmyDecisionScope(const CArmyDecisionScope&) = delete;
    CArmyDecisionScope& operator=(const CArmyDecisionScope&) = delete;
    ~CArmyDecisionScope();

    // The castle's GetThreatRatio (with the same lists left behind for range 2); inside an open scope
    // of the castle's campaign its nearby armies of the range are searched only the first time.
    static double GetThreatRatio(CCastle& castle, int nRange);
    // Inside an open scope of the clan's campaign: the campaign's armies without a clan or of a clan
    // at war with it, and the campaign's castles of clans at war with it, in list order; else null.
    static const CWorldArmyList* FindArmiesAtWarWith(const CNation& clan);
    static const CCastleList* FindCastlesAtWarWith(const CNation& clan);
    // The first army of the campaign's list holding the person; inside an open scope of the campaign the
    // list is searched again only after a change or once the army found no longer holds the person.
    static CWorldArmy* FindArmyOfPerson(const CCampaignData& campaign, int nPersonId);
    // An army of the campaign raised or disbanded, or a war of its clans begun or ended: an open scope of
    // the campaign forgets what it found (lists it handed out before are no longer valid).
    static void NoteChange(const CCampaignData& campaign);
    // A person of the campaign put into an army: an open scope of the campaign forgets the armies of
    // persons it found.
    static void NotePersonJoined(const CCampaignData* pCampaign);

private:
    // The armies of the castle's clan and of clans at war with it within the range, in list order.
    struct SNearby {
        std::vector<CWorldArmy*> own;
        std::vector<CWorldArmy*> hostile;
        std::vector<int> anOwnStrength;
        std::vector<int> anHostileStrength;
    };
    const SNearby& FindNearby(const CCastle& castle, int nRange);

    CCampaignData* m_pCampaign;
    bool m_bOpen;
    // Keyed by castle id and range.
    std::map<std::pair<int, int>, SNearby> m_Nearby;
    // Keyed by clan id.
    std::map<int, CWorldArmyList> m_ArmiesAtWar;
    std::map<int, CCastleList> m_CastlesAtWar;
    // Keyed by person id.
    std::map<int, CWorldArmy*> m_ArmyOfPerson;
};
