// CPersonMemory: a person's monthly histories, favours, complaints and changes by cause.
#include "MainCode/Persons/PersonMemory.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <utility>

#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/CampaignMath.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Persons/PersonList.h"
#include "System/File.h"
#include "System/Log.h"

namespace {
// Write stores this number and Read accepts 1 up to it. A change of the stored layout needs a
// higher number and new branches in ReadVersion, where several tests name exact versions such as 8
// and 9 and would not cover a 10.
constexpr int32_t MEMORY_VERSION = 9;

// The monthly histories run once a month for every person: a full one reuses its oldest entry.
template <typename TList>
void Push(TList& list, int nValue, int nKept)
{
    // A limit of zero or less becomes 0; cast directly, a negative one would turn into a huge
    // size.
    list.PushBackKeeping(nValue, nKept > 0 ? static_cast<size_t>(nKept) : 0);
}

// The newest entry stands for the running month, so changes within a month add up in it. An empty
// history starts with the amount itself.
void AddToNewest(CMonthlyHistory& history, int nAmount)
{
    if (history.empty()) {
        history.push_back(nAmount);
        return;
    }
    history.back() = CAMPAIGN_AddClamped(history.back(), nAmount);
}

template <typename TList>
void AppendList(TList& to, const TList& from)
{
    for (int n : from) to.push_back(n);
}

// Calls fn with each of the newest nCount entries, newest first.
template <typename TList, typename TFn>
void ForNewest(const TList& list, int nCount, TFn fn)
{
    int nSeen = 0;
    // The iterator steps back before it is read, as end() is no entry. With 4, 5, 6 and a count of
    // 2, fn gets 6 and then 5; a count of zero or less visits nothing.
    for (auto it = list.end(); it != list.begin() && nSeen < nCount; ++nSeen) fn(*--it);
}
} // namespace

bool CPersonMemory::Write(CFile& file) const
{
    // The owed zeros are not stored as counts, so they must be in the histories before these are
    // written, or the months they stand for would be missing from the file.
    CatchUpAll();
    // The version goes first because Read picks the layout by it.
    file.WriteValue(MEMORY_VERSION);
    file.WriteValue(m_nSpare);
    const auto write = [&file](const auto&... lists) { (lists.Write(file), ...); };
    // The lists are written from left to right. ReadVersion names them in the same order, and a
    // change to one of the two calls must be made in the other.
    write(m_JobHistory, m_PopularityHistory, m_FavouredIds, m_DisfavouredIds, m_ComplaintHistory, m_CastleHistory,
          m_FavouredGeneralCounts, m_SpareList1, m_CastleStrengthHistory, m_SpareList2, m_SpareList3, m_SpareList4,
          m_PopularityRatioHistory, PopularityHistory(9), PopularityHistory(10), PopularityHistory(11));
    file.WriteValue(m_nComplaintFlags);
    file.WriteValue(m_nSpare2);
    m_MonthlyComplaintFlags.Write(file);
    // Each history is followed by its total, and ReadVersion expects ten such pairs for the
    // current version.
    for (int i = 0; i < 10; ++i) {
        SatisfactionHistory(i).Write(file);
        file.WriteValue(m_nSatisfactionTotals[i]);
    }
    for (int i = 0; i < 8; ++i) PopularityHistory(i).Write(file);
    m_FormerNationIds.Write(file);
    // Failures of the writes above are not checked one by one; the state of the file reports them
    // together.
    return file.Ok();
}

