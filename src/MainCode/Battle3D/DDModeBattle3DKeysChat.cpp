// CDDModeBattle3D: the chat of a two-player battle: the entry line opened by T, the shown lines (25 at most,
// one expiring every 2 s while the entry is closed) and the lines received.
#include "MainCode/Battle3D/DDModeBattle3D.h"

#include <algorithm>

#include "Engine/DDScene.h"
#include "Engine/TextBlock.h"
#include "Fonts/FontManager.h"
#include "Fonts/GameFont.h"
#include "MainCode/Multiplayer/NetMessageCatalogue.h"
#include "MainCode/Multiplayer/NetTransport.h"
#include "System/Log.h"

namespace {

constexpr int CHAT_FONT = 0;
constexpr int CHAT_LAYER = 0x7fff;
// The right edge that entry text may not pass; HandleChatChar tests the text's start plus its
// measured width against it.
constexpr int CHAT_SCREEN_WIDTH = 1024;
constexpr int CHAT_LINE_STEP = 20;
constexpr int CHAT_LINE_X = 5;
// Drawn as a text block of its own, so it can blink and move without the entry line being set
// again.
const char16_t* const CHAT_CARET = u"_";

// Gives 0 when the font is not loaded: width tests then pass and the caret sits at the start of
// the text.
int ChatTextWidth(const std::u16string& text)
{
    const CGameFont* pFont = g_FontManager.GetFont(CHAT_FONT);
    CSize2i size;
    return pFont ? pFont->MeasureText(size, text.c_str(), 0).width : 0;
}

// Accepts null, so callers may pass the result of a failed lookup straight in.
void ChatSetHidden(CTextBlock* pText, bool bHidden)
{
    if (pText == nullptr) return;
    if (bHidden) pText->AddFlags(RENDER_FLAG_HIDDEN);
    else pText->RemoveFlags(RENDER_FLAG_HIDDEN);
}

} // namespace

// Builds one run of consecutive text ids, one for each line that can be shown at once.
std::vector<int> CDDModeBattle3D::MakeChatLineIds()
{
    std::vector<int> ids;
    for (int i = 0; i < CHAT_MAX_LINES; ++i) ids.push_back(CHAT_LINE_TEXT_FIRST + i);
    return ids;
}

// Starts each entry afresh with the player's name and a colon, which are ordinary characters of
// the line: they count towards the limit, are sent with it and can be erased. The open flag is set
// before the scene is looked up, so typing works even when the texts are absent.
void CDDModeBattle3D::OpenChatEntry()
{
    m_szChatEntry = m_BattleInfo.m_Players.m_strPlayerName + u": ";
    if (m_szChatEntry.size() > CHAT_MAX_CHARS) m_szChatEntry.resize(CHAT_MAX_CHARS);
    m_bChatEntryOpen = true;
    CDDScene* pScene = GetScene();
    if (pScene == nullptr) return;
    CTextBlock* pEntry = pScene->GetText(CHAT_ENTRY_TEXT);
    CTextBlock* pCaret = pScene->GetText(CHAT_CARET_TEXT);
    if (pEntry == nullptr || pCaret == nullptr) return;
    pEntry->SetText(m_szChatEntry.c_str());
    ChatSetHidden(pEntry, false);
    pCaret->SetPosition(pEntry->GetX() + ChatTextWidth(m_szChatEntry), pEntry->GetY());
    ChatSetHidden(pCaret, false);
}

