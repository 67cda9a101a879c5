// CReward: a person's (or a battle unit's) tally of military deeds and its stored record.
#include "MainCode/Campaign/Reward.h"

#include <cstdint>
#include <initializer_list>

#include "MainCode/Campaign/CampaignMath.h"
#include "System/File.h"
#include "System/Log.h"

namespace {
// Both the version written and the highest one Read accepts. A new stored field needs a higher
// number and its own version test in Read.
constexpr int REWARD_VERSION = 7;

// The weighted products wrap at 32 bits, as the stored counters may hold any value.
double Product(int nWeight, int nCounter)
{
    // Unsigned multiplication wraps, where a signed overflow would be undefined. Weight 1000 with
    // counter 3,000,000 gives 3,000,000,000, which comes back as -1,294,967,296.
    return static_cast<int32_t>(static_cast<uint32_t>(nWeight) * static_cast<uint32_t>(nCounter));
}
} // namespace

void CReward::Reset()
{
    m_nKindTotal = 0;
    for (int& n : m_nKindCounters) n = 0;
    for (int& n : m_nDeeds) n = 0;
    m_nBattlesWon = 0;
    m_nBattlesLost = 0;
    m_nRewardExtra = 0;
    m_nTitleRank = 0;
}

// Kind counters, kind total, battles and the extra value stay as they are here, unlike with the
// assignment operator, which takes over everything.
void CReward::Copy(const CReward& other)
{
    for (int i = 0; i < DEED_COUNT; ++i) m_nDeeds[i] = other.m_nDeeds[i];
    m_nTitleRank = other.m_nTitleRank;
}

CReward& CReward::Add(const CReward& other)
{
    for (int i = 0; i < DEED_COUNT; ++i) m_nDeeds[i] += other.m_nDeeds[i];
    m_nKindTotal += other.m_nKindTotal;
    // The counters of kinds 4 and 7 are not added, and neither are the battles or the extra value.
    // The five kinds listed all have a field, so the index is never -1.
    for (int nKind : {2, 1, 3, 0, 6}) m_nKindCounters[KindFieldIndex(nKind)] += other.GetKindCounter(nKind);
    m_nTitleRank += other.m_nTitleRank;
    return *this;
}

int CReward::KindFieldIndex(int nKind)
{
    // Kind 2 gives field 0 and kind 0 gives field 5. Kind 5 has no field and gives -1.
    for (int i = 0; i < 7; ++i)
        if (KIND_FIELD_ORDER[i] == nKind) return i;
    return -1;
}

int CReward::GetKindCounter(int nKind) const
{
    const int i = KindFieldIndex(nKind);
    return i < 0 ? 0 : m_nKindCounters[i];
}

int CReward::GetExperience(int n) const
{
    if (n == 1) return m_nKindTotal;
    // Here n follows the field order and not the kind: 2 reads the counter of kind 2, but 7 reads
    // that of kind 0.
    if (n >= 2 && n <= 8) return m_nKindCounters[n - 2];
    return 0;
}

void CReward::AddToKind(int nKind, int nAmount)
{
    const int i = KindFieldIndex(nKind);
    if (i >= 0) m_nKindCounters[i] += nAmount;
    // An amount for a kind without a field still goes into the total, so the total can differ from
    // the sum of the counters.
    m_nKindTotal += nAmount;
}

double CReward::GetWeightedSum(bool bWithNegative) const
{
    // The integer products are formed in 32 bits, the sum in double from left to right.
    auto d = [this](int n) { return m_nDeeds[n - 1]; };
    // Deeds 5, 11 and 14 have no part in the sum. With deed 6 at 10, deed 7 at 10, deed 9 at 2 and
    // the rest 0, the sum is 15 - 10 + 600 = 605, about 201.67 after the division by three;
    // without the negative part it is 615, which gives 205.
    double dSum = 1.5 * d(6);
    if (bWithNegative) {
        dSum -= d(7);
        dSum -= 2.5 * d(8);
    }
    dSum += Product(1000, d(13));
    dSum += Product(300, d(9));
    dSum += Product(200, d(4));
    dSum += Product(200, d(2));
    dSum += Product(200, d(1));
    dSum += Product(100, d(12));
    dSum += Product(30, d(10));
    dSum += Product(50, d(3));
    return dSum * 0.3333333333333333;
}

