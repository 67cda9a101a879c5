// The battle's keys, the chat of a two-player battle, ESC and the ESC menu's departure, the generals' popups
// and the formation-order panels, on a small field with a scene and no renderer.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Engine/DDCmb.h"
#include "Engine/DDImageSet.h"
#include "Engine/DDSprite.h"
#include "Engine/TextBlock.h"
#include "Engine3D/3DScrollScene.h"
#include "Graphics/Image.h"
#include "MainCode/Army/Army.h"
#include "MainCode/Battle3D/BattleFrame.h"
#include "MainCode/Battle3D/BattlePopup.h"
#include "MainCode/Battle3D/DDModeBattle3D.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Battlefield/PopupMessageData.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Shell/OptionsInfo.h"
#include "MainCode/Units/ArmyFormation.h"
#include "MainCode/Units/BattFormation.h"
#include "MainCode/Units/DivFormation.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Units/Division.h"
#include "Platform/MessageCodes.h"
#include "Platform/MessageQueue.h"
#include "MainCode/Battlefield/SmallField.h"

namespace {

uint32_t g_dwKeysNow = 1000;
uint32_t KeysClock()
{
    return g_dwKeysNow;
}

// A battle on the 2000 x 2000 field whose local army 1 has divisions 0 to 2 at (400, 400) facing 80, (600, 400)
// facing 100 and (500, 700) facing 90, each with a shown portrait and hot keys 1 to 3; frame 10.
struct SKeysBattle {
    std::unique_ptr<CDDModeBattle3D> pMode;
    CArmy* pArmy = nullptr;

    explicit SKeysBattle(int nGameKind = 1, bool bRemote = false)
    {
        auto pInfo = std::make_unique<CBattleInfo>();
        pInfo->m_nGameKind = nGameKind;
        pInfo->m_Players.m_strPlayerName = u"Hana";
        pMode = std::make_unique<CDDModeBattle3D>(std::make_unique<CModeTransition>(std::move(pInfo)));
        auto pField = std::make_unique<CBattlefield>();
        EXPECT_TRUE(TEST_InitSmallField(*pField, [](int, int) { return 1; }));
        auto pNewArmy = std::make_unique<CArmy>(1);
        pNewArmy->m_Facing.SetAngle(90.0f);
        const struct {
            CPt2i at;
            float fFacing;
        } divisions[] = {{{400, 400}, 80.0f}, {{600, 400}, 100.0f}, {{500, 700}, 90.0f}};
        int n = 0;
        for (const auto& d : divisions) {
            auto pDivision = std::make_unique<CDivision>();
            pDivision->m_nNumber = n++;
            pDivision->m_ptPosition = d.at;
            pDivision->m_Facing.SetAngle(d.fFacing);
            pDivision->m_nType = 3;
            pNewArmy->AddDivision(std::move(pDivision));
        }
        pArmy = pNewArmy.get();
        pField->AddArmy(std::move(pNewArmy));
        pMode->AdoptBattlefield(std::move(pField));
        pMode->AdoptScene(std::make_unique<C3DScrollScene>(nullptr));
        pMode->m_nLocalArmySlot = 1;
        if (bRemote) pMode->m_RemotePlayerIndexes = {1};
        CDDScene& scene = *pMode->GetScene();
        CDDImageSet* pSet = scene.NewImageSet("", 318, 1, 1, nullptr, false);
        for (int k = 0; k < 3; ++k) {
            pMode->m_apPanelPortraits[k] = scene.NewSprite2(pSet, 142 + k, 10 + 74 * k, 670, 10);
            pMode->m_DivisionHotkeys.push_back(k);
        }
        for (const auto& [nId, pszText] : {std::pair{36, u""}, std::pair{35, u"_"}})
            if (CTextBlock* pText = scene.NewText(nId, 0, pszText, CPt2i(5, 0))) pText->AddFlags(RENDER_FLAG_HIDDEN);
        scene.NewText(5, 0, u"FFx1", CPt2i(10, 10))->AddFlags(RENDER_FLAG_HIDDEN);
        B3D_SetFrameCounter(10);
        g_dwKeysNow = 1000;
        CDDModeBattle3D::SetMillisecondClock(KeysClock);
    }
    ~SKeysBattle()
    {
        pMode.reset();
        CDDModeBattle3D::SetMillisecondClock(nullptr);
        B3D_SetFrameCounter(0);
    }

