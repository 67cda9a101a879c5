// CDDModeCMenuVRS: the campaign menu's screen: three clan popups dropping in, their OK buttons and titles.
#pragma once

#include "MainCode/Shell/DDModeCMenu.h"

class CDDModeCMenuVRS : public CDDModeCMenu {
public:
    using CDDModeCMenu::CDDModeCMenu;

    HRESULT Init() override;
    void AnimatePopups() override;
};
