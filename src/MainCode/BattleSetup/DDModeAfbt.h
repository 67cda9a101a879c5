// CDDModeAfbt: the after-battle mode (mode 7): the fought battle applied to its persons, reward stars
// turned into promotions, the spoils, the statistics pages and the road on by the engagement's kind.
#pragma once

#include <memory>
#include <string>

#include "DataStructures/UIntMap.h"
#include "Engine/DDSpriteList.h"
#include "MainCode/BattleSetup/BattleResultInfo.h"
#include "MainCode/Persons/SpecialItemList.h"
#include "MainCode/Shell/DDMode.h"
#include "Math/IntList.h"
#include "Math/Pt2i.h"

class CCampaignData;
class CMultiSetupPlayerProfile;
class CPerson;
class CWrldBattleResult;

class CDDModeAfbt : public CDDMode {
public:
    // Pages: the local army, the allied army, the first and the second hostile army.
    static constexpr int PAGE_LOCAL = 2;
    static constexpr int PAGE_ALLY = 3;
    static constexpr int PAGE_ENEMY = 4;
    static constexpr int PAGE_SECOND_ENEMY = 5;
    static constexpr int PAGE_COUNT = 4;
    static constexpr int DIVISION_COUNT = CBattleResultInfo::DIVISION_COUNT;
    // Each full 5000 points of the local army's score earn a reward star, five at most.
    static constexpr int SCORE_PER_STAR = 5000;
    static constexpr int MAX_STARS = 5;
    static constexpr int MAX_SPOILS = 5;
    // Sprite ids.
    static constexpr int OK_BUTTON_ID = 1;
    static constexpr int FIRST_TAB_ID = 2;
    static constexpr int FIRST_PORTRAIT_ID = 13;
    static constexpr int LAST_PORTRAIT_ID = 113;
    static constexpr int FIRST_LOST_MARKER_ID = 8517;
    static constexpr int LAST_LOST_MARKER_ID = 8617;
    static constexpr int FIRST_STAR_ID = 25477;
    static constexpr int FIRST_SPOILS_ID = 25483;
    // The highest title rank a promotion reaches.
    static constexpr int MAX_TITLE_RANK = 5;
    static constexpr const char* REWARD_DIALOG_KEY = "LOCALTEXT_VRS_AFBT_CONFIRM_REWARD";

    // Sprite id of the portrait of division n on a page (2 to 5).
    static int PortraitID(int nPage, int n) { return FIRST_PORTRAIT_ID + (nPage - PAGE_LOCAL) * DIVISION_COUNT + n; }

    explicit CDDModeAfbt(std::unique_ptr<CModeTransition> pPrevious);
    ~CDDModeAfbt() override;

    bool SetNextMode(int nNextMode) override;
    MSG_RESULT SpecificHandleMessage(WINDOW_HANDLE hWindow, uint32_t nMessage, MSG_WPARAM wParam,
                                     MSG_LPARAM lParam) override;
    // The base's frame step, after which the shown page's tab is pressed again.
    HRESULT SpecificAction() override;
    int HandleDialogClosing(CDDDialog* pDialog) override;
    void Release() override;

    // The mode's next step after OK, by the engagement's kind: the persons file for a campaign
    // battle first, then the next mode. False when the mode could not be asked for.
    bool Continue();
    // Where OK leads after a battle of the kind: 0 the main menu, 1 the world map, 2 the two-player
    // connection, 3 (the opening battle of a new campaign) the world map starting it; -1 for others.
    static int GetNextModeForKind(int nKind);
    // The reward stars a local score earns.
    static int CountRewardStars(int nScore);
    // The world map's battle result: every member in its declaration order.
    void FillWorldResult(CWrldBattleResult& result) const;
    // The campaign battle's persons, written atomically to the file of m_nPersonListFileID; false
    // (logged) when the write failed. An id naming no file writes nothing and succeeds.
    bool WriteBattlePersons() const;
    // The items of fallen persons of both sides (two-player battles only): spoils when the field
    // was held, else every such item ownerless. Draws from the main stream only to pick spoils.
    void DistributeFallenItems();
    // The general of a local division, when alive and promotable; null otherwise.
    CPerson* GetLocalGeneral(int nDivision) const;
    // The campaign remembers the battle: its last-battle-won flag (m_bExtraFlag), and the battle's
    // mission index (m_nExtraValue2) becomes the current one (m_nExtraValue1, -1 for none).
    static void NoteBattleInCampaign(CCampaignData& campaign, bool bWon);
    // Raises a general's title rank by one, up to the highest: false when he was at it already.
    static bool Promote(CPerson& person);

