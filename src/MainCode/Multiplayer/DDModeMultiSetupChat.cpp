// The lobby's chat: the window of lines and notices, the entry line with its blinking cursor, and
// the lines sent to the other player.
#include "MainCode/Multiplayer/DDModeMultiSetup.h"

#include "Engine/DDScene.h"
#include "Engine/TextBlock.h"
#include "Fonts/FontManager.h"
#include "Fonts/GameFont.h"
#include "MainCode/Dialogs/DialogKit.h"
#include "MainCode/Multiplayer/DDModeMultiShared.h"
#include "Math/Size2i.h"

namespace {

constexpr int CHAT_ENTRY_X = 675;
constexpr int CHAT_ENTRY_Y = 582;
constexpr int CHAT_BOX_IMAGES = 50036;
// The entry line stops this far from the right end of its box.
constexpr int CHAT_ENTRY_MARGIN = 15;
constexpr uint16_t CHAT_LABEL_TEXT = 3905;

// Counts UTF-16 units, the measure used by the chat limits, and returns shorter text unchanged.
std::u16string CutTo(const std::u16string& text, size_t nUnits)
{
    return text.size() > nUnits ? text.substr(0, nUnits) : text;
}

int LastLineWidth(const CGameFont& font, const std::u16string& text)
{
    CSize2i size;
    return font.MeasureText(size, text.c_str(), 0).width;
}

} // namespace

// Name A with line hi gives A: on one line and "hi" in quotes on the next. ChatCharFits builds the
// same frame for its measurement, so the two must change together.
std::u16string CDDModeMultiSetup::FormatChatLine(const std::u16string& strName, const std::u16string& strLine)
{
    return strName + u":\n\"" + strLine + u"\"\n";
}

std::u16string CDDModeMultiSetup::FormatChatNotice(const std::u16string& strName, int nTextIndex)
{
    const CTextBlock* pBlock = DLG_GetTextBlock(nTextIndex);
    // Without a text block the notice is empty and the line is just the name and a space.
    const std::u16string notice = pBlock && pBlock->GetText() ? std::u16string(pBlock->GetText()) : std::u16string();
    return strName + u" " + notice + u"\n";
}

// Lays the entry out as it would stand in the chat window with ch added, then wraps it. If the
// result is still wider than the window, a word could not be broken and the character is refused.
bool CDDModeMultiSetup::ChatCharFits(const CGameFont& font, const std::u16string& strName,
                                     const std::u16string& strEntry, char16_t ch)
{
    // A space ends the word before it and is where the line breaks at the window's edge: it is measured
    // as that break, never as part of a word that cannot be broken.
    const std::u16string typed = ch == u' ' ? std::u16string() : std::u16string(1, ch);
    const std::u16string check = strName + u":\n\"" + strEntry + typed + u"\"\n";
    const std::u16string wrapped = CutTo(font.WrapText(check.c_str(), CHAT_WINDOW_WIDTH), CHAT_WINDOW_UNITS - 1);
    return LastLineWidth(font, wrapped) <= CHAT_WINDOW_WIDTH;
}

const CGameFont* CDDModeMultiSetup::GetChatFont() const
{
    return g_FontManager.GetFont(m_nChatFont);
}

// Falls back to the name in the session info while there is no local player or it has no player
// info.
std::u16string CDDModeMultiSetup::GetLocalName()
{
    std::lock_guard<std::recursive_mutex> lock(m_csPlayers);
    if (m_pLocalPlayer && m_pLocalPlayer->m_pPlayerInfo) return m_pLocalPlayer->m_pPlayerInfo->m_strName;
    return m_SessionInfo.m_strPlayerName;
}

