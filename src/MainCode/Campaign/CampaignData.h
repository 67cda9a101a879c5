// CCampaignData: one campaign's whole state: castles, persons, clans, armies, jobs, history, items,
// events, the date and the small values the modes keep between turns; its record and link pass.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "MainCode/Campaign/CastleList.h"
#include "MainCode/Persons/CastleSiteList.h"
#include "DataStructures/MyString.h"
#include "DataStructures/PathMapInformation.h"
#include "DataStructures/UIntMap.h"
#include "MainCode/Campaign/EventDatabase.h"
#include "MainCode/Campaign/HistoryList.h"
#include "MainCode/Campaign/JobList.h"
#include "Math/IntList.h"
#include "Math/Pt2i.h"
#include "MainCode/Campaign/NationList.h"
#include "MainCode/Persons/NationRelationEventList.h"
#include "MainCode/Persons/PersonList.h"
#include "MainCode/Persons/SpecialItemList.h"
#include "System/Date.h"
#include "MainCode/Campaign/WorldArmyList.h"
#include "MainCode/Campaign/WrldAnimatedObjList.h"
#include "MainCode/Campaign/WrldInfluenceMap.h"
#include "MainCode/Campaign/WrldTerrainMapInfo.h"

class CCampaignListener;
class CCastle;
class CJob;
class CNation;
class CPerson;
class CWorldArmy;

class CCampaignData {
public:
    static constexpr int32_t CAMPAIGN_VERSION = 139;
    static constexpr int32_t OLDEST_CAMPAIGN_VERSION = 100;
    static constexpr int FIRST_PLAYED_PERSON_ID = 10000;
    static constexpr int WORLD_WIDTH = 5175;
    static constexpr int WORLD_HEIGHT = 3075;
    static constexpr int WORLD_CELL_SIZE = 15;
    static constexpr int RANDOM_ORDER_SIZE = 14;

    explicit CCampaignData(int nCampaignId = -1);
    CCampaignData(const CCampaignData&) = delete;
    CCampaignData& operator=(const CCampaignData&) = delete;
    ~CCampaignData();

    // Empties the castle, person, clan, site, job, army and history lists (deleting their elements with
    // bDelete), the event database, the texts, the army-cell index and the released colours, and
    // resets the date and the ids issued; forgets the listener.
    void Clear(bool bDelete);

    // The listener of the current mode, or the record's own one that ignores every report.
    CCampaignListener* GetListener();
    void SetListener(CCampaignListener* pListener, bool bOwned);

    // New records with the given id or (-1) the next free one, added to the campaign.
    CPerson* CreateNewPerson(int nId);
    CNation* CreateNewNation(int nId);
    CWorldArmy* CreateNewWorldArmy(int nId);
    // The job goes to the front of the job list.
    CJob* CreateNewJob(CPerson* pPerson, int nMissionType, int nTargetId, int nId);

    // The leader founds a clan (CampaignNewClan.cpp) with the castles that follow him, at war with his
    // old clan; null when his clan is unknown or no castle follows. An id in use gives the next free.
    CNation* CreateANewNation(CPerson* pLeader, int nRebelBonus, CCastleList* pCastles, int nUnused,
                              const char* pszName, int nId);

    // Takes the clan out of the campaign (its persons go to their castles' owners) and deletes it.
    void RemoveNation(CNation* pNation, CNation* pConqueror);
    // Takes the army out of its castle, every clan and castle list, the cell index and the campaign,
    // tells the listener and deletes it.
    void DestroyWorldArmy(CWorldArmy* pArmy);

    // The index of armies by grid cell (-1: the army's own cell).
    void AddArmyToCell(CWorldArmy* pArmy, int nCell);
    void RemoveArmyFromCell(CWorldArmy* pArmy, int nCell);
    bool GetArmiesInCell(int nCell, CWorldArmyList& out) const;
    void CycleArmiesInCell(int nCell, CWorldArmy* pArmy, bool bBackwards);

