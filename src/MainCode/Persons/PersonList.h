// CPersonList: an ordered list of persons with lookups, filters, sorts and its stored record.
#pragma once

#include <cstddef>
#include <cstdint>

#include <list>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "MainCode/Campaign/FlatCopy.h"
#include "MainCode/Campaign/ListNodeAllocator.h"

class CFile;
class CPerson;
struct SPersonHot;

class CPersonList {
public:
    // The nodes come from a shared pool, so that a walk over a list stays within a few pages.
    using CStorage = std::list<CPerson*, CListNodeAllocator<CPerson*>>;
    using iterator = CStorage::iterator;
    using const_iterator = CStorage::const_iterator;

    CPersonList() = default;
    CPersonList(const CPersonList& other) : m_Nodes(other.m_Nodes) {}
    CPersonList& operator=(const CPersonList& other) { return Assign(other); }
    virtual ~CPersonList() = default;

    // Content and records.
    void Clear(bool bDelete);
    void Remove(CPerson* pPerson, bool bDelete);
    void Append(const CPersonList& other);
    CPersonList& Assign(const CPersonList& other);
    void Add(CPerson* pPerson)
    {
        m_Nodes.push_back(pPerson);
        m_Flat.NoteAddedAtEnd(pPerson);
        NoteAddedAtEnd(pPerson);
    }
    void AddFront(CPerson* pPerson)
    {
        Edit().push_front(pPerson);
        NoteAdded(pPerson);
    }
    iterator Insert(const_iterator position, CPerson* pPerson)
    {
        const iterator it = Edit().insert(position, pPerson);
        NoteAdded(pPerson);
        return it;
    }
    CPerson* PopFront();
    bool Contains(const CPerson* pPerson) const;
    // int version 1, int count, then each person's id (bIdsOnly) or whole record.
    virtual bool Write(CFile& file, bool bIdsOnly) const;
    // Appends the stored entries. A wrong version, an impossible count or a person record that does
    // not read is a failed read (logged, file marked): nothing is added, so a caller never keeps a
    // half-read person. With bIdsOnly the ids wait until ResolveIds.
    virtual bool Read(CFile& file, bool bIdsOnly);
    // Replaces the waiting ids by the persons of the map, in order; an id the map lacks is dropped
    // with a log line.
    void ResolveIds(const std::map<int, CPerson*>& persons);
    const std::vector<int>& GetPendingIds() const { return m_PendingIds; }

    // Lookups and choices.
    // The first person of the id in list order. A long list (the campaign's persons) answers through
    // an index of its ids, built at the first look-up after a change other than an addition or a
    // removal: a person's id must not change while he is listed there.
    CPerson* FindById(int nId) const;
    int GetHighestPersonId(int nNationId) const;
    CPerson* GetNth(int n) const;
    CPerson* GetRandom() const;
    CPerson* FindHighestMorals() const;
    CPerson* PickBestForUnitType(int nUnitType, int nMinimumSoldiers) const;
    // Captain picks (PersonListPicks.cpp): the person not yet taken with the highest ability value for the unit
    // type (a later one wins a tie), marked taken; none when that value is below the minimum.
    CPerson* PickBestForAbility(int nUnitType, int nMinimum) const;
    void ClearTakenMarks() const;

    // Counts and sums.
    int CountAlive(bool bFilter, bool bActiveOnly) const;
    int GetTotalBattleWorth() const;
    int GetSoldiersOfHighStanding(bool bActiveOnly) const;
    // Adults of the general's, ruler's or governor's post leading at least that many soldiers; with bActiveOnly
    // only those alive and active (not away or held).
    int CountCommanders(int nMinimumSoldiers, bool bActiveOnly) const;

    // Bulk updates.
    void AdjustSatisfactionAll(int nAmount, int nCause);
    void AdjustSatisfactionBelowPopularity(int nAmount, int nThreshold, int nCause);
    void RefreshTraitDerivedValues();
    // A non-zero cause lets a person who falls die (TakeDamage with bKill).
    bool DamageAll(double dFraction, int nCause);

    // Filters into another list.
    void CollectByJobMask(int nMask, CPersonList& out) const;
    void CollectByAIMarks(int nMask, CPersonList& out) const;
    void CollectByUnitType(CPersonList& out, int nUnitType) const;
    void CollectFollowersOf(const CPerson* pLeader, CPersonList& out, int nYear, bool bMiddleStandingOnly) const;
    void CollectTopFollowers(int nLordId, int nMaximum, CPersonList& out) const;
    // Appends every person whose lord is the id (the lord excluded) in list order, then keeps at most
    // nMaximum of out's entries, dropping from the end.
    void CollectSubordinatesOf(int nLordId, int nMaximum, CPersonList& out) const;
    void CollectWithLoyaltyAbove(CPersonList& out, bool bActiveOnly, bool bIncludeUnaffiliatedAndNinjas,
                                 int nMinimum) const;
    void CollectHistoricalOfNation(CPersonList& out, int nNationId, bool bAdultsOnly) const;

    // Sorted inserts: before the first entry whose key is lower, else at the end.
    void InsertSortedByJobValueDescending(CPerson* pPerson);
    void InsertSortedByIdDescending(CPerson* pPerson);
    void InsertSortedByBattleWorthDescending(CPerson* pPerson, int nUnitType);
    void InsertSortedByAgeDescending(CPerson* pPerson, int nYear);
    void InsertSortedByPopularityDescending(CPerson* pPerson);
    void InsertSortedByCombatSkillDescending(CPerson* pPerson);

    // Copies through a block of bytes (the whole persons' records), for network messages.
    int GetBufferSize() const;
    bool WriteToBuffer(void* pBuffer, int nSize) const;
    bool ReadFromBuffer(const void* pBuffer, int nSize);

