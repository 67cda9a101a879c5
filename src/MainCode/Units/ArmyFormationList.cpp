// CArmyFormationList: the list record, lookups, families, editing and copies.
#include "MainCode/Units/ArmyFormationList.h"

#include <algorithm>
#include <cstdint>

#include "System/Log.h"

namespace {
constexpr const char* ARMY_LIST_RECORD_NAME = "Army formation list";
constexpr const char* ARMY_LIST_CLASS_NAME = "CArmyFormationList";
} // namespace

bool CArmyFormationList::Read(CFile& file)
{
    LOG_Write(LOG_LEVEL_TRACE, "Entering CArmyFormationList::Read\n");
    return ReadList(file, ARMY_LIST_RECORD_NAME, ARMY_LIST_CLASS_NAME, LOG_LEVEL_ERROR);
}

bool CArmyFormationList::ReadEach(CFile& file, const Taker& fnTake)
{
    // The trace text is the same as in Read, so the log does not tell the two ways of reading
    // apart.
    LOG_Write(LOG_LEVEL_TRACE, "Entering CArmyFormationList::Read\n");
    return ReadEachFormation(file, ARMY_LIST_RECORD_NAME, ARMY_LIST_CLASS_NAME, LOG_LEVEL_ERROR, fnTake);
}

CArmyFormation* CArmyFormationList::FindById(int nId) const
{
    // An id of -2 asks for a random numbered formation, so two calls can differ and may each use
    // up a draw. Code that means a literal id calls FindFirstById.
    if (nId == -2) return PickRandom(true, true);
    return FindFirstById(nId);
}

int CArmyFormationList::GetMaxId() const
{
    // Starting from 0 makes an empty list, or one with only negative ids, give 0.
    int nMax = 0;
    for (const CArmyFormation* pFormation : *this) nMax = std::max(nMax, pFormation->m_nId);
    return nMax;
}

CArmyFormation* CArmyFormationList::FindFirstChild(const CArmyFormation* pFormation) const
{
    if (!pFormation) return nullptr;
    for (CArmyFormation* pChild : *this)
        if (pChild->m_nParentId == pFormation->m_nId) return pChild;
    return nullptr;
}

int CArmyFormationList::GetRootId(const CArmyFormation* pFormation) const
{
    if (!pFormation) return -1;
    // A walk longer than the list went round a cycle.
    for (int nSteps = 0; nSteps <= GetCount(); ++nSteps) {
        const int nResult = pFormation->m_nId;
        const int nParent = pFormation->m_nParentId;
        // A parent of -2 continues the walk from a drawn formation, so the root can then differ
        // from call to call.
        pFormation = nParent == -2 ? PickRandom(true, true) : FindFirstById(nParent);
        // Only a chain that ends in parent -1 has a root. For formation 20 with parent 5, whose
        // parent is -1, the second step finds nothing and gives 5; were 5 not in the list, the
        // first step would give -1.
        if (!pFormation) return nParent == -1 ? nResult : -1;
    }
    return -1;
}

CArmyFormation* CArmyFormationList::GetRoot(CArmyFormation* pFormation) const
{
    const int nRootId = GetRootId(pFormation);
    // A broken or circular chain makes the formation its own root; a null argument also ends here
    // and comes back as null.
    if (nRootId == -1) return pFormation;
    return FindFirstById(nRootId);
}

int CArmyFormationList::GetRootIdById(int nId) const
{
    return GetRootId(FindById(nId));
}

bool CArmyFormationList::IsSpecialLayoutFormation(int nId) const
{
    // The id is looked up first, so a castle id that the list does not hold is not special here,
    // unlike in IsSpecialLayoutId.
    const CArmyFormation* pFormation = FindById(nId);
    return pFormation && pFormation->IsSpecialLayout();
}

bool CArmyFormationList::IsCastleTerrain(int nTerrainId)
{
    switch (nTerrainId) {
    case 1: case 2: case 10: case 17: case 18: case 22: case 23: case 25: case 33: case 36: case 42:
        return true;
    default:
        return false;
    }
}

int CArmyFormationList::GetNextId(int nId) const
{
    if (IsEmpty()) return -1;
    // Steps in list order and wraps round: with 3, 5, 8 the id after 8 is 3. An unknown id gives
    // the first.
    for (int i = 0; i < GetCount(); ++i)
        if (Get(i)->m_nId == nId) return Get((i + 1) % GetCount())->m_nId;
    return Get(0)->m_nId;
}

void CArmyFormationList::InsertSorted(CArmyFormation* pFormation)
{
    if (!pFormation) return;
    // The list must already be sorted for this to keep it so. The unsigned comparison puts
    // negative ids behind all others, and an equal id lands in front of the one already there,
    // where a search for the first match meets it.
    const auto it = std::find_if(m_Formations.begin(), m_Formations.end(), [pFormation](const CFormation* p) {
        return uint32_t(p->m_nId) >= uint32_t(pFormation->m_nId);
    });
    m_Formations.insert(it, pFormation);
}

bool CArmyFormationList::InsertAfter(int nId, CArmyFormation* pFormation)
{
    if (!pFormation) return false;
    const auto it = std::find_if(m_Formations.begin(), m_Formations.end(),
                                 [nId](const CFormation* p) { return p->m_nId == nId; });
    if (it == m_Formations.end()) return false;
    // The end was ruled out above, so the place after the match exists even when the match is the
    // last entry.
    m_Formations.insert(it + 1, pFormation);
    return true;
}

void CArmyFormationList::Remove(CArmyFormation* pFormation, bool bDelete)
{
    if (!pFormation) return;
    // Takes out every occurrence of the pointer, so none is left behind when the formation is
    // deleted.
    const auto it = std::remove(m_Formations.begin(), m_Formations.end(), pFormation);
    // Must be worked out before the erase, which invalidates the iterator.
    const bool bFound = it != m_Formations.end();
    m_Formations.erase(it, m_Formations.end());
    // A formation that was not in this list is left alive. No other list may still hold the
    // pointer when deletion is asked for.
    if (bDelete && bFound) delete pFormation;
}

void CArmyFormationList::CopyNumberedFormations(CArmyFormationList& target) const
{
    // Adds to whatever the target already holds; it is not emptied first.
    for (CArmyFormation* pFormation : *this)
        if (IsNumberedId(pFormation->m_nId)) target.Add(pFormation);
}

void CArmyFormationList::CopyAvailableFormations(CArmyFormationList& target) const
{
    for (CArmyFormation* pFormation : *this)
        if (pFormation->IsAvailable()) target.Add(pFormation);
}

void CArmyFormationList::CopyByUsageMask(int nMask, CArmyFormationList& target) const
{
    // Every bit of the mask must be set: mask 6 refuses a value of 2 and accepts 7, and mask 0
    // accepts all.
    for (CArmyFormation* pFormation : *this)
        if ((pFormation->m_nAttr1 & nMask) == nMask) target.Add(pFormation);
    // The fallback looks at the target, not at the matches, so entries it held before the call
    // keep the first formation from being added.
    if (target.IsEmpty() && !IsEmpty()) target.Add(Get(0));
}

CArmyFormation* CArmyFormationList::FindStageFormation(const CArmyFormation*, int, int) const
{
    return nullptr;
}
