// CDDModeMenu: panel state, input, the version and legal notice, the formation repair and the hand-over.
#include "MainCode/Shell/DDModeMenu.h"

#include <string>

#include "DataStructures/StrUtil.h"
#include "Engine/DDCmb.h"
#include "Engine/DDScene.h"
#include "Engine/Renderer.h"
#include "MainCode/Shell/FileDefs.h"
#include "Fonts/FontManager.h"
#include "Fonts/GameFont.h"
#include "MainCode/Shell/FrontEnd.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Shell/GameVersion.h"
#include "MainCode/Campaign/CampaignChoiceInfo.h"
#include "MainCode/Units/FormationSet.h"
#include "MainCode/Shell/OptionsInfo.h"
#include "Platform/Cursor.h"
#include "Platform/MessageCodes.h"
#include "System/AtomicWrite.h"
#include "System/Log.h"

namespace {

// Runs the parts of the main menu that need no knowledge of its layout. Input does not change the
// mode at once: a click or key chord stores a choice and starts the panel sliding out, and the
// per-frame SpecificAction calls ProcessMenuChoice, which a derived class supplies to move the
// panel and act on the choice. The direction flag, the pending choice and the slide's start time
// are the state shared between the two. Apart from that, the code places the version and legal
// texts and repairs the stored army formations.
constexpr int KEY_M = 0x4D;
const char* const HOVER_SOUND = "sound\\cmn\\effects\\cmnl_sfx_ClickInMainMenu.wav";

// The wrapped size of a block's text in its font; nothing without the font.
CSize2i MeasureBlock(const CTextBlock& block)
{
    // Null text is measured as an empty string, so a block without text does not reach WrapText as
    // a null pointer.
    CSize2i size;
    const CGameFont* pFont = g_FontManager.GetFont(block.GetFont());
    if (!pFont) return size;
    const std::u16string wrapped = pFont->WrapText(block.GetText() ? block.GetText() : u"", block.GetWidth());
    return pFont->MeasureText(size, wrapped.c_str(), 1);
}

struct SSlotValues {
    int nDivFormation;
    int nOrderType;
    COrientation facing;
    CPt2i position;
};

} // namespace

CDDModeMenu::CDDModeMenu(std::unique_ptr<CModeTransition> pPrevious)
{
    SetEscapeAllowed(false);
    pPrevious.reset();
    SetModeID(MODE_MAIN_MENU);
}

CDDModeMenu::~CDDModeMenu()
{
    ReleaseScene();
}

void CDDModeMenu::Release()
{
    ReleaseScene();
}

bool CDDModeMenu::SetNextMode(int nNextMode)
{
    // A refused request leaves before the cursor is pushed, so each PushCursor below meets its
    // PopCursor.
    if (!IsModeRequestAllowed()) return false;
    CRenderer* pRenderer = GAME_GetRenderer();
    if (pRenderer) pRenderer->PushCursor(PLAT_CURSOR_WAIT);
    // Only the campaign menu is given a payload, the menu's kind number. It has to be in the
    // transition before the base class takes the request.
    if (nNextMode == MODE_CAMPAIGN_MENU && GetTransition()) {
        auto pChoice = std::make_unique<CCampaignChoiceInfo>();
        pChoice->m_nKind = m_menuChoice.m_nKind;
        GetTransition()->SetPayload(std::move(pChoice));
    }
    if (pRenderer) pRenderer->ShowLoadingScreen(true);
    const bool bAccepted = CDDMode::SetNextMode(nNextMode);
    if (pRenderer) pRenderer->PopCursor();
    return bAccepted;
}

HRESULT CDDModeMenu::SpecificAction()
{
    ProcessMenuChoice();
    return CDDMode::SpecificAction();
}

void CDDModeMenu::StartSlideIn()
{
    // Puts the panel at -800 (HOME_X - SLIDE_LENGTH), where a slide with no time elapsed begins.
    // Dropping the choice keeps the panel from acting on the old one again when it arrives.
    if (CDDSprite* pPanel = GetScene() ? GetScene()->GetSprite(PANEL_ID) : nullptr)
        pPanel->SetPosition(HOME_X - SLIDE_LENGTH, PANEL_Y, false);
    m_bPanelComingIn = true;
    m_nChoice = CHOICE_NONE;
    m_nSlideStart = Now();
}

