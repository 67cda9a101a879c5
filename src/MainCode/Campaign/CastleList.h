// CCastleList: an ordered list of castles (the campaign's list owns them, a clan's list borrows).
#pragma once

#include <cstddef>

#include <cstdint>
#include <list>
#include <vector>

#include "MainCode/Campaign/FlatCopy.h"

class CCastle;
class CFile;
class CNation;
class CPt2i;
class CWorldArmy;
class CWorldArmyList;

class CCastleList {
public:
    using const_iterator = std::list<CCastle*>::const_iterator;

    // Criteria of InsertSortedByCriterion and SortByCriterion.
    static constexpr int CRITERION_LOYALTY = 0;
    static constexpr int CRITERION_GOVERNOR_STANDING = 4;
    static constexpr int CRITERION_FOOD_LIMIT = 5;
    static constexpr int CRITERION_MILITARY_STRENGTH = 6;
    static constexpr int CRITERION_VALUE = 8;

    CCastleList() = default;
    CCastleList(const CCastleList& other) = default;
    CCastleList& operator=(const CCastleList& other) = default;
    virtual ~CCastleList() = default;

    // Version 1, count, the castles' records. Read appends the castles it reads; a wrong version, an
    // impossible count, a duplicate castle id or a broken castle is a failed read (logged, file
    // marked) that adds nothing.
    virtual bool Read(CFile& file);
    virtual bool Write(CFile& file);

    // With bDelete every castle is deleted first.
    void Clear(bool bDelete);
    // Null is ignored.
    void Add(CCastle* pCastle);
    void AddFront(CCastle* pCastle)
    {
        Touch();
        m_List.push_front(pCastle);
    }
    void AddUnique(CCastle* pCastle);
    void AddList(const CCastleList& other);
    // Removes every node holding the castle.
    void Remove(const CCastle* pCastle)
    {
        Touch();
        m_List.remove(const_cast<CCastle*>(pCastle));
    }
    void RemoveCastlesOf(const CCastleList& other);
    bool Contains(const CCastle* pCastle) const;

    CCastle* FindByID(int nId) const;
    CCastle* FindCapital(const CNation* pNation) const;
    // Counting from 1; null outside 1..count.
    CCastle* GetNth(int n) const;
    // The first castle of the clan (all for -1) with the largest population; null when none.
    CCastle* FindMostPopulous(int nClanId) const;
    // The castle of the lowest travel cost to the point (the first of equals); null when empty.
    CCastle* FindNearestByTravelCost(const CPt2i& point) const;
    // The castle of the lowest cost strictly below the limit (travel cost, or the rounded straight
    // distance), passing the clan's relation flags when a clan is given; the first of equals.
    CCastle* FindNearestCastle(const CPt2i& point, const CNation* pNation, int nRelationFlags, int nLimit,
                               bool bTravelCost) const;
    // Castles whose travel cost to the point is at most the limit (and, with a clan, pass its flags).
    void CollectWithinTravelCost(CCastleList& out, const CPt2i& point, int nLimit, const CNation* pNation,
                                 int nRelationFlags) const;
    // The army of the list (of the kind, any for -1) that passes the clan's relation flags (an army
    // without clan always does) and whose cost from the city of the point is lowest, among castles
    // within the castle limit of it and costs within the point limit; the first of equals.
    CWorldArmy* FindNearestArmy(const CPt2i& point, const CWorldArmyList& armies, int nKind, const CNation* pNation,
                                int nRelationFlags, int nCastleLimit, int nPointLimit) const;
    // Some castle of the list lies within the travel cost limit of the point.
    bool HasCastleWithin(const CPt2i& point, int nLimit) const;
    // Castles whose friendly (or hostile) list's strength lies strictly between low and high.
    void CollectByNearbyArmies(CCastleList& out, bool bFriendly, int nHigh, int nLow) const;
    // Up to n castles under threat: friendly share below 0.75, or friends fewer than population / 100.
    void CollectThreatened(CCastleList& out, int n) const;
    void RefreshNearbyArmies();
    // Castles whose position lies within nRadius of the centre (squared distance below the square);
    // the kind mask 127 takes every kind.
    void CollectWithinRadius(const CPt2i& centre, CCastleList& out, int nKindMask, int nRadius) const;

    // Sums and population-weighted averages over the castles of a clan (all for -1).
    int GetTotalPopulation(int nClanId) const;
    double GetAverageLoyalty(int nClanId) const;
    double GetStockPerInhabitant(int nClanId) const;
    // Truncated output rate x population, summed, per inhabitant.
    double GetAverageOutput(int nClanId) const;
    // 0 when the population or the weighted sum is not positive.
    int GetAverageUnrest(int nClanId) const;
    int GetTotalStrength() const;
    int GetTotalGovernorStanding() const;
    int GetTotalValue() const;
    int GetTotalTroopStrength() const;
    int GetTotalFoodLimitInHundreds() const;

