// CDDModeMultiScreen: what the two network screens share: the request handed over, the scene and its
// background, the focused entry box with its blinking caret, and the wait cursor of the hand-over to the lobby.
#pragma once

#include "MainCode/Shell/DDMode.h"
#include "MainCode/Shell/ModeTransition.h"

#include <cstdint>
#include <memory>
#include <string>

class CDDDialog;
class CDDStaticScene;
class CMultiPlayerInfoList;

class CDDModeMultiScreen : public CDDMode {
public:
    static constexpr uint32_t CARET_BLINK_MS = 500;

    ~CDDModeMultiScreen() override;

    void Release() override;
    // Blinks the caret of the focused box, then the base's per-frame button handling.
    HRESULT SpecificAction() override;
    // Closing a message box without a session manager leads back to the main menu.
    int HandleDialogClosing(CDDDialog* pDialog) override;
    bool ModeTakesText() const override { return m_nFocusedBox != -1; }

    int GetFocusedBox() const { return m_nFocusedBox; }

protected:
    CDDModeMultiScreen(int nModeID, int nCaretTextID);

    // The previous mode's request when it is of the kind T; the previous transition is let go either way.
    template <typename T>
    static std::unique_ptr<T> TakeRequest(std::unique_ptr<CModeTransition>& pPrevious)
    {
        std::unique_ptr<T> pRequest = pPrevious ? pPrevious->TakePayload<T>() : nullptr;
        pPrevious.reset();
        return pRequest;
    }
    // The screen's scene with its background; null when the background does not open.
    CDDStaticScene* NewScene(const char* pszBackground);

    // The focused box's text and its text block; null without a focused box.
    virtual std::u16string* FocusedText(int& nTextID) = 0;
    // The caret behind the focused box's text.
    void PlaceCaret();
    // The focused box loses the focus and the caret is hidden.
    void EndEditing();
    // After the hand-over to the lobby was asked for: the wait cursor shows until the lobby pops it
    // through the block, or until the block is deleted when nobody took it.
    static void ShowWaitCursorUntilLobby(CMultiPlayerInfoList& block);

    int m_nFocusedBox = -1;
    uint32_t m_nCaretTime = 0;
    bool m_bCaretOn = false;

private:
    const int m_nCaretTextID;
};
