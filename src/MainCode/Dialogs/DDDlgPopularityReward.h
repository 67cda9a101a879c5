// CDDDlgPopularityReward: the player hands out the clan's civil rewards: its officials as a tree of portraits
// (the head, his second, the others on pages of six), the rewards as medals dragged onto portraits. Each reward
// gives its person 100 popularity at once and costs the clan 100 of its fund; one a person, never the head.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "Engine/DDDialog.h"
#include "MainCode/Dialogs/BoxTexts.h"
#include "Math/IntList.h"

class CCampaignData;
class CDDCmb;
class CPerson;
class CPersonList;

constexpr int DIALOG_ID_POPULARITY_REWARD = 40;

class CDDDlgPopularityReward : public CDDDialog {
public:
    static constexpr const char* BACKGROUND = "images\\wrld\\dlgPopularityReward_bkgnd.bmp";
    static constexpr int OK_BUTTON_ID = 0;
    static constexpr int TITLE_TEXT_ID = 0;
    static constexpr int FIRST_MEDAL_ID = 400009;
    static constexpr int MAX_MEDALS = 10;
    static constexpr int NEXT_ARROW_ID = 400020;
    static constexpr int PREV_ARROW_ID = 400021;
    static constexpr int VLINE_ID = 400022;
    static constexpr int HLINE_ID = 400023;
    static constexpr int LONG_HLINE_ID = 400024;
    static constexpr int ICON_SET_BASE = 60000;
    static constexpr int ICON_SPRITE_BASE = 1000000;
    static constexpr int PER_PAGE = 6;
    static constexpr int SHOWN_LAYER = 10;
    static constexpr int HIDDEN_LAYER = 9;
    static constexpr int POINTS_EACH = 100;
    // Person ids above this would run into the next range of ids: such persons are left out (logged).
    static constexpr int MAX_PERSON_ID = 50000;
    static constexpr int JOB_HEAD = 16;
    static constexpr int JOB_SECOND = 64;

    // The rewards to give (the fund / 100) and the candidates; only the officials are shown, in the order the
    // head (the last with job 16), then the last with jobs 64, 0x4000, 256, 512 and 1024, then every job 32.
    // The campaign (may be null) resolves the persons when a medal is dropped and for their sheets.
    CDDDlgPopularityReward(int nRewards, const CPersonList& persons, CCampaignData* pCampaign);

    // The ids of the persons shown, in display order.
    static std::vector<int> ChooseShown(const CPersonList& persons);
    // The person whose portrait the sprite id is: -1 for any other id.
    static int PersonOfPortrait(int nSpriteID);
    // The page after (or before) the page among the pages, going round.
    static int TurnPage(int nPage, int nPages, bool bNext);

    void SetPage(int nPage);
    int GetPage() const { return m_nPage; }
    int GetPages() const { return m_nPages; }
    int GetMedalCount() const;
    const std::vector<int>& GetShownIds() const { return m_ShownIds; }
    const CBoxKeys& GetKeys() const { return m_Keys; }

    MSG_RESULT SpecificHandleMessage(WINDOW_HANDLE hWnd, uint32_t nMessage, MSG_WPARAM wParam, MSG_LPARAM lParam,
                                     bool& bPassOn) override;

    int m_nRewards = 0;
    int m_nPage = 0;
    int m_nPages = 1;
    CDDSprite* m_pDraggedReward = nullptr;
    CPt2i m_ptDragStart;
    std::map<int, int> m_mapPersonPage;
    uint8_t m_bOnePerPerson = 1;
    CIntList m_lstRewarded;
    CCampaignData* m_pCampaign = nullptr;

private:
    void Build(const CPersonList& persons);
    void AddPerson(CPerson& person, const CPt2i& pt, int nPage);
    // The sprite at the point, or the portrait that carries it.
    CDDSprite* PortraitAt(const CPt2i& pt) const;
    CPerson* FindShown(int nPersonId) const;
    void DropReward(const CPt2i& pt);
    void Tell(const char* pszKey);

    std::vector<int> m_ShownIds;
    // The head and his second stand on every page.
    std::vector<int> m_FixedIds;
    std::map<int, CPerson*> m_Persons;
    std::array<CDDSprite*, MAX_MEDALS> m_Medals{};
    CDDCmb* m_pOkButton = nullptr;
    CPt2i m_ptPress;
    CBoxKeys m_Keys;
};