void CDDModeMenu::StartSlideOut(int nChoice)
{
    // Only records the choice and restarts the clock; the choice is carried out by
    // ProcessMenuChoice once the panel has left.
    m_bPanelComingIn = false;
    m_nChoice = nChoice;
    m_nSlideStart = Now();
}

void CDDModeMenu::OnEscMenuClosed(CDDDialog* pEscMenu)
{
    CDDMode::OnEscMenuClosed(pEscMenu);
    StartSlideIn();
}

MSG_RESULT CDDModeMenu::SpecificHandleMessage(WINDOW_HANDLE hWindow, uint32_t nMessage, MSG_WPARAM wParam,
                                              MSG_LPARAM lParam)
{
    LOG_Write(LOG_LEVEL_TRACE, "CDDModeMenu::HandleMessage\n");
    CDDScene* pScene = GetScene();
    const CPt2i pt(PLAT_PointParamX(lParam), PLAT_PointParamY(lParam));
    switch (nMessage) {
    case MSG_KEYDOWN:
        // The modifiers are followed through their own key messages, so M opens the network choice
        // only while both Ctrl and Shift have been seen down and not yet up.
        if (wParam == VK_CONTROL) m_bCtrlDown = true;
        if (wParam == VK_SHIFT) m_bShiftDown = true;
        if (wParam == KEY_M && m_bCtrlDown && m_bShiftDown) StartSlideOut(CHOICE_NETWORK);
        break;
    case MSG_KEYUP:
        if (wParam == VK_CONTROL) m_bCtrlDown = false;
        if (wParam == VK_SHIFT) m_bShiftDown = false;
        break;
    case MSG_MOUSEMOVE:
        for (int i = 0; pScene && i < ITEM_COUNT; ++i) {
            CDDSprite* pSprite = pScene->GetSprite(i);
            // The flag test must come before the cast: static_cast checks nothing, and an id from
            // 0 to 3 alone does not prove that the sprite is a CDDCmb.
            if (!pSprite || !pSprite->HasFlags(RENDER_FLAG_BUTTON)) continue;
            auto* pItem = static_cast<CDDCmb*>(pSprite);
            if (pItem->ContainsPoint(pt, true)) {
                pItem->SetPressed(true);
                // The sound plays on entering an item, not on each mouse move inside it.
                if (m_nHoveredItem != i) {
                    FRONTEND_PlaySound(HOVER_SOUND, SOUND_HOVER);
                    m_nHoveredItem = i;
                }
            } else {
                pItem->SetPressed(false);
                // Clears the hover only if this item still holds it. When the mouse jumps from
                // item 1 to item 0, item 0 has already taken the hover earlier in this loop, and
                // item 1 must not wipe it.
                if (m_nHoveredItem == i) m_nHoveredItem = NO_ITEM;
            }
        }
        break;
    case MSG_LBUTTONDOWN:
        if (const CDDSprite* pHit = pScene ? pScene->GetSpriteAtPoint(pt, true, nullptr) : nullptr) {
            const int nID = pHit->GetID();
            // Item ids 0 to 3 become the choices 0, 2, 4 and 6, so item 3 gives CHOICE_EXIT. The
            // odd CHOICE_NETWORK (7) cannot come from a click. The range test keeps out the panel,
            // whose id is 5.
            if (nID >= 0 && nID < ITEM_COUNT) StartSlideOut(nID * 2);
        }
        break;
    default:
        break;
    }
    return CDDMode::SpecificHandleMessage(hWindow, nMessage, wParam, lParam);
}

