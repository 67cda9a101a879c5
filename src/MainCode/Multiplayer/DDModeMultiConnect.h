// CDDModeMultiConnect: mode 16, the first network screen: the player's name, the host address and
// port, the search for hosted games, the chosen game's description; Join, Host or back.
#pragma once

#include "MainCode/Multiplayer/DDModeMultiScreen.h"
#include "MainCode/Multiplayer/MultiplayerGameInfo.h"
#include "Platform/NetAddress.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

class CMultiPlayerInfoList;

// A game of the list as the search found it.
struct SMultiListedGame {
    CMultiplayerGameInfo m_GameInfo;
    CNetAddress m_HostAddress;
    std::u16string m_strSessionName;
};

class CDDModeMultiConnect : public CDDModeMultiScreen {
public:
    // Sprite ids.
    static constexpr int BACK_BUTTON = 0;
    static constexpr int ADDRESS_BOX = 1;
    static constexpr int PORT_BOX = 2;
    static constexpr int NAME_BOX = 3;
    static constexpr int JOIN_BUTTON = 4;
    static constexpr int HOST_BUTTON = 5;
    static constexpr int SEARCH_BUTTON = 6;
    static constexpr int UP_ARROW = 7;
    static constexpr int DOWN_ARROW = 8;
    static constexpr int FIRST_ENTRY = 9;
    static constexpr int MINIMAP = 110;
    // Text ids.
    static constexpr int TEXT_SEARCHING = 3;
    static constexpr int TEXT_ADDRESS = 7;
    static constexpr int TEXT_PORT = 8;
    static constexpr int TEXT_NAME = 9;
    static constexpr int TEXT_MONEY = 115;
    static constexpr int TEXT_OPTION_A = 117;
    static constexpr int TEXT_OPTION_B = 120;
    static constexpr int TEXT_CARET = 121;
    // Six games are seen at a time, a hundred listed at most.
    static constexpr int VISIBLE_ENTRIES = 6;
    static constexpr int MAX_GAMES = 100;
    static constexpr uint32_t SEARCH_MS = 10000;

    // Takes the command line's request (name, address, port) when one is handed over.
    explicit CDDModeMultiConnect(std::unique_ptr<CModeTransition> pPrevious);

    HRESULT Init() override;
    bool SetNextMode(int nNextMode) override;
    MSG_RESULT SpecificHandleMessage(WINDOW_HANDLE hWindow, uint32_t nMessage, MSG_WPARAM wParam,
                                     MSG_LPARAM lParam) override;

    // Searches for nWaitMs (the screen drawn once first when bShowWait), then lists the answering
    // games; no game is chosen afterwards.
    void RefreshGameList(bool bShowWait, uint32_t nWaitMs);
    // The position of the visible list slot 0 to 5.
    CPt2i GetEntryPosition(int nSlot) const;
    // The joining player's block for the lobby: the chosen game, the name, the host's address.
    bool FillSessionBlock(CMultiPlayerInfoList& block) const;

    int GetGameCount() const { return m_nGameCount; }
    const SMultiListedGame* GetListedGame(int i) const
    {
        return i >= 0 && i < int(m_games.size()) ? m_games[size_t(i)].get() : nullptr;
    }
    int GetFirstVisible() const { return m_nFirstVisible; }
    int GetChosenEntry() const { return m_nChosenEntry; }
    bool IsDirectPlayMissing() const { return m_bNoDirectPlay; }
    const std::u16string& GetPlayerName() const { return m_strPlayerName; }
    const std::u16string& GetHostAddress() const { return m_strHostAddress; }
    const std::u16string& GetPort() const { return m_strPort; }

private:
    void BuildScreen();
    void BuildLabels();
    void ShowGameInfo();
    void ClearGameInfo();
    void HideList();
    void SetJoinEnabled(bool bEnabled);
    std::u16string* FocusedText(int& nTextID) override;
    void HandleChar(char16_t ch);
    void HandleButtonDown(const CPt2i& pt);
    void ChooseEntryAt(const CPt2i& pt);
    void HandleButtonUp(const CPt2i& pt);
    void ScrollList(int nStep);
    void OpenMessageBox(const char* pszTextKey, const CPt2i& ptText);
    const SMultiListedGame* GetChosenGame() const;

    std::u16string m_strHostAddress;
    std::u16string m_strPort;
    std::u16string m_strPlayerName;
    // The listed games in list order (entry i is sprite 9 + i).
    std::vector<std::unique_ptr<SMultiListedGame>> m_games;
    int m_nGameCount = 0;
    int m_nFirstVisible = -1;
    int m_nChosenEntry = -1;
    bool m_bNoDirectPlay = false;
    // Buttons pressed by the last button-down.
    std::set<int> m_pressed;
};