// Stored lists are appended to the ones held, while the single values that the version stores
// replace the held ones. On failure the file is marked as failed and the lists and values held
// before are kept.
bool CPersonMemory::Read(CFile& file)
{
    int32_t nVersion = 0;
    if (!file.ReadValue(nVersion)) return false;
    if (nVersion < 1 || nVersion > MEMORY_VERSION) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Person memory in \"%s\": unknown version %d\n", file.GetPath().c_str(),
                  nVersion);
        file.SetFailed();
        return false;
    }
    bool bEmpty = true;
    // ForEachList first adds the owed zeros, so a memory that only owes zeros does not count as
    // empty.
    ForEachList([&bEmpty](const auto& list) { bEmpty = bEmpty && list.empty(); });
    if (bEmpty) {
        // Nothing held to append to (as in a person just made): read in place, without a copy, and
        // on failure give back the few values held.
        const int nSpare = m_nSpare;
        const int nComplaintFlags = m_nComplaintFlags;
        const int nSpare2 = m_nSpare2;
        int anTotals[SATISFACTION_CAUSES];
        std::copy(std::begin(m_nSatisfactionTotals), std::end(m_nSatisfactionTotals), anTotals);
        if (ReadVersion(file, nVersion) && file.Ok()) return true;
        // The lists were empty before the reading, so clearing them removes just what a broken
        // file had put in.
        ForEachList([](auto& list) { list.clear(); });
        m_nSpare = nSpare;
        m_nComplaintFlags = nComplaintFlags;
        m_nSpare2 = nSpare2;
        std::copy(std::begin(anTotals), std::end(anTotals), m_nSatisfactionTotals);
    } else {
        // With lists already held, the file is read into a separate memory, so a failure halfway
        // cannot mix broken entries into them.
        CPersonMemory read;
        if (read.ReadVersion(file, nVersion) && file.Ok()) {
            // The version is passed on because values that an older file does not store must keep
            // what is held here, not take the defaults of read.
            AppendReadMemory(read, nVersion);
            return true;
        }
    }
    LOG_Write(LOG_LEVEL_BAD_INPUT, "Person memory in \"%s\": broken or cut short (version %d)\n",
              file.GetPath().c_str(), nVersion);
    file.SetFailed();
    return false;
}

void CPersonMemory::AppendReadMemory(const CPersonMemory& read, int nVersion)
{
    m_nSpare = read.m_nSpare;
    // Two loops are needed because the pairs of one initializer list must share a type: the
    // monthly histories are in this one and the plain integer lists in the next.
    for (auto [pTo, pFrom] : {std::pair{&m_JobHistory, &read.m_JobHistory},
                              {&m_PopularityHistory, &read.m_PopularityHistory},
                              {&m_MonthlyComplaintFlags, &read.m_MonthlyComplaintFlags},
                              {&m_CastleHistory, &read.m_CastleHistory},
                              {&m_FavouredGeneralCounts, &read.m_FavouredGeneralCounts},
                              {&m_CastleStrengthHistory, &read.m_CastleStrengthHistory},
                              {&m_PopularityRatioHistory, &read.m_PopularityRatioHistory}})
        AppendList(*pTo, *pFrom);
    for (auto [pTo, pFrom] : {std::pair{&m_FavouredIds, &read.m_FavouredIds},
                              {&m_DisfavouredIds, &read.m_DisfavouredIds},
                              {&m_ComplaintHistory, &read.m_ComplaintHistory},
                              {&m_SpareList1, &read.m_SpareList1},
                              {&m_SpareList2, &read.m_SpareList2},
                              {&m_SpareList3, &read.m_SpareList3},
                              {&m_SpareList4, &read.m_SpareList4},
                              {&m_FormerNationIds, &read.m_FormerNationIds}})
        AppendList(*pTo, *pFrom);
    // Versions 8 and 9 store ten causes, 4 to 7 nine, and older ones none. For a version 5 file
    // the total of cause 9 thus stays as it was.
    const int nStoredCauses = nVersion >= 8 ? 10 : nVersion >= 4 ? 9 : 0;
    for (int i = 0; i < nStoredCauses; ++i) {
        AppendList(SatisfactionHistory(i), read.SatisfactionHistory(i));
        m_nSatisfactionTotals[i] = read.m_nSatisfactionTotals[i];
    }
    // No version test is needed here: a history that the file did not store is empty in read and
    // adds nothing.
    for (int i = 0; i < POPULARITY_CAUSES; ++i) AppendList(PopularityHistory(i), read.PopularityHistory(i));
    if (nVersion >= 2) m_nComplaintFlags = read.m_nComplaintFlags;
    if (nVersion >= 3) m_nSpare2 = read.m_nSpare2;
}

template <typename TFn>
void CPersonMemory::ForEachList(TFn fn)
{
    // Owed zeros have to be settled before fn runs. Otherwise a history cleared by Reset would
    // receive them at its next use.
    CatchUpAll();
    // fn is called with two different list types, so callers pass generic lambdas. A new list has
    // to be added here to take part in Reset and in the empty test and cleanup of Read.
    for (CIntList* pList : {&m_FavouredIds, &m_DisfavouredIds, &m_ComplaintHistory, &m_SpareList1, &m_SpareList2,
                            &m_SpareList3, &m_SpareList4, &m_FormerNationIds})
        fn(*pList);
    for (CMonthlyHistory* pHistory : {&m_JobHistory, &m_PopularityHistory, &m_MonthlyComplaintFlags, &m_CastleHistory,
                                      &m_FavouredGeneralCounts, &m_CastleStrengthHistory, &m_PopularityRatioHistory})
        fn(*pHistory);
    for (CMonthlyHistory& history : m_CauseHistories) fn(history);
}