// Edits the line first and touches the texts last, so a null scene or text costs only the display.
void CDDModeBattle3D::HandleChatChar(int nChar)
{
    CDDScene* pScene = GetScene();
    CTextBlock* pEntry = pScene ? pScene->GetText(CHAT_ENTRY_TEXT) : nullptr;
    CTextBlock* pCaret = pScene ? pScene->GetText(CHAT_CARET_TEXT) : nullptr;
    const int x = pEntry ? pEntry->GetX() : 0;
    // Only the low byte counts, and as a signed value: 0xE9 becomes -23, matches no branch below
    // and is ignored.
    const auto c = static_cast<signed char>(nChar & 0xff);
    std::u16string shown = m_szChatEntry;
    if (c == 13 || c == 10) {
        if (!m_szChatEntry.empty()) {
            // This copy outlives the entry, because ProcessChat may have to send the line again
            // while a new one is being typed.
            m_szChatSent = m_szChatEntry.substr(0, CHAT_MAX_CHARS);
            SendChatLine();
            AddChatLine(m_szChatEntry);
        }
        ChatSetHidden(pEntry, true);
        ChatSetHidden(pCaret, true);
        m_bChatEntryOpen = false;
        return;
    }
    if (c == 8) {
        if (!m_szChatEntry.empty()) {
            m_szChatEntry.pop_back();
            if (!m_szChatEntry.empty() && m_szChatEntry.back() == u'\n') m_szChatEntry.pop_back();
        }
        // Only the displayed copy loses characters from its left until it fits; the line itself
        // stays whole.
        shown = m_szChatEntry;
        while (!shown.empty() && x + ChatTextWidth(shown) > CHAT_SCREEN_WIDTH) shown.erase(0, 1);
    } else if (c >= 32 && c <= 126) {
        if (m_szChatEntry.size() >= CHAT_MAX_CHARS) return;
        // The caret is measured along with the new character, so it still fits on the screen after
        // the last one accepted.
        const std::u16string wider = m_szChatEntry + char16_t(c) + CHAT_CARET;
        if (x + ChatTextWidth(wider) > CHAT_SCREEN_WIDTH) return;
        m_szChatEntry += char16_t(c);
        shown = m_szChatEntry;
    } else {
        return;
    }
    if (pEntry == nullptr || pCaret == nullptr) return;
    pEntry->SetText(shown.c_str());
    pCaret->SetPosition(x + ChatTextWidth(shown), pEntry->GetY());
}

void CDDModeBattle3D::SendChatLine()
{
    MP_SendChat(0, -1);
    ++m_nChatLinesSent;
}

// An index of -1 addresses both players and ignores the id; 0 or 1 addresses that one player by
// nPlayerId. What goes out is m_szChatSent, so a repeat carries the same line.
void CDDModeBattle3D::MP_SendChat(uint32_t nPlayerId, int nIndex)
{
    if (nIndex < -1 || nIndex > 1) return;
    // The type byte, the line in UTF-16 (little-endian) and zeros to the message's fixed size; each player
    // acknowledges it.
    uint8_t message[NETMSG_CHAT_BYTES_BATTLE] = {NETMSG_CHAT};
    // Three bytes are held back, one for the type and two for a closing zero, so even the longest
    // line stays terminated.
    const size_t nUnits = std::min(m_szChatSent.size(), (NETMSG_CHAT_BYTES_BATTLE - 3) / 2);
    for (size_t i = 0; i < nUnits; ++i) {
        // Low byte first: 'A' (0x0041) goes out as 41 00.
        message[1 + 2 * i] = static_cast<uint8_t>(m_szChatSent[i] & 0xff);
        message[2 + 2 * i] = static_cast<uint8_t>(m_szChatSent[i] >> 8);
    }
    for (int i = 0; i < 2; ++i)
        if (nIndex == -1 || nIndex == i) m_abChatAcked[i] = false;
    if (INetTransport* pTransport = GetNetTransport()) {
        if (nIndex == -1) pTransport->SendDirectPlayMessageToAllPlayers(message, NETMSG_CHAT_BYTES_BATTLE);
        else pTransport->SendDirectPlayMessageToThisPlayer(nPlayerId, message, NETMSG_CHAT_BYTES_BATTLE);
    }
    // Stamped even without a transport, so ProcessChat waits a full RESEND_MS before it tries
    // again.
    const uint32_t dwNow = s_pfnMillisecondClock();
    for (int i = 0; i < 2; ++i)
        if (nIndex == -1 || nIndex == i) m_adwChatSendTime[i] = dwNow;
}

bool CDDModeBattle3D::OnChatMessage(const uint8_t* pData, size_t nSize)
{
    // Three bytes are the least that hold the type and one UTF-16 unit.
    if (pData == nullptr || nSize < 3) {
        LOG_Write(LOG_LEVEL_WARNING, "Battle chat message of %zu bytes refused: no line\n", nSize);
        return false;
    }
    std::u16string line;
    // At most the 256 characters a message holds; a line without its terminator ends with the message.
    for (size_t i = 1; i + 1 < nSize && line.size() < CHAT_MAX_CHARS + 1; i += 2) {
        const auto ch = static_cast<char16_t>(pData[i] | (pData[i + 1] << 8));
        if (ch == 0) break;
        line += ch;
    }
    if (line.size() > CHAT_MAX_CHARS) line.resize(CHAT_MAX_CHARS);
    AddChatLine(line);
    return true;
}