    void Keys(const std::string& chars) const
    {
        for (char c : chars) pMode->HandleBattleKeyMessage(MSG_CHAR, static_cast<MSG_WPARAM>(c), 0);
    }
    void KeyDown(int nKey) const { pMode->HandleBattleKeyMessage(MSG_KEYDOWN, static_cast<MSG_WPARAM>(nKey), 0); }
    void KeyUp(int nKey) const { pMode->HandleBattleKeyMessage(MSG_KEYUP, static_cast<MSG_WPARAM>(nKey), 0); }
    const CTextBlock* Text(int nId) const { return pMode->GetScene()->GetText(nId); }
    std::u16string TextOf(int nId) const
    {
        const CTextBlock* pText = Text(nId);
        return pText && pText->GetText() ? pText->GetText() : u"";
    }
};

struct SOrderSeen
{
    int nDivision;
    int nType;
    CPt2i target;
    float fFacing;
};

std::vector<SOrderSeen> OrdersOf(const COrderInformationList& list)
{
    std::vector<SOrderSeen> orders;
    for (const auto& pInfo : list)
        orders.push_back({pInfo->m_nDivisionId, pInfo->m_pOrder->m_nType, pInfo->m_pOrder->m_ptTarget,
                          pInfo->m_pOrder->m_Facing.GetAngle()});
    return orders;
}

} // namespace

TEST(DDModeBattle3DKeysTest, LetterKeysGiveTheirOrdersThroughTheRouting)
{
    // Keys typed with divisions selected: the orders routed, each at its division's own place and facing for
    // the waiting orders given by Y (several: the key flag), at once for G and R.
    const struct {
        std::string keys;
        std::vector<int> selected;
        int nType;
        int nOrders;
    } cases[] = {
        {"g", {0, 1}, 0x40, 2}, {"R", {2}, 0x100, 1},   {"aY", {0, 1, 2}, 0x2, 3}, {"cy", {1}, 0x1, 1},
        {"dy", {0, 2}, 0x200, 2}, {"My", {0}, 0x10, 1}, {"sY", {1}, 0x80, 1},    {"g", {}, -1, 0},
        {"y", {0}, -1, 0},        {"a", {0}, -1, 0},
    };
    for (const auto& c : cases) {
        SKeysBattle battle;
        battle.pMode->m_SelectedDivisions = c.selected;
        battle.Keys(c.keys);
        const std::vector<SOrderSeen> orders = OrdersOf(battle.pMode->m_DispatchedOrders);
        ASSERT_EQ(static_cast<int>(orders.size()), c.nOrders) << c.keys;
        for (const SOrderSeen& o : orders) {
            EXPECT_EQ(o.nType, c.nType) << c.keys;
            if (c.keys.size() < 2) continue;
            const CDivision& division = *battle.pArmy->GetDivisionById(o.nDivision);
            EXPECT_EQ(o.target, division.GetPosition()) << c.keys;
            EXPECT_FLOAT_EQ(o.fFacing, division.GetFacing().GetAngle()) << c.keys;
        }
        for (const auto& pInfo : battle.pMode->m_DispatchedOrders) EXPECT_EQ(pInfo->m_nStartFrame, 12);
        // A waiting order still waits for its target.
        EXPECT_EQ(battle.pMode->m_DivisionOrder.m_bAwaitingTarget, c.keys == "a");
    }
    // With a remote player the orders go into the outgoing frame record.
    SKeysBattle network(2, true);
    network.pMode->m_SelectedDivisions = {0, 1};
    network.Keys("G");
    EXPECT_EQ(network.pMode->m_DispatchedOrders.GetCount(), 0);
    ASSERT_NE(network.pMode->m_Lockstep.GetOutgoing(), nullptr);
    EXPECT_EQ(network.pMode->m_Lockstep.GetOutgoing()->m_Orders.GetCount(), 2);
}

// R is the retreat order in the battle, never the recording switch of the other screens: through the mode's whole
// message handling it retreats and records nothing; F12 switches the recording and gives no order.
TEST(DDModeBattle3DKeysTest, RRetreatsWithoutRecordingAndF12SwitchesTheRecording)
{
    SKeysBattle battle;
    CDDModeBattle3D& mode = *battle.pMode;
    mode.m_SelectedDivisions = {2};
    for (char c : {'R', 'r'}) {
        mode.HandleMessage(nullptr, MSG_CHAR, static_cast<MSG_WPARAM>(c), 0);
        EXPECT_FALSE(mode.AreScreenshotsOn()) << c;
    }
    const std::vector<SOrderSeen> retreats = OrdersOf(mode.m_DispatchedOrders);
    ASSERT_EQ(retreats.size(), 2u);
    for (const SOrderSeen& o : retreats) EXPECT_EQ(o.nType, 0x100);
    mode.HandleMessage(nullptr, MSG_KEYDOWN, VK_F12, 0);
    EXPECT_TRUE(mode.AreScreenshotsOn());
    mode.HandleMessage(nullptr, MSG_KEYDOWN, VK_F12, 0);
    EXPECT_FALSE(mode.AreScreenshotsOn());
    EXPECT_EQ(mode.m_DispatchedOrders.GetCount(), 2);
}

