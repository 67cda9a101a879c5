// CCampaignListener: how the campaign data reports deaths, births, coming of age and removed armies.
#pragma once

class CPerson;
class CWorldArmy;

class CCampaignListener {
public:
    virtual ~CCampaignListener() = default;
    virtual void OnPersonDied(CPerson* pPerson, int nCause) = 0;
    virtual void OnPersonComingOfAge(CPerson* pPerson) = 0;
    virtual void OnBabyBorn(CPerson* pPerson) = 0;
    virtual void OnWorldArmyRemoved(CWorldArmy* pArmy) = 0;
};
