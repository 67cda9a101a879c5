// CFormationSet: the battalion, division and army formation lists of one side, owning their formations, with
// the set's record and its copies through a block of bytes.
#pragma once

#include <cstddef>

#include "MainCode/Units/ArmyFormationList.h"
#include "MainCode/Units/BattFormationList.h"
#include "MainCode/Units/DivFormationlist.h"

class CFile;

class CFormationSet {
public:
    CFormationSet() = default;
    virtual ~CFormationSet() { Clear(); }
    CFormationSet(const CFormationSet&) = delete;
    CFormationSet& operator=(const CFormationSet&) = delete;

    // Version 1, then the battalion, division and army lists.
    bool Write(CFile& file);
    // Replaces the content with the stored set. A wrong version or a list that does not read is a
    // failed read that leaves the set as it was.
    bool Read(CFile& file);
    // The stored set part by part: the battalion and division lists appended to those of lists, then
    // each army formation handed to fnArmy with the offset its record starts at. False (logged as a
    // failed read of the set) at the first part that does not read.
    static bool ReadEach(CFile& file, CFormationSet& lists, const CArmyFormationList::Taker& fnArmy);
    // Deletes every formation (battalion, then division, then army list).
    void Clear();

    // The stored form in memory.
    int GetSerializedSize();
    // False (buffer untouched) when the buffer is smaller than the stored form.
    bool WriteToBuffer(void* pBuffer, int nSize);
    bool ReadFromBuffer(const void* pBuffer, int nSize);

    CArmyFormationList& GetArmyFormations() { return m_ArmyFormations; }
    const CArmyFormationList& GetArmyFormations() const { return m_ArmyFormations; }
    CDivFormationlist& GetDivFormations() { return m_DivFormations; }
    const CDivFormationlist& GetDivFormations() const { return m_DivFormations; }
    CBattFormationList& GetBattFormations() { return m_BattFormations; }
    const CBattFormationList& GetBattFormations() const { return m_BattFormations; }

    CArmyFormationList m_ArmyFormations;
    CDivFormationlist m_DivFormations;
    CBattFormationList m_BattFormations;
};