void CPersonMemory::Reset()
{
    ForEachList([](auto& list) { list.clear(); });
    m_nSpare = 0;
    for (int& n : m_nSatisfactionTotals) n = 0;
    m_nComplaintFlags = 0;
    m_nSpare2 = 0;
}

bool CPersonMemory::ReadVersion(CFile& file, int nVersion)
{
    // Each newer version adds to the end of the layout or changes the pairs, so an older one
    // returns early and leaves the later members untouched.
    bool bOk = file.ReadValue(m_nSpare);
    // In stored order; the first list that fails ends the reading.
    const auto read = [&file, &bOk](auto&... lists) { ((bOk = bOk && lists.Read(file)), ...); };
    read(m_JobHistory, m_PopularityHistory, m_FavouredIds, m_DisfavouredIds, m_ComplaintHistory, m_CastleHistory,
         m_FavouredGeneralCounts, m_SpareList1, m_CastleStrengthHistory, m_SpareList2, m_SpareList3, m_SpareList4,
         m_PopularityRatioHistory, PopularityHistory(9), PopularityHistory(10), PopularityHistory(11));
    if (!bOk || nVersion == 1) return bOk;
    file.ReadValue(m_nComplaintFlags);
    if (nVersion == 2) return file.Ok();
    file.ReadValue(m_nSpare2);
    if (!m_MonthlyComplaintFlags.Read(file)) return false;
    if (nVersion == 3) return file.Ok();
    // Version 7 stores nine pairs and nothing more; versions 4 to 6 also read nine here and step
    // over a tenth below.
    const int nPairs = nVersion == 8 || nVersion == 9 ? 10 : 9;
    for (int i = 0; i < nPairs; ++i) {
        if (!SatisfactionHistory(i).Read(file)) return false;
        file.ReadValue(m_nSatisfactionTotals[i]);
    }
    if (nVersion == 4 || nVersion == 5 || nVersion == 6) {
        // Version 4 to 6 store one more pair that no cause keeps.
        CIntList dropped;
        int nDropped = 0;
        // The pair is read into locals just to move the file on to the popularity histories that
        // follow.
        if (!dropped.Read(file)) return false;
        file.ReadValue(nDropped);
    }
    if (nVersion == 4) return file.Ok();
    // Popularity causes 0 to 7 are stored from version 5 on, while 9 to 11 were already read with
    // the first group of lists.
    for (int i = 0; i < 8; ++i)
        if (!PopularityHistory(i).Read(file)) return false;
    if (nVersion == 9 && !m_FormerNationIds.Read(file)) return false;
    return file.Ok();
}

// Clears less than Reset: the favoured and disfavoured ids, the former nations, the monthly
// complaint flags, and the satisfaction histories with their totals stay.
void CPersonMemory::Clear()
{
    m_nComplaintFlags = 0;
    for (CIntList* p : {&m_ComplaintHistory, &m_SpareList1, &m_SpareList2, &m_SpareList3, &m_SpareList4}) p->clear();
    for (CMonthlyHistory* p : {&m_JobHistory, &m_PopularityHistory, &m_CastleHistory, &m_FavouredGeneralCounts,
                               &m_CastleStrengthHistory, &m_PopularityRatioHistory, &PopularityHistory(9),
                               &PopularityHistory(10)})
        p->clear();
}