// An id is either in m_ChatLines, oldest first, or in m_FreeChatLineIds. When the list is full the
// oldest line gives up its id, which makes room for the new one.
void CDDModeBattle3D::AddChatLine(const std::u16string& line)
{
    CDDScene* pScene = GetScene();
    if (static_cast<int>(m_ChatLines.size()) >= CHAT_MAX_LINES) {
        const int nOldest = m_ChatLines.front();
        m_ChatLines.erase(m_ChatLines.begin());
        m_FreeChatLineIds.push_back(nOldest);
        if (pScene != nullptr) pScene->DeleteText(nOldest, true);
    }
    if (m_FreeChatLineIds.empty()) return;
    const int nId = m_FreeChatLineIds.front();
    // The line is shown as it came: a text, never a format.
    if (pScene != nullptr) {
        CTextBlock* pText = pScene->NewText(nId, CHAT_FONT, line.c_str(), CPt2i(CHAT_LINE_X, 0));
        if (pText == nullptr) return;
        pText->SetLayer(CHAT_LAYER);
        // Hidden until ProcessChat places it, since at y 0 it would lie over the oldest line.
        pText->AddFlags(RENDER_FLAG_HIDDEN);
    }
    // The id leaves the free list only once the text exists, so a failed NewText does not lose it.
    m_FreeChatLineIds.erase(m_FreeChatLineIds.begin());
    m_ChatLines.push_back(nId);
    // The first line of an empty list starts the clock; with the old stamp it could expire at
    // once.
    if (m_ChatLines.size() == 1) m_dwChatLineTime = s_pfnMillisecondClock();
}

void CDDModeBattle3D::ProcessChat(uint32_t dwNow)
{
    // The time since a stamp; one taken after dwNow was read (a message handled since, a line sent) is just now,
    // not 49 days ago: such a line was deleted unseen and such a send repeated at once.
    const auto since = [dwNow](uint32_t dwThen) {
        // The signed difference also survives the counter's wrap: from 0xFFFFFFF0 to 0x10 gives
        // 32, while a stamp 5 ms ahead gives -5 and counts as 0.
        const auto nElapsed = static_cast<int32_t>(dwNow - dwThen);
        return nElapsed > 0 ? static_cast<uint32_t>(nElapsed) : 0u;
    };
    CDDScene* pScene = GetScene();
    if (m_bChatEntryOpen) {
        if (since(m_dwCaretBlinkTime) >= CARET_BLINK) {
            if (CTextBlock* pCaret = pScene ? pScene->GetText(CHAT_CARET_TEXT) : nullptr)
                pCaret->SetFlags(pCaret->GetFlags() ^ RENDER_FLAG_HIDDEN);
            m_dwCaretBlinkTime = dwNow;
        }
    } else if (since(m_dwChatLineTime) >= CHAT_LINE_LIFE && !m_ChatLines.empty()) {
        const int nOldest = m_ChatLines.front();
        m_ChatLines.erase(m_ChatLines.begin());
        m_FreeChatLineIds.push_back(nOldest);
        if (pScene != nullptr) pScene->DeleteText(nOldest, true);
        // Restarting the clock gives the next line a full life of its own, so lines leave one at a
        // time and not in a burst.
        m_dwChatLineTime = dwNow;
    }
    // The line last sent goes again to each player who has not acknowledged it.
    for (const CBattleLockstep::SPeer& peer : m_Lockstep.GetRemotes()) {
        const int i = peer.nIndex;
        // The index is checked before it is used on the two-element arrays, and NEVER before it
        // could be taken for a real time.
        if (i < 0 || i > 1 || m_abChatAcked[i] || m_adwChatSendTime[i] == CBattleLockstep::NEVER ||
            since(m_adwChatSendTime[i]) < RESEND_MS)
            continue;
        MP_SendChat(peer.nPlayerId, i);
    }
    if (pScene == nullptr) return;
    for (size_t i = 0; i < m_ChatLines.size(); ++i)
        if (CTextBlock* pLine = pScene->GetText(m_ChatLines[i])) {
            // Rows follow the list position, so the rest move up when the oldest goes; the third
            // line stands at y 40.
            pLine->SetPosition(CHAT_LINE_X, CHAT_LINE_STEP * static_cast<int>(i));
            ChatSetHidden(pLine, m_bChatEntryOpen);
        }
}
