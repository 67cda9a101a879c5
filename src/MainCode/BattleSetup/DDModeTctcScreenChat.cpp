// CDDModeTctcVRS: the chat boxes of a battle between two players (the log, the line being typed and its
// caret) and the record button's prompt for the replay's name.
#include "MainCode/BattleSetup/DDModeTctcVRS.h"

#include <algorithm>

#include "Engine/DDPushCmb.h"
#include "Engine/DDScene.h"
#include "Engine/DDSprite.h"
#include "Engine/LocalTextManager.h"
#include "Engine/TextBlock.h"
#include "Fonts/FontManager.h"
#include "Fonts/GameFont.h"
#include "MainCode/Dialogs/DDDlgClickableImage.h"
#include "MainCode/Dialogs/DDDlgUserInput.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/Shell/GameDefs.h"
#include "System/Log.h"

namespace {

constexpr int CHAT_FONT = 0;
constexpr int CHAT_BOX_SET = 2103;
constexpr int CHAT_ENTRY_SET = 2104;
// The chat box sits on layer 100 and the entry box on 110, so the log and the typed line get
// layers of their own: 110 for the log, and 113 to put the line and caret above the entry box.
constexpr int CHAT_LOG_LAYER = 110;
constexpr int CHAT_LINE_LAYER = 113;
constexpr int CHAT_LOG_HEIGHT_SHOWN = 100;
// The entry box's right edge less this is where the typed line must end.
constexpr int CHAT_LINE_MARGIN = 15;
constexpr uint32_t CARET_BLINK_TIME = 500;
constexpr int FILEID_PROMPT_BACKGROUND = 3723;
const CPt2i CHAT_LOG_AT(683, 575);
const CPt2i CHAT_LINE_AT(688, 595);

constexpr int OPPONENT_LEFT_FONT = 26;

// The text of a key; empty where the key has none.
std::u16string LocalText(const char* pszKey)
{
    // A missing text manager, an unknown tag and a block without text all give the empty string,
    // so callers can join the result without a check.
    CLocalTextManager* pTexts = GAME_GetTextManager();
    const CTextBlock* pText = pTexts ? pTexts->GetTextBlockByTag(pszKey) : nullptr;
    return pText && pText->GetText() ? pText->GetText() : u"";
}

const CGameFont* ChatFont()
{
    // Looked up anew at each call, and the result may be null. The helpers below fall back to a
    // width or height of 0, or to unwrapped text.
    return g_FontManager.GetFont(CHAT_FONT);
}

// The width of the text's last line in the chat font (0 without the font).
int LastLineWidth(const std::u16string& text)
{
    const CGameFont* pFont = ChatFont();
    CSize2i size;
    return pFont ? pFont->MeasureText(size, text.c_str(), 0).width : 0;
}

std::u16string Wrap(const std::u16string& text)
{
    const CGameFont* pFont = ChatFont();
    return pFont ? pFont->WrapText(text.c_str(), CDDModeTctcVRS::CHAT_WIDTH) : text;
}

int Height(const std::u16string& text)
{
    const CGameFont* pFont = ChatFont();
    CSize2i size;
    return pFont ? pFont->MeasureText(size, text.c_str(), 1).height : 0;
}

// One entry of the log: the name and a colon, then the line in quotes on a row of its own. "Ann"
// saying "hi" gives Ann:, a break, "hi" in quotes, and a final break, so that the next entry can
// simply be appended.
std::u16string Said(const std::u16string& name, const std::u16string& line)
{
    return name + u":\n\"" + line + u"\"\n";
}

} // namespace

bool CDDModeTctcVRS::IsNetworkBattle() const
{
    return m_Engagement.m_nEngagementKind == CEngagementData::KIND_MULTIPLAYER;
}

// Needs a scene, which it dereferences unchecked. The other chat methods find these sprites and
// texts again by their ids.
void CDDModeTctcVRS::InitChat()
{
    CDDScene& scene = *GetScene();
    scene.NewImageSet("Images\\tctc\\tctc_multiplayChatBox.bmp", CHAT_BOX_SET, 1, 1, nullptr, true);
    scene.NewImageSet("images\\tctc\\tctc_btn_multiplayChatEntryBox.bmp", CHAT_ENTRY_SET, 1, 2, nullptr, true);
    scene.NewSprite1(CHAT_BOX_SET, CHAT_BOX_ID, 680, 580, 100);
    if (CDDSprite* pEntry = scene.NewSprite1(CHAT_ENTRY_SET, CHAT_ENTRY_BOX_ID, 681, 590, 110)) pEntry->SetCol(1);
    if (CTextBlock* pLog = scene.NewText(CHAT_LOG_TEXT_ID, CHAT_FONT, u"", CHAT_LOG_AT)) {
        pLog->SetWidth(CHAT_WIDTH);
        pLog->SetHeight(CHAT_LOG_HEIGHT_SHOWN);
        pLog->SetLayer(CHAT_LOG_LAYER);
    }
    // The line and the caret share one starting point and start hidden. ShowChatLine uncovers both
    // and moves the caret to the end of the text.
    for (const int nId : {CHAT_LINE_TEXT_ID, CHAT_CARET_TEXT_ID})
        if (CTextBlock* pText = scene.NewText(nId, CHAT_FONT, nId == CHAT_CARET_TEXT_ID ? u"_" : u"", CHAT_LINE_AT)) {
            pText->SetLayer(CHAT_LINE_LAYER);
            pText->AddFlags(RENDER_FLAG_HIDDEN);
        }
    m_nCaretBlinkTime = Now();
}

