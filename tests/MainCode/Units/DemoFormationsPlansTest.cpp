// Tests of the demo set's battle-plan formations: the wing roots with their follow-ups, root 103's three stage
// chains walked stage by stage, the root kinds, and the initial pick that never takes a plan root.
#include <gtest/gtest.h>

#include "Common/DemoDataFolder.h"
#include "MainCode/Units/FormationSet.h"
#include "Math/RandStream.h"
#include "System/File.h"

namespace {

class DemoFormationsPlans : public CDemoDataFolderTest<> {
protected:
    void SetUp() override
    {
        CDemoDataFolderTest<>::SetUp();
        // A skip inside the base SetUp returns only from that function, so without this check the
        // test would go on to open files that are not there.
        if (IsSkipped()) return;
        CFile file;
        ASSERT_TRUE(file.Open("data\\cmn\\cmn_data_DefaultFormationLists.fed", "rb") && m_Set.Read(file));
    }
    const CArmyFormationList& Armies() const { return m_Set.m_ArmyFormations; }
    CFormationSet m_Set;
};

// The row runs from -999 to -984 without -990, and the test below checks that the set has no such
// formation.
constexpr int WING_ROOTS[] = {102,  -999, -998, -997, -996, -995, -994, -993,
                              -992, -991, -989, -988, -987, -986, -985, -984};

} // namespace

TEST_F(DemoFormationsPlans, WingRootsStandInLineAndFollowEachOther)
{
    // Formation 1 is the measure: each wing root must have the same slot positions and differ in
    // its follow-up alone.
    const CArmyFormation* pLine = Armies().FindFirstById(1);
    ASSERT_NE(pLine, nullptr);
    for (int nId : WING_ROOTS) {
        const CArmyFormation* pRoot = Armies().FindFirstById(nId);
        ASSERT_NE(pRoot, nullptr) << nId;
        EXPECT_EQ(Armies().GetRootId(pRoot), nId);
        for (int i = 0; i < CArmyFormation::SLOT_COUNT; ++i)
            EXPECT_EQ(pRoot->GetSlotPosition(i), pLine->GetSlotPosition(i)) << nId << " slot " << i;
        // ASSERT, because the next line dereferences the first condition and would have nothing to
        // read in an empty list.
        ASSERT_EQ(pRoot->m_ConditionFormations.size(), 1u) << nId;
        const int nFollowUp = (*pRoot->m_ConditionFormations.begin())->m_nTargetFormationId;
        EXPECT_NE(Armies().FindFirstById(nFollowUp), nullptr) << nId << " follows up with " << nFollowUp;
    }
    EXPECT_EQ(Armies().FindFirstById(-990), nullptr);
    for (int nId : {3, 7, 10}) EXPECT_NE(Armies().FindFirstById(nId), nullptr) << nId;
}

TEST_F(DemoFormationsPlans, Root103WalksEachChainToItsLastStage)
{
    const struct {
        int nBits;
        int anStages[3];
    } chains[] = {{0x1000, {104, 105, 106}}, {0x10000, {107, 108, 109}}, {0x20000, {110, 111, 112}}};
    for (const auto& chain : chains) {
        const CArmyFormation* pAt = Armies().FindFirstById(103);
        for (int nExpected : chain.anStages) {
            // Each step starts from the formation found by the one before. With 0x1000 the walk
            // goes from 103 to 104, 105 and 106, and a missing stage has to stop the test before
            // the next step uses a null pointer.
            pAt = Armies().FindStageVariant(pAt, chain.nBits);
            ASSERT_NE(pAt, nullptr) << chain.nBits;
            EXPECT_EQ(pAt->m_nId, nExpected);
            EXPECT_EQ(Armies().GetRootId(pAt), 103);
            // Under the mask a stage must carry its own chain's bit and no other, which keeps the
            // three chains apart.
            EXPECT_EQ(pAt->m_nFlags & CArmyFormationList::EXACT_MASK_BITS, chain.nBits);
        }
        // The last stage is its own follow-on.
        EXPECT_EQ(Armies().FindStageVariant(pAt, chain.nBits), pAt);
    }
}

TEST_F(DemoFormationsPlans, TheInitialPickTakesOnlyNumberedFormations)
{
    // The pick draws from the main random stream, so one seed would show just one choice. Thirty
    // fixed seeds try many and still repeat exactly.
    for (uint32_t uSeed = 1; uSeed <= 30; ++uSeed) {
        MATH_SeedRandom(RAND_STREAM_MAIN, uSeed);
        const CArmyFormation* pPicked = Armies().ChooseInitialFormation(5, false, 0, 0);
        ASSERT_NE(pPicked, nullptr);
        EXPECT_TRUE(CArmyFormationList::IsNumberedId(pPicked->m_nId)) << pPicked->m_nId;
    }
}
