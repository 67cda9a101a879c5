// CPersonMemory: a person's monthly histories, favours, complaints and changes by cause.
#pragma once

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

    // Asks the processor for the lines of the histories that the month writes, so that the persons' month
    // can ask for the next person's while it works on one.
    void PrefetchMonthlyHistories() const
    {
        const auto* p = reinterpret_cast<const char*>(&m_JobHistory);
        const auto* pEnd = reinterpret_cast<const char*>(&m_PopularityByCause[9]);
        for (; p < pEnd; p += 64) __builtin_prefetch(p);
        __builtin_prefetch(pEnd - 1);
    }

    int m_nSpare = 0;
    CMonthlyHistory m_JobHistory;
    CMonthlyHistory m_PopularityHistory;
    CIntList m_FavouredIds;
    CIntList m_DisfavouredIds;
    CIntList m_ComplaintHistory;
    CMonthlyHistory m_MonthlyComplaintFlags;
    CMonthlyHistory m_CastleHistory;
    CMonthlyHistory m_FavouredGeneralCounts;
    CIntList m_SpareList1;
    CMonthlyHistory m_CastleStrengthHistory;
    CIntList m_SpareList2;
    CIntList m_SpareList3;
    CIntList m_SpareList4;
    CMonthlyHistory m_PopularityRatioHistory;
    CMonthlyHistory m_SatisfactionByCause[SATISFACTION_CAUSES];
    int m_nSatisfactionTotals[SATISFACTION_CAUSES] = {};
    CMonthlyHistory m_PopularityByCause[POPULARITY_CAUSES];
    int m_nComplaintFlags = 0;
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
