// The deployment screen driven by the mouse: refusals and the save question as dialog boxes the player
// answers, the slot handles, the unit preview of a placed division, the division formation handles, the pages of
// generals and the map picture's name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "DeploymentFixture.h"
#include "Engine/DDScene.h"
#include "Engine/DDSprite.h"
#include "MainCode/Dialogs/DDDlgClickableImage.h"
#include "MainCode/Dialogs/DDDlgConfirm.h"
#include "MainCode/Dialogs/DDDlgPersonnelInfo.h"
#include "MainCode/Dialogs/DDDlgSaveTaticForm.h"
#include "MainCode/Dialogs/DlgHelp.h"
#include "MainCode/Units/BattFormation.h"
#include "MainCode/Units/DivFormation.h"
#include "MainCode/Units/DivFormationlist.h"

namespace {

CPt2i Inside(const CDDSprite* pSprite)
{
    return CPt2i(pSprite->GetX() + 1, pSprite->GetY() + 1);
}

int CountDots(const CDDModeTctc& mode, int nSlot, int nColumn)
{
    int nCount = 0;
    for (int j = 0; j < CDivFormation::SLOT_COUNT; ++j)
        for (int u = 0; u < CBattFormation::SLOT_COUNT; ++u)
            if (const CDDSprite* pDot = mode.GetPreviewDot(nSlot, j, u); pDot && pDot->GetCol() == nColumn) ++nCount;
    return nCount;
}

} // namespace

TEST_F(CDeploymentTest, TheFirstVisitShowsTheHelpAndARefusalIsABoxNamingItsText)
{
    // The portraits are picked where they are opaque.
    ASSERT_TRUE(WritePicture(FILE_MapFileName("images\\cmn\\portraits\\cmn_icon_Portrait0.bmp"), 64, 80, 0x00506070));
    CDDModeTctcVRS& mode = OpenDefault();
    EXPECT_NE(dynamic_cast<CDlgHelp*>(mode.GetDialog()), nullptr);
    mode.CloseDialog();
    // The lord taken out of headquarters to the list, then a follower dragged from the list onto it.
    const CPt2i hq = SlotPoint(0);
    mode.HandleMessage(nullptr, MSG_LBUTTONDOWN, 0, PLAT_MakePointParam(hq.x, hq.y));
    ASSERT_EQ(mode.GetDraggedDivision(), 0);
    mode.HandleMessage(nullptr, MSG_LBUTTONUP, 0, PLAT_MakePointParam(1000, 400));
    EXPECT_EQ(mode.GetSlot(0).m_nDivision, -1);
    const CDDSprite* pPortrait = mode.GetScene()->GetSprite(CDDModeTctc::FIRST_LIST_ICON_ID + 1);
    ASSERT_NE(pPortrait, nullptr);
    const CPt2i from = Inside(pPortrait);
    mode.HandleMessage(nullptr, MSG_LBUTTONDOWN, 0, PLAT_MakePointParam(from.x, from.y));
    EXPECT_EQ(mode.GetDraggedDivision(), 1);
    EXPECT_TRUE(pPortrait->IsHidden());
    mode.HandleMessage(nullptr, MSG_MOUSEMOVE, 0, PLAT_MakePointParam(hq.x, hq.y));
    mode.HandleMessage(nullptr, MSG_LBUTTONUP, 0, PLAT_MakePointParam(hq.x, hq.y));
    const auto* pBox = dynamic_cast<CDDDlgClickableImage*>(mode.GetDialog());
    ASSERT_NE(pBox, nullptr);
    EXPECT_EQ(pBox->m_strTextKey, "LOCALTEXT_VRS_TCTC_MARSHAL_MUST_BE_HQ");
    EXPECT_FALSE(pPortrait->IsHidden());
    EXPECT_TRUE(mode.GetScene()->GetSprite(CDDModeTctc::FIRST_MAP_SPRITE_ID + 1)->IsHidden());
}

TEST_F(CDeploymentTest, TheSaveQuestionAnsweredYesStoresTheTurnedFormationAndStepsOn)
{
    CDDModeTctcVRS& mode = OpenDefault();
    mode.CloseDialog();
    mode.LayOutFormation(2);
    // The handles at slot 4, then its rotate handle.
    const CPt2i slot = SlotPoint(4);
    mode.HandleMessage(nullptr, MSG_RBUTTONDOWN, 0, PLAT_MakePointParam(slot.x, slot.y));
    ASSERT_EQ(mode.GetHandleSlot(), 4);
    ClickMode(mode, Inside(mode.GetScene()->GetSprite(CDDModeTctc::ROTATE_HANDLE_ID)));
    EXPECT_TRUE(mode.IsFormationChanged());
    ClickMode(mode, Inside(mode.GetScene()->GetSprite(CDDModeTctcVRS::NEXT_FORMATION_BUTTON_ID)));
    auto* pQuestion = dynamic_cast<CDDDlgSaveTaticForm*>(mode.GetDialog());
    ASSERT_NE(pQuestion, nullptr);
    pQuestion->m_bAnswerYes = 1;
    mode.CloseDialog();
    EXPECT_EQ(mode.GetCustomFormations().GetCount(), 1);
    EXPECT_FALSE(mode.IsFormationChanged());
    EXPECT_EQ(mode.GetCurrentFormation().m_nId, 3);
}

