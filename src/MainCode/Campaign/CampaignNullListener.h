// CCampaignNullListener: the listener used while no mode has registered one; it ignores every report.
#pragma once

#include "MainCode/Campaign/CampaignListener.h"

class CCampaignNullListener : public CCampaignListener {
public:
    void OnPersonDied(CPerson*, int) override {}
    void OnPersonComingOfAge(CPerson*) override {}
    void OnBabyBorn(CPerson*) override {}
    void OnWorldArmyRemoved(CWorldArmy*) override {}
};
