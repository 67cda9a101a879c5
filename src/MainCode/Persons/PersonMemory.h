// CPersonMemory: a person's monthly histories, favours, complaints and changes by cause.
#pragma once

#include <cstdint>

#include "MainCode/Persons/MonthlyHistory.h"
#include "Math/IntList.h"

class CCampaignData;
class CFile;
class CPerson;

// Where a memory keeps the history of each cause among its cause histories, keyed by cause: satisfaction causes
// as they are, popularity causes after them. The histories the month adds to come first: the popularity gained
// every month, the satisfaction of the month's tests, the governor's popularity and the satisfaction of a
// change of post; the others follow in key order.
namespace PersonMemoryCauses {
inline constexpr int SATISFACTION = 15;
inline constexpr int POPULARITY = 12;
inline constexpr int COUNT = SATISFACTION + POPULARITY;
inline constexpr int FIRST_KEYS[] = {SATISFACTION + 8, 8, SATISFACTION + 2, 1};

constexpr bool IsFirst(int nKey)
{
    for (int nFirst : FIRST_KEYS)
        if (nFirst == nKey) return true;
    return false;
}

constexpr int Place(int nKey)
{
    int nPlace = 0;
    for (int nFirst : FIRST_KEYS) {
        if (nFirst == nKey) return nPlace;
        ++nPlace;
    }
    for (int n = 0; n < nKey; ++n)
        if (!IsFirst(n)) ++nPlace;
    return nPlace;
}

struct SPlaces {
    int an[COUNT];
};

inline constexpr SPlaces PLACES = [] {
    SPlaces places{};
    for (int n = 0; n < COUNT; ++n) places.an[n] = Place(n);
    return places;
}();

constexpr bool PlacesAreDistinct()
{
    bool abTaken[COUNT] = {};
    for (int nPlace : PLACES.an) {
        if (nPlace < 0 || nPlace >= COUNT || abTaken[nPlace]) return false;
        abTaken[nPlace] = true;
    }
    return true;
}
static_assert(PlacesAreDistinct(), "every cause has a history of its own");
} // namespace PersonMemoryCauses

class CPersonMemory {
public:
    static constexpr int SATISFACTION_CAUSES = PersonMemoryCauses::SATISFACTION;
    static constexpr int POPULARITY_CAUSES = PersonMemoryCauses::POPULARITY;
    static constexpr int MONTHS_KEPT = 12;
    static constexpr int DISFAVOURED_KEPT = 5;
    // Complaints are kept for ten years of monthly complaints at most; the readers look at a few of
    // the newest only.
    static constexpr int COMPLAINTS_KEPT = 120;

    CPersonMemory() = default;
    CPersonMemory(const CPersonMemory&) = default;
    CPersonMemory& operator=(const CPersonMemory&) = default;
    ~CPersonMemory() = default;

    // Version 9.
    bool Write(CFile& file) const;
    // Versions 1 to 9; the stored lists are appended to those held. Another version or a broken
    // record is a failed read (logged, file marked) that leaves the memory as it was.
    bool Read(CFile& file);

    // Forgets the histories of the present clan (on a change of clan).
    void Clear();
    // Forgets everything, as a new memory; the owner stays.
    void Reset();
    void RecordMonth(CCampaignData* pCampaign, CPerson* pPerson);
    int GetBestRecentJob(int nCount) const;
    int GetMonthsSinceBestJob() const;
    int GetNewComplaintFlags(int nCount) const;
    void AddDisfavouredId(int nId);
    void AddComplaint(int nFlags, int nKind);

    // Adds the amount to the newest month of a cause (the first month when there is none); causes
    // outside the range are ignored.
    void AddSatisfactionChange(int nCause, int nAmount);
    void AddPopularityChange(int nCause, int nAmount);

    bool operator==(const CPersonMemory& other) const;