// A moved slot is laid out where the pointer leads it, within the box around the army or, for a formation wider
// than the box, within the room its slots took: the grid's outer slots stand 3600 across (2250 widened by 1.6)
// and 1500 deep from the anchor.
TEST_F(CDeploymentTest, AMovedSlotStaysInItsBoxAroundTheArmy)
{
    CDDModeTctcVRS& mode = OpenDefault();
    mode.CloseDialog();
    const CPt2i slot = SlotPoint(4);
    mode.HandleMessage(nullptr, MSG_RBUTTONDOWN, 0, PLAT_MakePointParam(slot.x, slot.y));
    ASSERT_EQ(mode.GetHandleSlot(), 4);
    // The side faces north: the box is long across, and the slot keeps the offset unturned.
    const COrientation facing = mode.GetEngagement().m_Facings[mode.GetLocalSide()];
    ASSERT_EQ(facing.GetCompass8(), 0);
    const CPt2i handle = Inside(mode.GetScene()->GetSprite(CDDModeTctc::MOVE_HANDLE_ID));
    mode.HandleMessage(nullptr, MSG_LBUTTONDOWN, 0, PLAT_MakePointParam(handle.x, handle.y));
    // Dragged to both corners of the screen, far beyond the map: the slot stops at the edge of its room.
    for (const auto& [corner, edge] : {std::pair(CPt2i(0, 0), CPt2i(-3600, -1500)), std::pair(CPt2i(1023, 767), CPt2i(3600, 1500))}) {
        bool bInside = true;
        const CPt2i offset = mode.PointToSlotOffset(corner, &bInside);
        EXPECT_FALSE(bInside);
        mode.HandleMessage(nullptr, MSG_MOUSEMOVE, 0, PLAT_MakePointParam(corner.x, corner.y));
        const CPt2i moved = mode.GetCurrentFormation().GetSlotOffset(4, facing, 1.0f);
        EXPECT_LE(std::abs(moved.x - offset.x), 2) << corner.x;
        EXPECT_LE(std::abs(moved.y - offset.y), 2) << corner.x;
        // A pixel of the map is some 33 units of the field.
        EXPECT_LE(std::abs(moved.x - edge.x), 40) << corner.x;
        EXPECT_LE(std::abs(moved.y - edge.y), 40) << corner.x;
    }
    mode.HandleMessage(nullptr, MSG_LBUTTONUP, 0, PLAT_MakePointParam(1023, 767));
    EXPECT_TRUE(mode.IsFormationChanged());
}

// The units of a division placed in a slot are drawn about that slot's marker, where the battle sets the
// division down, not farther out from the army's centre.
TEST_F(CDeploymentTest, APlacedDivisionsUnitsStandAboutItsSlotsMarker)
{
    CDDModeTctcVRS& mode = OpenDefault();
    mode.CloseDialog();
    // Slot 3 stands 108 pixels right of the army's centre and 45 ahead.
    mode.PlaceDivision(1, 3);
    CRect units(10000, 10000, -10000, -10000);
    for (int j = 0; j < CDivFormation::SLOT_COUNT; ++j)
        for (int u = 0; u < CBattFormation::SLOT_COUNT; ++u)
            if (const CDDSprite* pDot = mode.GetPreviewDot(3, j, u); pDot && pDot->GetCol() == 1) {
                const CPt2i at(pDot->GetX() + pDot->GetWidth() / 2, pDot->GetY() + pDot->GetHeight() / 2);
                units = CRect(std::min(units.left, at.x), std::min(units.top, at.y), std::max(units.right, at.x),
                              std::max(units.bottom, at.y));
            }
    ASSERT_LT(units.left, units.right) << "no unit is shown";
    const CPt2i marker = SlotPoint(3);
    EXPECT_LE(std::abs((units.left + units.right) / 2 - marker.x), 8) << units.left << " to " << units.right;
    EXPECT_LE(std::abs((units.top + units.bottom) / 2 - marker.y), 8) << units.top << " to " << units.bottom;
}

