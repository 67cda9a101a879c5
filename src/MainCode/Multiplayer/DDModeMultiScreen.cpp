// CDDModeMultiScreen: the network screens' shared scene, caret, message-box closing and hand-over cursor.
#include "MainCode/Multiplayer/DDModeMultiScreen.h"

#include "Engine/DDStaticScene.h"
#include "Engine/Renderer.h"
#include "Engine/TextBlock.h"
#include "MainCode/Dialogs/DDDlgClickableImage.h"
#include "MainCode/Dialogs/DialogKit.h"
#include "MainCode/Multiplayer/DDModeMultiShared.h"
#include "MainCode/Multiplayer/MultiPlayerInfoList.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Shell/NetworkHooks.h"
#include "Platform/Cursor.h"

// Keeps the parts common to the network entry screens: the owned scene, the focused box and its
// caret. A derived screen names its caret's text block here and tells through FocusedText which
// text is being edited; PlaceCaret and the blinking in SpecificAction work from that. A focused
// box of -1 means that nothing is being edited.
CDDModeMultiScreen::CDDModeMultiScreen(int nModeID, int nCaretTextID) : m_nCaretTextID(nCaretTextID)
{
    SetModeID(nModeID);
}

CDDModeMultiScreen::~CDDModeMultiScreen()
{
    ReleaseScene();
}

void CDDModeMultiScreen::Release()
{
    ReleaseScene();
}

// The mode owns the scene before the background is loaded, so after a null return the scene still
// exists and goes with ReleaseScene.
CDDStaticScene* CDDModeMultiScreen::NewScene(const char* pszBackground)
{
    auto pOwnedScene = std::make_unique<CDDStaticScene>();
    CDDStaticScene* pScene = pOwnedScene.get();
    SetScene(std::move(pOwnedScene));
    return pScene->NewBackground(pszBackground) ? pScene : nullptr;
}

void CDDModeMultiScreen::PlaceCaret()
{
    int nTextID = 0;
    const std::u16string* pText = FocusedText(nTextID);
    CTextBlock* pCaret = GetScene() ? GetScene()->GetText(m_nCaretTextID) : nullptr;
    CTextBlock* pBlock = GetScene() ? GetScene()->GetText(nTextID) : nullptr;
    if (!pText || !pCaret || !pBlock) return;
    // The caret's x is the block's left edge plus the text's width in the block's font: a block at
    // 100 with text 40 wide puts it at 140.
    pCaret->SetPosition(pBlock->GetX() + DLG_TextWidth(pBlock->GetFont(), pText->c_str()), pBlock->GetY());
}

void CDDModeMultiScreen::EndEditing()
{
    if (CDDSprite* pBox = GetScene() ? GetScene()->GetSprite(m_nFocusedBox) : nullptr) pBox->SetCol(0);
    m_nFocusedBox = -1;
    m_bCaretOn = false;
    MULTI_ShowText(GetScene(), m_nCaretTextID, false);
}

HRESULT CDDModeMultiScreen::SpecificAction()
{
    if (m_bCaretOn && Now() - m_nCaretTime >= CARET_BLINK_MS) {
        // The caret's hidden state is passed as the new shown state, so each pass flips it.
        if (CTextBlock* pCaret = GetScene() ? GetScene()->GetText(m_nCaretTextID) : nullptr)
            MULTI_ShowText(GetScene(), m_nCaretTextID, pCaret->IsHidden());
        m_nCaretTime = Now();
    }
    return CDDMode::SpecificAction();
}

int CDDModeMultiScreen::HandleDialogClosing(CDDDialog* pDialog)
{
    if (pDialog && pDialog->GetDialogID() == DIALOG_ID_CLICKABLE_IMAGE && !g_pDPlayManager) SetNextMode(MODE_MAIN_MENU);
    return 0;
}

void CDDModeMultiScreen::ShowWaitCursorUntilLobby(CMultiPlayerInfoList& block)
{
    CRenderer* pRenderer = GAME_GetRenderer();
    if (!pRenderer) return;
    // The pop is registered only after this push; without a renderer neither happens, which keeps
    // the two paired.
    pRenderer->PushCursor(PLAT_CURSOR_WAIT);
    // The renderer is looked up again at the pop: the block may outlive this mode.
    block.HoldWaitCursor([] {
        if (CRenderer* pNow = GAME_GetRenderer()) pNow->PopCursor();
    });
}