    // Asks the processor for the lines that the month reads and writes of every person: the first, the
    // histories that take a value every month and those of the causes the month adds to, so that the
    // persons' month can ask for the next person's while it works on one.
    void PrefetchMonthlyHistories() const
    {
        __builtin_prefetch(this);
        for (const auto* p = reinterpret_cast<const char*>(&m_JobHistory);
             p < reinterpret_cast<const char*>(&m_FavouredGeneralCounts); p += 64)
            __builtin_prefetch(p);
        __builtin_prefetch(&m_CauseHistories[0]);
        __builtin_prefetch(&m_CauseHistories[1]);
    }

    // A cause's history (the cause must lie in its range), brought up to date with the months recorded
    // since it was last used.
    const CMonthlyHistory& SatisfactionByCause(int nCause) const
    {
        return CatchUp(SatisfactionHistory(nCause), m_anSatisfactionZerosOwed[nCause]);
    }
    CMonthlyHistory& SatisfactionByCause(int nCause)
    {
        return CatchUp(SatisfactionHistory(nCause), m_anSatisfactionZerosOwed[nCause]);
    }
    const CMonthlyHistory& PopularityByCause(int nCause) const
    {
        return CatchUp(PopularityHistory(nCause), m_anPopularityZerosOwed[nCause]);
    }
    CMonthlyHistory& PopularityByCause(int nCause)
    {
        return CatchUp(PopularityHistory(nCause), m_anPopularityZerosOwed[nCause]);
    }

    // What the persons' month reads and writes of every person lies together at the front, in the fewest
    // lines: the owner, the complaint flags and the zeros owed in the first, the satisfaction totals (written
    // on a change of satisfaction) in the second, then the histories that take a value every month (those of
    // every person first, then the governor's), then the histories of the causes the month adds to. The rest
    // follows.
    CPerson* m_pOwner = nullptr;
    int m_nComplaintFlags = 0;

private:
    // The month starts a new (zero) month for the first causes of both kinds; instead of every one of
    // those histories being written each month, each is owed its zeros, counted here, and takes them
    // when it is next used. A year of zeros leaves a history as more would, so the count stops there.
    static constexpr int MONTHLY_CAUSES = 9;
    mutable uint8_t m_anSatisfactionZerosOwed[SATISFACTION_CAUSES] = {};
    mutable uint8_t m_anPopularityZerosOwed[POPULARITY_CAUSES] = {};

public:
    alignas(64) int m_nSatisfactionTotals[SATISFACTION_CAUSES] = {};
    alignas(64) CMonthlyHistory m_JobHistory;
    CMonthlyHistory m_PopularityHistory;
    CMonthlyHistory m_MonthlyComplaintFlags;
    CMonthlyHistory m_CastleHistory;
    CMonthlyHistory m_PopularityRatioHistory;
    CMonthlyHistory m_FavouredGeneralCounts;
    CMonthlyHistory m_CastleStrengthHistory;

private:
    // The causes' histories, one line each, placed as PersonMemoryCauses tells.
    alignas(64) mutable CMonthlyHistory m_CauseHistories[PersonMemoryCauses::COUNT];
    // A cause's history as it lies, without the zeros it is owed.
    CMonthlyHistory& SatisfactionHistory(int nCause) const
    {
        return m_CauseHistories[PersonMemoryCauses::PLACES.an[nCause]];
    }
    CMonthlyHistory& PopularityHistory(int nCause) const
    {
        return m_CauseHistories[PersonMemoryCauses::PLACES.an[SATISFACTION_CAUSES + nCause]];
    }

    static CMonthlyHistory& CatchUp(CMonthlyHistory& history, uint8_t& nOwed);
    // Brings every cause's history up to date.
    void CatchUpAll() const;

public:
    int m_nSpare = 0;
    CIntList m_FavouredIds;
    CIntList m_DisfavouredIds;
    CIntList m_ComplaintHistory;
    CIntList m_SpareList1;
    CIntList m_SpareList2;
    CIntList m_SpareList3;
    CIntList m_SpareList4;
    int m_nSpare2 = 0;
    CIntList m_FormerNationIds;

private:
    // Calls fn with each list and history.
    template <typename TFn>
    void ForEachList(TFn fn);
    bool ReadVersion(CFile& file, int nVersion);
    void AppendReadMemory(const CPersonMemory& read, int nVersion);
};
