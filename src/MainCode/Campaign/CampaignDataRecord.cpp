// CCampaignData: the campaign record (version 139; versions 100 to 138 are read).
#include "MainCode/Campaign/CampaignData.h"

#include <initializer_list>
#include <vector>

#include "DataStructures/StringList.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/PoliticalPartyList.h"
#include "MainCode/Campaign/RecordCheck.h"
#include "System/File.h"

namespace {
// Steps of a stored campaign record besides the numbered fields 1 to 50.
constexpr int STEP_PARTY_LIST = 100;
// Versions 110 and 111 only: a further person list, read to get past it and then deleted.
constexpr int STEP_EXTRA_PERSONS = 101;
// Version 107 only: a string list that is read and dropped.
constexpr int STEP_STRING_LIST = 102;
// Versions 102 and 103 only: the event database in its earlier form, read by ReadParts. From
// version 104 field 13 takes its place.
constexpr int STEP_EVENT_PARTS = 103;
// Flag bytes of versions 120 to 128: 1000 + index into A, 2000 + into B, 3000 + into C.
constexpr int FLAG_A = 1000;
constexpr int FLAG_B = 2000;
// The bases lie 1000 apart and above the other step numbers, so a step tells both its array and
// its index. ReadOldField relies on this.
constexpr int FLAG_C = 3000;

// Both ends are included; nothing is added when nLast is below nFirst.
void AddRange(std::vector<int>& steps, int nFirst, int nLast)
{
    for (int n = nFirst; n <= nLast; ++n) steps.push_back(n);
}

// Versions 100 to 119.
std::vector<int> OldestOrder(int v)
{
    // The order of the pushes is the order of the bytes in the file, so the lines must not be
    // regrouped. Version 107, for example, gives 1 to 11, the party list, 12 to 15, then the
    // string list.
    std::vector<int> steps;
    AddRange(steps, 1, 6);
    if (v == 100) return steps;
    AddRange(steps, 7, 11);
    if (v >= 105 && v <= 114) steps.push_back(STEP_PARTY_LIST);
    if (v >= 106) steps.push_back(12);
    if (v >= 104) steps.push_back(13);
    if (v == 102 || v == 103) steps.push_back(STEP_EVENT_PARTS);
    if (v >= 103) AddRange(steps, 14, 15);
    if (v >= 108) steps.push_back(16);
    if (v == 107) steps.push_back(STEP_STRING_LIST);
    if (v >= 109) steps.push_back(17);
    if (v == 110 || v == 111) steps.push_back(STEP_EXTRA_PERSONS);
    if (v >= 111) steps.push_back(18);
    if (v >= 113) steps.push_back(19);
    if (v >= 114) steps.push_back(20);
    // Version 117 adds fields 21 and 22, version 119 adds 21 to 27. The final 20 is never used,
    // because the range is added only from version 116 on.
    const int nLast = v >= 119 ? 27 : v == 118 ? 23 : v == 117 ? 22 : v == 116 ? 21 : 20;
    if (v >= 116) AddRange(steps, 21, nLast);
    return steps;
}

// Versions 120 to 128, with their runs of flag bytes.
std::vector<int> FlagByteOrder(int v)
{
    std::vector<int> steps;
    // Field 7, the job list, is absent from versions 120 to 125, though versions 101 to 119 have
    // it.
    for (int n = 1; n <= 27; ++n)
        if (n != 7 || v >= 126) steps.push_back(n);
    for (int a : {0, 1, 2, 4, 5, 12, 13, 14, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 31, 32})
        if (a < 17 || a > 20 || v >= 127) steps.push_back(FLAG_A + a);
    // Leaves out indexes 20 to 22 and 27 to 30. Later versions append those further down, behind
    // the bytes that were already there.
    for (int b = 0; b <= 38; ++b)
        if (b <= 19 || (b >= 23 && b <= 26) || b >= 31) steps.push_back(FLAG_B + b);
    for (int c = 0; c <= 28; ++c) steps.push_back(FLAG_C + c);
    if (v >= 121)
        for (int a : {6, 7, 10, 11, 27, 28, 29, 30}) steps.push_back(FLAG_A + a);
    if (v >= 122) {
        // Field 28 stands in the midst of the flag bytes, and B indexes 20, 27 and 28 follow 40.
        // This is the stored order, so the list must not be sorted.
        steps.insert(steps.end(), {FLAG_B + 39, FLAG_B + 40, 28, FLAG_B + 20, FLAG_B + 27, FLAG_B + 28, FLAG_B + 41,
                                   FLAG_B + 42, FLAG_B + 43, FLAG_B + 44});
    }
    if (v >= 123) steps.push_back(FLAG_A + 3);
    if (v >= 124) steps.insert(steps.end(), {FLAG_B + 22, FLAG_B + 29, FLAG_B + 30});
    if (v >= 125) steps.insert(steps.end(), {FLAG_A + 8, FLAG_B + 21, FLAG_A + 9});
    // Field 30 is stored from version 128, one version before field 29, which first appears in
    // FieldOrder's range for 129.
    if (v >= 128) steps.push_back(30);
    return steps;
}

// Turns a version into the list of steps that Read carries out one by one. Up to version 128 the
// order is irregular; from 129 on the fields stand in number order and the version decides mainly
// where they end. Read has checked the range of v beforehand.
std::vector<int> FieldOrder(int v)
{
    if (v <= 119) return OldestOrder(v);
    if (v <= 128) return FlagByteOrder(v);
    std::vector<int> steps;
    // Version 136 gives fields 1 to 43. Versions 129 and 130 both end at 35, but 129 lacks field
    // 31.
    const int nLast = v >= 139 ? 51 : v == 138 ? 50 : v == 137 ? 47 : v == 136 ? 43 : v == 135 ? 42 : v == 134 ? 41
                    : v == 133 ? 40 : v == 132 ? 39 : v == 131 ? 38 : 35;
    for (int n = 1; n <= nLast; ++n)
        if (n != 31 || v >= 130) steps.push_back(n);
    return steps;
}
} // namespace