TEST(DDModeBattle3DKeysTest, YGivesTheWaitingArmyOrderAtTheArmysPlace)
{
    SKeysBattle battle;
    battle.pMode->m_nLocalArmyOrderType = 10;
    battle.pMode->m_LocalArmyOrder.m_bAwaitingTarget = true;
    battle.pMode->m_LocalArmyOrder.m_nFormationId = 3;
    battle.Keys("y");
    const std::vector<SOrderSeen> orders = OrdersOf(battle.pMode->m_DispatchedOrders);
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0].nDivision, -1);
    EXPECT_EQ(orders[0].nType, 10);
    EXPECT_FLOAT_EQ(orders[0].fFacing, 90.0f);
    EXPECT_FALSE(battle.pMode->m_LocalArmyOrder.m_bAwaitingTarget);
}

TEST(DDModeBattle3DKeysTest, SpeedKeysStayWithinTheirLimits)
{
    const struct {
        int nStart;
        int nKey;
        int nPresses;
        int nEnd;
    } cases[] = {{20, VK_PRIOR, 1, 20}, {150, VK_NEXT, 1, 150}, {100, VK_PRIOR, 5, 50}, {140, VK_NEXT, 3, 150}};
    for (const auto& c : cases) {
        SKeysBattle battle;
        battle.pMode->m_nTickInterval = c.nStart;
        for (int i = 0; i < c.nPresses; ++i) battle.KeyDown(c.nKey);
        EXPECT_EQ(battle.pMode->m_nTickInterval, c.nEnd) << c.nStart;
    }
    // 'P' and 'p' change the frames per call within 1 to 10 and show the value above 1; not in a network battle.
    SKeysBattle battle;
    battle.Keys("p");
    EXPECT_EQ(battle.pMode->m_nActionsPerRender, 1);
    EXPECT_TRUE(battle.Text(5)->IsHidden());
    battle.Keys("P");
    EXPECT_EQ(battle.pMode->m_nActionsPerRender, 2);
    EXPECT_FALSE(battle.Text(5)->IsHidden());
    EXPECT_EQ(battle.TextOf(5), u"FFx2");
    battle.Keys(std::string(20, 'P'));
    EXPECT_EQ(battle.pMode->m_nActionsPerRender, 10);
    SKeysBattle network(2, true);
    network.Keys("P");
    EXPECT_EQ(network.pMode->m_nActionsPerRender, 1);
}

// The options changed in the ESC menu rule the battle from the menu's close: the game speed paces the frames and
// the scroll speed / 5 the keys' camera steps.
TEST(DDModeBattle3DKeysTest, ClosingTheEscMenuTakesTheGameAndScrollSpeedsFromTheOptions)
{
    struct SOptionsGuard {
        SOptionsGuard() { GAME_SetOptions(std::make_unique<COptionsInfo>()); }
        ~SOptionsGuard() { GAME_SetOptions(nullptr); }
    } options;
    SKeysBattle battle;
    battle.pMode->m_nTickInterval = 100;
    battle.pMode->m_nKeyScrollInterval = 20;
    GAME_GetOptions()->m_nGameSpeed = 60;
    GAME_GetOptions()->m_nScrollSpeed = 250;
    battle.pMode->OnEscMenuClosed(nullptr);
    EXPECT_EQ(battle.pMode->m_nTickInterval, 60);
    EXPECT_EQ(battle.pMode->m_nKeyScrollInterval, 50);
}

TEST(DDModeBattle3DKeysTest, HotKeysSelectAloneOrAddWithControlAndSkipAHiddenPortrait)
{
    SKeysBattle battle;
    battle.KeyDown('3');
    EXPECT_EQ(battle.pMode->m_SelectedDivisions, std::vector<int>{2});
    EXPECT_TRUE(battle.pArmy->GetDivisionById(2)->m_bSelected);
    battle.KeyDown(VK_CONTROL);
    battle.KeyDown('1');
    EXPECT_EQ(battle.pMode->m_SelectedDivisions, (std::vector<int>{2, 0}));
    battle.KeyUp(VK_CONTROL);
    battle.KeyDown('2');
    EXPECT_EQ(battle.pMode->m_SelectedDivisions, std::vector<int>{1});
    EXPECT_FALSE(battle.pArmy->GetDivisionById(2)->m_bSelected);
    battle.pMode->m_apPanelPortraits[0]->SetVisible(false);
    battle.KeyDown('1');
    battle.KeyDown('9');
    EXPECT_EQ(battle.pMode->m_SelectedDivisions, std::vector<int>{1});
    const std::pair<int, int> slots[] = {{'1', 0}, {'9', 8}, {'0', 9}, {VK_OEM_MINUS, 10}, {VK_OEM_PLUS, 11}, {'A', -1}};
    for (const auto& [nKey, nSlot] : slots) EXPECT_EQ(CDDModeBattle3D::GetHotkeySlot(nKey), nSlot);
}

