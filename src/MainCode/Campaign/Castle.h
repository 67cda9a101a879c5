// CCastle: one castle or city of the world map, its persons, stocks and owner.
#pragma once

#include "CastleResource.h"
#include "DataStructures/MyString.h"
#include "Math/Pt2i.h"
#include "PersonList.h"
#include "WorldArmyList.h"

class CCampaignData;
class CFile;
class CNation;
class CPerson;

class CCastle {
public:
    static constexpr int RESOURCE_KINDS = 6;

    CCastle();
    CCastle(const CCastle&) = delete;
    CCastle& operator=(const CCastle&) = delete;
    virtual ~CCastle();

    // A short record of the fields the campaign model keeps so far; the full castle record takes its
    // place. A failed read is logged and marks the file.
    bool Write(CFile& file) const;
    bool Read(CFile& file);

    int GetNationID() const;
    CNation* GetNation() const { return m_pNation; }
    CMyString GetName() const { return m_strName; }
    CPt2i GetPosition() const { return m_ptPosition; }
    int GetCastleType() const { return m_nCastleType; }
    bool IsCapital() const;
    CPerson* GetGovernor() const { return m_pGovernor; }

    // Takes the person in as a resident (and a general of job 1 into the general list), moving him
    // here and into the owner's clan when needed.
    bool AddPerson(CPerson* pPerson);
    // Lets a resident go (he leaves service); unless bKeepJob his former job is given back.
    int RemoveResident(CPerson* pPerson, bool bKeepJob);
    void SetGovernorById(int nId);
    int AppointGovernor(CPerson* pPerson, int nPreviousJob, int nNextJob, CCastle* pNextCastle);
    void AppointGeneral(CPerson* pPerson);
    // Hands the castle with its residents to the new clan; returns the losing clan's new capital
    // (none so far: the campaign model does not move capitals yet).
    CCastle* TransferToNation(CNation* pNewNation, double dLossesFactor, bool bByForce);
    // The person, a resident here, moves to the target castle (and into its owner's clan).
    bool SendPersonTo(CPerson* pPerson, CCastle* pTarget, CPt2i ptTarget, bool bLeaveService);

    void CollectActivePersons(CPersonList& out) const;
    void CollectPersons(CPersonList& out, bool bUsableOnly, bool bWithNinjas, int nMinimum,
                        bool bWithOrdinaryRetainers) const;
    void CollectNinjas(CPersonList& out, int nMask) const;
    CPerson* ChooseBestGovernorCandidate() const;
    // 3 for unit types 5 and 6, 1 for 7 and 8, 40 for 2, 80 otherwise.
    static int GetMaxDivisionSize(int nUnitType);
    int GetStrength() const { return m_nStrength; }

    int m_nId = -1;
    int m_nNationId = -1;
    CNation* m_pNation = nullptr;
    CMyString m_strName;
    CPerson* m_pGovernor = nullptr;
    CPersonList m_Generals;
    CPersonList m_Residents;
    CWorldArmyList m_ArmiesHome; // the world armies raised here (borrowed)
    int m_nPopulation = 0;
    CPt2i m_ptPosition;
    int m_nCastleType = 1;
    int m_nGold = 0;
    // Current and target value of each resource kind.
    int m_anResources[RESOURCE_KINDS][2] = {};
    CCastleResource m_Resource;
    int m_nSpecialUnit = -1; // -1 when the castle cannot raise its special unit
    int m_nNameListIndex = -1;
    int m_nRegion = -1;
    double m_adReligionShare[3] = {1.0, 0.0, 0.0};
    int m_nReligion = 0;
    int m_nLoyalty = 50;
    int m_nStrength = 0;
    int m_nPolicyFlags = 0;
    CCampaignData* m_pCampaign = nullptr;
};
