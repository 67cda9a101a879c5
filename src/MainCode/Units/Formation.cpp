// CFormation: the formation base record (written as version 12, versions 7 to 12 read).
#include "MainCode/Units/Formation.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "MainCode/Campaign/RecordCheck.h"
#include "Math/MathUtil.h"
#include "System/File.h"
#include "System/Log.h"

namespace {
// Keeps the data shared by all formations: its name, its versioned record, its battle conditions
// and the turn applied to slots. Write and Read have to follow the same field order, with Read
// choosing by version which of the later fields are present. FORMATION_SetTurn fills the
// per-thread sine and cosine that FORMATION_TurnAndScale reuses until the facing changes.
constexpr const char* FORMATION_RECORD_NAME = "Formation";
constexpr int FORMATION_VERSION = 12;
} // namespace

CFormation::CFormation(int nId) : m_szName{}, m_nId(nId)
{
    SetName("Unnamed Formation");
}

void CFormation::SetName(const char* pszName)
{
    // Names longer than 127 characters are cut, which leaves the last byte for the terminator.
    const size_t nLength = std::min(std::strlen(pszName), sizeof m_szName - 1);
    std::memcpy(m_szName, pszName, nLength);
    m_szName[nLength] = '\0';
}

void CFormation::SetNumberedName(int nId)
{
    static constexpr char PREFIX[] = "Formation ";
    std::memcpy(m_szName, PREFIX, sizeof PREFIX - 1);
    // to_chars writes no terminator, so the range ends one byte early to leave room for it.
    char* pEnd = std::to_chars(m_szName + sizeof PREFIX - 1, m_szName + sizeof m_szName - 1, nId).ptr;
    *pEnd = '\0';
}

bool CFormation::Write(CFile& file) const
{
    file.WriteValue(int32_t(FORMATION_VERSION));
    file.WriteValue(int32_t(m_nId));
    file.WriteFormatted(static_cast<const char*>(m_szName));
    file.WriteValue(m_nStage);
    file.WriteValue(m_fInPlaceRatio);
    file.WriteValue(int32_t(m_nFlags));
    file.WriteValue(int32_t(m_nAttr2));
    file.WriteValue(int32_t(m_nAttr3));
    file.WriteValue(int32_t(m_nParentId));
    m_IntValues.Write(file);
    // Stands after the follow-up ids because Read expects it there.
    file.WriteValue(int32_t(m_nAttr1));
    for (int nValue : m_nAttrList) file.WriteValue(int32_t(nValue));
    m_ConditionFormations.Write(file);
    file.WriteValue(int32_t(m_nLastConditionIndex));
    return true;
}

bool CFormation::Read(CFile& file)
{
    LOG_Write(LOG_LEVEL_TRACE, "Entering CFormation::Read()\n");
    const unsigned nStart = file.GetPosition();
    int32_t nVersion = 0;
    if (!file.ReadValue(nVersion)) return RECORD_Fail(file, FORMATION_RECORD_NAME, nStart, "cut short");
    if (nVersion < 7 || nVersion > FORMATION_VERSION) {
        LOG_Write(LOG_LEVEL_WARNING, "CFormation::Read - invalid format (%d).\n", nVersion);
        return RECORD_FailVersion(file, FORMATION_RECORD_NAME, nStart, nVersion);
    }
    file.ReadValue(m_nId);
    if (!file.ReadString(m_szName, sizeof m_szName))
        return RECORD_Fail(file, FORMATION_RECORD_NAME, nStart, "name too long or cut short");
    // Stage, in-place ratio, flags, usage masks 2 and 3, parent, each straight from the file's buffer.
    file.ReadValue(m_nStage);
    file.ReadValue(m_fInPlaceRatio);
    file.ReadValue(m_nFlags);
    file.ReadValue(m_nAttr2);
    file.ReadValue(m_nAttr3);
    file.ReadValue(m_nParentId);
    // The single reads above are not checked one by one; file.Ok() judges them together before the
    // ids are read.
    if (!RECORD_Need(file, file.Ok() && m_IntValues.Read(file)))
        return RECORD_Fail(file, FORMATION_RECORD_NAME, nStart, "follow-up ids do not read");
    // Usage mask 1 (from version 8), a value only version 9 holds, the attribute list (version 12).
    if (nVersion >= 8) file.ReadValue(m_nAttr1);
    // The value is dropped, but it must be read for the position to end up behind the record.
    if (nVersion == 9) {
        int32_t nUnused = 0;
        file.ReadValue(nUnused);
    }
    // Versions 7 to 11 end before these fields, so the attribute list, conditions and counter keep
    // what they held.
    if (nVersion == FORMATION_VERSION) {
        file.ReadValue(m_nAttrList);
        if (!file.Ok() || !m_ConditionFormations.Read(file))
            return RECORD_Fail(file, FORMATION_RECORD_NAME, nStart, "battle conditions do not read");
        file.ReadValue(m_nLastConditionIndex);
    }
    return RECORD_Finish(file, FORMATION_RECORD_NAME, nStart);
}

void CFormation::AddConditionFormation(const CBattleConditionFormationList::Pointer& pCondition)
{
    if (!pCondition) return;
    // The counter starts at -1, so the first condition gets id 0. The id is written into the
    // object the caller also points to.
    pCondition->m_nId = ++m_nLastConditionIndex;
    m_ConditionFormations.Add(pCondition);
}

void CFormation::CopyFrom(const CFormation& other)
{
    m_nFlags = other.m_nFlags;
    m_nAttr1 = other.m_nAttr1;
    m_nAttr2 = other.m_nAttr2;
    m_nAttr3 = other.m_nAttr3;
    m_nAttr4 = other.m_nAttr4;
    m_fInPlaceRatio = other.m_fInPlaceRatio;
    m_nStage = other.m_nStage;
    std::memcpy(m_nAttrList, other.m_nAttrList, sizeof m_nAttrList);
    m_nId = other.m_nId;
    m_nParentId = other.m_nParentId;
    // Copying onto itself must stop here: Clear would empty the very list the loop then reads.
    if (&other == this) return;
    m_IntValues = other.m_IntValues;
    m_ConditionFormations.Clear();
    for (const auto& pCondition : other.m_ConditionFormations) m_ConditionFormations.Add(pCondition);
}

void FORMATION_SetTurn(float fFacing)
{
    // Turns degrees into radians, so 90 gives a cosine near 0 and a sine near 1, and the slot (0,
    // -10) turns to (10, 0). A facing that is infinite or not a number turns by nothing.
    const double a = std::isfinite(fFacing) ? double(fFacing) * 0.0174532925199433 : 0.0;
    t_FormationTurn = {fFacing, MATH_Cos(a), MATH_Sin(a)};
}