TEST(DDModeBattle3DKeysTest, ChatEntryTakesTypingAndDigitsAsTextAndEnterAddsTheLine)
{
    SKeysBattle battle(2, true);
    battle.Keys("T");
    ASSERT_TRUE(battle.pMode->m_bChatEntryOpen);
    EXPECT_TRUE(battle.pMode->ModeTakesText());
    EXPECT_FALSE(battle.Text(36)->IsHidden());
    EXPECT_EQ(battle.TextOf(36), u"Hana: ");
    // A digit is text while the line is open: its key-down selects nothing.
    battle.KeyDown('1');
    battle.Keys("hi 1%sx");
    battle.Keys("\b");
    EXPECT_TRUE(battle.pMode->m_SelectedDivisions.empty());
    EXPECT_EQ(battle.pMode->m_szChatEntry, u"Hana: hi 1%s");
    // Characters outside 32 to 126 are refused; letters are text, not commands.
    battle.Keys("\x01g");
    EXPECT_EQ(battle.pMode->m_szChatEntry, u"Hana: hi 1%sg");
    EXPECT_EQ(battle.pMode->m_DispatchedOrders.GetCount(), 0);
    battle.Keys("\r");
    EXPECT_FALSE(battle.pMode->m_bChatEntryOpen);
    EXPECT_TRUE(battle.Text(36)->IsHidden());
    EXPECT_EQ(battle.pMode->m_nChatLinesSent, 1);
    EXPECT_EQ(battle.pMode->m_szChatSent, u"Hana: hi 1%sg");
    ASSERT_EQ(battle.pMode->m_ChatLines, std::vector<int>{9});
    EXPECT_EQ(battle.TextOf(9), u"Hana: hi 1%sg");
    // Enter after deleting everything sends nothing and closes the entry.
    battle.Keys("T");
    battle.Keys(std::string(20, '\b'));
    battle.Keys("\r");
    EXPECT_EQ(battle.pMode->m_nChatLinesSent, 1);
    EXPECT_FALSE(battle.pMode->m_bChatEntryOpen);
    // Outside a network battle T opens nothing.
    SKeysBattle single;
    single.Keys("t");
    EXPECT_FALSE(single.pMode->m_bChatEntryOpen);
}

// A key-down as SDL queues it: its position, its symbol, a repeat while the key is held.
SDL_Event ChatKeyDown(SDL_Scancode scancode, SDL_Keycode sym, bool bRepeat = false)
{
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.repeat = bRepeat ? 1 : 0;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = sym;
    return event;
}
SDL_Event ChatText(const char* pszText)
{
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    std::strncpy(event.text.text, pszText, sizeof event.text.text - 1);
    return event;
}

TEST(DDModeBattle3DKeysTest, TheChatLineTypedAfterTIsSentWholeInEveryOrderTheEventsOfAPumpCome)
{
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    const SDL_Event t = ChatKeyDown(SDL_SCANCODE_T, SDLK_t), h = ChatKeyDown(SDL_SCANCODE_H, SDLK_h),
                    i = ChatKeyDown(SDL_SCANCODE_I, SDLK_i), x = ChatKeyDown(SDL_SCANCODE_X, SDLK_x);
    const SDL_Event enter = ChatKeyDown(SDL_SCANCODE_RETURN, SDLK_RETURN);
    const SDL_Event back = ChatKeyDown(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE);
    const SDL_Event shift = ChatKeyDown(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT);
    // Each case: the pumps (the events one SDL_PumpEvents queues), the lines sent, the entry then left open.
    // Without an input method each key's text follows its key-down; an input method hands over the text of the
    // keys it takes after the pump's other key events (no key-down of its own).
    const struct {
        const char* pszName;
        std::vector<std::vector<SDL_Event>> pumps;
        std::vector<std::u16string> sent;
        bool bOpen;
    } cases[] = {
        {"T, its text, the line and Enter in one pump",
         {{t, ChatText("t"), h, ChatText("h"), i, ChatText("i"), enter}}, {u"Hana: hi"}, false},
        {"a line of one text event", {{t, ChatText("t"), ChatText("hi"), enter}}, {u"Hana: hi"}, false},
        {"a typo mended in the same pump",
         {{t, ChatText("t"), h, ChatText("h"), x, ChatText("x"), back, i, ChatText("i"), enter}}, {u"Hana: hi"}, false},
        {"T held: its repeat is text",
         {{t, ChatText("t"), ChatKeyDown(SDL_SCANCODE_T, SDLK_t, true), ChatText("t"), enter}}, {u"Hana: t"}, false},
        {"Enter, then T typed at once opens the next line",
         {{t, ChatText("t"), h, ChatText("h"), enter, t, ChatText("t")}}, {u"Hana: h"}, true},
        {"an input method: the line comes after Enter",
         {{ChatText("t")}, {shift, enter, ChatText("h"), ChatText("i")}}, {u"Hana: hi"}, false},
        {"an input method that sends the key-downs of the keys it takes too",
         {{ChatText("t")}, {h, i, enter, ChatText("h"), ChatText("i")}}, {u"Hana: hi"}, false},
        {"an input method: T, the line and Enter in one pump",
         {{enter, ChatText("t"), ChatText("h"), ChatText("i")}}, {u"Hana: hi"}, false},
        {"an input method: two lines in two pumps",
         {{ChatText("t")}, {enter, ChatText("h")}, {ChatText("t")}, {enter, ChatText("i")}}, {u"Hana: h", u"Hana: i"},
         false},
    };
    for (const auto& c : cases) {
        SKeysBattle battle(2, true);
        std::vector<std::u16string> sent;
        for (const std::vector<SDL_Event>& pump : c.pumps) {
            for (SDL_Event event : pump) ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
            SPlatMessage message;
            const int nBefore = battle.pMode->m_nChatLinesSent;
            while (PLAT_PeekMessage(message, true))
                battle.pMode->HandleMessage(nullptr, message.nMessage, message.wParam, message.lParam);
            if (battle.pMode->m_nChatLinesSent != nBefore) sent.push_back(battle.pMode->m_szChatSent);
        }
        EXPECT_EQ(sent, c.sent) << c.pszName;
        EXPECT_EQ(battle.pMode->m_bChatEntryOpen, c.bOpen) << c.pszName;
        if (c.bOpen) {
            EXPECT_EQ(battle.pMode->m_szChatEntry, u"Hana: ") << c.pszName;
        }
    }
    PLAT_ClearMessages();
    SDL_Quit();
}