// Flips the caret's hidden flag once at least CARET_BLINK_TIME has passed since the last flip.
// With a flip at 300, a call at 700 does nothing and one at 800 flips it. It has to be called
// repeatedly, as it sets no timer.
void CDDModeTctcVRS::BlinkChatCaret()
{
    CTextBlock* pCaret = GetScene() ? GetScene()->GetText(CHAT_CARET_TEXT_ID) : nullptr;
    if (!pCaret || Now() - m_nCaretBlinkTime < CARET_BLINK_TIME) return;
    pCaret->SetFlags(pCaret->GetFlags() ^ RENDER_FLAG_HIDDEN);
    m_nCaretBlinkTime = Now();
}

// Takes one character: 8 erases, 13 or 10 ends the line, 32 to 126 is appended, and the rest is
// ignored without a redraw.
void CDDModeTctcVRS::TypeChat(char16_t c)
{
    if (c == 8) {
        if (!m_ChatLine.empty()) {
            m_ChatLine.pop_back();
            // A line break that the erased character leaves at the end goes with it, so the line
            // does not end in a bare break.
            if (!m_ChatLine.empty() && m_ChatLine.back() == u'\n') m_ChatLine.pop_back();
        }
    } else if (c == 13 || c == 10) {
        // EndChatLine redraws the line itself, hence the return past ShowChatLine.
        EndChatLine();
        return;
    } else if (c >= 32 && c <= 126) {
        if (m_ChatLine.size() >= CHAT_LINE_MAX) return;
        // The candidate is built beside m_ChatLine, which changes only once the character is
        // accepted; a refusal leaves the line as it was.
        const std::u16string said = Said(m_Engagement.m_Players.m_strPlayerName, m_ChatLine + c);
        // The line as the log would show it must end within the log's width.
        if (LastLineWidth(Wrap(said)) > CHAT_WIDTH) return;
        m_ChatLine += c;
    } else {
        return;
    }
    ShowChatLine();
}

// Shows the part of the line that fits the entry box, scrolled so that its end stays visible.
// m_nChatFirstShown is the index of the first character shown and persists between calls;
// m_ChatLine itself is not cut.
void CDDModeTctcVRS::ShowChatLine()
{
    CDDScene* pScene = GetScene();
    CTextBlock* pLine = pScene ? pScene->GetText(CHAT_LINE_TEXT_ID) : nullptr;
    if (!pLine) return;
    const CDDSprite* pEntry = pScene->GetSprite(CHAT_ENTRY_BOX_ID);
    // Without the entry box's sprite the limit is taken from the line's own start plus CHAT_WIDTH.
    const int nLimit = pEntry ? pEntry->GetX() + pEntry->GetWidth() - CHAT_LINE_MARGIN : CHAT_LINE_AT.x + CHAT_WIDTH;
    // A backspace may have made the line shorter than the old scroll position, and substr throws
    // when its start lies past the end.
    m_nChatFirstShown = std::min(m_nChatFirstShown, m_ChatLine.size());
    std::u16string shown = m_ChatLine.substr(m_nChatFirstShown);
    // Characters leave from the front until the text ends strictly before the limit. With the text
    // at x 688 and a limit of 900, a width of 212 still loses one and 211 stays.
    while (!shown.empty() && pLine->GetX() + LastLineWidth(shown) >= nLimit) {
        ++m_nChatFirstShown;
        shown.erase(0, 1);
    }
    // After a backspace the line's start comes back into view as far as it fits.
    while (m_nChatFirstShown > 0 && pLine->GetX() + LastLineWidth(m_ChatLine.substr(m_nChatFirstShown - 1)) < nLimit)
        shown = m_ChatLine.substr(--m_nChatFirstShown);
    pLine->SetText(shown.c_str());
    pLine->RemoveFlags(RENDER_FLAG_HIDDEN);
    // The caret follows the shown part, not the whole line, and is made visible at once whatever
    // its blink phase was.
    if (CTextBlock* pCaret = pScene->GetText(CHAT_CARET_TEXT_ID)) {
        pCaret->SetPosition(pLine->GetX() + LastLineWidth(shown), pLine->GetY());
        pCaret->RemoveFlags(RENDER_FLAG_HIDDEN);
    }
}

// Returns the new log and leaves m_ChatLog alone; the callers store it and update the text block.
std::u16string CDDModeTctcVRS::AddToChatLog(const std::u16string& name, const std::u16string& line) const
{
    std::u16string log = (m_ChatLog + Said(name, line)).substr(0, CHAT_LOG_MAX);
    std::u16string wrapped = Wrap(log);
    // A log that would reach CHAT_LOG_HEIGHT is not scrolled: the older entries are dropped and it
    // starts again with this entry alone.
    if (Height(wrapped) < CHAT_LOG_HEIGHT) return wrapped;
    return Wrap(Said(name, line).substr(0, CHAT_LOG_MAX));
}

