// The main menu's repair of the database formation set on a copy of the demo data folder named by
// TORVASK_DEMO_DATA: a sound set is left byte for byte, a division slot naming a missing division
// formation is rewritten from slot 0. Skipped without the variable.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Common/FileBytes.h"
#include "MainCode/Shell/DDModeMenu.h"
#include "MainCode/Units/FormationSet.h"
#include "Math/Orientation.h"
#include "System/File.h"

#include "DemoGameHost.h"
#include "Platform/TempFolder.h"

namespace {

// Used in two ways: joined to a folder it names that folder's file, and bare it names the file in
// the host's copy, since Start makes that copy the current folder.
const char* const SET_PATH = "data/cmn/cmn_data_DatabaseFormationLists.fed";
// An id looked up with FindById, not a position in the list.
constexpr int BROKEN_FORMATION = 7;
// Must not be 0, because slot 0 is the one the repair copies from.
constexpr int BROKEN_SLOT = 5;
// Must be an id that no division formation of the demo set has, or the slot would still be sound.
constexpr int MISSING_DIV_FORMATION = 999;

class DemoFormationRepairTest : public testing::Test {
protected:
    void SetUp() override
    {
        const char* pszData = std::getenv("TORVASK_DEMO_DATA");
        if (!pszData) GTEST_SKIP() << "TORVASK_DEMO_DATA names no demo data folder";
        m_data = pszData;
    }
    // Also runs after a skip or a failed assertion; Stop then does nothing if Start was never
    // reached.
    void TearDown() override { m_host.Stop(); }

    static bool ReadSet(const std::filesystem::path& path, CFormationSet& set)
    {
        CFile file;
        return file.Open(path.string().c_str(), "rb") && set.Read(file);
    }
    // Close is part of the result, so a set counts as written only once its file has closed
    // without error and can be read back.
    static bool WriteSet(const std::filesystem::path& path, CFormationSet& set)
    {
        CFile file;
        return file.Open(path.string().c_str(), "wb") && set.Write(file) && file.Close();
    }

    std::filesystem::path m_data;
    CDemoGameHost m_host;
};

TEST_F(DemoFormationRepairTest, SoundDemoSetIsLeftAsItWas)
{
    // Read before Start changes the current folder, as m_data may be a relative path.
    const auto before = TEST_ReadFileBytes(m_data / SET_PATH);
    CFormationSet set;
    ASSERT_TRUE(ReadSet(m_data / SET_PATH, set));
    // An empty list would let the loop below pass without checking a slot.
    ASSERT_GT(set.GetArmyFormations().GetCount(), 0);
    for (const auto& pFormation : set.GetArmyFormations())
        for (int i = 0; i < CArmyFormation::SLOT_COUNT; ++i)
            EXPECT_NE(set.GetDivFormations().FindById(pFormation->m_SlotDivFormations[i]), nullptr)
                << "army formation " << pFormation->m_nId << " slot " << i;

    m_host.Start(m_data.string().c_str(), {32});
    EXPECT_EQ(TEST_ReadFileBytes(SET_PATH), before);
}

TEST_F(DemoFormationRepairTest, MissingDivisionFormationTakesSlotZerosValues)
{
    // The damage is done in this copy, so the demo folder itself stays as it was; Start then
    // copies the damaged folder again.
    CTempFolder broken;
    std::filesystem::copy(m_data, broken.Path(),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::copy_symlinks);
    const std::filesystem::path brokenSet = std::filesystem::path(broken.Path()) / SET_PATH;
    CFormationSet set;
    ASSERT_TRUE(ReadSet(brokenSet, set));
    CArmyFormation* pFormation = set.GetArmyFormations().FindById(BROKEN_FORMATION);
    ASSERT_NE(pFormation, nullptr);
    pFormation->m_SlotDivFormations[BROKEN_SLOT] = MISSING_DIV_FORMATION;
    // Saved before the in-memory repair below, otherwise the menu would be given a set that is
    // already mended.
    ASSERT_TRUE(WriteSet(brokenSet, set));
    // What the repair must write: the same set with the broken slot mended in memory.
    ASSERT_TRUE(CDDModeMenu::RepairArmyFormations(set));
    const std::filesystem::path expectedPath = std::filesystem::path(broken.Path()) / "expected.fed";
    ASSERT_TRUE(WriteSet(expectedPath, set));

    m_host.Start(broken.Path().c_str(), {32});
    EXPECT_EQ(TEST_ReadFileBytes(SET_PATH), TEST_ReadFileBytes(expectedPath));
    CFormationSet repaired;
    ASSERT_TRUE(ReadSet(SET_PATH, repaired));
    const CArmyFormation* pRepaired = repaired.GetArmyFormations().FindById(BROKEN_FORMATION);
    ASSERT_NE(pRepaired, nullptr);
    // Both slots are measured against this one orientation, so equal results mean equal stored
    // values.
    const COrientation& reference = ORIENT_GetSector16(0);
    EXPECT_EQ(pRepaired->m_SlotDivFormations[BROKEN_SLOT], pRepaired->m_SlotDivFormations[0]);
    EXPECT_EQ(pRepaired->m_SlotOrderTypes[BROKEN_SLOT], pRepaired->m_SlotOrderTypes[0]);
    EXPECT_EQ(pRepaired->GetSlotPosition(BROKEN_SLOT), pRepaired->GetSlotOffset(0, reference, 1.0f));
    EXPECT_FLOAT_EQ(pRepaired->GetSlotFacing(BROKEN_SLOT, reference).GetAngle(),
                    pRepaired->GetSlotFacing(0, reference).GetAngle());
}

} // namespace
