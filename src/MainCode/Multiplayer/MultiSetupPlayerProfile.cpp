// CMultiSetupPlayerProfile: the player's saved network-game profile (army, money, results).
#include "MainCode/Multiplayer/MultiSetupPlayerProfile.h"

#include "System/AtomicWrite.h"
#include "System/File.h"
#include "System/Log.h"

// Stores the player's network-game profile and reads it back, with Save and Load wrapping Write
// and Read around a file path. The record is the version, the army, eight numbers, the pending
// flag and, from version 2, the opponents' clans. Read builds all of it in locals and then
// replaces the old army, passing ownership of the generals to the profile.
bool CMultiSetupPlayerProfile::Write(CFile& file)
{
    m_nVersion = CURRENT_VERSION;
    bool bOk = file.WriteValue(m_nVersion);
    bOk = m_Army.Write(file, false) && bOk;
    // This order is the file format and differs from the member order: the bonus gold comes last.
    // Read takes the values back by index, fields[0] for the clan to fields[7] for the bonus gold.
    for (int32_t nValue : {m_nClan, m_nTeam, m_nColour, m_nMoney, m_nWins, m_nLosses, m_nCommander, m_nBonusGold})
        bOk = file.WriteValue(nValue) && bOk;
    bOk = file.WriteValue(m_bBonusPending) && bOk;
    bOk = m_OpponentClans.Write(file) && bOk;
    return bOk && file.Ok();
}

bool CMultiSetupPlayerProfile::Read(CFile& file)
{
    int32_t nVersion = 0;
    if (!file.ReadValue(nVersion) || (nVersion != 1 && nVersion != 2)) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Player profile %s: unknown version or empty file\n", file.GetPath().c_str());
        return false;
    }
    CPersonList army;
    int32_t fields[8] = {};
    uint8_t bPending = 0;
    CIntList opponents;
    bool bOk = army.Read(file, false);
    for (int32_t& nValue : fields) bOk = bOk && file.ReadValue(nValue);
    bOk = bOk && file.ReadValue(bPending);
    // A version 1 record leaves this list empty, and the empty list then replaces the profile's
    // clans.
    if (bOk && nVersion == 2) bOk = opponents.Read(file);
    if (!bOk || !file.Ok() || bPending > 1) {
        // Generals read before the failure belong to no profile yet, so they are deleted here.
        army.Clear(true);
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Player profile %s: the record does not read\n", file.GetPath().c_str());
        return false;
    }
    m_nVersion = nVersion;
    m_Army.Clear(true);
    m_Army.Assign(army);
    // The generals now belong to m_Army; the local list lets go of them without deleting them.
    army.Clear(false);
    m_nClan = fields[0];
    m_nTeam = fields[1];
    m_nColour = fields[2];
    m_nMoney = fields[3];
    m_nWins = fields[4];
    m_nLosses = fields[5];
    m_nCommander = fields[6];
    m_nBonusGold = fields[7];
    m_bBonusPending = bPending;
    m_OpponentClans = opponents;
    return true;
}

bool CMultiSetupPlayerProfile::Load(const char* pszPath)
{
    CFile file;
    if (!file.Open(pszPath, "rb")) {
        LOG_Write(LOG_LEVEL_WARNING, "Player profile %s cannot be opened\n", pszPath);
        return false;
    }
    return Read(file);
}

bool CMultiSetupPlayerProfile::Save(const char* pszPath)
{
    const bool bOk = FILE_WriteAtomically(pszPath, [this](CFile& file) { return Write(file); });
    if (!bOk) LOG_Write(LOG_LEVEL_WARNING, "Player profile %s could not be written\n", pszPath);
    return bOk;
}