void CDDModeMultiSetup::BuildChat()
{
    CDDScene* pScene = GetScene();
    // The font comes first: the texts below are created with it, and all later measuring goes
    // through GetChatFont.
    m_nChatFont = MULTI_GetFont(DLG_GetTextBlock(CHAT_LABEL_TEXT));
    pScene->NewText(TEXT_CHAT, m_nChatFont, u"", CPt2i(675, 382));
    pScene->NewSprite3("images\\multisetup\\multisetup_btn_ChatMessEntry_box.bmp", CHAT_BOX_IMAGES, CHAT_ENTRY_BOX, 1, 2,
                       660, 578, 1, true);
    if (CTextBlock* pEntry = pScene->NewText(TEXT_CHAT_ENTRY, m_nChatFont, u"", CPt2i(CHAT_ENTRY_X, CHAT_ENTRY_Y)))
        pEntry->SetLayer(2);
    if (CTextBlock* pCursor = pScene->NewText(TEXT_CHAT_CURSOR, m_nChatFont, u"_", CPt2i(CHAT_ENTRY_X, CHAT_ENTRY_Y)))
        pCursor->SetLayer(2);
    // Both start hidden. FitChatEntry shows the entry line and BlinkChatCursor switches the
    // cursor.
    MULTI_ShowText(pScene, TEXT_CHAT_ENTRY, false);
    MULTI_ShowText(pScene, TEXT_CHAT_CURSOR, false);
}

// Wraps the whole text and shows it if it fits. If it is too long or too high, the window starts
// again with strEntryAlone, the newest entry. Without a font the text is cut to length but neither
// wrapped nor measured.
void CDDModeMultiSetup::SetChatWindowText(const std::u16string& strText, const std::u16string& strEntryAlone)
{
    const CGameFont* pFont = GetChatFont();
    std::u16string shown = CutTo(strText, CHAT_WINDOW_UNITS - 1);
    if (pFont) {
        // The second cut keeps the limit even if wrapping adds units.
        shown = CutTo(pFont->WrapText(shown.c_str(), CHAT_WINDOW_WIDTH), CHAT_WINDOW_UNITS - 1);
        CSize2i size;
        // The length test looks at the uncut strText, since the cut copy would never show that its
        // end had been lost.
        const bool bFull = strText.size() > size_t(CHAT_WINDOW_UNITS - 1) ||
                           pFont->MeasureText(size, shown.c_str(), 1).height > CHAT_WINDOW_HEIGHT;
        if (bFull)
            shown = CutTo(pFont->WrapText(CutTo(strEntryAlone, CHAT_WINDOW_UNITS - 1).c_str(), CHAT_WINDOW_WIDTH),
                          CHAT_WINDOW_UNITS - 1);
    }
    // The wrapped text is what is stored, so the next entry is appended to lines that are already
    // broken.
    m_strChatWindow = shown;
    MULTI_SetText(GetScene(), TEXT_CHAT, m_strChatWindow);
}

void CDDModeMultiSetup::AddChatLine(const std::u16string& strName, const std::u16string& strLine)
{
    const std::u16string entry = FormatChatLine(strName, strLine);
    SetChatWindowText(m_strChatWindow + entry, entry);
}

void CDDModeMultiSetup::AddChatNotice(const std::u16string& strName, int nTextIndex)
{
    const std::u16string entry = FormatChatNotice(strName, nTextIndex);
    SetChatWindowText(m_strChatWindow + entry, entry);
}

void CDDModeMultiSetup::ShowOnlyNotice(const std::u16string& strName, int nTextIndex)
{
    const std::u16string entry = FormatChatNotice(strName, nTextIndex);
    // The same entry is passed as full text and as fallback, so the earlier lines disappear.
    SetChatWindowText(entry, entry);
}

// Returns true when the key was consumed, even if it changed nothing, as with a full entry or
// Enter on an empty one. Characters outside 32 to 126 return false, apart from backspace and the
// two line end codes.
bool CDDModeMultiSetup::HandleChatChar(char16_t ch)
{
    if (ch == 8) {
        if (!m_strChatEntry.empty()) {
            m_strChatEntry.pop_back();
            // A line break left at the end goes together with the character that followed it.
            if (!m_strChatEntry.empty() && m_strChatEntry.back() == u'\n') m_strChatEntry.pop_back();
        }
        FitChatEntry();
        return true;
    }
    if (ch == 10 || ch == 13) {
        if (m_strChatEntry.empty()) return true;
        // SendChatLine builds its message from m_strChatLine, so the field must be set before the
        // call.
        m_strChatLine = CutTo(m_strChatEntry, CHAT_MAX_CHARS);
        SendChatLine();
        AddChatLine(GetLocalName(), m_strChatLine);
        m_strChatEntry.clear();
        FitChatEntry();
        return true;
    }
    if (ch < 32 || ch > 126) return false;
    if (m_strChatEntry.size() >= size_t(CHAT_MAX_CHARS)) return true;
    const CGameFont* pFont = GetChatFont();
    if (pFont && !ChatCharFits(*pFont, GetLocalName(), m_strChatEntry, ch)) return true;
    m_strChatEntry.push_back(ch);
    FitChatEntry();
    return true;
}

