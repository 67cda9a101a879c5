// CNationAssessment: a clan's strategic picture of the campaign, refilled every turn, and its record.
#pragma once

#include <cstdint>
#include <map>

#include "System/Date.h"
#include "MainCode/Campaign/WorldArmyList.h"

class CCastleList;
class CCastleSiteList;
class CFile;
class CNationList;
class CPersonList;
class CWorldArmy;

class CNationAssessment {
public:
    static constexpr int32_t ASSESSMENT_VERSION = 2;
    static constexpr int KIND_COLUMNS = 7;

    CNationAssessment() = default;
    CNationAssessment(const CNationAssessment&) = delete;
    CNationAssessment& operator=(const CNationAssessment&) = delete;
    virtual ~CNationAssessment() = default;

    // The values of a new turn; the three army lists are emptied (no army is deleted).
    void Reset();
    // Columns 0 to 5 of the blended row from the castle strength, food limit and governor rows.
    void ComputeBlend(double dW0, double dW2, double dW3);
    // Replaces the problem word by the situation code of the castle strength row.
    void SetSituationCode(int nMode, double dFactor);
    void SetCampaignLists(CPersonList* pPersons, CNationList* pNations, CCastleSiteList* pSites,
                          CCastleList* pCastles);

    // Version 2.
    bool Write(CFile& file) const;
    // Versions 1 and 2 (version 1 held whole armies: they are read and dropped). Another version or
    // a record cut short is a failed read (logged, file marked).
    bool Read(CFile& file);
    // The three army lists from their stored ids (second, third, first).
    void ConvertLinkIDsToRealPointers(const std::map<int, CWorldArmy*>& armies);

    int GetCastleStrength() const { return m_anCastleStrength[5]; }
    int GetBlendedStrength() const { return m_anBlendedStrength[5]; }
    bool operator==(const CNationAssessment& other) const;

    CPersonList* m_pPersonList = nullptr;
    CNationList* m_pNationList = nullptr;
    CCastleSiteList* m_pSiteList = nullptr;
    CCastleList* m_pCastleList = nullptr;
    CDate m_SpareDate;
    int m_nStoredA = 0;
    int m_nSpare = 0;
    int m_anStored[4] = {};
    int m_nStrongestStrength = 0;
    int m_nWeakestStrength = 9999999;
    int m_nStrongestNationId = 0;
    int m_nWeakestNationId = 9999999;
    int m_nStoredB = 0;
    int m_nFirstWarTarget = -1;
    int m_nStoredC = -1;
    int m_nStoredD = 0;
    int m_nSecondWarTarget = -1;
    int m_anStoredE[5] = {};
    int m_nStoredF = 0;
    int m_nStoredG = 0;
    int m_nProblemFlags = 0;
    int m_anCastleStrength[KIND_COLUMNS] = {};
    int m_anArmyStrength[KIND_COLUMNS] = {};
    int m_anFoodLimit[KIND_COLUMNS] = {};
    int m_anGovernorPopularity[KIND_COLUMNS] = {};
    int m_anBlendedStrength[KIND_COLUMNS] = {};
    CWorldArmyList m_FirstArmies;
    CWorldArmyList m_SecondArmies;
    CWorldArmyList m_ThirdArmies;
    int m_nVersion = 0;
};