    // The turn's passes over the castles of a clan (all for -1), each castle whole before the next:
    // unrest, religion, loyalty, stock, the residents' political skill and fidelity, troop production.
    void UpdateTurn(int nClanId, double dMonths);
    void UpdateFoodAndTax(int nClanId, double dMonths);
    void UpdateConstruction();
    // Gives every castle its castles within travel cost 900 and 1800 (this list's order).
    void BuildNearbyLists();

    // loyalty - min(loyalty, amount), then at most 100.
    void LowerLoyalty(int nAmount);
    void AdjustResidentSatisfaction(int nAmount, int nCause) const;
    // Only residents whose base popularity is below the threshold.
    void AdjustResidentSatisfactionBelow(int nAmount, int nThreshold, int nCause) const;
    // Removes the army from the three army lists of every castle.
    void RemoveArmyFromAll(const class CWorldArmy* pArmy) const;

    // Filters (appended to the output).
    void CollectInRevolt(CCastleList& out) const;
    // Each inserted by id, largest first.
    void CollectCastlesOfNation(int nClanId, CCastleList& out) const;
    // The first n castles of this list by the criterion, best first.
    void SelectBest(int nCriterion, CCastleList& out, int n) const;

    // Stable descending orders: before the first castle with a smaller key, else at the end.
    void InsertSortedById(CCastle* pCastle);
    void InsertSortedByPopulation(CCastle* pCastle);
    void InsertSortedByCriterion(CCastle* pCastle, int nCriterion);
    void SortByCriterion(int nCriterion);
    void SortByPopulation();

