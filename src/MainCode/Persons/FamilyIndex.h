// CFamilyIndex: the campaign's persons indexed by id, parent and spouse, built once for a pass of
// family queries over many clans.
#pragma once

#include <unordered_map>
#include <vector>

class CPerson;
class CPersonList;

class CFamilyIndex {
public:
    // The list must keep its persons (none added, removed or given other ids or parents) while the
    // index is used.
    explicit CFamilyIndex(const CPersonList& persons);

    // Every person who may be a close relative of the person (parent, child, sibling or spouse), each
    // once and in list order; the caller still tests each one.
    void CollectCloseRelativeCandidates(const CPerson& person, std::vector<CPerson*>& out) const;
    // The first person of the list with the id, or null.
    CPerson* FindById(int nId) const;

private:
    using CPositions = std::unordered_map<int, std::vector<int>>;
    static void AddPositions(const CPositions& map, int nKey, std::vector<int>& out);

    std::vector<CPerson*> m_Persons;
    CPositions m_ById;
    CPositions m_ByParent;
    CPositions m_BySpouse;
};
