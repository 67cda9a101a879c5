// CMenuChoiceInfo: the main menu's own record of the kind of game it hands to the campaign menu.
#pragma once

#include "MainCode/BattleSetup/RecordBase.h"

class CMenuChoiceInfo : public CRecordBase {
public:
    int m_nKind = -1;
};
