// CPersonMemory: a person's monthly histories, favours, complaints and changes by cause.
#pragma once

#include <cstdint>

#include "MainCode/Persons/MonthlyHistory.h"
#include "Math/IntList.h"

class CCampaignData;
class CFile;
class CPerson;

class CPersonMemory {
public:
    static constexpr int SATISFACTION_CAUSES = 15;
    static constexpr int POPULARITY_CAUSES = 12;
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

    // Asks the processor for the lines that the month writes: the histories that take a value every month,
    // the complaint flags, the zeros owed and the history of the monthly popularity every person gains, so
    // that the persons' month can ask for the next person's while it works on one.
    void PrefetchMonthlyHistories() const
    {
        const auto* p = reinterpret_cast<const char*>(&m_JobHistory);
        const auto* pEnd = reinterpret_cast<const char*>(&m_anPopularityZerosOwed[POPULARITY_CAUSES]);
        for (; p < pEnd; p += 64) __builtin_prefetch(p);
        __builtin_prefetch(pEnd - 1);
        __builtin_prefetch(&m_PopularityByCause[8]);
        __builtin_prefetch(reinterpret_cast<const char*>(&m_PopularityByCause[9]) - 1);
    }

    // A cause's history (the cause must lie in its range), brought up to date with the months recorded
    // since it was last used.
    const CMonthlyHistory& SatisfactionByCause(int nCause) const
    {
        return CatchUp(m_SatisfactionByCause[nCause], m_anSatisfactionZerosOwed[nCause]);
    }
    CMonthlyHistory& SatisfactionByCause(int nCause)
    {
        return CatchUp(m_SatisfactionByCause[nCause], m_anSatisfactionZerosOwed[nCause]);
    }
    const CMonthlyHistory& PopularityByCause(int nCause) const
    {
        return CatchUp(m_PopularityByCause[nCause], m_anPopularityZerosOwed[nCause]);
    }
    CMonthlyHistory& PopularityByCause(int nCause)
    {
        return CatchUp(m_PopularityByCause[nCause], m_anPopularityZerosOwed[nCause]);
    }

    // The histories that take a value every month lie together, before the complaint flags and the
    // zeros the cause histories are owed.
    CMonthlyHistory m_JobHistory;
    CMonthlyHistory m_PopularityHistory;
    CMonthlyHistory m_MonthlyComplaintFlags;
    CMonthlyHistory m_CastleHistory;
    CMonthlyHistory m_FavouredGeneralCounts;
    CMonthlyHistory m_CastleStrengthHistory;
    CMonthlyHistory m_PopularityRatioHistory;
    int m_nComplaintFlags = 0;

private:
    // The month starts a new (zero) month for the first causes of both kinds; instead of every one of
    // those histories being written each month, each is owed its zeros, counted here, and takes them
    // when it is next used. A year of zeros leaves a history as more would, so the count stops there.
    static constexpr int MONTHLY_CAUSES = 9;
    mutable uint8_t m_anSatisfactionZerosOwed[SATISFACTION_CAUSES] = {};
    mutable uint8_t m_anPopularityZerosOwed[POPULARITY_CAUSES] = {};
    mutable CMonthlyHistory m_SatisfactionByCause[SATISFACTION_CAUSES];
    mutable CMonthlyHistory m_PopularityByCause[POPULARITY_CAUSES];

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
    int m_nSatisfactionTotals[SATISFACTION_CAUSES] = {};
    int m_nSpare2 = 0;
    CPerson* m_pOwner = nullptr;
    CIntList m_FormerNationIds;

private:
    // Calls fn with each list and history.
    template <typename TFn>
    void ForEachList(TFn fn);
    bool ReadVersion(CFile& file, int nVersion);
    void AppendReadMemory(const CPersonMemory& read, int nVersion);
};
