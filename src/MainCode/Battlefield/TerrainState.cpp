// CTerrainState: a structure's state built from a state of the terrain object database.
#include "MainCode/Battlefield/TerrainState.h"

#include "MainCode/Battlefield/TerrainRectRecord.h"

// Copies one stored state into a run-time state and moves its rectangles to the structure's place.
// The angles stay 0, and nState must be 0 to 4, because it is used as an index unchecked.
CTerrainState::CTerrainState(int nState, const CPt2i& position, const CTerrainRectRecord& record)
{
    const CTerrainStateRecord& stored = record.m_aStates[static_cast<size_t>(nState)];
    m_nDisplayC = stored.m_nDisplayC;
    m_nDisplayB = stored.m_nDisplayB;
    m_bAnimated = stored.m_bAnimated ? 1 : 0;
    m_nDisplayA = stored.m_nDisplayA;
    m_bLoop = stored.m_bLoop ? 1 : 0;
    m_nFirstFrame = stored.m_nFirstFrame;
    m_nLastFrame = stored.m_nLastFrame;
    m_nHitChance = stored.m_nHitChance;
    m_nCompassIndex = -1;
    m_nStateIndex = nState;
    // Position (500, 300) with reference point (20, 10) moves each rectangle by (480, 290).
    const CPt2i offset = position - record.m_ptReference;
    for (const CRect& rc : stored.m_aFootprint)
    {
        if (rc == CRect())
            continue;
        m_Footprint.push_back(rc.Translated(offset));
    }
}