void CPersonMemory::RecordMonth(CCampaignData* pCampaign, CPerson* pPerson)
{
    (void)pCampaign;
    // A person without a nation gets no entries and owes no zeros, so such months leave no gap
    // marks in the histories.
    if (!pPerson || !pPerson->GetNation()) return;
    Push(m_JobHistory, pPerson->m_nJob, MONTHS_KEPT);
    const int nPopularity = pPerson->GetPopularity();
    Push(m_PopularityHistory, nPopularity, MONTHS_KEPT);
    Push(m_CastleHistory, pPerson->m_nBaseCastleId, MONTHS_KEPT);
    // Below a popularity of 250 the ratio is fixed at 100. From there it is popularity per fame in
    // percent: popularity 300 and fame 599 give 30000 / 600 = 50, and fame 0 gives 30000, clamped
    // to 100. The +1 avoids dividing by zero at fame 0.
    int nRatio = 100;
    if (nPopularity >= 250)
        nRatio = CAMPAIGN_Clamp(CAMPAIGN_Trunc(nPopularity * 100.0 / (static_cast<double>(pPerson->m_nFame) + 1)),
                                -100, 100);
    Push(m_PopularityRatioHistory, nRatio, MONTHS_KEPT);
    CCastle* pCastle = pPerson->GetCastle();
    // These two histories grow only in months that pass this test, so their entries do not line up
    // by position with the job or castle history.
    if (pCastle && pPerson->CheckGovernorJob()) {
        const int nStrength = CAMPAIGN_AddClamped(pCastle->m_Residents.GetSoldiersOfHighStanding(false),
                                                  pCastle->m_Resource.GetTroopStrength(false, true, 0));
        Push(m_CastleStrengthHistory, nStrength, MONTHS_KEPT);
        int nFavoured = 0;
        for (CPerson* pResident : pCastle->m_Residents)
            if (pResident && pResident->m_nJob == 1 && pPerson->IsFavourableTowards(pResident)) ++nFavoured;
        Push(m_FavouredGeneralCounts, nFavoured, MONTHS_KEPT);
    }
    // The first causes of both kinds start a new month, owed until their histories are next used.
    static_assert(MONTHS_KEPT > 0 && MONTHS_KEPT <= UINT8_MAX);
    // Counting owed zeros replaces two pushes per cause, person and month. The count stops at
    // MONTHS_KEPT because that many zeros already push out every older entry, and the assertion
    // above ensures it fits the uint8_t counters.
    for (int i = 0; i < MONTHLY_CAUSES; ++i) {
        if (m_anSatisfactionZerosOwed[i] < MONTHS_KEPT) ++m_anSatisfactionZerosOwed[i];
        if (m_anPopularityZerosOwed[i] < MONTHS_KEPT) ++m_anPopularityZerosOwed[i];
    }
    // This stores a copy of the current flags for the month; m_nComplaintFlags itself is not
    // reset.
    Push(m_MonthlyComplaintFlags, m_nComplaintFlags, MONTHS_KEPT);
}

int CPersonMemory::GetBestRecentJob(int nCount) const
{
    if (!m_pOwner) return 0;
    // Without a history the current job is the answer, whatever its value.
    if (m_JobHistory.empty()) return m_pOwner->m_nJob;
    const int nOwnValue = m_pOwner->GetJobValue(0);
    int nBestJob = 0;
    int nBestValue = -1;
    ForNewest(m_JobHistory, nCount, [&](int nJob) {
        const int nValue = m_pOwner->GetJobValue(nJob);
        // Jobs worth the same as the present one are passed over. The strict > keeps the newest of
        // equals: with an own value of 4 and values 4, 6, 2, 6 from the newest back, the second
        // entry wins. If none qualifies the result is 0.
        if (nValue != nOwnValue && nValue > nBestValue) {
            nBestValue = nValue;
            nBestJob = nJob;
        }
    });
    return nBestJob;
}

// Uses the same choice as GetBestRecentJob over the whole history, but returns the position,
// counted from 1 for the newest entry. With values 4, 6, 2, 6 and an own value of 4 it returns 2;
// 0 means that no entry qualifies or there is no owner.
int CPersonMemory::GetMonthsSinceBestJob() const
{
    if (!m_pOwner) return 0;
    const int nOwnValue = m_pOwner->GetJobValue(0);
    int nBestValue = -1;
    int nBestPosition = 0;
    int nPosition = 0;
    ForNewest(m_JobHistory, static_cast<int>(m_JobHistory.size()), [&](int nJob) {
        const int nValue = m_pOwner->GetJobValue(nJob);
        // Passed-over entries count too, since each entry stands for one recorded month.
        ++nPosition;
        if (nValue != nOwnValue && nValue > nBestValue) {
            nBestValue = nValue;
            nBestPosition = nPosition;
        }
    });
    return nBestPosition;
}

int CPersonMemory::GetNewComplaintFlags(int nCount) const
{
    int nFlags = m_nComplaintFlags;
    // Removes each flag that one of the newest nCount complaints already had: flags 7 with old
    // complaints 1 and 4 leave 2. A count of zero returns the current flags unchanged.
    ForNewest(m_ComplaintHistory, nCount, [&](int nOld) { nFlags &= ~nOld; });
    return nFlags;
}