TEST_F(CDeploymentTest, DeletingACustomFormationAsksAndOnlyYesDeletesIt)
{
    CDDModeTctcVRS& mode = OpenDefault();
    mode.CloseDialog();
    mode.LayOutFormation(2);
    mode.RotateSlot(4);
    mode.RaiseSaveQuestion(CDDModeTctc::EQuestionSource::NEXT_FORMATION);
    mode.AnswerSaveQuestion(true);
    mode.LayOutFormation(504);
    mode.Action();
    const CPt2i deleteButton = Inside(mode.GetScene()->GetSprite(CDDModeTctcVRS::DELETE_BUTTON_ID));
    for (const bool bYes : {false, true}) {
        SCOPED_TRACE(bYes);
        ClickMode(mode, deleteButton);
        auto* pQuestion = dynamic_cast<CDDDlgConfirm*>(mode.GetDialog());
        ASSERT_NE(pQuestion, nullptr);
        EXPECT_EQ(pQuestion->GetDialogID(), DIALOG_ID_CONFIRM);
        // Nothing is deleted before the answer.
        EXPECT_EQ(mode.GetCustomFormations().GetCount(), 1);
        pQuestion->m_bAnswerYes = bYes ? 1 : 0;
        mode.CloseDialog();
        EXPECT_EQ(mode.GetCustomFormations().GetCount(), bYes ? 0 : 1);
        EXPECT_EQ(mode.GetCurrentFormation().m_nId, bYes ? 2 : 504);
    }
}

TEST_F(CDeploymentTest, ARightClickOnAGeneralOfTheListOpensHisSheet)
{
    CDDModeTctcVRS& mode = OpenDefault();
    mode.CloseDialog();
    const CPt2i at = Inside(mode.GetScene()->GetSprite(CDDModeTctc::FIRST_LIST_ICON_ID + 2));
    mode.HandleMessage(nullptr, MSG_RBUTTONDOWN, 0, PLAT_MakePointParam(at.x, at.y));
    const auto* pSheet = dynamic_cast<CDDDlgPersonnelInfo*>(mode.GetDialog());
    ASSERT_NE(pSheet, nullptr);
    EXPECT_EQ(pSheet->m_nPersonId, mode.GetDivision(2).m_pPerson->m_nId);
    EXPECT_EQ(pSheet->m_bNotCampaignPerson, 0);
    EXPECT_EQ(pSheet->m_bRecruitAllowed, 0);
    EXPECT_EQ(mode.GetHandleSlot(), -1);
}

TEST_F(CDeploymentTest, WithoutA3DRendererTheStartAfterTheSaveQuestionIsRefusedWithItsBox)
{
    CDDModeTctcVRS& mode = OpenDefault();
    mode.CloseDialog();
    mode.LayOutFormation(1);
    mode.RotateSlot(2);
    ASSERT_FALSE(GAME_GetRenderer()->Supports3D());
    ClickMode(mode, Inside(mode.GetScene()->GetSprite(CDDModeTctcVRS::START_BUTTON_ID)));
    auto* pQuestion = dynamic_cast<CDDDlgSaveTaticForm*>(mode.GetDialog());
    ASSERT_NE(pQuestion, nullptr);
    mode.CloseDialog();
    const auto* pBox = dynamic_cast<CDDDlgClickableImage*>(mode.GetDialog());
    ASSERT_NE(pBox, nullptr);
    EXPECT_EQ(pBox->m_strTextKey, "LOCALTEXT_VRS_TCTC_NO_3D_SUPPORT");
    mode.CloseDialog();
    EXPECT_FALSE(mode.IsFinished());
}

TEST_F(CDeploymentTest, APlacedDivisionShowsItsUnitsOnThePreviewAndTakenOutClearsIt)
{
    CDDModeTctcVRS& mode = OpenDefault();
    mode.CloseDialog();
    // The lord's slot shows his units; a slot never filled shows nothing.
    EXPECT_GT(CountDots(mode, 0, 1), 0);
    EXPECT_EQ(CountDots(mode, 0, 0), 0);
    EXPECT_EQ(CountDots(mode, 0, 1) + CountDots(mode, 0, 2), CDDModeTctc::PREVIEW_DOTS_PER_SLOT);
    EXPECT_EQ(CountDots(mode, 3, 0), CDDModeTctc::PREVIEW_DOTS_PER_SLOT);
    ASSERT_TRUE(mode.PickFromList(2));
    ASSERT_EQ(mode.DropDraggedDivision(SlotPoint(3)), nullptr);
    EXPECT_GT(CountDots(mode, 3, 1), 0);
    mode.TakeOutOfSlot(3);
    EXPECT_EQ(CountDots(mode, 3, 0), CDDModeTctc::PREVIEW_DOTS_PER_SLOT);
}

