// CCastle: the castle's stored record (version 50; versions 45 to 49 are read).
#include "MainCode/Campaign/Castle.h"

#include <initializer_list>

#include "MainCode/Campaign/CampaignMath.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Campaign/RecordCheck.h"
#include "System/File.h"

namespace {
constexpr int32_t OLDEST_CASTLE_VERSION = 45;

// The order inside the braces is the order in the record, so it must match the list given to
// ReadInts.
void WriteInts(CFile& file, std::initializer_list<int> values)
{
    for (int n : values) file.WriteValue(static_cast<int32_t>(n));
}

void ReadInts(CFile& file, std::initializer_list<int*> values)
{
    for (int* p : values) file.ReadValue(*p);
}

double Limit01(double d)
{
    // NaN stays out of the weights too.
    return d > 0.0 ? (d < 1.0 ? d : 1.0) : 0.0;
}
} // namespace

// ReadImprovements must take these fields in the same order and width; the construction flag is
// one byte.
void CCastle::WriteImprovements(CFile& file)
{
    for (int i = 0; i < IMPROVEMENT_COUNT; ++i) {
        CCastleImprovement& project = m_aImprovements[i];
        file.WriteValue(static_cast<int32_t>(project.m_nLevel));
        file.WriteValue(static_cast<uint8_t>(project.m_bUnderConstruction ? 1 : 0));
        project.m_StartMonth.Write(file);
        WriteInts(file, {project.m_nBuildMonths, project.m_nProgress, project.m_nValue, project.m_nMaxLevel,
                         project.m_nCurLevel, project.m_nCurMaxLevel});
        file.WriteValue(m_adImprovementValue[i]);
    }
}

void CCastle::WriteResidentOrder(CFile& file)
{
    // The turn's draws over the residents follow their order, which the persons' records cannot give back.
    m_StoredIds.clear();
    // Null entries are skipped, so the stored list may be shorter than the residents.
    for (const CPerson* pPerson : m_Residents)
        if (pPerson) m_StoredIds.push_back(pPerson->m_nId);
    m_StoredIds.Write(file);
}

// Writes the newest layout without version branches. Read and ReadTail mirror this order field by
// field, so a new field needs a higher CASTLE_VERSION and a matching test in the reader.
bool CCastle::Write(CFile& file)
{
    m_nVersion = CASTLE_VERSION;
    // References go out as ids. Without a linked governor the stored id is written again, so a
    // castle saved before its pointers are set keeps its governor.
    WriteInts(file, {CASTLE_VERSION, m_nDefencePolicy, m_nGarrisonPolicy, m_nTargetId, m_nStoredL, m_nPolicyFlags,
                     m_nPolicyFlagsB, m_Position.x, m_Position.y, m_nId, m_nReservedB, GetNationID(), m_nReservedA,
                     m_pGovernor ? m_pGovernor->m_nId : m_nGovernorId});
    file.WriteValue(m_dFortification);
    file.WriteValue(m_byStoredI);
    file.WriteValue(m_byStoredJ);
    file.WriteValue(static_cast<int32_t>(m_nUnrest));
    m_sTextC.Write(file);
    m_sTextB.Write(file);
    m_sName.Write(file);
    WriteResidentOrder(file);
    m_Generals.Write(file, true);
    m_Abilities.Write(file);
    m_Resource.Write(file);
    file.WriteValue(static_cast<int32_t>(m_nRegion));
    file.WriteValue(m_dTaxShare);
    // Element 14 of m_anReserved is stored here and again in the loop below; the reader expects
    // both places, and the later one wins.
    WriteInts(file, {m_anStoredO[0], m_anStoredO[1], m_anStoredO[2], m_nLoyalty, m_nLoyaltyChange, m_nStock,
                     m_anReserved[14], m_nArmyPolicy});
    for (int i = 1; i <= 14; ++i) file.WriteValue(static_cast<int32_t>(m_anReserved[i]));
    file.WriteValue(m_bFlagA);
    file.WriteValue(m_bFlagB);
    file.WriteValue(static_cast<int32_t>(m_nCastleType));
    for (double d : m_adBalance) file.WriteValue(d);
    file.WriteValue(m_dStoredA);
    file.WriteValue(static_cast<int32_t>(m_nStoredB));
    // The order E, F, G, C, D is part of the format and is repeated in Read.
    for (double d : {m_dStoredE, m_dStoredF, m_dStoredG, m_dStoredC, m_dStoredD}) file.WriteValue(d);
    file.WriteValue(static_cast<int32_t>(m_nReligion));
    for (double d : m_adReligionShare) file.WriteValue(d);
    WriteImprovements(file);
    file.WriteValue(static_cast<int32_t>(m_nStoredN));
    for (double d : {m_dLoyaltyGovernment, m_dLoyaltyOrder, m_dLoyaltyFaith}) file.WriteValue(d);
    file.WriteValue(m_bInRevolt);
    file.WriteValue(static_cast<int32_t>(m_nStoredM));
    for (auto& group : m_asTexts)
        for (CMyString& text : group) text.Write(file);
    for (double d : m_adReserved) file.WriteValue(d);
    file.WriteValue(m_dPersonValueFactor);
    // Written as raw bytes, so changing the array's size changes the record's length.
    file.Write(m_abFlagsC, sizeof m_abFlagsC);
    file.WriteValue(static_cast<int32_t>(m_nStateFlags));
    // The turns read the hostile armies near and the own armies coming before the owner's turn lists them
    // anew, and the lists' order is the order of their draws: kept as army ids in order.
    m_ArmiesB.Write(file, true);
    m_ArmiesC.Write(file, true);
    // Single writes go unchecked; the file's state is asked once, at the end.
    return file.Ok();
}