TEST(DDModeBattle3DKeysTest, ChatKeepsTwentyFiveLinesReusingTheirIdsAndOneExpiresEveryTwoSeconds)
{
    SKeysBattle battle(2, true);
    for (int i = 0; i < 26; ++i) battle.pMode->AddChatLine(u"line " + std::u16string(1, char16_t(u'a' + i)));
    ASSERT_EQ(battle.pMode->m_ChatLines.size(), 25u);
    // The 26th line pushed the first out and took its id.
    EXPECT_EQ(battle.pMode->m_ChatLines.front(), 10);
    EXPECT_EQ(battle.pMode->m_ChatLines.back(), 9);
    EXPECT_EQ(battle.TextOf(9), u"line z");
    EXPECT_EQ(battle.pMode->m_FreeChatLineIds.size(), 0u);
    // While the entry is open the lines are hidden and none expires.
    battle.Keys("T");
    g_dwKeysNow += 10000;
    battle.pMode->ProcessChat(g_dwKeysNow);
    EXPECT_EQ(battle.pMode->m_ChatLines.size(), 25u);
    EXPECT_TRUE(battle.Text(10)->IsHidden());
    // Enter sends the name's prefix, which pushes line 10 out and takes its id.
    battle.Keys("\r");
    EXPECT_EQ(battle.pMode->m_ChatLines.back(), 10);
    battle.pMode->m_dwChatLineTime = g_dwKeysNow;
    battle.pMode->ProcessChat(g_dwKeysNow);
    EXPECT_EQ(battle.pMode->m_ChatLines.size(), 25u);
    EXPECT_FALSE(battle.Text(11)->IsHidden());
    EXPECT_EQ(battle.Text(11)->GetY(), 0);
    EXPECT_EQ(battle.Text(10)->GetY(), 24 * 20);
    g_dwKeysNow += 2000;
    battle.pMode->ProcessChat(g_dwKeysNow);
    EXPECT_EQ(battle.pMode->m_ChatLines.size(), 24u);
    EXPECT_EQ(battle.pMode->GetScene()->GetText(11), nullptr);
    EXPECT_EQ(battle.pMode->m_FreeChatLineIds, std::vector<int>{11});
    g_dwKeysNow += 1999;
    battle.pMode->ProcessChat(g_dwKeysNow);
    EXPECT_EQ(battle.pMode->m_ChatLines.size(), 24u);
}

TEST(DDModeBattle3DKeysTest, AReceivedChatLineIsShownAsItsTextAndAMessageWithoutALineIsRefused)
{
    SKeysBattle battle(2, true);
    const std::u16string said = u"Kenji: %s%n %d";
    std::vector<uint8_t> message{13};
    for (char16_t c : said) {
        message.push_back(static_cast<uint8_t>(c & 0xff));
        message.push_back(static_cast<uint8_t>(c >> 8));
    }
    // No terminator: the line ends with the message.
    EXPECT_TRUE(battle.pMode->OnChatMessage(message.data(), message.size()));
    EXPECT_EQ(battle.TextOf(9), said);
    const uint8_t empty[] = {13};
    EXPECT_FALSE(battle.pMode->OnChatMessage(empty, sizeof empty));
    EXPECT_EQ(battle.pMode->m_ChatLines.size(), 1u);
}

