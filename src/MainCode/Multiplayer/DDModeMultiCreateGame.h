// CDDModeMultiCreateGame: mode 17, where the hosting player describes the game: session name, port,
// battlefield, starting money and option; Create hands it to the lobby, Cancel goes back.
#pragma once

#include "MainCode/Multiplayer/DDModeMultiScreen.h"
#include "MainCode/Multiplayer/MultiplayerGameInfo.h"

#include <set>
#include <string>
#include <vector>

class CMultiPlayerInfoList;

class CDDModeMultiCreateGame : public CDDModeMultiScreen {
public:
    // Sprite ids.
    static constexpr int CREATE_BUTTON = 0;
    static constexpr int CANCEL_BUTTON = 1;
    static constexpr int PORT_BOX = 2;
    static constexpr int SESSION_BOX = 3;
    static constexpr int MONEY_BOX = 4;
    static constexpr int NEXT_FIELD = 5;
    static constexpr int PREVIOUS_FIELD = 6;
    static constexpr int OPTION_A_DOWN = 7;
    static constexpr int OPTION_A_UP = 8;
    static constexpr int FIRST_FIELD = 9;
    static constexpr int LAST_FIELD_SPRITE = 508;
    static constexpr int OPTION_B_DOWN = 512;
    static constexpr int OPTION_B_UP = 513;
    // Text ids.
    static constexpr int TEXT_PORT = 1;
    static constexpr int TEXT_SESSION = 3;
    static constexpr int TEXT_MONEY = 5;
    static constexpr int TEXT_OPTION_A = 7;
    static constexpr int TEXT_FIELD_NAME = 10;
    static constexpr int TEXT_OPTION_B = 12;
    static constexpr int TEXT_CARET = 13;
    // The large slot, the small slots' row and the spacing between them.
    static constexpr int LARGE_SLOT_X = 70;
    static constexpr int SLOTS_Y = 170;
    static constexpr int SMALL_SLOTS_X = 250;
    static constexpr int SMALL_SLOT_GAP = 40;
    static constexpr int SMALL_SLOTS = 4;

    // Takes the connect screen's or the command line's request (name, port) when one is handed over.
    explicit CDDModeMultiCreateGame(std::unique_ptr<CModeTransition> pPrevious);

    HRESULT Init() override;
    bool SetNextMode(int nNextMode) override;
    MSG_RESULT SpecificHandleMessage(WINDOW_HANDLE hWindow, uint32_t nMessage, MSG_WPARAM wParam,
                                     MSG_LPARAM lParam) override;

    // The host's block for the lobby: the game described here with this program's version.
    void FillSessionBlock(CMultiPlayerInfoList& block) const;
    // Chooses the next (+1) or previous (-1) battlefield, wrapping, and places the row.
    void RotateBattlefields(int nStep);
    // Chooses the battlefield of a sprite (a picture clicked in a small slot) and places the row.
    void ChooseBattlefield(int nSpriteID);

    const std::vector<std::string>& GetBattlefieldNames() const { return m_fieldNames; }
    int GetChosenBattlefield() const { return m_nChosenField; }
    int GetLastBattlefield() const { return m_nLastField; }
    int GetOptionA() const { return m_nOptionA; }
    int GetOptionB() const { return m_nOptionB; }
    const std::u16string& GetSessionName() const { return m_strSessionName; }
    const std::u16string& GetMoneyText() const { return m_strMoney; }
    const CMultiplayerGameInfo& GetGameInfo() const { return m_GameInfo; }

private:
    void BuildRows();
    void BuildBattlefieldList();
    // The chosen battlefield in the large slot, the (at most four) following it in the small slots.
    void PlaceBattlefields();
    void ShowChosenName();
    void ShowOptions();
    std::u16string* FocusedText(int& nTextID) override;
    void HandleChar(char16_t ch);
    void HandleButtonDown(const CPt2i& pt);
    void HandleButtonUp(const CPt2i& pt);
    void Create();

    std::u16string m_strPlayerName;
    std::u16string m_strSessionName;
    std::u16string m_strPort;
    std::u16string m_strMoney;
    CMultiplayerGameInfo m_GameInfo;
    std::vector<std::string> m_fieldNames;
    int m_nChosenField = -1;
    int m_nLastField = -1;
    int m_nOptionA = 0;
    int m_nOptionB = 1;
    std::set<int> m_pressed;
};