    // The fixed display orders (CastleListSort.cpp). Each InsertSortedByX puts a castle before the
    // first castle that must follow it (a greater key for ascending orders, a smaller one for
    // descending orders), else at the end; equal keys never stop it. SortByX re-inserts every castle
    // (null entries drop out) with the same result: a stable sort. Names compare as unsigned bytes,
    // governors' names as 16-bit units, and castles without a governor stay last.
    enum EOrder {
        ORDER_NAME_ASCENDING, ORDER_NAME_DESCENDING, ORDER_RELIGION_ASCENDING, ORDER_POLICY_FLAGS_ASCENDING,
        ORDER_POLICY_FLAGS_DESCENDING, ORDER_GOVERNOR_NAME_ASCENDING, ORDER_GOVERNOR_NAME_DESCENDING,
        ORDER_COMMANDERS_DESCENDING, ORDER_COMMANDERS_ASCENDING, ORDER_FOOD_RATE_ASCENDING,
        ORDER_FOOD_RATE_DESCENDING, ORDER_SAMURAI_RATE_ASCENDING, ORDER_SAMURAI_RATE_DESCENDING,
        ORDER_ASHIGARU_RATE_ASCENDING, ORDER_ASHIGARU_RATE_DESCENDING, ORDER_ARCHER_RATE_ASCENDING,
        ORDER_ARCHER_RATE_DESCENDING, ORDER_CAVALRY_RATE_ASCENDING, ORDER_CAVALRY_RATE_DESCENDING,
        ORDER_RIFLE_RATE_ASCENDING, ORDER_RIFLE_RATE_DESCENDING, ORDER_FOOD_ASCENDING, ORDER_FOOD_DESCENDING,
        ORDER_SAMURAI_ASCENDING, ORDER_SAMURAI_DESCENDING, ORDER_ASHIGARU_ASCENDING, ORDER_ASHIGARU_DESCENDING,
        ORDER_ARCHERS_ASCENDING, ORDER_ARCHERS_DESCENDING, ORDER_CAVALRY_ASCENDING, ORDER_CAVALRY_DESCENDING,
        ORDER_RIFLES_ASCENDING, ORDER_RIFLES_DESCENDING, ORDER_TROOP_STRENGTH_ASCENDING,
        ORDER_TROOP_STRENGTH_DESCENDING, ORDER_COUNT
    };
    void InsertSortedByOrder(CCastle* pCastle, int nOrder);
    void SortByOrder(int nOrder);

#define CASTLE_LIST_ORDER(NAME, ORDER)                                                                    \
    void InsertSortedBy##NAME(CCastle* pCastle) { InsertSortedByOrder(pCastle, ORDER); }                  \
    void SortBy##NAME() { SortByOrder(ORDER); }
    CASTLE_LIST_ORDER(NameAscending, ORDER_NAME_ASCENDING)
    CASTLE_LIST_ORDER(NameDescending, ORDER_NAME_DESCENDING)
    CASTLE_LIST_ORDER(ReligionAscending, ORDER_RELIGION_ASCENDING)
    CASTLE_LIST_ORDER(PolicyFlagsAscending, ORDER_POLICY_FLAGS_ASCENDING)
    CASTLE_LIST_ORDER(PolicyFlagsDescending, ORDER_POLICY_FLAGS_DESCENDING)
    CASTLE_LIST_ORDER(GovernorNameAscending, ORDER_GOVERNOR_NAME_ASCENDING)
    CASTLE_LIST_ORDER(GovernorNameDescending, ORDER_GOVERNOR_NAME_DESCENDING)
    CASTLE_LIST_ORDER(CommandersDescending, ORDER_COMMANDERS_DESCENDING)
    CASTLE_LIST_ORDER(CommandersAscending, ORDER_COMMANDERS_ASCENDING)
    CASTLE_LIST_ORDER(FoodRateAscending, ORDER_FOOD_RATE_ASCENDING)
    CASTLE_LIST_ORDER(FoodRateDescending, ORDER_FOOD_RATE_DESCENDING)
    CASTLE_LIST_ORDER(SamuraiRateAscending, ORDER_SAMURAI_RATE_ASCENDING)
    CASTLE_LIST_ORDER(SamuraiRateDescending, ORDER_SAMURAI_RATE_DESCENDING)
    CASTLE_LIST_ORDER(AshigaruRateAscending, ORDER_ASHIGARU_RATE_ASCENDING)
    CASTLE_LIST_ORDER(AshigaruRateDescending, ORDER_ASHIGARU_RATE_DESCENDING)
    CASTLE_LIST_ORDER(ArcherRateAscending, ORDER_ARCHER_RATE_ASCENDING)
    CASTLE_LIST_ORDER(ArcherRateDescending, ORDER_ARCHER_RATE_DESCENDING)
    CASTLE_LIST_ORDER(CavalryRateAscending, ORDER_CAVALRY_RATE_ASCENDING)
    CASTLE_LIST_ORDER(CavalryRateDescending, ORDER_CAVALRY_RATE_DESCENDING)
    CASTLE_LIST_ORDER(RifleRateAscending, ORDER_RIFLE_RATE_ASCENDING)
    CASTLE_LIST_ORDER(RifleRateDescending, ORDER_RIFLE_RATE_DESCENDING)
    CASTLE_LIST_ORDER(FoodAscending, ORDER_FOOD_ASCENDING)
    CASTLE_LIST_ORDER(FoodDescending, ORDER_FOOD_DESCENDING)
    CASTLE_LIST_ORDER(SamuraiAscending, ORDER_SAMURAI_ASCENDING)
    CASTLE_LIST_ORDER(SamuraiDescending, ORDER_SAMURAI_DESCENDING)
    CASTLE_LIST_ORDER(AshigaruAscending, ORDER_ASHIGARU_ASCENDING)
    CASTLE_LIST_ORDER(AshigaruDescending, ORDER_ASHIGARU_DESCENDING)
    CASTLE_LIST_ORDER(ArchersAscending, ORDER_ARCHERS_ASCENDING)
    CASTLE_LIST_ORDER(ArchersDescending, ORDER_ARCHERS_DESCENDING)
    CASTLE_LIST_ORDER(CavalryAscending, ORDER_CAVALRY_ASCENDING)
    CASTLE_LIST_ORDER(CavalryDescending, ORDER_CAVALRY_DESCENDING)
    CASTLE_LIST_ORDER(RiflesAscending, ORDER_RIFLES_ASCENDING)
    CASTLE_LIST_ORDER(RiflesDescending, ORDER_RIFLES_DESCENDING)
    CASTLE_LIST_ORDER(TroopStrengthAscending, ORDER_TROOP_STRENGTH_ASCENDING)
    CASTLE_LIST_ORDER(TroopStrengthDescending, ORDER_TROOP_STRENGTH_DESCENDING)
#undef CASTLE_LIST_ORDER

    size_t size() const { return m_List.size(); }
    bool empty() const { return m_List.empty(); }
    const_iterator begin() const { return m_List.begin(); }
    const_iterator end() const { return m_List.end(); }
    // Changes whenever the castles listed change (or their order); no two lists' contents share one
    // stamp unless one list is a copy of the other, so a stamp may key what was worked out from a list.
    uint64_t GetStamp() const { return m_nStamp; }
    // The castles in list order as one array, so that a walk over many castles reads their pointers from a
    // few lines instead of one scattered list node after another. Made again at the first call after a
    // change (every change touches the list); valid until the next change.
    const std::vector<CCastle*>& GetFlat() const { return m_Flat.Get(m_List); }

private:
    void Touch()
    {
        m_nStamp = NextStamp();
        m_Flat.Forget();
    }
    static uint64_t NextStamp();

    template <typename TKey>
    void InsertBeforeSmaller(CCastle* pCastle, TKey key);

    std::list<CCastle*> m_List;
    uint64_t m_nStamp = NextStamp();
    CFlatCopy<CCastle> m_Flat; // forgotten at every Touch
};
