// CBattleConditionFormationList: the battle conditions of a formation, shared by the formations copied from it.
#pragma once

#include <memory>

#include "MainCode/Units/BattleConditionFormation.h"
#include "MainCode/Units/InPlaceList.h"

class CFile;

class CBattleConditionFormationList {
public:
    // The smallest stored condition (version 1 with an empty name), for bounding a count.
    static constexpr unsigned MIN_RECORD_BYTES = 4 + 4 + 1 + 4 * CBattleConditionFormation::VALUE_COUNT + 4 + 4;

    using Pointer = std::shared_ptr<CBattleConditionFormation>;

    void Add(Pointer pCondition) { m_Conditions.push_back(std::move(pCondition)); }
    void Clear() { m_Conditions.clear(); }
    size_t size() const { return m_Conditions.size(); }
    bool empty() const { return m_Conditions.empty(); }
    auto begin() const { return m_Conditions.begin(); }
    auto end() const { return m_Conditions.end(); }

    // Version 1, count, each condition.
    bool Write(CFile& file) const;
    // Appends the stored conditions, made in one block that each of them keeps alive; an unknown
    // version, a bad count or a condition that does not read adds nothing and is a failed read.
    bool Read(CFile& file);

private:
    CInPlaceList<Pointer, 4> m_Conditions;
};

// While one lives, the condition lists read on its thread take their conditions from blocks it shares
// out, so the lists of a whole formation list cost one allocation a block rather than one each. A block
// is freed with the last condition held in it. Without one, each list makes a block of its own.
class CConditionBlocks {
public:
    static constexpr int BLOCK_CONDITIONS = 32;

    CConditionBlocks();
    ~CConditionBlocks();
    CConditionBlocks(const CConditionBlocks&) = delete;
    CConditionBlocks& operator=(const CConditionBlocks&) = delete;

    // The first of nCount (at least 1) conditions in a row, built for their read; the pointer holds
    // their block.
    static CBattleConditionFormationList::Pointer Take(int nCount);

private:
    std::shared_ptr<CBattleConditionFormation[]> m_pBlock;
    int m_nUsed = BLOCK_CONDITIONS;
    CConditionBlocks* m_pOuter;
};