void CCastle::ReadImprovements(CFile& file)
{
    for (int i = 0; i < IMPROVEMENT_COUNT; ++i) {
        CCastleImprovement& project = m_aImprovements[i];
        file.ReadValue(project.m_nLevel);
        // Read through a byte, so that every nonzero value becomes true.
        uint8_t byUnderConstruction = 0;
        file.ReadValue(byUnderConstruction);
        project.m_bUnderConstruction = byUnderConstruction != 0;
        RECORD_Need(file, project.m_StartMonth.Read(file));
        ReadInts(file, {&project.m_nBuildMonths, &project.m_nProgress, &project.m_nValue, &project.m_nMaxLevel,
                        &project.m_nCurLevel, &project.m_nCurMaxLevel});
        file.ReadValue(m_adImprovementValue[i]);
    }
}

// Reads the part of the record whose layout depends on the version. A field that an old version
// lacks must be skipped without reading, or everything after it would be taken from the wrong
// place.
void CCastle::ReadTail(CFile& file, int nVersion)
{
    file.ReadValue(m_nReligion);
    // Version 45 stored eleven shares, versions 46 to 48 four: only the first three are kept.
    const int nShares = nVersion == 45 ? 11 : nVersion <= 48 ? 4 : 3;
    // Surplus shares are still read, into a local value that is dropped, to bring the file to the
    // improvements.
    for (int i = 0; i < nShares; ++i) {
        double d = 0.0;
        file.ReadValue(d);
        if (i < 3) m_adReligionShare[i] = d;
    }
    ReadImprovements(file);
    file.ReadValue(m_nStoredN);
    for (double* p : {&m_dLoyaltyGovernment, &m_dLoyaltyOrder, &m_dLoyaltyFaith}) file.ReadValue(*p);
    file.ReadValue(m_bInRevolt);
    file.ReadValue(m_nStoredM);
    for (auto& group : m_asTexts)
        for (CMyString& text : group) RECORD_Need(file, text.Read(file));
    for (double& d : m_adReserved) file.ReadValue(d);
    file.ReadValue(m_dPersonValueFactor);
    // For versions 45 and 46 the flags keep the values they had before the read.
    if (nVersion >= 47) file.Read(m_abFlagsC, sizeof m_abFlagsC);
    if (nVersion >= 48) file.ReadValue(m_nStateFlags);
    // Emptied for old versions too, so that no armies from before the read remain.
    // m_bNearbyArmiesStored then tells an empty stored list from one that was not in the record.
    m_ArmiesB.Clear(false);
    m_ArmiesC.Clear(false);
    m_bNearbyArmiesStored = nVersion >= 50;
    if (m_bNearbyArmiesStored) {
        RECORD_Need(file, m_ArmiesB.Read(file, true));
        RECORD_Need(file, m_ArmiesC.Read(file, true));
    }
}