    // Sort orders of the panels (sort types 0 to 27) and of the other callers.
    void SortByNameAscending();
    void SortByNameDescending();
    void SortByJobAscending();
    void SortByJobDescending();
    void SortByBackgroundAscending();
    void SortByBackgroundDescending();
    void SortByAgeAscending();
    void SortByAgeDescending(int nYear);
    void SortByPoliticalSkillAscending();
    void SortByPoliticalSkillDescending();
    void SortByPopularityAscending();
    void SortByPopularityDescending();
    void SortByMoralsAscending();
    void SortByMoralsDescending();
    void SortByLoyaltyAscending(bool bFlag);
    void SortByLoyaltyDescending(bool bFlag);
    void SortByLocationAscending(bool bLordsOnly);
    void SortByLocationDescending(bool bLordsOnly);
    void SortByFamily(const CPerson* pPerson, bool bRelativesFirst);
    void SortByStatusAscending();
    void SortByStatusDescending();
    void SortByKsamSkillAscending();
    void SortByKsamSkillDescending();
    void SortByAshiSkillAscending();
    void SortByAshiSkillDescending();
    void SortByYumiSkillAscending();
    void SortByYumiSkillDescending();
    void SortByRifleSkillAscending();
    void SortByRifleSkillDescending();
    void SortByKisSkillAscending();
    void SortByKisSkillDescending();
    void SortByLeadershipAscending();
    void SortByLeadershipDescending();
    void SortByBraveryAscending();
    void SortByBraveryDescending();
    void SortByBattlesAscending();
    void SortByBattlesDescending();
    void SortByFlagsAscending();
    void SortByFlagsDescending();
    void SortByHeadsAscending();
    void SortByHeadsDescending();
    void SortWithSpecialAbilitiesFirst();
    void SortWithoutSpecialAbilitiesFirst();
    void SortWithTwoSpecialAbilitiesFirst();
    void SortWithTwoSpecialAbilitiesLast();
    void SortWithThreeSpecialAbilitiesFirst();
    void SortByCombatSkillAscending();
    void SortByCombatSkillDescending();
    void SortByMissionSuccessAscending();
    void SortByMissionSuccessDescending();
    void SortByLatestMissionAscending();
    void SortByLatestMissionDescending();
    void SortByTrait3Ascending();
    void SortBySpouseNameAscending();
    void SortBySpouseNameDescending();
    void SortByTotalMilitarySkillAscending();
    void SortByTotalMilitarySkillDescending();
    void SortByYearsSinceJoiningDescending();
    void SortByFameDescending();
    void SortByOwnBattleWorth(bool bDescending);
    // By each person's troop strength for his own unit type.
    void SortByTroopStrength(bool bDescending) { SortByOwnBattleWorth(bDescending); }

    // The persons in list order as one array: a walk over it reads a few cache lines instead of one
    // node per person (the nodes of many lists lie interleaved in their pool). Made at the first call
    // after a change other than an addition at the end or a removal; valid until the next change.
    const std::vector<CPerson*>& GetFlat() const { return m_Flat.Get(m_Nodes); }
    // The slots of the persons of GetFlat (PersonHot.h), in the same order (null for an empty entry): a walk
    // that reads only what the slots hold reads them here instead of one record per person. Made at the
    // first call after a change other than an addition at the end or a removal; valid until the next change.
    const std::vector<SPersonHot*>& GetFlatHot() const
    {
        GetFlat();
        if (!m_bFlatHot) BuildFlatHot();
        return m_pSide->hot;
    }

    size_t size() const { return m_Nodes.size(); }
    bool empty() const { return m_Nodes.empty(); }
    // Walks only read: every change goes through the list's own members, which keep the array in step.
    const_iterator begin() const { return m_Nodes.begin(); }
    const_iterator end() const { return m_Nodes.end(); }

private:
    using CIdEntry = std::pair<int, CPerson*>;
    static constexpr size_t INDEXED_SIZE = 64;

    bool WriteWholeToMemory(std::vector<unsigned char>& bytes) const;
    void NoteAdded(CPerson* pPerson);
    // As NoteAdded, for an addition at the end: the slots' array follows.
    void NoteAddedAtEnd(CPerson* pPerson);
    void NoteRemoved(const CPerson* pPerson);
    void ForgetIdIndex() { m_bIdIndexed = false; }
    // The nodes for a change: the flat array is made again at its next use.
    CStorage& Edit()
    {
        m_Flat.Forget();
        m_bFlatHot = false;
        return m_Nodes;
    }
    void BuildFlatHot() const;
    void BuildIdIndex() const;
    CPerson* ScanForId(int nId) const;

    // The flat array first: a walk over a list asks for the list's first cache line only. The flags after
    // it share its last word, so that the list keeps its size (castles place their lists on cache lines).
    [[no_unique_address]] CFlatCopy<CPerson> m_Flat;
    mutable bool m_bIdIndexed = false;
    mutable bool m_bFlatHot = false;  // m_pSide's slots in step with the flat array
    CStorage m_Nodes; // changed only through Edit (or with the flat array kept in step)
    // Ids read in the id form, after the persons of m_Nodes, until ResolveIds.
    std::vector<int> m_PendingIds;
    // The listed persons by id, ascending; an id listed for two persons holds null (a scan answers it).
    mutable std::vector<CIdEntry> m_IdIndex;
    // The persons' slots beside the flat array; held apart, made for the lists asked for them only, so
    // that a list keeps its size.
    struct SFlatSide {
        std::vector<SPersonHot*> hot;
    };
    SFlatSide& Side() const
    {
        if (!m_pSide) m_pSide = std::make_unique<SFlatSide>();
        return *m_pSide;
    }
    mutable std::unique_ptr<SFlatSide> m_pSide;
};
