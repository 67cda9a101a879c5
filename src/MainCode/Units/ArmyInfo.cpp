// CArmyInfo: the army info record (written as version 5, versions 1 to 5 read).
#include "MainCode/Units/ArmyInfo.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "MainCode/Campaign/RecordCheck.h"
#include "MainCode/Persons/Person.h"
#include "System/File.h"
#include "System/Log.h"

namespace {
// Carries one side's battle set-up to and from a versioned record. Write stores the persons as
// ids, and reading such a record only gathers those ids until ResolvePersonIds swaps them for the
// caller's person objects. Records before version 4 hold whole persons, which the object then
// shares ownership of. Read fills the live fields one after another, so a read that fails midway
// leaves the earlier ones replaced.
constexpr const char* ARMY_INFO_RECORD_NAME = "Army info";

// The format must take exactly one int, since the value is its only argument.
void WriteLogged(CFile& file, int nValue, const char* pszFormat)
{
    LOG_Write(LOG_LEVEL_ERROR, pszFormat, nValue);
    file.WriteValue(int32_t(nValue));
}

// When the value does not read, nValue keeps what it held and nothing is reported here; Read finds
// out later through file.Ok() or RECORD_Finish. The version affects only the logging.
void ReadLogged(CFile& file, int& nValue, int nVersion, const char* pszFormat)
{
    int32_t nRead = 0;
    if (!file.ReadValue(nRead)) return;
    nValue = nRead;
    if (nVersion >= 2) LOG_Write(LOG_LEVEL_ERROR, pszFormat, nValue);
}
} // namespace

CArmyInfo::CArmyInfo() : m_ptPosition(-1000, -1000)
{
    // The array has no initialiser in the class, so its entries would be indeterminate without
    // this fill.
    std::fill(std::begin(m_nGeneralIDs), std::end(m_nGeneralIDs), -1);
}

void CArmyInfo::SetGeneralId(int nIndex, int nPersonId)
{
    if (nIndex >= 0 && nIndex < GENERAL_COUNT) m_nGeneralIDs[nIndex] = nPersonId;
}

void CArmyInfo::SetEqualTo(const CArmyInfo& other)
{
    if (&other == this) return;
    // The assignment below copies the version too, so it is set aside and put back. The pending
    // ids and the shared owners are copied as well, which keeps persons from old records alive as
    // long as either object holds them.
    const int nVersion = m_nVersion;
    *this = other;
    m_nVersion = nVersion;
}

void CArmyInfo::ResolvePersonIds(const std::map<int, CPerson*>& persons)
{
    for (int nId : m_PendingPersonIds) {
        const auto it = persons.find(nId);
        // An id mapped to a null pointer counts as missing, so no null enters the list from here.
        if (it == persons.end() || !it->second) {
            LOG_Write(LOG_LEVEL_BAD_INPUT, "Army info: no person with id %d; the side goes without\n", nId);
            continue;
        }
        m_Persons.Add(it->second);
    }
    // Clearing keeps a second call from adding the same persons twice. Ids that were not found go
    // too, so a later Write no longer stores them; the map should be complete before the call.
    m_PendingPersonIds.clear();
}

bool CArmyInfo::Write(CFile& file)
{
    m_nVersion = VERSION;
    WriteLogged(file, m_nVersion, "CArmyInfo::Wrote m_nVersion = %d\n");
    WriteLogged(file, m_nNationID, "CArmyInfo::Wrote m_nNationID = %d\n");
    WriteLogged(file, m_nLordID, "CArmyInfo::Wrote m_nLordID = %d\n");
    WriteLogged(file, m_eCivilization, "CArmyInfo::Wrote m_eCivilization = %d\n");
    WriteLogged(file, m_nArmyFormationID, "CArmyInfo::Wrote m_nArmyFormationID = %d\n");
    m_Facing.Write(file);
    m_ptPosition.Write(file);
    // This value, the count and the ids are what ReadPersons later hands to CPersonList::Read, so
    // their order must stay in step with that method.
    file.WriteValue(int32_t(1));
    // Resolved and pending persons are counted together, so a record written before
    // ResolvePersonIds loses nobody: 2 resolved and 3 pending give a count of 5 and five ids. A
    // null entry is written as -1 to keep the count true.
    file.WriteValue(int32_t(m_Persons.size() + m_PendingPersonIds.size()));
    for (const CPerson* pPerson : m_Persons) file.WriteValue(int32_t(pPerson ? pPerson->m_nId : -1));
    for (int nId : m_PendingPersonIds) file.WriteValue(int32_t(nId));
    m_Player.Write(file);
    WriteLogged(file, m_nNationColor, "CArmyInfo::Wrote m_nNationColor = %d\n");
    for (int i = 0; i < GENERAL_COUNT; ++i) {
        LOG_Write(LOG_LEVEL_ERROR, "CArmyInfo::Wrote m_nGeneralIDs[%d] = %d\n", i, m_nGeneralIDs[i]);
        file.WriteValue(int32_t(m_nGeneralIDs[i]));
    }
    LOG_Write(LOG_LEVEL_ERROR, "CArmyInfo::Wrote m_bShouldUseDefaultArmyFormList = %d\n",
              int(m_bShouldUseDefaultArmyFormList));
    file.WriteValue(uint8_t(m_bShouldUseDefaultArmyFormList ? 1 : 0));
    WriteLogged(file, mm_nNationFlagID, "CArmyInfo::Wrote mm_nNationFlagID = %d\n");
    WriteLogged(file, m_nMorale, "CArmyInfo::Wrote m_nMorale = %d\n");
    file.WriteValue(int32_t(m_nFormationIdBase));
    return true;
}