    // --- The two-player profile and the network handler (DDModeAfbtNet.cpp) ---
    // The profile read from its file (a two-player battle only); the mode owns it.
    void CreatePlayerProfile(const char* pszPath = nullptr);
    // The profile takes the battle: the living local generals with a division result, the score (never below
    // 0), a battle won or lost, the played flag; then it is saved atomically. False when it could not be saved.
    bool UpdatePlayerProfile(const char* pszPath = nullptr);
    CMultiSetupPlayerProfile* GetPlayerProfile() const { return m_pProfile.get(); }
    // Network thread: the new host notes itself; a player who left leaves the result's player block.
    HRESULT HandleNetMessage(void* pvContext, uint32_t dwMessageId, void* pMessage) override;
    // --- end of the two-player profile ---

    const CBattleResultInfo& GetResult() const { return m_Result; }
    CBattleResultInfo& GetResult() { return m_Result; }
    CCampaignData* GetCampaign() const { return m_Result.m_pCampaign; }
    int GetRewardStars() const { return m_nRewardStars; }
    int GetCurrentPage() const { return m_nCurrentPage; }
    const CSpecialItemList& GetSpoils() const { return m_Spoils; }
    int GetHoverDivision(int nPage) const { return m_nHoverDiv[nPage - PAGE_LOCAL]; }
    int GetHighlightID() const { return m_nHighlightID; }

protected:
    // The screen's parts that the screen class supplies.
    virtual void BuildDivisionPages() = 0;
    virtual void ShowPage(int nPage, bool bShow) = 0;
    virtual void ShowDivisionDetail(int nPage, int nDivision, bool bShow) = 0;
    virtual void ShowPersonInfo(CPerson* pPerson);
    // The portrait's title-rank star, family icon and skill grade as child sprites.
    virtual void UpdatePortraitIcons(CDDSprite* pPortrait, CPerson& person) = 0;

    // Counts the battle as won or lost in every general's career record.
    void CountBattleForGenerals();
    // The army tallies applied to their persons, the local army first.
    void ApplyResultsToPersons();
    // Frees the battle's generated captains, which the record owns.
    void FreeCaptains();
    // Loads the first campaign of the start list for a two-player battle; null when there is none.
    static CCampaignData* LoadCampaignFromMasterList(int nCampaignID);

    // The army results and generals of a page (2 to 5).
    const CArmyBattleResults* GetPageResult(int nPage) const;
    const int* GetPageGeneralIDs(int nPage) const;
    const CPersonList* GetPageGenerals(int nPage) const;
    const CIntList* GetPageDivisions(int nPage) const;
    bool HasPage(int nPage) const;

    // Mouse.
    void OnMouseMove(const CPt2i& pt);
    void OnLeftDown(const CPt2i& pt);
    void OnLeftUp(const CPt2i& pt);
    void OnRightDown(const CPt2i& pt);
    void ReturnStar();
    void DropStar(const CPt2i& pt);
    void SwitchPage(int nPage);

    CBattleResultInfo m_Result;
    bool m_bHasSecondEnemy = false;
    bool m_bHasAlly = false;
    int m_nCurrentPage = PAGE_LOCAL;
    int m_nPressedTab = -1;
    int m_nHoverDiv[PAGE_COUNT] = {-1, -1, -1, -1};
    int m_nRewardStars = 0;
    int m_nDraggedStarID = -1;
    CPerson* m_pRewardPerson = nullptr;
    CDDSprite* m_pRewardPortrait = nullptr;
    CPt2i m_ptStarOrigin;
    // The reward stars still to give, the spoils icons and the local portraits stars drop on.
    CDDSpriteList m_Stars;
    CDDSpriteList m_SpoilsIcons;
    CDDSpriteList m_LocalPortraits;
    int m_nHighlightID = -1;
    CUIntMap m_HighlightGroups;
    CSpecialItemList m_Spoils;
    bool m_bReleased = false;
    std::unique_ptr<CMultiSetupPlayerProfile> m_pProfile;
};

// Registers the mode factory's constructor for mode 7.
void AFBT_RegisterAfterBattleMode();