    // Colours and banners for the clans, releasing colours given up more than 3 months ago.
    void RefreshNationColors();
    int GetRandomSeed() const { return m_nRandomSeed; }
    // A draw from lo to hi on stream 2 seeded with the campaign's seed.
    int TurnRandom(int nLo, int nHi) const;
    // Months from year -50000, month 0, to the date.
    static int GetAbsoluteMonth(const CDate& date);

    // Version 139. False when any write failed.
    bool Write(CFile& file);
    // Versions 100 to 139 into a newly constructed record, then the link pass. A version outside
    // them, a broken sub-record, a duplicate id or a record cut short is a failed load (logged with
    // the record and the file offset; the file is marked): the caller discards the record.
    bool Read(CFile& file);
    void SetBackPointers();
    // Stored ids to objects, rebuilt indexes and lists, repairs. False on duplicate ids.
    bool ConvertLinkIDsToRealPointers();
    int GetYear() const { return m_CampaignMonth.GetYear(); }

    // A reign record of the clan's ruler from today, in the campaign's and the ruler's lists.
    void OpenReignRecord(CNation* pNation);

    // The calendar (CampaignTimeStep.cpp): each month the check, the date, births, coming of age and
    // deaths of old age, and the check again.
    void AdvanceMonths(int nCount);
    // Each clan's turn update in clan-list order (a clan removed meanwhile is skipped), the persons'
    // family ties indexed once for all of them.
    void UpdateClanTurns();
    // The computer's turn of every clan (CampaignComputerTurn.cpp): the clans' turn updates, then clan
    // by clan its computer-controlled byte, its foreign policy (a war it declares on the player
    // included) and its AI turn. force lets the computer govern the player's clan too.
    void RunComputerTurn(bool bForce);
    // Its part after the turn updates: clan by clan the computer-controlled byte, foreign policy and AI turn.
    void RunClanAITurns(bool bForce);
    void CheckNewborns();
    void CheckComingOfAge() { CheckComingOfAge(nullptr); }
    void CheckNaturalDeaths();
    // In 10000ths: the monthly chance of a person of the age to die of old age (10000 and more: sure).
    static long long GetNaturalDeathChance(int nAge);
    // Repairs what drifted out of line and logs what it leaves (CampaignConsistency.cpp); always true.
    bool CheckConsistency();

    using CArmyCellIndex = std::map<int, std::unique_ptr<CWorldArmyList>>;
    CArmyCellIndex m_ArmiesByCell;
    // Changes with every change of m_ArmiesByCell made through this class; no two campaigns share a value, so
    // a reader that keeps what it read under one revision knows when to read the index again.
    uint64_t GetArmyCellRevision() const { return m_nArmyCellRevision; }
    // Entries of cells left empty, with their lists, kept for the next cell an army enters: an army moving
    // from cell to cell allocates nothing.
    std::vector<CArmyCellIndex::node_type> m_SpareArmyCells;
    uint64_t m_nArmyCellRevision = 0;
    void NoteArmyCellChange();
    CUIntMap m_ReleasedColors;
    CCastleList m_CastleList;
    CPersonList m_PersonList;
    CNationList m_NationList;
    CCastleSiteList m_SiteList;
    CJobList m_JobList;
    CMyString m_Texts[10][4];
    int m_nPlayerNationID = -1;
    int m_nCurrentNationID = -1;
    int m_nStartChoice = 1;
    int m_nExtraValue1 = -1;
    int m_nExtraValue2 = -1;
    uint8_t m_bExtraFlag = 0;
    CWorldArmyList m_ArmyList;
    CHistoryList m_HistoryList;
    CDate m_CampaignMonth;
    int m_nLastPersonID = FIRST_PLAYED_PERSON_ID;
    int m_nLastNationID = -1;
    CMyString m_sText1;
    CMyString m_sText2;
    CMyString m_sText3;
    CEventDatabase m_EventDatabase;
    CSpecialItemList m_SpecialItemList;
    CWrldInfluenceMap m_InfluenceMap;
    CPathMapInformation m_LandPathMap;
    CPathMapInformation m_SeaPathMap;
    CWrldTerrainMapInfo m_TerrainMapInfo;
    CPersonList m_ChangedPersons; // persons whose display the world map refreshes (borrowed)
    int m_nPendingDeathID = -1;   // a dead person of the player's clan the world map has still to show
    int m_nArmiesMade = 0;        // world armies made by CreateNewWorldArmy (kept by the record since version 139)
    uint8_t m_bStoredFlag = 0;
    CIntList m_RandomOrder;
    uint8_t m_bOldAgeWarningShown = 0;
    int m_SetupValues[4] = {};
    int m_EventWords[4] = {};
    int m_nSpecialFlags = 0;
    CPt2i m_EventPoint;
    int m_nEventPointValue = 0;
    CWrldAnimatedObjList m_AnimatedObjects;
    uint8_t m_EventFlagsA[33] = {};
    CDate m_EventMonth;
    int m_nEventValue1 = -1;
    uint8_t m_EventFlagsB[45] = {};
    int m_nEventValue2 = -1;
    uint8_t m_EventFlagsC[29] = {};
    int m_nRandomSeed = 0;
    CNationRelationEventList m_RelationEvents;
    int m_nEventValue3 = 0;
    int m_AfterBattleTotals[4] = {};
    int m_nCampaignID;