// Shows the end of the entry when it is too wide, dropping characters from the left until the rest
// fits. m_strChatEntry itself stays whole; m_nChatEntryFirstShown tells how many characters are
// hidden.
void CDDModeMultiSetup::FitChatEntry()
{
    CDDScene* pScene = GetScene();
    const CGameFont* pFont = GetChatFont();
    const CDDSprite* pBox = pScene ? pScene->GetSprite(CHAT_ENTRY_BOX) : nullptr;
    const int nRight = (pBox ? pBox->GetX() + pBox->GetWidth() : CHAT_ENTRY_X + CHAT_WINDOW_WIDTH) - CHAT_ENTRY_MARGIN;
    m_nChatEntryFirstShown = 0;
    std::u16string shown = m_strChatEntry;
    int nWidth = pFont ? LastLineWidth(*pFont, shown) : 0;
    // With the box ending at 960, nRight is 945 and the text starts at 675: a width of 269 leaves
    // 1 and fits, while 270 leaves 0 and drops a character.
    while (pFont && nRight - nWidth - CHAT_ENTRY_X < 1 && !shown.empty()) {
        ++m_nChatEntryFirstShown;
        shown = m_strChatEntry.substr(m_nChatEntryFirstShown);
        nWidth = LastLineWidth(*pFont, shown);
    }
    MULTI_SetText(pScene, TEXT_CHAT_ENTRY, shown);
    MULTI_ShowText(pScene, TEXT_CHAT_ENTRY, true);
    if (CTextBlock* pCursor = pScene ? pScene->GetText(TEXT_CHAT_CURSOR) : nullptr)
        pCursor->SetPosition(CHAT_ENTRY_X + nWidth, CHAT_ENTRY_Y);
}

void CDDModeMultiSetup::BlinkChatCursor()
{
    const uint32_t nNow = Now();
    // With 32-bit unsigned ticks the difference stays right when the counter wraps: last
    // 4294967291 and now 5 give 10.
    if (nNow - m_nLastBlinkTick < CHAT_BLINK_MS) return;
    m_bChatCursorOn = !m_bChatCursorOn;
    MULTI_ShowText(GetScene(), TEXT_CHAT_CURSOR, m_bChatCursorOn);
    m_nLastBlinkTick = nNow;
}

// The size is fixed whatever the line's length. Byte 0 is the message type, then each unit follows
// low byte first: a leading A (0x41) gives byte 1 = 0x41 and byte 2 = 0. Unused bytes stay zero,
// and units past CHAT_MAX_CHARS are dropped.
std::vector<uint8_t> CDDModeMultiSetup::MakeChatMessage(const std::u16string& strLine)
{
    std::vector<uint8_t> message(NETMSG_CHAT_BYTES_LOBBY, 0);
    message[0] = NETMSG_CHAT;
    for (size_t i = 0; i < strLine.size() && i < size_t(CHAT_MAX_CHARS); ++i) {
        message[1 + 2 * i] = uint8_t(strLine[i] & 0xFF);
        message[2 + 2 * i] = uint8_t(strLine[i] >> 8);
    }
    return message;
}

bool CDDModeMultiSetup::SendChatLine()
{
    return SendLobbyMessage(-1, MakeChatMessage(m_strChatLine));
}

// Sends the line last stored in m_strChatLine, with a slot given in place of the -1 used by
// SendChatLine.
bool CDDModeMultiSetup::SendChatLineTo(int nSlot)
{
    return SendLobbyMessage(nSlot, MakeChatMessage(m_strChatLine));
}