TEST(DDModeBattle3DKeysTest, EscClosesTheArmyPanelFirstThenTheDivisionPanelAndIsBlockedWhileTyping)
{
    SKeysBattle battle(2, true);
    battle.pMode->m_LocalArmyOrder.m_bAwaitingTarget = true;
    battle.pMode->m_LocalArmyOrder.m_nFormationId = 4;
    battle.pMode->m_DivisionOrder.m_bAwaitingTarget = true;
    EXPECT_TRUE(battle.pMode->HandleEscapeFirst());
    EXPECT_FALSE(battle.pMode->m_LocalArmyOrder.m_bAwaitingTarget);
    EXPECT_EQ(battle.pMode->m_LocalArmyOrder.m_nFormationId, -1);
    EXPECT_TRUE(battle.pMode->m_DivisionOrder.m_bAwaitingTarget);
    EXPECT_TRUE(battle.pMode->HandleEscapeFirst());
    EXPECT_FALSE(battle.pMode->m_DivisionOrder.m_bAwaitingTarget);
    // Nothing open: the ESC menu may open.
    EXPECT_FALSE(battle.pMode->HandleEscapeFirst());
    battle.Keys("T");
    EXPECT_TRUE(battle.pMode->HandleEscapeFirst());
    EXPECT_TRUE(battle.pMode->m_bChatEntryOpen);
    EXPECT_FALSE(battle.pMode->IsFinished());
}

TEST(DDModeBattle3DKeysTest, PopupsShowOneAtATimeWhenDueAndCloseAfterSevenSeconds)
{
    SKeysBattle battle;
    // An enemy's remark comes later; the due ones show in the order collected.
    battle.pArmy->m_PopupMessages.Add(new CPopupMessageData(12, nullptr, 50, -1, -1, -1));
    battle.pArmy->m_PopupMessages.Add(new CPopupMessageData(13, nullptr, 0, -1, -1, -1));
    battle.pArmy->m_PopupMessages.Add(new CPopupMessageData(37, nullptr, 0, -1, -1, -1));
    battle.pArmy->m_PopupMessages.Add(new CPopupMessageData(14, nullptr, -1, -1, -1, -1));
    ASSERT_TRUE(battle.pMode->ShowNextPopup());
    EXPECT_TRUE(battle.pArmy->m_PopupMessages.empty());
    CBattlePopup* pFirst = CBattlePopup::From(battle.pMode->GetDialog());
    ASSERT_NE(pFirst, nullptr);
    EXPECT_EQ(pFirst->m_nTextId, 2887);
    EXPECT_EQ(pFirst->m_nTag, 38);
    EXPECT_FALSE(pFirst->IsModal());
    EXPECT_FALSE(battle.pMode->ShowNextPopup());
    g_dwKeysNow += 7000;
    battle.pMode->UpdateDialogQueue();
    EXPECT_FALSE(pFirst->IsClosing());
    g_dwKeysNow += 1;
    battle.pMode->UpdateDialogQueue();
    EXPECT_TRUE(pFirst->IsClosing());
    battle.pMode->CloseDialog();
    // Id 37 shows nothing (logged as invalid); 14 is next, and the one of frame 50 waits.
    EXPECT_TRUE(battle.pMode->ShowNextPopup());
    EXPECT_EQ(battle.pMode->GetDialog(), nullptr);
    ASSERT_TRUE(battle.pMode->ShowNextPopup());
    CBattlePopup* pSecond = CBattlePopup::From(battle.pMode->GetDialog());
    EXPECT_EQ(pSecond->m_nTextId, 2888);
    // A click beside the popup closes it and still reaches the battle.
    bool bPassOn = false;
    pSecond->HandleMessage(nullptr, MSG_LBUTTONDOWN, 0, PLAT_MakePointParam(5, 5), bPassOn);
    EXPECT_TRUE(bPassOn);
    EXPECT_TRUE(pSecond->IsClosing());
    battle.pMode->CloseDialog();
    EXPECT_FALSE(battle.pMode->ShowNextPopup());
    B3D_SetFrameCounter(50);
    EXPECT_TRUE(battle.pMode->ShowNextPopup());
    const char* pszEmotion = nullptr;
    int nText = 0;
    EXPECT_FALSE(CDDModeBattle3D::GetPopupLook(35, pszEmotion, nText));
    EXPECT_TRUE(CDDModeBattle3D::GetPopupLook(45, pszEmotion, nText));
    EXPECT_EQ(nText, 3767);
}

