// Tests of the deployment screen's army formations: stepping, storing a formation changed by hand as a custom
// one (and reading it back), playing it once, deleting it, and a refused custom file.
#include <gtest/gtest.h>

#include "MainCode/BattleSetup/Deployment/DeploymentFixture.h"

namespace {

// Works the deployment screen's formation controls and compares the resulting lists by formation
// id, in list order, which is what Ids extracts. The tests lay out a formation, turn a slot to
// change it, then raise the save question and answer it. The formation set holds what the player
// can step through, the custom list what was stored for later visits. Both are checked on the
// screen and, where they are written, in the files.
std::vector<int> Ids(const CArmyFormationList& list)
{
    std::vector<int> ids;
    for (const CArmyFormation* pFormation : list) ids.push_back(pFormation->m_nId);
    return ids;
}

} // namespace

TEST_F(CDeploymentTest, StepsThroughTheNumberedFormations)
{
    CDDModeTctcVRS& mode = OpenDefault();
    mode.LayOutFormation(1);
    // From formation 1 the steps give 2, then 3, then 3 again: stepping stops at the last
    // formation and does not wrap round to the first.
    const int ids[] = {2, 3, 3};
    for (int nExpected : ids) {
        mode.StepArmyFormation(true);
        EXPECT_EQ(mode.GetCurrentFormation().m_nId, nExpected);
    }
    mode.StepArmyFormation(false);
    EXPECT_EQ(mode.GetCurrentFormation().m_nId, 2);
    EXPECT_FALSE(mode.IsDeleteButtonEnabled());
}