TEST_F(CDeploymentTest, ThirteenGeneralsTakeTwoPages)
{
    struct SCase {
        int nFollowers;
        bool bPageButtons;
    };
    for (const SCase c : {SCase{11, false}, SCase{12, true}}) {
        SCOPED_TRACE(c.nFollowers);
        CDDModeTctcVRS& mode = OpenDefault(c.nFollowers);
        CDDScene& scene = *mode.GetScene();
        EXPECT_EQ(!scene.GetSprite(CDDModeTctcVRS::NEXT_PAGE_BUTTON_ID)->IsHidden(), c.bPageButtons);
        EXPECT_EQ(mode.TurnGeneralPage(true), c.bPageButtons);
        if (c.bPageButtons) {
            EXPECT_EQ(mode.GetGeneralPageStart(), 12);
            EXPECT_FALSE(scene.GetSprite(CDDModeTctc::FIRST_LIST_ICON_ID + 12)->IsHidden());
            EXPECT_TRUE(scene.GetSprite(CDDModeTctc::FIRST_LIST_ICON_ID + 1)->IsHidden());
            EXPECT_TRUE(mode.TurnGeneralPage(false));
            EXPECT_TRUE(scene.GetSprite(CDDModeTctc::FIRST_LIST_ICON_ID + 12)->IsHidden());
        }
        m_pMode.reset();
    }
}

TEST_F(CDeploymentTest, TheMapPictureIsTheFieldsOnlyForAValidNameThatHasOne)
{
    ASSERT_TRUE(WritePicture(FILE_MapFileName("images\\tctc\\tctc_bttl_data_TerrainData_Own.bmp"), 60, 48, 0x00405060));
    const struct {
        const char* pszName;
        const char* pszPicture;
    } cases[] = {
        {"bttl_data_TerrainData_Own", "images\\tctc\\tctc_bttl_data_TerrainData_Own.bmp"},
        {"bttl_data_TerrainData_None", CDDModeTctcVRS::DEFAULT_MAP_PICTURE},
        {"..\\..\\bttl_data_TerrainData_Own", CDDModeTctcVRS::DEFAULT_MAP_PICTURE},
        {"", CDDModeTctcVRS::DEFAULT_MAP_PICTURE},
    };
    for (const auto& c : cases) EXPECT_EQ(CDDModeTctcVRS::GetMapPicture(c.pszName), c.pszPicture) << c.pszName;
}

TEST_F(CDeploymentTest, TheDivisionFormationHandlesStepThroughTheSetsDivisionFormationsAndWrap)
{
    CDDModeTctcVRS& mode = OpenDefault();
    mode.CloseDialog();
    mode.LayOutFormation(2);
    CDivFormationlist& divisions = mode.GetFormationSet().GetDivFormations();
    divisions.Add(std::make_unique<CDivFormation>(5));
    divisions.Add(std::make_unique<CDivFormation>(7));
    ASSERT_EQ(divisions.GetCount(), 3);
    const int nFirst = divisions.Get(0)->m_nId;
    const int nLast = divisions.Get(divisions.GetCount() - 1)->m_nId;
    auto press = [&](int nHandle) {
        const CPt2i slot = SlotPoint(4);
        mode.HandleMessage(nullptr, MSG_RBUTTONDOWN, 0, PLAT_MakePointParam(slot.x, slot.y));
        EXPECT_EQ(mode.GetHandleSlot(), 4);
        ClickMode(mode, Inside(mode.GetScene()->GetSprite(nHandle)));
        return mode.GetCurrentFormation().m_SlotDivFormations[4];
    };
    // The slot's own formation first, whatever it was: the previous handle from the set's first wraps to its last.
    int nId = mode.GetCurrentFormation().m_SlotDivFormations[4];
    for (int n = 0; n <= divisions.GetCount() && nId != nFirst; ++n)
        nId = press(CDDModeTctc::PREV_DIV_FORMATION_HANDLE_ID);
    ASSERT_EQ(nId, nFirst);
    EXPECT_EQ(press(CDDModeTctc::PREV_DIV_FORMATION_HANDLE_ID), nLast);
    EXPECT_EQ(press(CDDModeTctc::NEXT_DIV_FORMATION_HANDLE_ID), nFirst);
    EXPECT_EQ(press(CDDModeTctc::NEXT_DIV_FORMATION_HANDLE_ID), divisions.Get(1)->m_nId);
    EXPECT_TRUE(mode.IsFormationChanged());
    // A slot whose formation the set no longer holds steps on to the set's first, back to its last.
    divisions.Get(1)->m_nId = 999;
    EXPECT_EQ(press(CDDModeTctc::NEXT_DIV_FORMATION_HANDLE_ID), nFirst);
    divisions.Get(0)->m_nId = 998;
    EXPECT_EQ(press(CDDModeTctc::PREV_DIV_FORMATION_HANDLE_ID), divisions.Get(divisions.GetCount() - 1)->m_nId);
}