// Writes the fields 1 to 51 in number order, which is the order FieldOrder gives for the current
// version. A field added, removed or moved here needs a new version number, with matching changes
// in FieldOrder and ReadField, or stored records will be read out of step.
bool CCampaignData::Write(CFile& file)
{
    CheckConsistency();
    for (int n : {CAMPAIGN_VERSION, m_nCampaignID}) file.WriteValue(static_cast<int32_t>(n));
    m_CastleList.Write(file);
    m_PersonList.Write(file, false);
    m_NationList.Write(file);
    m_SiteList.Write(file);
    m_JobList.Write(file, false);
    file.WriteValue(static_cast<int32_t>(m_nPlayerNationID));
    file.WriteValue(static_cast<int32_t>(m_nCurrentNationID));
    m_CampaignMonth.Write(file);
    m_ArmyList.Write(file, false);
    m_HistoryList.Write(file, false);
    m_EventDatabase.Write(file);
    m_sText1.Write(file);
    m_sText2.Write(file);
    // Field 16. No count is stored, so the dimensions of m_Texts are part of the file format.
    for (const auto& group : m_Texts)
        for (const CMyString& text : group) text.Write(file);
    m_ReleasedColors.Write(file);
    // Fields 18 to 20.
    for (int n : {m_nLastPersonID, m_nLastNationID, m_nPendingDeathID}) file.WriteValue(static_cast<int32_t>(n));
    file.WriteValue(m_bStoredFlag);
    m_RandomOrder.Write(file);
    file.WriteValue(m_bOldAgeWarningShown);
    // Fields 24 to 28.
    for (int n : {m_SetupValues[0], m_SetupValues[1], m_SetupValues[2], m_SetupValues[3], m_nEventValue2})
        file.WriteValue(static_cast<int32_t>(n));
    m_SpecialItemList.Write(file, false);
    m_EventMonth.Write(file);
    // Fields 31 to 37; the two coordinates of the point together make up field 36.
    for (int n : {m_nEventValue1, m_EventWords[0], m_EventWords[1], m_EventWords[2], m_EventWords[3], m_EventPoint.x,
                  m_EventPoint.y, m_nEventPointValue})
        file.WriteValue(static_cast<int32_t>(n));
    m_AnimatedObjects.Write(file);
    file.WriteValue(static_cast<int32_t>(m_nRandomSeed));
    file.WriteValue(static_cast<int32_t>(m_nEventValue3));
    m_RelationEvents.Write(file);
    // Fields 42 to 48.
    for (int n : {m_nSpecialFlags, m_nStartChoice, m_AfterBattleTotals[0], m_AfterBattleTotals[1],
                  m_AfterBattleTotals[2], m_AfterBattleTotals[3], m_nExtraValue1})
        file.WriteValue(static_cast<int32_t>(n));
    file.WriteValue(m_bExtraFlag);
    file.WriteValue(static_cast<int32_t>(m_nExtraValue2));
    file.WriteValue(static_cast<int32_t>(m_nArmiesMade));
    return file.Ok();
}