TEST_F(CDeploymentTest, AChangedFormationStoredIsACustomFormationForTheNextVisit)
{
    CDDModeTctcVRS& mode = OpenDefault();
    mode.LayOutFormation(2);
    mode.RotateSlot(4);
    EXPECT_TRUE(mode.IsFormationChanged());
    EXPECT_TRUE(mode.IsDeleteButtonEnabled());
    EXPECT_EQ(mode.GetFormationDescriptionKey(-1), "LOCALTEXT_VRS_TCTC_ARMY_FORMATION_DESC_NONE");
    // The question remembers what raised it. Here that is the next button, so after storing the
    // change the answer also moves on.
    mode.RaiseSaveQuestion(CDDModeTctc::EQuestionSource::NEXT_FORMATION);
    mode.AnswerSaveQuestion(true);
    // 3 + 501, after its parent 2; the next button then moved on to 3.
    EXPECT_EQ(Ids(mode.GetFormationSet().GetArmyFormations()), (std::vector<int>{1, 2, 504, 3}));
    EXPECT_EQ(Ids(mode.GetCustomFormations()), (std::vector<int>{504}));
    EXPECT_EQ(mode.GetCurrentFormation().m_nId, 3);
    EXPECT_FALSE(mode.IsFormationChanged());
    EXPECT_FALSE(mode.IsUsingDefaultFormationLists());
    const std::string customFile = mode.GetCustomFileName();
    EXPECT_EQ(customFile, "data\\cmn\\profile1\\customized_army_formation_clan6.frm");

    // This destroys the first screen, so the reference mode is dead from here. The file name was
    // copied out beforehand for that reason.
    m_pMode.reset();
    CDDModeTctcVRS& again = Open(MakeEngagement());
    EXPECT_EQ(Ids(again.GetFormationSet().GetArmyFormations()), (std::vector<int>{1, 2, 504, 3}));
    ASSERT_EQ(again.GetCustomFormations().GetCount(), 1);
    const CArmyFormation* pCustom = again.GetCustomFormations().Get(0);
    EXPECT_EQ(pCustom->m_nParentId, 2);
    // The turn given to slot 4 before storing comes back from the file as 45 degrees.
    EXPECT_EQ(pCustom->GetSlotFacing(4, COrientation()).GetAngle(), 45.0f);
    EXPECT_FALSE(again.IsUsingDefaultFormationLists());

    // Deleting it selects the formation before it and rewrites the file without it.
    again.LayOutFormation(504);
    again.DeleteCurrentCustomFormation();
    EXPECT_EQ(again.GetCurrentFormation().m_nId, 2);
    EXPECT_EQ(Ids(again.GetFormationSet().GetArmyFormations()), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(again.GetCustomFormations().GetCount(), 0);
    // Read from the disk and not through the screen: the file remains and holds a readable, empty
    // list.
    CFile file;
    ASSERT_TRUE(file.Open(FILE_MapFileName(customFile).c_str(), "rb"));
    CArmyFormationList stored;
    ASSERT_TRUE(stored.Read(file));
    EXPECT_TRUE(stored.IsEmpty());
}

TEST_F(CDeploymentTest, AChangedFormationPlayedOnceIsNotKept)
{
    CDDModeTctcVRS& mode = OpenDefault();
    mode.LayOutFormation(1);
    mode.RotateSlot(2);
    mode.RaiseSaveQuestion(CDDModeTctc::EQuestionSource::START);
    // Answering no still gives the changed formation an id of its own, 504, so that the battle can
    // name it, but leaves the custom list empty.
    mode.AnswerSaveQuestion(false);
    EXPECT_EQ(mode.GetCurrentFormation().m_nId, 504);
    EXPECT_EQ(mode.GetCustomFormations().GetCount(), 0);
    ASSERT_TRUE(mode.SetNextMode(MODE_BATTLE3D));
    auto* pInfo = dynamic_cast<CBattleInfo*>(mode.GetTransition()->GetPayload());
    ASSERT_NE(pInfo, nullptr);
    EXPECT_EQ(pInfo->m_Sides[0].m_nArmyFormationID, 504);
    EXPECT_FALSE(pInfo->m_Sides[0].m_bShouldUseDefaultArmyFormList);
    CFile current;
    ASSERT_TRUE(FILE_OpenFile(&current, CDDModeTctc::FILEID_CURRENT_FORMATIONS, "rb"));
    CFormationSet written;
    ASSERT_TRUE(written.Read(current));
    // The set written for the battle has 504 right after its parent 1, where the stored one above
    // followed parent 2.
    EXPECT_EQ(Ids(written.GetArmyFormations()), (std::vector<int>{1, 504, 2, 3}));
    CFile custom;
    EXPECT_FALSE(custom.Open(FILE_MapFileName(mode.GetCustomFileName()).c_str(), "rb"));
}

TEST_F(CDeploymentTest, ARefusedCustomFileLeavesTheDefaultSet)
{
    WritePersons(3, 3);
    WriteFormationFiles();
    // Two integers, eight bytes, are the whole file. It has to be in place before the screen
    // opens, since it is read then.
    ASSERT_TRUE(WriteFile(6 - 3 + 9, [](CFile& file) {
        const int32_t bytes[] = {2, 1000000};
        return file.Write(bytes, sizeof bytes);
    }));
    CDDModeTctcVRS& mode = Open(MakeEngagement());
    EXPECT_EQ(Ids(mode.GetFormationSet().GetArmyFormations()), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(mode.GetCustomFormations().GetCount(), 0);
}

TEST_F(CDeploymentTest, NoCustomFormationsOrHandlesOnACastleMap)
{
    WritePersons(3, 3);
    WriteFormationFiles();
    CDDModeTctcVRS& mode = Open(MakeEngagement(43));
    EXPECT_FALSE(mode.HasSlotHandles());
    // Remembered because RotateSlot must do nothing here: neither the changed mark nor the current
    // formation may move.
    const int nBefore = mode.GetCurrentFormation().m_nId;
    mode.RotateSlot(1);
    EXPECT_FALSE(mode.IsFormationChanged());
    EXPECT_EQ(mode.GetCurrentFormation().m_nId, nBefore);
}
