// CPlayer: who controls one side of a battle, its stored form and the local player id.
#include "MainCode/Campaign/Player.h"

#include "MainCode/Campaign/RecordCheck.h"
#include "System/File.h"

namespace {
// Keeps one side's controller, player id, relations and name, and stores them as a versioned
// record whose fields Read takes in the order Write puts them. The local player id is separate
// from any CPlayer and starts at 1.
constexpr const char* PLAYER_RECORD_NAME = "Player";

int32_t s_nLocalPlayerId = 1;
} // namespace

int32_t PLAYER_GetLocalPlayerId()
{
    return s_nLocalPlayerId;
}

void PLAYER_SetLocalPlayerId(int32_t nId)
{
    s_nLocalPlayerId = nId;
}

void CPlayer::Reset()
{
    m_nSideIndex = -1;
    m_nControllerKind = -1;
    m_nPlayerId = -1;
    for (int32_t& nRelation : m_anRelations) nRelation = RELATION_NONE;
    m_strName.clear();
}

// Leaves m_nVersion alone, which is why Read sets it after copying.
void CPlayer::Copy(const CPlayer& other)
{
    SetName(other.m_strName);
    m_nSideIndex = other.m_nSideIndex;
    m_nControllerKind = other.m_nControllerKind;
    m_nPlayerId = other.m_nPlayerId;
    for (int i = 0; i < SIDE_COUNT; ++i) m_anRelations[i] = other.m_anRelations[i];
}

// A side out of range has RELATION_NONE; SetRelation ignores such a side.
int CPlayer::GetRelation(int nSide) const
{
    return nSide >= 0 && nSide < SIDE_COUNT ? m_anRelations[nSide] : RELATION_NONE;
}

void CPlayer::SetRelation(int nSide, int nRelation)
{
    if (nSide >= 0 && nSide < SIDE_COUNT) m_anRelations[nSide] = nRelation;
}

void CPlayer::SetName(const std::u16string& name)
{
    // Cuts to MAX_NAME UTF-16 units, the limit Read also passes for the stored name.
    m_strName = name.substr(0, MAX_NAME);
}

bool CPlayer::Write(CFile& file) const
{
    m_nVersion = VERSION;
    file.WriteValue(VERSION);
    file.WriteValue(m_nSideIndex);
    file.WriteValue(m_nControllerKind);
    file.WriteValue(m_nPlayerId);
    for (int32_t nRelation : m_anRelations) file.WriteValue(nRelation);
    file.WriteFormattedWide(m_strName.c_str());
    return true;
}

bool CPlayer::Read(CFile& file)
{
    const unsigned nStart = file.GetPosition();
    // Stays 0 if the read fails at any later step.
    m_nVersion = 0;
    int32_t nVersion = 0;
    if (!file.ReadValue(nVersion)) return RECORD_Fail(file, PLAYER_RECORD_NAME, nStart, "cut short");
    if (nVersion != 1 && nVersion != 2) return RECORD_FailVersion(file, PLAYER_RECORD_NAME, nStart, nVersion);
    // Read whole before anything is stored, so that a failed read changes nothing but the version.
    CPlayer read;
    // Version 1 records hold no name, so the current one is carried over and survives the copy.
    read.m_strName = m_strName;
    // These results are not tested singly; RECORD_Finish decides before anything is copied.
    file.ReadValue(read.m_nSideIndex);
    file.ReadValue(read.m_nControllerKind);
    file.ReadValue(read.m_nPlayerId);
    for (int32_t& nRelation : read.m_anRelations) file.ReadValue(nRelation);
    if (nVersion == 2 && file.Ok() && !file.ReadWideString(read.m_strName, MAX_NAME))
        return RECORD_Fail(file, PLAYER_RECORD_NAME, nStart, "name longer than 11 characters or cut short");
    if (!RECORD_Finish(file, PLAYER_RECORD_NAME, nStart)) return false;
    Copy(read);
    m_nVersion = nVersion;
    return true;
}