TEST(DDModeBattle3DKeysTest, ALostReservesPopupTakesItsGeneralOffThePanelAndLeavesTheBattleAlone)
{
    SKeysBattle battle;
    CPerson general(false);
    general.m_bAlive = 1;
    battle.pArmy->GetDivisionById(2)->m_pCommander = &general;
    const uint32_t uCrc = battle.pMode->GetStateChecksum();
    for (const int nMessage : {25, 26}) {
        battle.pMode->m_PopupMessages.Add(new CPopupMessageData(nMessage, &general, 0, 100, 2, -1));
        ASSERT_TRUE(battle.pMode->ShowNextPopup());
        CDDSprite* pPortrait = battle.pMode->m_apPanelPortraits[2];
        // The popup stands in for the general's portrait while it is open.
        EXPECT_TRUE(pPortrait->IsHidden());
        battle.pMode->CloseDialog();
        EXPECT_EQ(pPortrait->IsHidden(), nMessage == 26) << nMessage;
    }
    EXPECT_FALSE(battle.pArmy->GetDivisionById(2)->m_bRouted);
    EXPECT_EQ(battle.pMode->GetStateChecksum(), uCrc);
}

TEST(DDModeBattle3DKeysTest, PanelSlotsFillPagesOfFifteenWithTheMarkerInTheLastCell)
{
    const int M = 9999;
    EXPECT_TRUE(CDDModeBattle3D::MakePanelSlots(0, 100, M).empty());
    std::vector<int> sixteen;
    for (int k = 0; k < 16; ++k) sixteen.push_back(100 + k);
    EXPECT_EQ(CDDModeBattle3D::MakePanelSlots(16, 100, M), sixteen);
    std::vector<int> seventeen(sixteen.begin(), sixteen.begin() + 15);
    seventeen.insert(seventeen.end(), {M, 115, 116, M});
    EXPECT_EQ(CDDModeBattle3D::MakePanelSlots(17, 100, M), seventeen);
    const std::vector<int> thirty = CDDModeBattle3D::MakePanelSlots(30, 100, M);
    ASSERT_EQ(thirty.size(), 33u);
    EXPECT_EQ(thirty[15], M);
    EXPECT_EQ(thirty[30], 129);
    EXPECT_EQ(thirty[31], M);
    EXPECT_EQ(thirty[32], M);
    EXPECT_EQ(CDDModeBattle3D::MakePanelSlots(45, 100, M).size(), 49u);
    // At most 201 buttons, whatever the list holds.
    const std::vector<int> many = CDDModeBattle3D::MakePanelSlots(400, 100, M);
    EXPECT_EQ(std::count_if(many.begin(), many.end(), [](int n) { return n >= 100 && n < M; }), 201);
}

// A formation button's picture: each unit place darkens one pixel in both halves, around (W/4, H/2) and (3W/4, H/2),
// by 0.8 for an army formation and by half for a division formation, with full alpha. A place whose left dot falls
// off the picture loses its right one too in an army picture, not in a division picture.
TEST(DDModeBattle3DKeysTest, FormationPicturesDarkenEachUnitPlaceInBothHalvesOfTheButton)
{
    SKeysBattle battle;
    CFormationSet& formations = battle.pMode->m_LocalHumanPlayerFormationSet;
    // Battalion formations 1 (army picture) and 2 (division picture): places 0, 1 and 2 at 0 and 15 pixels right and
    // left of the centres (3000 and 1200 units at the two pictures' scales); the others far off every picture.
    for (const int nId : {1, 2}) {
        auto* pBattalion = new CBattFormation(nId);
        for (int k = 0; k < CBattFormation::SLOT_COUNT; ++k) pBattalion->SetSlotPosition(k, CPt2i(0, 100000));
        const int nStep = nId == 1 ? 3000 : 1200;
        for (const auto& [k, x] : {std::pair{0, 0}, std::pair{1, nStep}, std::pair{2, -nStep}})
            pBattalion->SetSlotPosition(k, CPt2i(x, 0));
        formations.GetBattFormations().Add(pBattalion);
    }
    // Division formations 5 (in the army) and 6 with their battalion 0 at the centre, the other three missing.
    for (const auto& [nDivision, nBattalion] : {std::pair{5, 1}, std::pair{6, 2}}) {
        auto* pDivision = new CDivFormation(nDivision);
        for (int j = 0; j < CDivFormation::SLOT_COUNT; ++j) {
            pDivision->SetSlotPosition(j, CPt2i(0, 0));
            pDivision->m_SlotBattFormations[j] = j == 0 ? nBattalion : 99;
        }
        formations.GetDivFormations().Add(pDivision);
    }
    auto* pArmy = new CArmyFormation(1);
    for (int i = 0; i < CArmyFormation::SLOT_COUNT; ++i) {
        pArmy->SetSlotPosition(i, CPt2i(0, 0));
        pArmy->m_SlotDivFormations[i] = i == 0 ? 5 : 99;
    }
    formations.GetArmyFormations().Add(pArmy);
    CDDScene& scene = *battle.pMode->GetScene();
    constexpr uint32_t GREY = 0x80808080u;
    struct SCase
    {
        bool bArmy;
        int nSet;
        std::vector<CPt2i> dots;
        uint32_t dark;
    };
    // 40 x 20: centres (10, 10) and (30, 10); 15 pixels right leaves the right half, 15 left the left half.
    for (const SCase& c : {SCase{true, 900, {{10, 10}, {30, 10}, {25, 10}}, 0xff666666u},
                           SCase{false, 901, {{10, 10}, {30, 10}, {25, 10}, {15, 10}}, 0xff404040u}}) {
        SCOPED_TRACE(c.bArmy ? "army" : "division");
        CMyImage& picture = *scene.NewImageSet("", c.nSet, 1, 2, nullptr, false)->GetImage();
        ASSERT_EQ(picture.Create(20, 40, 40 * 4, IMAGE_FORMAT_BGRA32), S_OK);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 40; ++x) picture.SetPixel(x, y, GREY);
        if (c.bArmy) battle.pMode->DrawArmyFormationPreview(c.nSet, 1);
        else battle.pMode->DrawDivisionFormationPreview(c.nSet, 6);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 40; ++x) {
                const bool bDot = std::find(c.dots.begin(), c.dots.end(), CPt2i(x, y)) != c.dots.end();
                EXPECT_EQ(picture.GetRawPixel(x, y), bDot ? c.dark : GREY) << x << "," << y;
            }
    }
}