// Handles the steps that ReadField has no case for. Older lists without a member of their own must
// still be read in full, since only that brings the file to the next field.
bool CCampaignData::ReadOldField(CFile& file, int nField)
{
    switch (nField) {
    case STEP_PARTY_LIST: {
        CPoliticalPartyList parties;
        return parties.Read(file);
    }
    case STEP_EXTRA_PERSONS: {
        CPersonList dropped;
        const bool bOk = dropped.Read(file, false);
        // Runs after a failed read as well, so the persons read up to then are deleted too.
        dropped.Clear(true);
        return bOk;
    }
    case STEP_STRING_LIST: {
        CStringList dropped;
        return dropped.Read(file);
    }
    case STEP_EVENT_PARTS: return m_EventDatabase.ReadParts(file);
    default: break;
    }
    // The highest base is tested first, because a step of 3000 or more also passes the lower
    // tests. Step 2039 becomes B[39] and 3005 becomes C[5]. A step below 1000 must not get this
    // far.
    uint8_t* pFlag = nField >= FLAG_C ? &m_EventFlagsC[nField - FLAG_C]
                   : nField >= FLAG_B ? &m_EventFlagsB[nField - FLAG_B]
                                      : &m_EventFlagsA[nField - FLAG_A];
    return file.ReadValue(*pFlag);
}

// Reads one step into its member and returns false when it can't. Field 1 has no case, since Read
// has taken the version already. The numbers are those of FieldOrder and must stay in line with
// the order in Write.
bool CCampaignData::ReadField(CFile& file, int nField, int nVersion)
{
    switch (nField) {
    case 2: return file.ReadValue(m_nCampaignID);
    case 3: return m_CastleList.Read(file);
    case 4: return m_PersonList.Read(file, false);
    case 5: return m_NationList.Read(file);
    case 6: return m_SiteList.Read(file);
    case 7: return m_JobList.Read(file, false);
    case 8: return file.ReadValue(m_nPlayerNationID);
    case 9: return file.ReadValue(m_nCurrentNationID);
    case 10: return m_CampaignMonth.Read(file);
    case 11: return m_ArmyList.Read(file, false);
    case 12: return m_HistoryList.Read(file, false);
    case 13: return m_EventDatabase.Read(file);
    case 14: return m_sText1.Read(file);
    case 15: return m_sText2.Read(file);
    case 16:
        for (auto& group : m_Texts)
            for (CMyString& text : group)
                if (!text.Read(file)) return false;
        return true;
    case 17: return m_ReleasedColors.Read(file);
    case 18: return file.ReadValue(m_nLastPersonID);
    case 19: return file.ReadValue(m_nLastNationID);
    case 20: return file.ReadValue(m_nPendingDeathID);
    case 21: return file.ReadValue(m_bStoredFlag);
    case 22: return m_RandomOrder.Read(file);
    case 23: return file.ReadValue(m_bOldAgeWarningShown);
    case 24:
    case 25:
    case 26:
    // Field 24 goes to index 0 and field 27 to index 3.
    case 27: return file.ReadValue(m_SetupValues[nField - 24]);
    case 28: return file.ReadValue(m_nEventValue2);
    case 29: return m_SpecialItemList.Read(file, false);
    case 30: return m_EventMonth.Read(file);
    case 31: return file.ReadValue(m_nEventValue1);
    case 32:
    case 33:
    case 34:
    // Field 32 goes to index 0 and field 35 to index 3.
    case 35: return file.ReadValue(m_EventWords[nField - 32]);
    case 36: return file.ReadValue(m_EventPoint.x) && file.ReadValue(m_EventPoint.y);
    case 37: return file.ReadValue(m_nEventPointValue);
    case 38: return m_AnimatedObjects.Read(file);
    case 39: return file.ReadValue(m_nRandomSeed);
    case 40: return file.ReadValue(m_nEventValue3);
    case 41: return m_RelationEvents.Read(file);
    case 42: return file.ReadValue(m_nSpecialFlags);
    case 43: return file.ReadValue(m_nStartChoice);
    case 44:
    case 45:
    case 46:
    // Field 44 goes to index 0 and field 47 to index 3.
    case 47: return file.ReadValue(m_AfterBattleTotals[nField - 44]);
    case 48: return file.ReadValue(m_nExtraValue1);
    case 49: return file.ReadValue(m_bExtraFlag);
    case 50: return file.ReadValue(m_nExtraValue2);
    // A count: never below 0.
    case 51: return file.ReadValue(m_nArmiesMade) && m_nArmiesMade >= 0;
    default: return ReadOldField(file, nField);
    }
    (void)nVersion;
}

