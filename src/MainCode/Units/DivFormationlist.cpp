// CDivFormationlist: the division formation list record, lookups and picks.
#include "MainCode/Units/DivFormationlist.h"

#include "Math/RandStream.h"
#include "System/Log.h"

// Stores and loads the division formations and picks among them by id, by condition or at random.
// The parent ids are the source for the follow-up lists, which Write derives afresh before it
// stores the list. The lookups and picks lean on list order, for fallbacks as well as for
// wrapping.
bool CDivFormationlist::Write(CFile& file)
{
    RebuildFollowUps();
    return WriteList(file);
}

bool CDivFormationlist::Read(CFile& file)
{
    LOG_Write(LOG_LEVEL_TRACE, "Entering CDivFormationlist::Read\n");
    return ReadList(file, "Division formation list", "CDivFormationlist", LOG_LEVEL_WARNING);
}

int CDivFormationlist::GetDefaultId() const
{
    if (IsEmpty()) return -1;
    return FindById(8) ? 8 : Get(0)->m_nId;
}

CDivFormation* CDivFormationlist::PickRandom() const
{
    if (IsEmpty()) return nullptr;
    return Get(MATH_RandInt(0, GetCount() - 1, 0));
}

CDivFormation* CDivFormationlist::PickByConditionMask(int nMask) const
{
    CDivFormationlist matching;
    for (CDivFormation* pFormation : *this)
        if (pFormation->HasFlag(nMask)) matching.Add(pFormation);
    // A match costs one draw, even when it is the only one; the fallback to the first formation
    // draws nothing.
    if (!matching.IsEmpty()) return matching.PickRandom();
    return IsEmpty() ? nullptr : Get(0);
}

int CDivFormationlist::GetNextId(int nId) const
{
    if (IsEmpty()) return -1;
    // With ids 3, 8, 5 the id after 5 is at (2 + 1) % 3 = 0, which is 3.
    for (int i = 0; i < GetCount(); ++i)
        if (Get(i)->m_nId == nId) return Get((i + 1) % GetCount())->m_nId;
    return Get(0)->m_nId;
}

int CDivFormationlist::GetPrevId(int nId) const
{
    if (IsEmpty()) return -1;
    for (int i = GetCount() - 1; i >= 0; --i)
        if (Get(i)->m_nId == nId) return Get(i > 0 ? i - 1 : GetCount() - 1)->m_nId;
    return Get(GetCount() - 1)->m_nId;
}

void CDivFormationlist::RebuildFollowUps()
{
    // Every list is emptied before any is filled, because a parent may stand before or after its
    // children.
    for (CDivFormation* pFormation : *this) pFormation->m_IntValues.clear();
    for (CDivFormation* pChild : *this) {
        if (pChild->m_nParentId < 0) continue;
        // The search goes on after a hit, so each formation carrying the parent's id gets the
        // child, once.
        for (CDivFormation* pParent : *this)
            if (pParent->m_nId == pChild->m_nParentId && !pParent->m_IntValues.Contains(pChild->m_nId))
                pParent->m_IntValues.push_back(pChild->m_nId);
    }
}