bool CArmyInfo::ReadPersons(CFile& file, int nVersion)
{
    CPersonList read;
    if (!read.Read(file, nVersion >= 4)) return RECORD_Need(file, false);
    if (nVersion >= 4) {
        // The ids are copied out because the local list ends with this call; they join any ids
        // already pending.
        const std::vector<int>& ids = read.GetPendingIds();
        m_PendingPersonIds.insert(m_PendingPersonIds.end(), ids.begin(), ids.end());
        return true;
    }
    // Each person leaves the local list before a shared pointer takes it over, while m_Persons
    // gets only the plain pointer.
    while (CPerson* pPerson = read.PopFront()) {
        m_OwnedPersons.emplace_back(pPerson);
        m_Persons.Add(pPerson);
    }
    return true;
}

bool CArmyInfo::Read(CFile& file, bool bFromPeer)
{
    const unsigned nStart = file.GetPosition();
    int32_t nVersion = 0;
    if (!file.ReadValue(nVersion)) {
        m_nVersion = 0;
        return RECORD_Fail(file, ARMY_INFO_RECORD_NAME, nStart, "cut short");
    }
    m_nVersion = nVersion;
    // The check comes before the other fields are read, so a refused record changes nothing but
    // m_nVersion.
    if (nVersion < 1 || nVersion > VERSION || (bFromPeer && nVersion != VERSION)) {
        m_nVersion = 0;
        return RECORD_FailVersion(file, ARMY_INFO_RECORD_NAME, nStart, nVersion);
    }
    ReadLogged(file, m_nNationID, nVersion, "CArmyInfo::Read m_nNationID = %d\n");
    ReadLogged(file, m_nLordID, nVersion, "CArmyInfo::Read m_nLordID = %d\n");
    ReadLogged(file, m_eCivilization, nVersion, "CArmyInfo::Read m_eCivilization = %d\n");
    ReadLogged(file, m_nArmyFormationID, nVersion, "CArmyInfo::Read m_nArmyFormationID = %d\n");
    // The file.Ok() test covers the four values above. The || chain then fixes the reading order
    // as facing, position, persons and player, and stops at the first part that fails.
    if (!file.Ok() || !RECORD_Need(file, m_Facing.Read(file)) || !m_ptPosition.Read(file) ||
        !ReadPersons(file, nVersion) || !RECORD_Need(file, m_Player.Read(file)))
        return RECORD_Fail(file, ARMY_INFO_RECORD_NAME, nStart, "facing, place, persons or player do not read");
    ReadLogged(file, m_nNationColor, nVersion, "CArmyInfo::Read m_nNationColor = %d\n");
    for (int i = 0; i < GENERAL_COUNT; ++i) {
        int32_t nId = 0;
        // After a failed read the remaining entries keep their former ids.
        if (!file.ReadValue(nId)) break;
        m_nGeneralIDs[i] = nId;
        if (nVersion >= 2) LOG_Write(LOG_LEVEL_ERROR, "CArmyInfo::Read m_nGeneralIDs[%d] = %d\n", i, nId);
    }
    uint8_t nDefaultList = 0;
    if (file.ReadValue(nDefaultList)) m_bShouldUseDefaultArmyFormList = nDefaultList != 0;
    if (nVersion >= 2)
        LOG_Write(LOG_LEVEL_ERROR, "CArmyInfo::Read m_bShouldUseDefaultArmyFormList = %d\n", int(nDefaultList));
    // Later versions added fields at the end, so an older record leaves them as they were: version
    // 2 sets the flag id, but a new object keeps its morale of 50.
    if (nVersion >= 2) ReadLogged(file, mm_nNationFlagID, nVersion, "CArmyInfo::Read mm_nNationFlagID = %d\n");
    if (nVersion >= 3) ReadLogged(file, m_nMorale, nVersion, "CArmyInfo::Read m_nMorale = %d\n");
    // Passing 1 as the version keeps this value out of the log.
    if (nVersion >= 5) ReadLogged(file, m_nFormationIdBase, 1, "");
    if (RECORD_Finish(file, ARMY_INFO_RECORD_NAME, nStart)) return true;
    m_nVersion = 0;
    return false;
}
