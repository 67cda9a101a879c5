// CMultiPlayerInfo: one player of a network game (human or computer) and its 37-byte record.
#include "MainCode/Multiplayer/MultiPlayerInfo.h"

#include "System/File.h"

// Copies a network player's fields between objects and moves them through a CFile as an untagged
// record. Only the order of the fields tells them apart, so Write and ReadChecked must change
// together. The clan stands last, which makes a version 1 record the same bytes without their
// tail. ReadChecked collects everything in locals and touches the members only after the last
// check.
void CMultiPlayerInfo::SetEqualTo(const CMultiPlayerInfo& other)
{
    m_nPlayerId = other.m_nPlayerId;
    m_nKindWord = other.m_nKindWord;
    m_nTeam = other.m_nTeam;
    m_nColour = other.m_nColour;
    m_bReady = other.m_bReady;
    m_nSlot = other.m_nSlot;
    m_nClan = other.m_nClan;
}

bool CMultiPlayerInfo::Write(CFile& file)
{
    m_nVersion = CURRENT_VERSION;
    // The write stands before && in each line, so a failure does not skip the later fields; bOk
    // just stays false.
    bool bOk = file.WriteValue(m_nVersion);
    bOk = file.WriteValue(m_nPlayerId) && bOk;
    bOk = file.WriteValue(m_nKindWord) && bOk;
    bOk = file.WriteValue(m_nTeam) && bOk;
    bOk = file.WriteValue(m_nColour) && bOk;
    bOk = file.WriteValue(m_bReady) && bOk;
    bOk = file.WriteValue(m_nSlot) && bOk;
    bOk = file.WriteValue(m_nBattleSide) && bOk;
    bOk = file.WriteValue(m_nUsageCount) && bOk;
    return file.WriteValue(m_nClan) && bOk;
}

const char* CMultiPlayerInfo::ReadChecked(CFile& file)
{
    int32_t nVersion = 0;
    if (!file.ReadValue(nVersion)) return "player record cut short";
    if (nVersion != 1 && nVersion != 2) {
        file.SetFailed();
        return "unknown player record version";
    }
    int32_t nId = 0, nKind = 0, nTeam = 0, nColour = 0, nSlot = 0, nSide = 0, nUsage = 0;
    int32_t nClan = DEFAULT_CLAN;
    uint8_t bReady = 0;
    file.ReadValue(nId);
    file.ReadValue(nKind);
    file.ReadValue(nTeam);
    file.ReadValue(nColour);
    file.ReadValue(bReady);
    file.ReadValue(nSlot);
    file.ReadValue(nSide);
    file.ReadValue(nUsage);
    // Version 1 ends after the usage count: 8 values of 4 bytes and the ready byte make 33. nClan
    // then keeps 12, which passes the clan check below.
    if (nVersion == 2) file.ReadValue(nClan);
    if (!file.Ok()) return "player record cut short";
    const char* pszWhy = nullptr;
    if (nTeam != 0 && nTeam != 1) pszWhy = "team not 0 or 1";
    else if (nColour < -1 || nColour > MAX_COLOUR) pszWhy = "colour not -1..17";
    else if (bReady > 1) pszWhy = "ready not 0 or 1";
    else if (nSlot < -1 || nSlot > 1) pszWhy = "slot not -1..1";
    else if (nSide < -1 || nSide > 1) pszWhy = "battle side not -1..1";
    else if (!IsValidClan(nClan)) pszWhy = "clan not 9, 12 or 22";
    if (pszWhy != nullptr) {
        // The bytes themselves were readable, so the refusal has to be marked on the file for a
        // caller that looks at its state.
        file.SetFailed();
        return pszWhy;
    }
    m_nVersion = nVersion;
    m_nPlayerId = nId;
    m_nKindWord = nKind;
    m_nTeam = nTeam;
    m_nColour = nColour;
    m_bReady = bReady;
    m_nSlot = nSlot;
    m_nBattleSide = nSide;
    m_nUsageCount = nUsage;
    m_nClan = nClan;
    return nullptr;
}
