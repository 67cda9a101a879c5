// CFamilyIndex: the persons' list positions by id, by parent id and by spouse id.
#include "MainCode/Persons/FamilyIndex.h"

#include <algorithm>

#include "MainCode/Persons/Person.h"
#include "MainCode/Persons/PersonList.h"

// Walks the person list once and records each person's position under its own id, its parents' ids
// and its spouse's id. Queries gather positions from these maps and turn them back into pointers
// through m_Persons. Positions are used because sorting them restores list order and brings
// duplicates together.
CFamilyIndex::CFamilyIndex(const CPersonList& persons)
{
    m_Persons.reserve(persons.size());
    for (CPerson* pPerson : persons) {
        const int nPosition = static_cast<int>(m_Persons.size());
        m_Persons.push_back(pPerson);
        // A null entry still takes its slot, which keeps positions equal to list order, but no map
        // refers to it.
        if (!pPerson) continue;
        m_ById[pPerson->m_nId].push_back(nPosition);
        if (pPerson->m_nFatherId >= 1) m_ByParent[pPerson->m_nFatherId].push_back(nPosition);
        // Without the second test, one id given as both parents would list the child twice.
        if (pPerson->m_nMotherId >= 1 && pPerson->m_nMotherId != pPerson->m_nFatherId)
            m_ByParent[pPerson->m_nMotherId].push_back(nPosition);
        if (pPerson->m_nSpouseId > 0) m_BySpouse[pPerson->m_nSpouseId].push_back(nPosition);
    }
}

void CFamilyIndex::AddPositions(const CPositions& map, int nKey, std::vector<int>& out)
{
    // Uses find, as indexing would insert an empty entry, and FindById relies on every stored
    // vector having at least one position.
    const auto it = map.find(nKey);
    if (it != map.end()) out.insert(out.end(), it->second.begin(), it->second.end());
}

void CFamilyIndex::CollectCloseRelativeCandidates(const CPerson& person, std::vector<CPerson*>& out) const
{
    std::vector<int> positions;
    for (int nParent : {person.m_nFatherId, person.m_nMotherId}) {
        if (nParent < 1) continue;
        AddPositions(m_ById, nParent, positions);
        // The children of a parent are the siblings, but the person is among them too and so can
        // appear in the output.
        AddPositions(m_ByParent, nParent, positions);
    }
    AddPositions(m_ByParent, person.m_nId, positions);
    AddPositions(m_BySpouse, person.m_nId, positions);
    // std::unique removes only neighbouring duplicates, so the sort must come first. A full
    // sibling, for instance, was added once through each parent.
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    for (int nPosition : positions) out.push_back(m_Persons[static_cast<size_t>(nPosition)]);
}

CPerson* CFamilyIndex::FindById(int nId) const
{
    const auto it = m_ById.find(nId);
    // Positions were added in ascending order, so the front one is the first in the list when an
    // id occurs twice.
    return it == m_ById.end() ? nullptr : m_Persons[static_cast<size_t>(it->second.front())];
}