// Reads the version, then the steps that FieldOrder lists for it, then mends what older records
// lack and joins up the links. A failure may leave the record half filled, so the caller has to
// discard it, as ReadCampaign does.
bool CCampaignData::Read(CFile& file)
{
    Clear(true);
    const unsigned nStart = file.GetPosition();
    int32_t nVersion = 0;
    if (!file.ReadValue(nVersion)) return RECORD_Fail(file, "Campaign record", nStart, "cut short");
    if (nVersion < OLDEST_CAMPAIGN_VERSION || nVersion > CAMPAIGN_VERSION)
        return RECORD_FailVersion(file, "Campaign record", nStart, nVersion);
    for (int nField : FieldOrder(nVersion)) {
        // The version was read above; reading it again would shift all the fields behind it.
        if (nField == 1) continue;
        // Taken before the field is read, so that the log names where the broken field begins and
        // not where reading stopped.
        const unsigned nFieldAt = file.GetPosition();
        if (!ReadField(file, nField, nVersion) || !file.Ok()) {
            const std::string reason = "field " + std::to_string(nField) + " of version " + std::to_string(nVersion) +
                                       " is broken or cut short";
            return RECORD_Fail(file, "Campaign record", nFieldAt, reason.c_str());
        }
    }
    if (nVersion >= 135 && m_nLastPersonID < FIRST_PLAYED_PERSON_ID) m_nLastPersonID = FIRST_PLAYED_PERSON_ID;
    // Field 21 is stored only from version 116 on.
    if (nVersion < 116) m_bStoredFlag = 0;
    // From version 129 on no flag bytes are stored, so the three arrays are set to zero. In
    // versions 120 to 128 ReadOldField has filled them and they must be left alone.
    if (nVersion >= 129) {
        std::fill(std::begin(m_EventFlagsA), std::end(m_EventFlagsA), 0);
        std::fill(std::begin(m_EventFlagsB), std::end(m_EventFlagsB), 0);
        std::fill(std::begin(m_EventFlagsC), std::end(m_EventFlagsC), 0);
    }
    // The stored counter is raised to the highest id in the list if it lags behind: a counter of
    // 40 with a person 57 becomes 57. It is never lowered. The nation counter below follows the
    // same rule.
    const int nHighestPerson = m_PersonList.GetHighestPersonId(-1);
    if (nHighestPerson > m_nLastPersonID) m_nLastPersonID = nHighestPerson;
    const int nHighestNation = m_NationList.GetHighestId(-1);
    if (nHighestNation > m_nLastNationID) m_nLastNationID = nHighestNation;
    // Comes after the loop, because the lists that links can refer to are spread over several
    // fields.
    SetBackPointers();
    // All the fields have been read by now, so the failure is logged at the start of the record.
    if (!ConvertLinkIDsToRealPointers()) return RECORD_Fail(file, "Campaign record", nStart, "broken links");
    CheckConsistency();
    return true;
}
