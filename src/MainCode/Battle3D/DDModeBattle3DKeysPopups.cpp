// CDDModeBattle3D: the generals' popups: the records the armies and the opening leave, shown one at a time
// as a portrait with an emotion and a talk bubble beside the general's portrait on the side panel.
#include "MainCode/Battle3D/DDModeBattle3D.h"

#include <string>

#include "Engine/DDScene.h"
#include "Engine/DDSprite.h"
#include "Engine/LocalTextManager.h"
#include "Engine/TextBlock.h"
#include "MainCode/Army/Army.h"
#include "MainCode/Battle3D/BattleFrame.h"
#include "MainCode/Battle3D/BattlePopup.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Battlefield/PopupMessageData.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Units/Division.h"
#include "System/Log.h"

namespace {

// One row ties a message id to the look of its popup; GetPopupLook scans the rows in order and
// takes the first match.
struct SPopupLook
{
    int nMessageId;
    // Stands just before ".bmp" in the emotion and bubble picture names: "Excite" gives
    // "bttl_icon_IfcEmotionExcite.bmp" and "bttl_icon_IfcEmotionRightTalkBubbleExcite.bmp". A new
    // emotion needs its pictures under these names.
    const char* pszEmotion;
    int nTextId;
};
constexpr SPopupLook POPUP_LOOKS[] = {
    {1, "", 2876},        {2, "Excite", 2877},  {4, "Sad", 2878},     {5, "Excite", 2879},  {6, "", 2880},
    {7, "", 2881},        {8, "", 2882},        {9, "", 2883},        {10, "", 2884},       {11, "", 2885},
    {12, "Normal", 2886}, {13, "Sad", 2887},    {14, "Normal", 2888}, {15, "Excite", 2889}, {16, "Excite", 2856},
    {17, "Normal", 2857}, {18, "Sad", 2858},    {19, "Normal", 2859}, {20, "Sad", 2860},    {21, "Excite", 2861},
    {22, "Normal", 2862}, {23, "Sad", 2863},    {24, "Normal", 2864}, {25, "Normal", 2865}, {26, "Sad", 2866},
    {27, "Normal", 2867}, {28, "Normal", 2868}, {29, "Sad", 2869},    {30, "Normal", 2870}, {31, "Normal", 2871},
    {32, "", 2872},       {33, "", 2873},       {34, "Normal", 2874}, {36, "Excite", 3707}, {44, "Excite", 3766},
    {45, "Excite", 3767},
};
// Ids that show nothing without being wrong.
constexpr int POPUP_SILENT_IDS[] = {0, 3, 35, 38, 39, 40, 41, 42, 46};
// The texts of the reserves that do not come: their general's portrait leaves the panel for good.
constexpr int POPUP_TEXT_RESERVE_LOST_LEFT = 2866;
constexpr int POPUP_TEXT_RESERVE_LOST_RIGHT = 2869;
constexpr int POPUP_TEXT_ID = 10;
constexpr int POPUP_TEXT_LAYER = 0x7fff;
// Compared with the x of the general's panel portrait: at 669 the bubble goes to its right, at 670
// to its left.
constexpr int POPUP_RIGHT_BUBBLE_BELOW = 670;
// Sprite id of the mini portrait of division 0; division 3 has sprite 145.
constexpr int POPUP_MINI_PORTRAIT_FIRST = 142;
constexpr const char* POPUP_GENERIC_PORTRAIT = "images\\cmn\\portraits\\cmn_icon_Portrait_Generic_CaptainMini.bmp";
const CPt2i POPUP_PLAIN_TEXT_AT(60, 10);

// Besides steering the popup's construction, this is how HandleReservePopupClosed recognises the
// popup of a lost reserve.
bool PopupShowsLine(int nTextId)
{
    return nTextId != POPUP_TEXT_RESERVE_LOST_LEFT && nTextId != POPUP_TEXT_RESERVE_LOST_RIGHT;
}

} // namespace

// The outputs are written only when true is returned, so the caller's defaults survive otherwise.
// An id in neither table, such as 37, is logged as an error; a silent id returns false without a
// log line.
bool CDDModeBattle3D::GetPopupLook(int nMessageId, const char*& pszEmotion, int& nTextId)
{
    for (const SPopupLook& look : POPUP_LOOKS)
        if (look.nMessageId == nMessageId) {
            pszEmotion = look.pszEmotion;
            nTextId = look.nTextId;
            return true;
        }
    for (int nSilent : POPUP_SILENT_IDS)
        if (nSilent == nMessageId) return false;
    LOG_Write(LOG_LEVEL_ERROR, "CDDModeBattle3D::DisplayPopup - invalid popupid received: (messageid:%d)\n",
              nMessageId);
    return false;
}

// Takes at most one record per call and none while a dialog is open; until then the armies keep
// their own records. True means that a record was used up, even if its id shows nothing.
bool CDDModeBattle3D::ShowNextPopup()
{
    if (GetDialog() != nullptr || !m_pBattlefield) return false;
    for (CArmy* pArmy : m_pBattlefield->GetArmies()) m_PopupMessages.TakeAll(pArmy->m_PopupMessages);
    const int nFrame = B3D_GetFrameCounter();
    for (size_t i = 0; i < m_PopupMessages.size(); ++i) {
        const CPopupMessageData& record = *m_PopupMessages[i];
        // A record not yet due stays in the list and does not hold up those behind it: at frame
        // 500 a record for frame 510 is passed over and a later one for frame 500 is shown.
        if (record.m_nFirst > nFrame) continue;
        // The record is a reference into the list, so it is displayed before it is removed. It
        // goes even when nothing was shown, or a silent id would be found again at the next call.
        DisplayPopup(record);
        m_PopupMessages.Remove(i);
        return true;
    }
    return false;
}