// Sends the typed line, adds it to the log and empties the entry. On an empty line it only hides
// the caret.
void CDDModeTctcVRS::EndChatLine()
{
    if (CTextBlock* pCaret = GetScene() ? GetScene()->GetText(CHAT_CARET_TEXT_ID) : nullptr)
        pCaret->AddFlags(RENDER_FLAG_HIDDEN);
    if (m_ChatLine.empty()) return;
    m_LastChat = m_ChatLine.substr(0, CHAT_LINE_MAX);
    SendChatLine(m_LastChat);
    m_ChatLog = AddToChatLog(m_Engagement.m_Players.m_strPlayerName, m_ChatLine);
    if (CTextBlock* pLog = GetScene() ? GetScene()->GetText(CHAT_LOG_TEXT_ID) : nullptr) pLog->SetText(m_ChatLog.c_str());
    // Cleared only after sending and logging, which both use its text. The scroll position goes
    // back to 0 with it, and ShowChatLine then draws the empty entry with the caret at its start.
    m_ChatLine.clear();
    m_nChatFirstShown = 0;
    ShowChatLine();
}

void CDDModeTctcVRS::OnChatReceived(const std::u16string& name, const std::u16string& line)
{
    // A received line is held to the same length as a typed one. The log is kept up to date even
    // when there is no scene to show it.
    m_ChatLog = AddToChatLog(name, line.substr(0, CHAT_LINE_MAX));
    if (CTextBlock* pLog = GetScene() ? GetScene()->GetText(CHAT_LOG_TEXT_ID) : nullptr) pLog->SetText(m_ChatLog.c_str());
}

void CDDModeTctcVRS::ShowOpponentLeft(const std::u16string& name)
{
    CTextBlock* pLog = GetScene() ? GetScene()->GetText(CHAT_LOG_TEXT_ID) : nullptr;
    // Without the text block m_ChatLog also stays as it was, unlike in OnChatReceived.
    if (!pLog) return;
    // Replaces the whole conversation instead of adding to it.
    m_ChatLog = name + u"\n" + LocalText("LOCALTEXT_MULTISETUP_OPPONENT_LEFT") + u"\n" +
                LocalText("LOCALTEXT_TCTC_MULTIPLAY_OPPONENT_LEFT") + u"\n";
    pLog->SetFont(OPPONENT_LEFT_FONT);
    pLog->SetText(m_ChatLog.c_str());
}

void CDDModeTctcVRS::ShowNetWaitBox(bool bShow)
{
    if (!bShow) {
        // Only asks the box to close. m_pWaitBox is not reset here, and while it is set a new
        // request to show the box does nothing.
        if (m_pWaitBox) m_pWaitBox->SetClosing(true);
        return;
    }
    if (!GetScene() || m_pWaitBox) return;
    auto pBox = std::make_unique<CDDDlgClickableImage>(MESSAGE_BACKGROUND, CPt2i(213, 171), CPt2i(-1, -1), nullptr,
                                                       "LOCALTEXT_MULTIPLAY_WAITING_FOR_OPPONENT_DN", CPt2i(50, 50));
    // Nothing closes it but the exchange; the frame step goes on under it.
    pBox->m_bCloseOnLeftClick = 0;
    pBox->SetModal(false);
    // A plain pointer for closing the box later. It must be taken before the move, which leaves
    // pBox empty and passes ownership to NewDialog.
    m_pWaitBox = pBox.get();
    NewDialog(std::move(pBox));
}

void CDDModeTctcVRS::OpenReplayPrompt()
{
    // The old name and the old input are both dropped first, so an abandoned prompt leaves no name
    // from an earlier one.
    SetReplayName("");
    m_szReplayPrompt[0] = 0;
    NewDialog(std::make_unique<CDDDlgUserInput>(CPt2i(213, 171), CPt2i(425, 283), CPt2i(505, 283), CPt2i(50, 50),
                                                CPt2i(50, 80), m_szReplayPrompt, static_cast<int>(sizeof m_szReplayPrompt),
                                                REPLAY_PROMPT_KEY, FILE_GetFileName(FILEID_PROMPT_BACKGROUND).c_str(),
                                                CDDDlgUserInput::ENTRY_BAR_PICTURE));
}

void CDDModeTctcVRS::AnswerReplayPrompt(bool bOk)
{
    // A refused name (a path, "..", too long) leaves the battle unrecorded; SetReplayName logs it.
    if (!bOk || !SetReplayName(m_szReplayPrompt)) SetReplayName("");
    // The button's state is read back from the stored name, so it shows pressed only when a name
    // was accepted.
    if (auto* pButton = dynamic_cast<CDDPushCmb*>(FindSprite(RECORD_BUTTON_ID)))
        pButton->SetPressed(!GetReplayName().empty());
}
