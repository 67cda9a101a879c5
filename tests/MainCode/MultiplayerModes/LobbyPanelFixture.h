// The lobby without a session: its rows and army panel on a static scene, a local player in a slot,
// another human when a test needs one (sends are then stamped in the acknowledgement state), and a
// first campaign with generals of clans 12 and 9.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Engine/DDStaticScene.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Multiplayer/DDModeMultiSetup.h"
#include "MainCode/Multiplayer/MultiPlayerInfoList.h"
#include "MainCode/Multiplayer/NetMessageCatalogue.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/ShellFixture.h"

class CPanelLobby : public CDDModeMultiSetup {
public:
    using CDDModeMultiSetup::CDDModeMultiSetup;
    void BuildPanels()
    {
        SetScene(std::make_unique<CDDStaticScene>());
        for (int c = 0; c < COLOUR_COUNT; ++c)
            GetScene()->NewImageSet("images\\multisetup\\multisetup_icon_CivColorGeneric.bmp", IMAGES_FIRST_COLOUR + c,
                                    1, 1, nullptr, false);
        GetScene()->NewImageSet("images\\multisetup\\multisetup_icon_ready.bmp", IMAGES_READY, 1, 1, nullptr, true);
        GetScene()->NewImageSet("images\\multisetup\\multisetup_icon_NotReady.bmp", IMAGES_NOT_READY, 1, 1, nullptr,
                                true);
        GetScene()->NewCmb3("images\\multiconnect\\multiconnect_btn_HostJoin.bmp", 0, READY_BUTTON, 730, 732, 1, true);
        GetScene()->NewText(TEXT_MONEY, 0, u"", CPt2i(220, 400));
        BuildPlayerRows();
        BuildArmyPanel();
    }
};

class LobbyPanelTest : public CShellTest {
protected:
    static constexpr int STARTING_MONEY = 5000;
    // Holders are 60 x 80: holder k at (57 + 65 (k mod 6), 430 + 90 (k div 6)).
    static CPt2i HolderPoint(int k) { return CPt2i(57 + 65 * (k % 6) + 30, 430 + 90 * (k / 6) + 40); }

    void SetUp() override
    {
        CShellTest::SetUp();
        ASSERT_TRUE(WritePicture("images/wrld/dlgCityMain_icon_PortraitHolder.bmp", 60, 80, 0x00404040));
        // A tiny portrait holds two cells side by side, as the game's do.
        ASSERT_TRUE(WritePicture("images/cmn/portraits/cmn_icon_Portrait0Tiny.bmp", 120, 80, 0x00806040));
        ASSERT_TRUE(WriteButtonPicture("images/wrld/dlgCityMain_btn_PortraitHolder_NewGeneral.bmp", 40, 40, 0x00505050));
        ASSERT_TRUE(WriteButtonPicture("images/multiconnect/multiconnect_btn_HostJoin.bmp", 60, 30, 0x00505050));
        for (const char* pszArrow : {"multiconnect_btn_arrow_right", "multiconnect_btn_arrow_left"})
            ASSERT_TRUE(WriteButtonPicture(std::string("images/multiconnect/") + pszArrow + ".bmp", 20, 20, 0x00505050));
        m_campaign = std::make_unique<CCampaignData>(1);
        for (int nClan : {CDDModeMultiSetup::CLAN_A, CDDModeMultiSetup::CLAN_B}) {
            auto* pClan = new CNation();
            pClan->m_nId = nClan;
            pClan->m_nCapitalId = 100 + nClan;
            m_campaign->m_NationList.Add(pClan);
        }
    }
    void TearDown() override
    {
        m_pLobby.reset();
        m_campaign.reset();
        CShellTest::TearDown();
    }
    // A lobby in the slot, as host or joiner, its panels built; with bOtherHuman the other slot holds a
    // connected player.
    void Open(int nSlot, bool bHost, bool bOtherHuman = false)
    {
        auto pBlock = std::make_unique<CMultiPlayerInfoList>();
        pBlock->m_GameInfo.m_nStartingMoney = STARTING_MONEY;
        pBlock->m_bIsHost = bHost;
        m_pLobby = std::make_unique<CPanelLobby>(std::make_unique<CModeTransition>(std::move(pBlock)));
        m_pLobby->BuildPanels();
        auto pLocal = std::make_shared<CMultiPlayerInfo>();
        pLocal->m_nSlot = nSlot;
        pLocal->m_nPlayerId = 1;
        pLocal->m_nColour = 0;
        m_pLobby->m_UsedColours.push_back(0);
        m_pLobby->m_pLocalPlayer = pLocal;
        m_pLobby->m_ConnectedPlayers.InsertSorted(pLocal);
        if (bOtherHuman) {
            auto pOther = std::make_shared<CMultiPlayerInfo>();
            pOther->m_nSlot = 1 - nSlot;
            pOther->m_nPlayerId = 2;
            pOther->m_nColour = 1;
            pOther->m_nTeam = 1;
            m_pLobby->m_UsedColours.push_back(1);
            m_pLobby->m_ConnectedPlayers.InsertSorted(pOther);
        }
        m_pLobby->m_pCampaign = m_campaign.get();
        m_pLobby->FillPool();
        m_pLobby->RefreshPlayerRows();
    }
    // A historical adult of the campaign whose price (total military skill) is 5 x nSkill + 10.
    CPerson* AddCampaignPerson(int nId, int nClan, int nSkill)
    {
        auto* pPerson = new CPerson(false);
        pPerson->m_nId = nId;
        pPerson->m_nNationId = nClan;
        pPerson->m_bHistorical = 1;
        pPerson->m_nBirthYear = PERSON_DEFAULT_YEAR - 30;
        pPerson->m_wstrName = u"Gen";
        for (int8_t* p : {&pPerson->m_Abilities.m_nAshigaruSkill, &pPerson->m_Abilities.m_nSamuraiSkill,
                          &pPerson->m_Abilities.m_nArcherSkill, &pPerson->m_Abilities.m_nCavalrySkill,
                          &pPerson->m_Abilities.m_nRifleSkill})
            *p = static_cast<int8_t>(nSkill);
        pPerson->m_nLeadership = 10;
        pPerson->SetTotalMilitarySkill(-1);
        pPerson->m_nUnitType = 3;
        pPerson->SetSoldierCount(80);
        m_campaign->m_PersonList.Add(pPerson);
        return pPerson;
    }
    // Hires the campaign person and closes the sheet that opens on him.
    CPerson* Hire(int nId)
    {
        const size_t nBefore = m_pLobby->m_Army.size();
        m_pLobby->HireGeneral(nId);
        if (m_pLobby->m_Army.size() == nBefore) return nullptr;
        m_pLobby->CloseDialog();
        CPerson* pHired = nullptr;
        for (CPerson* p : m_pLobby->m_Army) pHired = p;
        return pHired;
    }
    int Holder(const CPerson* pGeneral) const { return m_pLobby->GetHolderOf(*pGeneral); }

    std::unique_ptr<CCampaignData> m_campaign;
    std::unique_ptr<CPanelLobby> m_pLobby;
};
