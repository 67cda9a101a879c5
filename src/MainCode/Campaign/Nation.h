// CNation: a clan of the campaign, its government posts, castles, armies and relations.
#pragma once

#include <map>
#include <set>

#include "CastleList.h"
#include "DataStructures/MyString.h"
#include "PersonList.h"
#include "WorldArmyList.h"

class CCampaignData;
class CCastle;
class CNationList;
class CPerson;

class CNation {
public:
    CNation() = default;
    CNation(const CNation&) = delete;
    CNation& operator=(const CNation&) = delete;
    ~CNation() = default;

    CMyString GetName() const { return m_strName; }
    CCastle* GetCapital() const { return m_Castles.FindByID(m_nCapitalId); }
    int GetCastleCount() const { return static_cast<int>(m_Castles.size()); }
    int GetPopulation() const;
    // Colour names of the ids 0 to 17; any other id gives an empty text.
    static const char* GetColorName(int nColourId);

    // The posts: each setter writes the job into the person and makes the prime minister his lord
    // (the ruler for the prime minister). A null person empties the post.
    void SetRuler(CPerson* pPerson, bool bOpenHistory);
    void SetPrimeMinister(CPerson* pPerson);
    void SetSuccessor(CPerson* pPerson);
    void SetEconomicMinister(CPerson* pPerson);
    void SetMilitaryMinister(CPerson* pPerson);
    void SetCultureMinister(CPerson* pPerson);
    // Chooses and installs a new ruler after the former one (the post must be empty).
    void MakeNewRuler(int nFormerRulerId, CPersonList candidates);
    void GetRoyalFamily(bool bWithRuler, int nFlag, CPersonList& out, bool bOtherClans, bool bChildren,
                        bool bSpouse) const;
    void CollectPersons(CPersonList& out, bool bAvailableOnly, bool bWithUnaffiliated, int nLoyaltyAbove,
                        bool bWithRetainers) const;
    // The clan's persons who would follow the person in a rebellion.
    void CollectRebelFollowers(const CPerson* pPerson, CPersonList& out) const;
    void CollectRelatedNations(CNationList& out, int nRelationFlag) const;

    // Declares war on the other clan; a declaration on a clan the player leads is also kept as a
    // relation event of the campaign for the world map to report.
    void DeclareWar(CNation* pOther, int nReason);
    int GetRelation(const CNation* pOther) const;
    void AdjustRelation(CNation* pOther, int nChange, int nReason);
    bool IsAtWarWith(const CNation* pOther) const;
    // 5 this clan, 0 at war, 4 military ally, 2 neutral; the flag is 1 << kind.
    int GetRelationKind(const CNation* pOther) const;
    int GetRelationFlag(const CNation* pOther) const { return 1 << GetRelationKind(pOther); }

    int m_nId = -1;
    CMyString m_strName;
    int m_nColourId = -1;
    int m_nFlagNumber = -1;
    bool m_bComputerLed = true;
    CPerson* m_pRuler = nullptr;
    CPerson* m_pPrimeMinister = nullptr;
    CPerson* m_pSuccessor = nullptr;
    CPerson* m_pEconomicMinister = nullptr;
    CPerson* m_pMilitaryMinister = nullptr;
    CPerson* m_pCultureMinister = nullptr;
    int m_nCapitalId = -1;
    CCastleList m_Castles;     // the clan's own castles (borrowed)
    CWorldArmyList m_ArmyList; // the clan's armies (borrowed)
    int m_nImperialFavour = 50;
    int m_nSecondPopulation = 0;
    std::map<int, int> m_Relations;
    std::set<int> m_Enemies;
    std::set<int> m_MilitaryTreaties;
    CCampaignData* m_pCampaign = nullptr;

private:
    void SetPost(CPerson*& pPost, CPerson* pPerson, int nJob);
    CPerson* ChooseFallbackRuler(int nFormerRulerId) const;
};
