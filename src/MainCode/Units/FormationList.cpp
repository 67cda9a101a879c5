// CFormationList: the list record shared by the three formation lists.
#include "MainCode/Units/FormationList.h"

#include <cstdint>
#include <string>

#include "MainCode/Campaign/RecordCheck.h"
#include "MainCode/Units/ArmyFormation.h"
#include "MainCode/Units/BattFormation.h"
#include "MainCode/Units/DivFormation.h"
#include "System/File.h"
#include "System/Log.h"

// Reads and writes the version-2 list record for each formation kind instantiated at the end.
// ReadEachFormation parses the record and gives up ownership of each finished formation to a
// callback, one at a time, without touching any list. ReadList is the same parse with a callback
// that appends, plus the rollback that a failure needs. WriteList emits the version, the count and
// the formations in the order the parse expects.
template <class T>
bool CTypedFormationList<T>::ReadEachFormation(CFile& file, const char* pszRecord, const char* pszClass, int nLevel,
                                               const Taker& fnTake)
{
    const unsigned nStart = file.GetPosition();
    int32_t nVersion = 0;
    if (!file.ReadValue(nVersion)) return RECORD_Fail(file, pszRecord, nStart, "cut short");
    if (nVersion != 2) {
        if (pszClass) LOG_Write(nLevel, "Error in %s::Read - unknown version (%d)\n", pszClass, nVersion);
        return RECORD_FailVersion(file, pszRecord, nStart, nVersion);
    }
    int nCount = 0;
    if (!file.ReadCount(nCount, MIN_FORMATION_BYTES)) return RECORD_Fail(file, pszRecord, nStart, "bad count");
    CConditionBlocks conditionBlocks;
    for (int i = 0; i < nCount; ++i) {
        // Taken before Read moves the position, because fnTake is promised the offset where the
        // record starts.
        const unsigned nOffset = file.GetPosition();
        auto pFormation = std::make_unique<T>(SFormationToRead());
        if (!pFormation->Read(file) || !file.Ok()) {
            const std::string reason = "formation " + std::to_string(i + 1) + " of " + std::to_string(nCount) +
                                       " does not read";
            return RECORD_Fail(file, pszRecord, nStart, reason.c_str());
        }
        fnTake(std::move(pFormation), nOffset);
    }
    return true;
}

template <class T>
bool CTypedFormationList<T>::ReadList(CFile& file, const char* pszRecord, const char* pszClass, int nLevel)
{
    // Add releases each pointer from its unique_ptr, so after a failure the new entries must be
    // deleted here. With 4 held and the third new formation failing, indices 4 and 5 are deleted
    // and the size returns to 4.
    const size_t nHeld = m_Formations.size();
    if (ReadEachFormation(file, pszRecord, pszClass, nLevel,
                          [this](std::unique_ptr<T> pFormation, unsigned) { Add(std::move(pFormation)); }))
        return true;
    for (size_t i = nHeld; i < m_Formations.size(); ++i) delete m_Formations[i];
    m_Formations.resize(nHeld);
    return false;
}

template <class T>
bool CTypedFormationList<T>::WriteList(CFile& file) const
{
    file.WriteValue(int32_t(2));
    file.WriteValue(int32_t(m_Formations.size()));
    for (T* pFormation : *this) pFormation->Write(file);
    return true;
}

// The header declares these instantiations extern, so another formation kind needs its line here
// too, or its list functions will not link.
template class CTypedFormationList<CArmyFormation>;
template class CTypedFormationList<CDivFormation>;
template class CTypedFormationList<CBattFormation>;
