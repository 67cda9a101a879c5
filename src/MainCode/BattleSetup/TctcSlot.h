// CTctcSlot and CTctcDivision: a division slot of the deployment screen and a general who may fill one.
#pragma once

#include "Math/Rect.h"

class CDDSprite;
class CPerson;

class CTctcSlot {
public:
    CDDSprite* m_pMarker = nullptr;
    CDDSprite* m_pOccupant = nullptr;
    // Screen rectangle of the marker, refreshed whenever the marker moves.
    CRect m_rcMarker;
    // Layer of the marker (screen y + 1000, raised by 1000 under the pointer).
    int m_nLayer = 0;
    int m_nSlot = -1;
    // Division record standing in the slot; -1 when empty.
    int m_nDivision = -1;
};

class CTctcDivision {
public:
    // States: in the list, being dragged, or slot + STATE_PLACED_BASE.
    static constexpr int STATE_LIST = 0;
    static constexpr int STATE_DRAGGED = 1;
    static constexpr int STATE_PLACED_BASE = 2;

    CDDSprite* m_pListIcon = nullptr;
    CDDSprite* m_pMapSprite = nullptr;
    // Not owned.
    CPerson* m_pPerson = nullptr;
    int m_nState = STATE_LIST;
};