    // The world map's scripted events under their own names: the event words and values of the record.
    int& m_nGeneralQuestionFlags = m_EventWords[0];
    int& m_nGeneralEventFlags = m_EventWords[1];
    int& m_nClanEventFlagsA = m_EventWords[2];
    int& m_nClanEventFlagsB = m_EventWords[3];
    // Bit 0x100 (spot 9, asked) also keeps the player's ruler from dying of old age.
    int& m_nHiddenSpotFlags = m_nSpecialFlags;
    int& m_nMarchArmyId = m_nEventValue1;
    int& m_nClanEventYear = m_nEventValue2;
    int& m_nOkehazamaChance = m_nEventValue3;
    // Bytes only the answers set and nothing reads; the record has no place for them.
    uint8_t& m_bTreasureTaken = m_EventFlagsC[0];
    uint8_t& m_bAdoptionRefused1 = m_EventFlagsC[1];
    uint8_t& m_bAdoptionRefused2 = m_EventFlagsC[2];
    // The evil-ruler events come switched on or off with the campaign's record; the question at the death
    // of clan 11's ruler is asked at most once while the map runs.
    uint8_t& m_bEvilFactorEvents = m_bStoredFlag;
    uint8_t& m_bDeathQuestionAsked = m_EventFlagsC[3];

private:
    bool ReadField(CFile& file, int nField, int nVersion);
    bool ReadOldField(CFile& file, int nField);
    void LinkClan(CNation* pNation);
    void RepairJobFlags();
    void FillRandomOrder();
    void CheckClans();
    void ChooseRebelCastles(CPerson& leader, CNation& old, int nRebelBonus, CCastleList& joining);
    void HandOverRebelCastles(CPerson& leader, CNation& clan, CCastle* pOldCapital, const CCastleList& joining);
    // A living person the month's deaths of old age draw for, with his age this month.
    struct SAgedPerson {
        int nId;
        int nAge;
    };
    // With pOld, also the persons (in list order) the deaths of old age would draw for as the pass found
    // them; true when nobody came of age, so that they still stand after the pass.
    bool CheckComingOfAge(std::vector<SAgedPerson>* pOld);
    // The draws of the deaths of old age for those persons, in their order; the dying die after them.
    void LetOldAgeTake(const std::vector<SAgedPerson>& old);
    struct SCheckIndex;
    void CheckPerson(CPerson& person, SPersonHot& hot, std::vector<int>& removed, const SCheckIndex& index);
    void LetDie(const std::vector<int>& ids, int nCause);
    void ReleaseFromHousehold(CPerson& person, CCastle* pCastle, const CPerson* pSpouse);
    void CheckPersonsArmy(CPerson& person, CCastle* pCastle, CWorldArmy* pArmy);
    void CheckSpecialItems();

    CCampaignListener* m_pListener = nullptr;
    bool m_bOwnsListener = false;
};
