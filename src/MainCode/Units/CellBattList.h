// CCellBattList: the battalions registered in one battlefield cell, referred to without owning them.
#pragma once

#include "MainCode/Units/BattList.h"

class CCellBattList : public CBattList {
public:
    ~CCellBattList() override = default;
};
