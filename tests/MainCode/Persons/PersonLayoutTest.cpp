// Tests of where person records lie: the fields that the passes over all persons read, and the
// placing of the records in memory.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "MainCode/Persons/Person.h"

namespace {

ptrdiff_t OffsetIn(const CPerson& person, const void* pField)
{
    return static_cast<const char*>(pField) - reinterpret_cast<const char*>(&person);
}

// The consistency check and the calendar's months read only these fields of every person: they are the
// person's slot's, one cache line apart from the record, and a slot taken again holds nothing of the person
// who had it before.
TEST(PersonLayoutTest, FieldsOfThePassesOverAllPersonsLieInTheSlot)
{
    auto pPerson = std::make_unique<CPerson>(false);
    {
        const CPerson& p = *pPerson;
        const auto* pSlot = reinterpret_cast<const char*>(&p.GetHot());
        EXPECT_EQ(reinterpret_cast<uintptr_t>(pSlot) % 64, 0u);
        const std::pair<const char*, const void*> fields[] = {
            {"id", &p.m_nId},
            {"castle", &p.m_pCastle},
            {"campaign", &p.m_pCampaign},
            {"clan", &p.m_nNationId},
            {"job", &p.m_nJob},
            {"spouse", &p.m_nSpouseId},
            {"army", &p.m_nWorldArmyId},
            {"popularity", &p.m_nPopularity},
            {"level", &p.m_nLevel},
            {"points", &p.m_nAvailablePoints},
            {"birth year", &p.m_nBirthYear},
            {"soldiers", &p.m_nSoldiers},
            {"alive", &p.m_bAlive},
            {"historical", &p.m_bHistorical},
        };
        for (const auto& [pszName, pField] : fields) {
            EXPECT_GE(static_cast<const char*>(pField), pSlot) << pszName;
            EXPECT_LT(static_cast<const char*>(pField), pSlot + 64) << pszName;
        }
    }
    pPerson->MarkHoused(7);
    pPerson->GetHot().nPortrait = SPersonHot::PORTRAIT_EMPTY;
    const SPersonHot* pOld = &pPerson->GetHot();
    pPerson.reset();
    pPerson = std::make_unique<CPerson>(false);
    EXPECT_EQ(&pPerson->GetHot(), pOld) << "a slot given back is taken first";
    EXPECT_FALSE(pPerson->IsMarkedHoused(7));
    EXPECT_EQ(pPerson->GetHot().nPortrait, SPersonHot::PORTRAIT_UNKNOWN);
}

// The persons' month reads these fields of every person besides the front and the memory: the title, the
// trait, fame, temper values and joining date share one line, the reward's deeds another, and each history
// the month adds to (and the flags and owed zeros beside them) takes whole lines of the record.
TEST(PersonLayoutTest, FieldsOfThePersonsMonthLieInFewLines)
{
    const auto pPerson = std::make_unique<CPerson>(false);
    const CPerson& p = *pPerson;
    const auto lineOf = [&p](const void* pField) { return OffsetIn(p, pField) / 64; };
    const auto lastLineOf = [&p](const void* pField, size_t nBytes) {
        return (OffsetIn(p, pField) + static_cast<ptrdiff_t>(nBytes) - 1) / 64;
    };
    const std::pair<const char*, const void*> fields[] = {
        {"title", &p.m_nIdentity},
        {"trait 3", &p.m_nTrait3},
        {"fame", &p.m_nFame},
        {"trait 2 factor", &p.m_fTrait2Factor},
        {"trait flags", &p.m_nTraitFlags},
        {"joined", &p.m_dateJoinedNation},
    };
    for (const auto& [pszName, pField] : fields) EXPECT_EQ(lineOf(pField), lineOf(&p.m_nIdentity)) << pszName;
    EXPECT_EQ(lastLineOf(&p.m_dateJoinedNation, sizeof p.m_dateJoinedNation), lineOf(&p.m_nIdentity));
    const int* pDeeds = p.m_Reward.GetDeeds();
    EXPECT_EQ(lastLineOf(pDeeds, sizeof(int) * CReward::DEED_COUNT), lineOf(pDeeds)) << "deeds";
    EXPECT_EQ(OffsetIn(p, &p.m_Memory) % 64, 0) << "memory";
    const CPersonMemory& m = p.m_Memory;
    for (const CMonthlyHistory* pHistory : {&m.m_JobHistory, &m.m_PopularityHistory, &m.m_MonthlyComplaintFlags,
                                            &m.m_CastleHistory, &m.m_FavouredGeneralCounts,
                                            &m.m_CastleStrengthHistory, &m.m_PopularityRatioHistory})
        EXPECT_EQ(lastLineOf(pHistory, sizeof *pHistory), lineOf(pHistory));
}

#if !defined(__SANITIZE_ADDRESS__)
// Person records are cut from chunks that all start on a huge page. Were each chunk's blocks placed
// from its start, the records of every chunk would share the cache sets of the first chunk's records
// (a few hundred sets for any number of persons), and a pass over some thousands of persons would
// miss the cache on each one. The second lines of 3000 records must fall into every set that the
// blocks' spacing can reach: with 64-byte lines and 2048 sets (1 MB, 8 ways) and blocks an odd multiple
// of 128 bytes apart, all 1024 odd sets.
TEST(PersonLayoutTest, RecordsOfManyPersonsSpreadOverTheCacheSets)
{
    constexpr uintptr_t LINE = 64;
    constexpr uintptr_t SETS = 2048;
    std::vector<std::unique_ptr<CPerson>> persons;
    std::set<uintptr_t> sets;
    for (int i = 0; i < 3000; ++i) {
        persons.push_back(std::make_unique<CPerson>(false));
        const auto nAddress = reinterpret_cast<uintptr_t>(persons.back().get()) + LINE;
        sets.insert(nAddress / LINE % SETS);
    }
    EXPECT_GE(sets.size(), SETS / 2);
}
#endif

} // namespace
