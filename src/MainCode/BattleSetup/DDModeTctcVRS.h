// CDDModeTctcVRS: the deployment screen over the deployment mode's data and rules, and its registration.
#pragma once

#include "MainCode/BattleSetup/DDModeTctc.h"

class CDDModeTctcVRS : public CDDModeTctc {
public:
    explicit CDDModeTctcVRS(std::unique_ptr<CModeTransition> pPrevious);
    ~CDDModeTctcVRS() override;

    HRESULT Init() override;
    void LoadDeploymentData() override;
};

// Registers mode 5 with the mode factory.
void TCTC_RegisterDeploymentMode();
