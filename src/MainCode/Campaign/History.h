// CHistory: a reign record of one ruler over one clan, or a head record, with its stored record.
#pragma once

#include "MainCode/Campaign/HistoryHead.h"
#include "System/Date.h"

class CFile;

// Indices of m_nCounters, in their stored order (m_nExecutions .. m_nCitiesConverted).
enum EHistoryCounter {
    HISTORY_EXECUTIONS,
    HISTORY_ASSASSINATIONS,
    HISTORY_SPARE,
    HISTORY_START_POPULATION,
    HISTORY_END_POPULATION,
    HISTORY_START_STOCK_RATING,
    HISTORY_END_STOCK_RATING,
    HISTORY_START_LOYALTY_RATING,
    HISTORY_END_LOYALTY_RATING,
    HISTORY_START_OUTPUT_RATING,
    HISTORY_END_OUTPUT_RATING,
    HISTORY_MILITARY_TREATIES_SIGNED,
    HISTORY_MILITARY_TREATIES_BROKEN,
    HISTORY_POLITICAL_TREATIES_SIGNED,
    HISTORY_POLITICAL_TREATIES_BROKEN,
    HISTORY_TRADE_TREATIES_SIGNED,
    HISTORY_TRADE_TREATIES_BROKEN,
    HISTORY_BATTLES_WON,
    HISTORY_BATTLES_LOST,
    HISTORY_NATIONS_ELIMINATED,
    HISTORY_CITIES_TAKEN,
    HISTORY_CITIES_CONVERTED,
};

class CHistory {
public:
    static constexpr int CASTLE_ROWS = 37;
    static constexpr int COUNTER_COUNT = 22; // m_nExecutions .. m_nCitiesConverted

    CHistory();
    void Reset();
    // Versions 2 to 7. Another version, or a record cut short, is a failed read (logged; the file is
    // marked): the caller discards the record.
    bool Read(CFile& file);
    bool Write(CFile& file) const;

    // The three counters of a castle; null for a castle id outside the 37 rows (ids come from files).
    int* GetCastleCounters(int nCastleId)
    {
        return nCastleId >= 0 && nCastleId < CASTLE_ROWS ? m_anCastleCounters[nCastleId] : nullptr;
    }

    bool operator==(const CHistory& other) const;

    int m_nID;
    int m_nPersonID;
    int m_nNationID;
    CDate m_StartDate;
    CDate m_EndDate;
    // The 22 counters from m_nExecutions to m_nCitiesConverted, in their stored order.
    int m_nCounters[COUNTER_COUNT];
    int m_anCastleCounters[CASTLE_ROWS][3];
    CHistoryHead m_Head;
    int m_nHeadNationID;
    int m_nHeadPersonID;

private:
    void ReadCastleRows(CFile& file, int nRows);
    void ReadHeadPart(CFile& file, bool bWithLocalName);
};
