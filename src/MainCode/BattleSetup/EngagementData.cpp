// CEngagementData: one battle before it is fought.
#include "MainCode/BattleSetup/EngagementData.h"

#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Campaign/CampaignData.h"

// Holds the description of one battle while it passes between modes: Reset gives the empty state,
// SetEqualTo copies a whole record, and TakeOwnership and the Release methods move the two heavy
// objects in and out. Code that uses the record goes through the raw campaign and battlefield
// pointers, while the private owning pointers decide who deletes the objects. The two sets agree
// after TakeOwnership but can differ after a copy, a release or a Reset.
CEngagementData::CEngagementData()
{
    Reset();
}

CEngagementData::~CEngagementData() = default;

// The owning pointers are left alone: an owned campaign or battlefield lives on until it is
// released, replaced or destroyed with the record, though the raw pointers are null.
void CEngagementData::Reset()
{
    m_nNumArmies = 0;
    m_nEngagementKind = KIND_MAIN_MENU;
    m_nPersonListFileID = -1;
    m_nTerrainID = -1;
    m_nWeather = -1;
    for (int i = 0; i < SIDE_COUNT; ++i) {
        m_nLordIDs[i] = -1;
        m_nDeployDirs[i] = -1;
        m_Facings[i].SetAngle(0.0f);
        m_nNationIDs[i] = -1;
        m_eCivilizations[i] = -1;
        m_nMorales[i] = 50;
        m_nNationColors[i] = 0;
        m_nNationFlagIDs[i] = 0;
    }
    m_SidePlayers.Reset();
    m_strBattlefieldName = CMyString();
    m_bCastleEngagement = 0;
    m_nCastleRef = -1;
    m_nCastleID = -1;
    m_nEngagementExtra = 0;
    m_StrengthBefore.Clear();
    m_TroopsBefore.Clear();
    m_Players.Reset();
    m_pCampaign = nullptr;
    m_pBattlefield = nullptr;
}

void CEngagementData::SetEqualTo(const CEngagementData& other)
{
    if (&other == this) return;
    m_nNumArmies = other.m_nNumArmies;
    m_nTerrainID = other.m_nTerrainID;
    m_nPersonListFileID = other.m_nPersonListFileID;
    m_SidePlayers = other.m_SidePlayers;
    m_nWeather = other.m_nWeather;
    m_nEngagementKind = other.m_nEngagementKind;
    for (int i = 0; i < SIDE_COUNT; ++i) {
        m_Facings[i].SetAngle(other.m_Facings[i].GetAngle());
        m_nDeployDirs[i] = other.m_nDeployDirs[i];
        m_nMorales[i] = other.m_nMorales[i];
        m_nNationIDs[i] = other.m_nNationIDs[i];
        m_eCivilizations[i] = other.m_eCivilizations[i];
        m_nLordIDs[i] = other.m_nLordIDs[i];
        m_nNationColors[i] = other.m_nNationColors[i];
        m_nNationFlagIDs[i] = other.m_nNationFlagIDs[i];
    }
    m_strBattlefieldName = other.m_strBattlefieldName;
    m_bCastleEngagement = other.m_bCastleEngagement;
    m_nCastleID = other.m_nCastleID;
    m_nCastleRef = other.m_nCastleRef;
    m_nEngagementExtra = other.m_nEngagementExtra;
    m_Players.SetEqualTo(other.m_Players);
    m_StrengthBefore = other.m_StrengthBefore;
    m_TroopsBefore = other.m_TroopsBefore;
    // The copy only borrows both objects, so it must not use them once their owner has deleted
    // them.
    m_pCampaign = other.m_pCampaign;
    m_pBattlefield = other.m_pBattlefield;
}

void CEngagementData::TakeOwnership(std::unique_ptr<CCampaignData> pCampaign, std::unique_ptr<CBattlefield> pBattlefield)
{
    // Assigning deletes whatever the record owned before. The raw pointers are read from the
    // owners afterwards, as the moved-from parameters are null by then.
    m_pOwnedCampaign = std::move(pCampaign);
    m_pOwnedBattlefield = std::move(pBattlefield);
    m_pCampaign = m_pOwnedCampaign.get();
    m_pBattlefield = m_pOwnedBattlefield.get();
}

std::unique_ptr<CCampaignData> CEngagementData::ReleaseCampaign()
{
    // m_pCampaign keeps pointing at the campaign, valid for as long as the new owner keeps it. A
    // second call returns null.
    return std::move(m_pOwnedCampaign);
}

std::unique_ptr<CBattlefield> CEngagementData::ReleaseBattlefield()
{
    return std::move(m_pOwnedBattlefield);
}