int CReward::GetValue() const
{
    return CAMPAIGN_Trunc(GetWeightedSum(true));
}

int CReward::GetPositiveValue() const
{
    return CAMPAIGN_Trunc(GetWeightedSum(false));
}

bool CReward::Write(CFile& file)
{
    m_nVersion = REWARD_VERSION;
    file.WriteValue(m_nVersion);
    for (int n : {1, 2, 3, 4, 5, 6, 10, 11, 12, 13}) file.WriteValue(m_nDeeds[n - 1]);
    file.WriteValue(m_nKindTotal);
    file.WriteValue(m_nDeeds[13]);
    // The seventh counter, of kind 6, is written last because Read expects it at the end from
    // version 7 on.
    for (int i = 0; i < 6; ++i) file.WriteValue(m_nKindCounters[i]);
    for (int n : {7, 8, 9}) file.WriteValue(m_nDeeds[n - 1]);
    file.WriteValue(m_nTitleRank);
    file.WriteValue(m_nRewardExtra);
    file.WriteValue(m_nBattlesWon);
    file.WriteValue(m_nBattlesLost);
    file.WriteValue(m_nKindCounters[6]);
    // The result is true whatever became of the writes; the file's own state tells whether they
    // succeeded.
    return true;
}

bool CReward::Read(CFile& file)
{
    int nVersion = 0;
    if (!file.ReadValue(nVersion)) return false;
    m_nVersion = nVersion;
    if (nVersion < 1 || nVersion > REWARD_VERSION) {
        LOG_Write(LOG_LEVEL_WARNING, "CReward::Read - Error:  Invalid version of reward file used.\n");
        file.SetFailed();
        return false;
    }
    // Fields 2 to 13 of the newest record.
    for (int n : {1, 2, 3, 4, 5, 6, 10, 11, 12, 13}) file.ReadValue(m_nDeeds[n - 1]);
    file.ReadValue(m_nKindTotal);
    file.ReadValue(m_nDeeds[13]);
    if (nVersion <= 2) {
        // Kinds 2, 1 and 3, a dropped int, then kind 0.
        int nDropped = 0;
        for (int i = 0; i < 3; ++i) file.ReadValue(m_nKindCounters[i]);
        file.ReadValue(nDropped);
        file.ReadValue(m_nKindCounters[KindFieldIndex(0)]);
    } else {
        for (int i = 0; i < 6; ++i) file.ReadValue(m_nKindCounters[i]);
    }
    for (int n : {7, 8, 9}) file.ReadValue(m_nDeeds[n - 1]);
    // There is no Reset in this method, so a field that the stored version lacks keeps the value
    // it had before. In a new object that is 0.
    if (nVersion >= 4) file.ReadValue(m_nTitleRank);
    if (nVersion >= 5) file.ReadValue(m_nRewardExtra);
    if (nVersion >= 6) {
        file.ReadValue(m_nBattlesWon);
        file.ReadValue(m_nBattlesLost);
    }
    if (nVersion >= 7) file.ReadValue(m_nKindCounters[6]);
    return file.Ok();
}

bool CReward::operator==(const CReward& other) const
{
    for (int i = 0; i < 7; ++i)
        if (m_nKindCounters[i] != other.m_nKindCounters[i]) return false;
    for (int i = 0; i < DEED_COUNT; ++i)
        if (m_nDeeds[i] != other.m_nDeeds[i]) return false;
    // The version is left out, so a tally read from an old record equals the same tally read from
    // a new one.
    return m_nKindTotal == other.m_nKindTotal && m_nBattlesWon == other.m_nBattlesWon &&
           m_nBattlesLost == other.m_nBattlesLost && m_nRewardExtra == other.m_nRewardExtra &&
           m_nTitleRank == other.m_nTitleRank;
}