void CCastle::ApplyReadLimits()
{
    for (int i : {0, 2, 1, 3}) m_adBalance[i] = Limit01(m_adBalance[i]);
    for (CCastleImprovement& project : m_aImprovements) {
        project.m_nLevel = CAMPAIGN_Clamp(project.m_nLevel, 0, CCastleImprovement::MAX_LEVEL);
        // The maximum may not lie below the level reached nor below 1: level 0 with maximum 0 gets
        // maximum 1.
        const int nLowest = project.m_nLevel > 1 ? project.m_nLevel : 1;
        project.m_nMaxLevel = CAMPAIGN_Clamp(project.m_nMaxLevel, nLowest, CCastleImprovement::MAX_LEVEL);
        // Replaces the current values just read, so the limited levels are the ones that count
        // after loading.
        project.m_nCurLevel = project.m_nLevel;
        project.m_nCurMaxLevel = project.m_nMaxLevel;
    }
}

bool CCastle::Read(CFile& file)
{
    // Taken before the first read, so that error reports can name where the record begins.
    const unsigned nStart = file.GetPosition();
    m_Generals.Clear(false);
    int32_t nVersion = 0;
    if (!file.ReadValue(nVersion)) return RECORD_Fail(file, "Castle record", nStart, "cut short");
    // Refused before further fields are read, because an unknown version gives no layout to
    // follow.
    if (nVersion < OLDEST_CASTLE_VERSION || nVersion > CASTLE_VERSION)
        return RECORD_FailVersion(file, "Castle record", nStart, nVersion);
    m_nVersion = nVersion;
    ReadInts(file, {&m_nDefencePolicy, &m_nGarrisonPolicy, &m_nTargetId, &m_nStoredL, &m_nPolicyFlags,
                    &m_nPolicyFlagsB, &m_Position.x, &m_Position.y, &m_nId, &m_nReservedB, &m_nNationId,
                    &m_nReservedA, &m_nGovernorId});
    // The record holds ids only. Both pointers stay null until they are linked again, and old ones
    // must not survive the read.
    m_pNation = nullptr;
    m_pGovernor = nullptr;
    file.ReadValue(m_dFortification);
    file.ReadValue(m_byStoredI);
    file.ReadValue(m_byStoredJ);
    file.ReadValue(m_nUnrest);
    for (CMyString* p : {&m_sTextC, &m_sTextB, &m_sName}) RECORD_Need(file, p->Read(file));
    m_StoredIds.clear();
    RECORD_Need(file, m_StoredIds.Read(file));
    RECORD_Need(file, m_Generals.Read(file, true));
    RECORD_Need(file, m_Abilities.Read(file));
    RECORD_Need(file, m_Resource.Read(file));
    file.ReadValue(m_nRegion);
    file.ReadValue(m_dTaxShare);
    ReadInts(file, {&m_anStoredO[0], &m_anStoredO[1], &m_anStoredO[2], &m_nLoyalty, &m_nLoyaltyChange, &m_nStock,
                    &m_anReserved[14], &m_nArmyPolicy});
    for (int i = 1; i <= 14; ++i) file.ReadValue(m_anReserved[i]);
    file.ReadValue(m_bFlagA);
    file.ReadValue(m_bFlagB);
    file.ReadValue(m_nCastleType);
    for (double& d : m_adBalance) file.ReadValue(d);
    file.ReadValue(m_dStoredA);
    file.ReadValue(m_nStoredB);
    for (double* p : {&m_dStoredE, &m_dStoredF, &m_dStoredG, &m_dStoredC, &m_dStoredD}) file.ReadValue(*p);
    ReadTail(file, nVersion);
    // Runs after ReadTail, since the improvements it limits are read there.
    ApplyReadLimits();
    return RECORD_Finish(file, "Castle record", nStart);
}
