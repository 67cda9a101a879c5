// CCampaignData: one campaign's whole state (the fields and operations the model keeps so far).
#pragma once

#include <map>

#include "CastleList.h"
#include "CastleSiteList.h"
#include "DataStructures/PathMapInformation.h"
#include "HistoryList.h"
#include "JobList.h"
#include "NationList.h"
#include "NationRelationEventList.h"
#include "PersonList.h"
#include "SpecialItemList.h"
#include "System/Date.h"
#include "WorldArmyList.h"
#include "WrldInfluenceMap.h"

class CCampaignListener;
class CPerson;
class CWorldArmy;

class CCampaignData {
public:
    explicit CCampaignData(int nCampaignId = -1);
    CCampaignData(const CCampaignData&) = delete;
    CCampaignData& operator=(const CCampaignData&) = delete;
    ~CCampaignData();

    // Empties the castle, person, clan, site, job, army and history lists (deleting their elements with
    // bDelete) and resets the date and the ids issued.
    void Clear(bool bDelete);

    // The listener of the current mode, or the record's own one that ignores every report.
    CCampaignListener* GetListener();
    void SetListener(CCampaignListener* pListener, bool bOwned);

    // A person with full defaults and the given id (-1: the next free id), appended to the persons.
    CPerson* CreateNewPerson(int nId);
    // Takes the army out of its castle, its clan and the campaign, tells the listener and deletes it.
    void DestroyWorldArmy(CWorldArmy* pArmy);
    // After loading: back pointers, then every stored id turned into its object.
    void ConvertLinkIDsToRealPointers();
    int GetYear() const { return m_CampaignMonth.GetYear(); }

    CCastleList m_CastleList;
    CPersonList m_PersonList;
    CNationList m_NationList;
    CCastleSiteList m_SiteList;
    CJobList m_JobList;
    int m_nPlayerNationID = -1;
    CWorldArmyList m_ArmyList;
    CHistoryList m_HistoryList;
    CDate m_CampaignMonth;
    int m_nLastPersonID = 10000;
    CSpecialItemList m_SpecialItemList;
    CWrldInfluenceMap m_InfluenceMap;
    CPathMapInformation m_LandPathMap;
    CPersonList m_ChangedPersons; // persons whose display the world map refreshes (borrowed)
    int m_nPendingDeathID = -1;   // the player's ruler who died, -1 until one dies
    int m_anAlertFlags[2] = {};
    CNationRelationEventList m_RelationEvents;
    int m_nCampaignID;

private:
    CCampaignListener* m_pListener = nullptr;
    bool m_bOwnsListener = false;
};
