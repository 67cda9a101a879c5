// CEngagementData: one battle before it is fought: the battlefield, up to four sides with their lords,
// clans, colours, morale and deployment edges, who controls each side, and the campaign it belongs to.
#pragma once

#include <cstdint>
#include <memory>

#include "DataStructures/MyString.h"
#include "DataStructures/UIntMap.h"
#include "MainCode/Campaign/PlayerList.h"
#include "MainCode/Multiplayer/MultiPlayerInfoList.h"
#include "Math/Orientation.h"
#include "MainCode/BattleSetup/RecordBase.h"

class CBattlefield;
class CCampaignData;

class CEngagementData : public CRecordBase {
public:
    static constexpr int SIDE_COUNT = 4;
    // Engagement kinds.
    static constexpr int KIND_MAIN_MENU = 0;
    static constexpr int KIND_CAMPAIGN = 1;
    static constexpr int KIND_MULTIPLAYER = 2;
    static constexpr int KIND_BRIEFING = 3;

    CEngagementData();
    // Deletes the campaign and the battlefield only while the record still owns them.
    ~CEngagementData() override;

    CEngagementData(const CEngagementData&) = delete;
    CEngagementData& operator=(const CEngagementData&) = delete;

    void Reset();
    // Copies every value; the campaign and the battlefield are shared by pointer, never copied, and
    // their ownership stays where it was.
    void SetEqualTo(const CEngagementData& other);

    // The builder hands the campaign and the battlefield to the record, which deletes them unless a
    // mode takes them over first; the raw pointers below are set to them.
    void TakeOwnership(std::unique_ptr<CCampaignData> pCampaign, std::unique_ptr<CBattlefield> pBattlefield);
    std::unique_ptr<CCampaignData> ReleaseCampaign();
    std::unique_ptr<CBattlefield> ReleaseBattlefield();

    int m_nNumArmies = 0;
    int m_nEngagementKind = KIND_MAIN_MENU;
    int m_nPersonListFileID = -1;
    int m_nTerrainID = -1;
    int m_nWeather = -1;
    int m_nLordIDs[SIDE_COUNT] = {};
    // Eight-point compass edge at which each side deploys: 0 north, 2 east, 4 south, 6 west.
    int m_nDeployDirs[SIDE_COUNT] = {};
    COrientation m_Facings[SIDE_COUNT];
    int m_nNationIDs[SIDE_COUNT] = {};
    int m_eCivilizations[SIDE_COUNT] = {};
    int m_nMorales[SIDE_COUNT] = {};
    CPlayerList m_SidePlayers;
    int m_nNationColors[SIDE_COUNT] = {};
    int m_nNationFlagIDs[SIDE_COUNT] = {};
    CMyString m_strBattlefieldName;
    // Carried through unchanged to the battle result.
    int m_bCastleEngagement = 0;
    int m_nCastleRef = -1;
    int m_nCastleID = -1;
    int m_nEngagementExtra = 0;
    // World army id -> strength and troop count when the engagement was launched.
    CUIntMap m_StrengthBefore;
    CUIntMap m_TroopsBefore;
    CMultiPlayerInfoList m_Players;
    CCampaignData* m_pCampaign = nullptr;
    CBattlefield* m_pBattlefield = nullptr;

private:
    std::unique_ptr<CCampaignData> m_pOwnedCampaign;
    std::unique_ptr<CBattlefield> m_pOwnedBattlefield;
};