TEST(DDModeBattle3DKeysTest, TheDivisionPanelPagesBothWaysAndAPickWaitsForTheTarget)
{
    SKeysBattle battle;
    for (int nId = 1; nId <= 20; ++nId)
        battle.pMode->m_LocalHumanPlayerFormationSet.GetDivFormations().Add(new CDivFormation(nId));
    battle.pMode->InitFormationOrderPanels(CPt2i(896, 644));
    CDDScene& scene = *battle.pMode->GetScene();
    ASSERT_NE(scene.GetSprite(20536), nullptr);
    EXPECT_TRUE(scene.GetSprite(20536)->IsHidden());
    battle.pMode->ShowDivisionFormationPanel();
    EXPECT_FALSE(scene.GetSprite(20537)->IsHidden());
    EXPECT_FALSE(scene.GetSprite(20739)->IsHidden());
    EXPECT_TRUE(scene.GetSprite(20537 + 15)->IsHidden());
    battle.pMode->ShowDivisionFormationPage(-1);
    EXPECT_EQ(battle.pMode->m_DivisionPanel.nPage, 1);
    EXPECT_TRUE(scene.GetSprite(20537)->IsHidden());
    EXPECT_FALSE(scene.GetSprite(20537 + 19)->IsHidden());
    battle.pMode->ShowDivisionFormationPage(2);
    EXPECT_EQ(battle.pMode->m_DivisionPanel.nPage, 0);
    // Pressing an entry and releasing beside it closes the panel without a pick. The entry's picture (a blank one
    // without the data) made opaque: transparent pixels take no click.
    const CDDSprite& entry = *scene.GetSprite(20537 + 2);
    CMyImage& picture = *scene.GetImageSet(626 + 2)->GetImage();
    for (int y = 0; y < picture.GetHeight(); ++y)
        for (int x = 0; x < picture.GetWidth(); ++x) picture.SetPixel(x, y, 0xff808080u);
    const CPt2i on(entry.GetX() + 1, entry.GetY() + 1);
    const CPt2i beside(entry.GetX() - 200, entry.GetY());
    // (The blank border is smaller than the grid, so the step before the hit tests is left out here.)
    battle.pMode->FormationPanelsLButtonDownLast(on);
    battle.pMode->FormationPanelsLButtonUp(beside);
    EXPECT_TRUE(scene.GetSprite(20536)->IsHidden());
    EXPECT_FALSE(battle.pMode->m_DivisionOrder.m_bAwaitingTarget);
    // A pick: the order waits for its target with the formation.
    battle.pMode->ShowDivisionFormationPanel();
    battle.pMode->FormationPanelsLButtonDownLast(on);
    battle.pMode->FormationPanelsLButtonUp(on);
    EXPECT_TRUE(battle.pMode->m_DivisionOrder.m_bAwaitingTarget);
    EXPECT_EQ(battle.pMode->m_DivisionOrder.m_nFormationId, 3);
    EXPECT_TRUE(battle.pMode->m_bDivisionPanelPicked);
    // A click outside an open panel closes it before anything else; ESC closes it too.
    battle.pMode->ShowDivisionFormationPanel();
    battle.pMode->FormationPanelsLButtonDownFirst(CPt2i(5, 5));
    EXPECT_TRUE(scene.GetSprite(20536)->IsHidden());
    battle.pMode->CancelDivisionOrder();
    battle.pMode->ShowDivisionFormationPanel();
    EXPECT_TRUE(battle.pMode->HandleEscapeFirst());
    EXPECT_TRUE(scene.GetSprite(20536)->IsHidden());
}