void CPersonMemory::AddDisfavouredId(int nId)
{
    // An id already in the list keeps its place, so adding it again does not protect it from being
    // dropped as the oldest.
    if (!m_DisfavouredIds.Contains(nId)) m_DisfavouredIds.push_back(nId);
    // A loop and not a single test, because Read appends stored ids without this limit and the
    // list can be too long by more than one.
    while (static_cast<int>(m_DisfavouredIds.size()) > DISFAVOURED_KEPT)
        m_DisfavouredIds.erase(m_DisfavouredIds.begin());
}

void CPersonMemory::AddComplaint(int nFlags, int nKind)
{
    (void)nKind;
    // Only the history grows here; m_nComplaintFlags stays as it is. GetNewComplaintFlags later
    // subtracts these flags as already raised.
    Push(m_ComplaintHistory, nFlags, COMPLAINTS_KEPT);
}

void CPersonMemory::AddSatisfactionChange(int nCause, int nAmount)
{
    if (nCause < 0 || nCause >= SATISFACTION_CAUSES) return;
    // The total runs on across months, while the history keeps the amounts apart by month.
    m_nSatisfactionTotals[nCause] = CAMPAIGN_AddClamped(m_nSatisfactionTotals[nCause], nAmount);
    // Owed zeros must be in the history before the amount is added, or it would land in the entry
    // of an earlier month.
    AddToNewest(SatisfactionByCause(nCause), nAmount);
}

void CPersonMemory::AddPopularityChange(int nCause, int nAmount)
{
    if (nCause < 0 || nCause >= POPULARITY_CAUSES) return;
    AddToNewest(PopularityByCause(nCause), nAmount);
}

bool CPersonMemory::operator==(const CPersonMemory& other) const
{
    // Two memories may differ only in how many zeros they still owe, so both are brought up to
    // date before the comparison.
    CatchUpAll();
    other.CatchUpAll();
    for (int i = 0; i < SATISFACTION_CAUSES; ++i)
        if (!(SatisfactionHistory(i) == other.SatisfactionHistory(i)) ||
            m_nSatisfactionTotals[i] != other.m_nSatisfactionTotals[i])
            return false;
    for (int i = 0; i < POPULARITY_CAUSES; ++i)
        if (!(PopularityHistory(i) == other.PopularityHistory(i))) return false;
    // The owner is not compared, so the memories of two different persons can be equal.
    return m_nSpare == other.m_nSpare && m_JobHistory == other.m_JobHistory &&
           m_PopularityHistory == other.m_PopularityHistory && m_FavouredIds == other.m_FavouredIds &&
           m_DisfavouredIds == other.m_DisfavouredIds && m_ComplaintHistory == other.m_ComplaintHistory &&
           m_MonthlyComplaintFlags == other.m_MonthlyComplaintFlags && m_CastleHistory == other.m_CastleHistory &&
           m_FavouredGeneralCounts == other.m_FavouredGeneralCounts && m_SpareList1 == other.m_SpareList1 &&
           m_CastleStrengthHistory == other.m_CastleStrengthHistory && m_SpareList2 == other.m_SpareList2 &&
           m_SpareList3 == other.m_SpareList3 && m_SpareList4 == other.m_SpareList4 &&
           m_PopularityRatioHistory == other.m_PopularityRatioHistory && m_nComplaintFlags == other.m_nComplaintFlags &&
           m_nSpare2 == other.m_nSpare2 && m_FormerNationIds == other.m_FormerNationIds;
}

CMonthlyHistory& CPersonMemory::CatchUp(CMonthlyHistory& history, uint8_t& nOwed)
{
    // A history owed zeros takes them as the month would have given them.
    for (; nOwed > 0; --nOwed) Push(history, 0, MONTHS_KEPT);
    return history;
}

// Const although the histories change: afterwards they hold what they would if RecordMonth had
// pushed each zero at once.
void CPersonMemory::CatchUpAll() const
{
    for (int i = 0; i < MONTHLY_CAUSES; ++i) {
        CatchUp(SatisfactionHistory(i), m_anSatisfactionZerosOwed[i]);
        CatchUp(PopularityHistory(i), m_anPopularityZerosOwed[i]);
    }
}