void CDDModeBattle3D::DisplayPopup(const CPopupMessageData& record)
{
    const char* pszEmotion = "";
    int nTextId = -1;
    if (!GetPopupLook(record.m_nType, pszEmotion, nTextId) || GetScene() == nullptr) return;
    // The records name their person without owning it.
    auto* pPerson = static_cast<CPerson*>(const_cast<void*>(record.m_pSource));
    std::unique_ptr<CBattlePopup> pPopup;
    CPt2i ptText = POPUP_PLAIN_TEXT_AT;
    // Without a living person the generic portrait is used, with the plain text position and no
    // bubble.
    if (pPerson == nullptr || !pPerson->m_bAlive) {
        pPopup = std::make_unique<CBattlePopup>();
        pPopup->SetPortrait(POPUP_GENERIC_PORTRAIT);
    } else {
        // Only the local army's commanders are looked up on the panel; for anyone else pPortrait
        // stays null and the popup shows his mini portrait file.
        const CArmy* pLocal = m_pBattlefield ? m_pBattlefield->GetArmies().FindBySlot(m_nLocalArmySlot) : nullptr;
        CDDSprite* pPortrait = nullptr;
        if (pLocal != nullptr)
            for (const auto& pDivision : pLocal->GetDivisions())
                if (pDivision->m_pCommander == pPerson) {
                    pPortrait = GetPanelPortrait(pDivision->m_nNumber);
                    break;
                }
        if (pPortrait == nullptr) {
            pPopup = std::make_unique<CBattlePopup>();
            std::string name = pPerson->GetPortraitFileName(true);
            // Cuts the four characters of the extension, so "Name.bmp" becomes "NameMini.bmp"; a
            // name shorter than that is dropped whole.
            name = name.size() >= 4 ? name.substr(0, name.size() - 4) : std::string();
            pPopup->SetPortrait((name + "Mini.bmp").c_str());
        } else {
            const int x = pPortrait->GetX();
            const bool bRight = x < POPUP_RIGHT_BUBBLE_BELOW;
            const std::string emotion = std::string("images\\bttl\\interface\\bttl_icon_IfcEmotion") + pszEmotion + ".bmp";
            const std::string bubble = std::string("images\\bttl\\interface\\bttl_icon_IfcEmotion") +
                                       (bRight ? "RightTalkBubble" : "LeftTalkBubble") + pszEmotion + ".bmp";
            // Bubble and text are handed over relative to this corner. With x = 100 the corner is
            // (85, 553), the bubble lies at (158, 585), thus (73, 32), and the text at (195, 610),
            // thus (110, 57).
            const CPt2i corner(x - 15, 553);
            const CPt2i ptBubble = bRight ? CPt2i(x + 58, 585) : CPt2i(x - 215, 585);
            pPopup = std::make_unique<CBattlePopup>(pPerson, pPortrait, emotion.c_str(), bubble.c_str(), corner,
                                                    ptBubble - corner, false,
                                                    static_cast<uint8_t>(PopupShowsLine(nTextId) ? 1 : 0));
            ptText = (bRight ? CPt2i(x + 95, 610) : CPt2i(x - 198, 610)) - corner;
        }
    }
    pPopup->m_bCloseOnLeftClick = 1;
    pPopup->m_bCloseOnRightClick = 1;
    pPopup->m_bPassOutsideClicks = 1;
    pPopup->SetModal(false);
    pPopup->m_nTag = DIALOG_TAG_POPUP;
    pPopup->m_dwDisplayTime = POPUP_DISPLAY_TIME;
    pPopup->m_nTextId = nTextId;
    // For a lost reserve this value is the division number that HandleReservePopupClosed uses to
    // find the portraits.
    pPopup->m_nValue = record.m_nThird;
    // If the manager or the text is missing, the popup is still shown, without a line.
    if (CLocalTextManager* pTexts = GAME_GetTextManager())
        if (const CTextBlock* pTemplate = pTexts->GetTextBlock(nTextId))
            if (CTextBlock* pText = pPopup->NewText(POPUP_TEXT_ID, pTemplate, ptText)) pText->SetLayer(POPUP_TEXT_LAYER);
    ShowDialog(std::move(pPopup));
}

void CDDModeBattle3D::HandleReservePopupClosed(CDDDialog* pDialog)
{
    const CBattlePopup* pPopup = CBattlePopup::From(pDialog);
    if (pPopup == nullptr || PopupShowsLine(pPopup->m_nTextId)) return;
    const int n = pPopup->m_nValue;
    // The number comes straight from the record, so it is checked before it is used to pick a
    // sprite.
    if (n < 0 || n >= PORTRAIT_COUNT) return;
    // Only the panel lets the division go: its routed flag belongs to the battle, which a popup's closing time
    // must not change (both machines of a network battle and a replay would part there). The reserve is held
    // back and never arrives.
    if (CDDScene* pScene = GetScene())
        if (CDDSprite* pMini = pScene->GetSprite(POPUP_MINI_PORTRAIT_FIRST + n)) pMini->SetVisible(false);
    if (CDDSprite* pPortrait = GetPanelPortrait(n)) pPortrait->SetVisible(false);
}
