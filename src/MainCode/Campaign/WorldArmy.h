// CWorldArmy: an army or fleet on the world map, its persons and home castle.
#pragma once

#include "Math/Pt2i.h"
#include "PersonList.h"

class CCampaignData;
class CCastle;
class CNation;
class CPerson;

class CWorldArmy {
public:
    CWorldArmy() = default;
    CWorldArmy(const CWorldArmy&) = delete;
    CWorldArmy& operator=(const CWorldArmy&) = delete;
    ~CWorldArmy() = default;

    CNation* GetNation() const;
    int GetNationID() const { return m_nNationId; }
    CPt2i GetPosition() const { return m_ptPosition; }
    // Takes the person out of the army; an army left empty is destroyed when asked (the object no
    // longer exists afterwards).
    void RemovePerson(CPerson* pPerson, bool bDestroyWhenEmpty);

    int m_nId = -1;
    int m_nKind = 0; // 0 land army, 1 fleet
    int m_nNationId = -1;
    int m_nLeaderId = -1;
    CPersonList m_Persons;
    CCastle* m_pBaseCastle = nullptr;
    CPt2i m_ptPosition;
    CCampaignData* m_pCampaign = nullptr;
};
