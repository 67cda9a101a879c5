// CDDModeMenuVRS: mode 13, this game's main menu screen: its scene, the panel step and dialog closing.
#pragma once

#include "MainCode/Shell/DDModeMenu.h"

class CDDModeMenuVRS : public CDDModeMenu {
public:
    explicit CDDModeMenuVRS(std::unique_ptr<CModeTransition> pPrevious) : CDDModeMenu(std::move(pPrevious)) {}
    ~CDDModeMenuVRS() override = default;

    HRESULT Init() override;
    void ProcessMenuChoice() override;
    int HandleDialogClosing(CDDDialog* pDialog) override;

private:
    // Acts on the pending choice once the panel rests.
    void ActOnChoice();
};
