// CBattlefield::ForEachUnitInPlay: one walk over the units not counted lost, dropping those lost since the last.
#pragma once

#include <cassert>

#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Units/Unit.h"

template <class Visit>
void CBattlefield::ForEachUnitInPlay(Visit&& visit)
{
    if (m_bUnitsInPlayStale) {
        m_UnitsInPlay.assign(m_Units.begin(), m_Units.end());
        m_bUnitsInPlayStale = false;
    }
    // The units lie far apart: their lines are fetched a few units ahead. The lost test and what a visit
    // reads first share the line of the position.
    constexpr size_t PREFETCH_AHEAD = 16;
    const size_t nCount = m_UnitsInPlay.size();
    size_t nKept = 0;
    for (size_t n = 0; n < nCount; ++n) {
        if (n + PREFETCH_AHEAD < nCount) __builtin_prefetch(&m_UnitsInPlay[n + PREFETCH_AHEAD]->m_ptPosition);
        CUnit* pUnit = m_UnitsInPlay[n];
        if (pUnit->m_bRouted)
            continue;
        m_UnitsInPlay[nKept++] = pUnit;
        visit(pUnit);
    }
    m_UnitsInPlay.resize(nKept);
}

template <class Visit>
void CBattlefield::ForEachLivingUnitInPlay(Visit&& visit)
{
    if (!m_bInArmyPass) {
        ForEachUnitInPlay([&](CUnit* pUnit) {
            if (pUnit->m_bAlive) visit(pUnit, pUnit->m_ptPosition, pUnit->m_nArmySlot);
        });
        return;
    }
    if (m_nLivingCopyChanges != m_nUnitChanges) {
        m_LivingUnitsInPlay.clear();
        ForEachUnitInPlay([&](CUnit* pUnit) {
            if (pUnit->m_bAlive) m_LivingUnitsInPlay.push_back({pUnit, pUnit->m_ptPosition, pUnit->m_nArmySlot});
        });
        m_nLivingCopyChanges = m_nUnitChanges;
    }
    for (const SUnitInPlay& entry : m_LivingUnitsInPlay) {
        // Every change of what the copy holds is noted (NoteUnitChange): a unit that differs was changed unnoted.
        assert(entry.pUnit->m_bAlive && !entry.pUnit->m_bRouted && entry.pUnit->m_ptPosition == entry.position);
        visit(entry.pUnit, entry.position, entry.nArmySlot);
    }
}
