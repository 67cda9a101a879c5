// CReward: a person's (or a battle unit's) tally of military deeds and its stored record.
#pragma once

class CFile;

class CReward {
public:
    // Kind counters are kept in this field order; the kind is a small index the caller gives.
    static constexpr int KIND_FIELD_ORDER[7] = {2, 1, 3, 4, 7, 0, 6};
    static constexpr int DEED_COUNT = 14;
    static constexpr int MAX_TITLE_RANK = 5;

    CReward() { Reset(); }
    CReward(const CReward&) = default;
    CReward& operator=(const CReward&) = default;
    virtual bool Write(CFile& file);
    virtual bool Read(CFile& file);
    virtual ~CReward() = default;

    void Reset();
    // Deed counters 1 to 14 and the title rank.
    void Copy(const CReward& other);
    CReward& Add(const CReward& other);
    void AddToKind(int nKind, int nAmount);
    int GetValue() const;
    int GetPositiveValue() const;

    // Counter n (1..14); 0 outside.
    int GetDeed(int n) const { return n >= 1 && n <= DEED_COUNT ? m_nDeeds[n - 1] : 0; }
    // The deeds in order (DEED_COUNT of them), which the reward's value reads.
    const int* GetDeeds() const { return m_nDeeds; }
    void SetDeed(int n, int nValue)
    {
        if (n >= 1 && n <= DEED_COUNT) m_nDeeds[n - 1] = nValue;
    }
    int GetKindCounter(int nKind) const;
    int GetKindTotal() const { return m_nKindTotal; }
    // The eight experience counters e1..e8 are the kind total and the kind counters in field order.
    int GetExperience(int n) const;

    int GetTitleRank() const { return m_nTitleRank; }
    void SetTitleRank(int nRank) { m_nTitleRank = nRank; }
    int GetBattlesWon() const { return m_nBattlesWon; }
    int GetBattlesLost() const { return m_nBattlesLost; }
    void SetBattles(int nWon, int nLost)
    {
        m_nBattlesWon = nWon;
        m_nBattlesLost = nLost;
    }
    int GetBattleCount() const { return m_nBattlesWon + m_nBattlesLost; }
    int GetFlagCount() const { return m_nDeeds[8]; }
    int GetHeadCount() const { return m_nDeeds[11] + m_nDeeds[12]; }
    int GetVersion() const { return m_nVersion; }

    bool operator==(const CReward& other) const;

private:
    static int KindFieldIndex(int nKind);
    double GetWeightedSum(bool bWithNegative) const;

    int m_nKindTotal = 0;
    int m_nKindCounters[7] = {};
    int m_nDeeds[DEED_COUNT] = {};
    int m_nBattlesWon = 0;
    int m_nBattlesLost = 0;
    int m_nRewardExtra = 0;
    int m_nVersion = 0;
    int m_nTitleRank = 0;
};