void CDDModeMenu::ShowVersionAndLegalNotice()
{
    CDDScene* pScene = GetScene();
    CTextBlock* pEmpty = pScene->NewText(TEXT_EMPTY, 29, u"", CPt2i(790, 690));
    // The empty text only places the version: it draws nothing, so it stays hidden.
    if (pEmpty) pEmpty->AddFlags(RENDER_FLAG_HIDDEN);
    const int nFont = pEmpty ? pEmpty->GetFont() : 29;
    // If the empty text could not be made, 50 by 50 stands in for its size, and the version goes
    // to x = 790 + 50 + 5 = 845.
    const CSize2i emptySize = pEmpty ? MeasureBlock(*pEmpty) : CSize2i(50, 50);
    CTextBlock* pVersion = pScene->NewText(TEXT_VERSION, nFont, u"", CPt2i(790 + emptySize.width + 5, 690));
    CSize2i versionSize(50, 50);
    // The version text is stored in the options and saved each time the notice is shown. Without
    // options the version block stays empty and keeps the assumed size.
    if (COptionsInfo* pOptions = GAME_GetOptions()) {
        pOptions->m_strVersionText = GAME_VERSION_TEXT;
        pOptions->SaveToFile(GAME_GetOptionsFileName());
        if (pVersion) {
            pVersion->SetText(pOptions->m_strVersionText.GetBuffer());
            versionSize = MeasureBlock(*pVersion);
        }
    }
    // The legal notice stands 5 below the version's measured height; with the assumed height of 50
    // that is y = 690 + 50 + 5 = 745.
    pScene->NewText(TEXT_LEGAL_NOTICE, FRONTEND_GetTextBlock("LOCALTEXT_VRS_COPYRIGHT"),
                    CPt2i(790, 690 + versionSize.height + 5));
}

bool CDDModeMenu::RepairArmyFormations(CFormationSet& set)
{
    const COrientation& reference = ORIENT_GetSector16(0);
    bool bChanged = false;
    for (const auto& pFormation : set.GetArmyFormations()) {
        CArmyFormation& formation = *pFormation;
        // Slot 0 is copied before any slot is changed, so all replacements come from the same
        // values.
        const SSlotValues first = {formation.m_SlotDivFormations[0], formation.m_SlotOrderTypes[0],
                                   formation.GetSlotFacing(0, reference), formation.GetSlotOffset(0, reference, 1.0f)};
        bool bMissing[CArmyFormation::SLOT_COUNT] = {};
        for (int i = 0; i < CArmyFormation::SLOT_COUNT; ++i)
            bMissing[i] = !set.GetDivFormations().FindById(formation.m_SlotDivFormations[i]);
        for (int i = 0; i < CArmyFormation::SLOT_COUNT; ++i) {
            if (!bMissing[i]) continue;
            // The comparison must run before the assignments below, which would make the values
            // equal. A slot that already matches slot 0 is not counted as a change, so it does not
            // by itself cause the file to be rewritten.
            bChanged = bChanged || formation.m_SlotDivFormations[i] != first.nDivFormation ||
                       formation.m_SlotOrderTypes[i] != first.nOrderType ||
                       !(formation.GetSlotFacing(i, reference) == first.facing) ||
                       !(formation.GetSlotPosition(i) == first.position);
            formation.m_SlotDivFormations[i] = first.nDivFormation;
            formation.m_SlotOrderTypes[i] = first.nOrderType;
            formation.SetSlotFacing(i, first.facing);
            formation.SetSlotPosition(i, first.position);
        }
    }
    return bChanged;
}

void CDDModeMenu::RepairFormationSet()
{
    CFormationSet set;
    CFile file;
    if (!FILE_OpenFile(&file, FILEID_FORMATIONS, "rb")) {
        LOG_Write(LOG_LEVEL_WARNING, "Formation file \"%s\" not found: nothing to repair\n",
                  FILE_GetFileName(FILEID_FORMATIONS).c_str());
        return;
    }
    // The file is closed before the result is judged, because the repaired set is later written to
    // the same path and must not meet its own open read handle.
    const bool bRead = set.Read(file);
    file.Close();
    // A set read in part is never written back over the file it came from, and an unchanged one
    // need not be.
    if (!bRead || !RepairArmyFormations(set)) return;
    const std::string path = FILE_GetFileName(FILEID_FORMATIONS);
    // A failed write is logged and goes no further: the method returns nothing, so the menu opens
    // either way.
    if (!FILE_WriteAtomically(path.c_str(), [&set](CFile& out) { return set.Write(out); }))
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Formation file \"%s\" could not be written: the old file is kept\n",
                  path.c_str());
}
