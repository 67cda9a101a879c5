// CBattleConditionFormation: a battle condition of a formation and the formation to switch to when it holds.
#pragma once

#include <cstddef>

class CFile;

// Builds a condition whose record is read next into it: the name, which every read sets, is left unset.
struct SConditionToRead {};

class CBattleConditionFormation {
public:
    static constexpr int VALUE_COUNT = 8;
    static constexpr size_t NAME_SIZE = 128;

    CBattleConditionFormation() : m_szName{"Unknown Battle Condition Formation"} {}
    explicit CBattleConditionFormation(SConditionToRead) {}
    virtual ~CBattleConditionFormation() = default;

    // The condition holds when its minimum (the eighth value) is -1 or the army's situation record
    // reaches it; no other value is compared.
    bool IsMetBy(const CBattleConditionFormation& situation) const
    {
        return m_nValues[7] == -1 || situation.m_nValues[7] >= m_nValues[7];
    }

    // Version 2: id, the eight values, name, target, extra value.
    virtual bool Write(CFile& file) const;
    // Versions 1 (the name before the values) and 2; false on another version or broken bytes, the
    // condition then unchanged.
    virtual bool Read(CFile& file);
    // The same into a condition built for the read; a failed read leaves it half set, to be dropped.
    bool ReadNew(CFile& file);

    // Keeps at most NAME_SIZE - 1 characters.
    void SetName(const char* pszName);
    const char* GetName() const { return m_szName; }

    char m_szName[NAME_SIZE];
    int m_nValues[VALUE_COUNT] = {0, 0, 0, 0, -1, -1, -1, -1};
    // -2 stands for a random numbered army formation.
    int m_nTargetFormationId = -1;
    int m_nExtraValue = -1;
    int m_nId = 0;
};
