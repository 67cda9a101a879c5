// The lobby's saved player profile (army, money, bonus, settings) and the computer players' armies.
#include "MainCode/Multiplayer/DDModeMultiSetup.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "Engine/TextBlock.h"
#include "MainCode/Dialogs/DDDlgClickableImage.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/Shell/FrontEnd.h"
#include "System/Log.h"

namespace {

constexpr const char* PROFILE_DATA_FOLDER = "data\\cmn";
constexpr int PROFILE_BONUS_FONT = 28;

// Widening character by character is enough, since std::to_string yields only digits and a minus
// sign for an int.
std::u16string ProfileNumber(int n)
{
    const std::string text = std::to_string(n);
    return std::u16string(text.begin(), text.end());
}

} // namespace

// Moves the saved profile into the lobby: generals, money, pending bonus, then clan, team and
// colour. It needs the local player's record, so it does nothing before that exists. Pool and rows
// are filled after the clan and colour are settled, and the others are told last.
void CDDModeMultiSetup::LoadPlayerProfile()
{
    if (!m_pLocalPlayer || !m_pPlayerProfile) return;
    m_pPlayerProfile->Load(FILE_GetFileName(PROFILE_FILE_ID).c_str());
    CMultiSetupPlayerProfile& profile = *m_pPlayerProfile;
    {
        std::lock_guard<std::recursive_mutex> armies(m_csArmies);
        // The lobby takes the generals over from the profile; a damaged profile's thirteenth and later
        // generals have no holder and are left out.
        int nTaken = 0;
        for (CPerson* pGeneral : profile.m_Army) {
            if (!pGeneral) continue;
            // Null entries are not counted. With twelve holders the thirteenth general sees a
            // count of 12 and is deleted here, since neither list will own it afterwards.
            if (nTaken++ >= MAX_GENERALS) {
                LOG_Write(LOG_LEVEL_ERROR, "lobby: the profile's general %d left out: an army holds %d\n",
                          pGeneral->m_nId, MAX_GENERALS);
                delete pGeneral;
                continue;
            }
            m_Army.Add(pGeneral);
        }
        // Only the pointers are dropped: the kept generals now belong to m_Army and the surplus
        // ones are already deleted, so deleting through this list would free them twice.
        profile.m_Army.Clear(false);
        RebaseGeneralIds();
        for (CPerson* pGeneral : m_Army) PlaceGeneral(pGeneral);
        // The commander is chosen after the ids are rebased and the generals placed, so the id
        // handed on is the one the general now has. An empty first holder gives -1, no commander.
        const CPerson* pFirst = GetGeneralInHolder(0);
        SetCommander(pFirst ? pFirst->m_nId : -1);
    }
    // A stored -1 stands for no amount, and the lobby's own money then stays.
    if (profile.m_nMoney != -1) m_nMoney = profile.m_nMoney;
    // The bonus is shown before it is zeroed, then paid once: 500 with a bonus of 200 becomes 700,
    // and clearing the amount and the flag keeps this profile object from paying it again.
    if (profile.m_bBonusPending) {
        ShowBonus(profile.m_nBonusGold);
        m_nMoney += profile.m_nBonusGold;
        profile.m_nBonusGold = 0;
        profile.m_bBonusPending = 0;
    }
    ShowMoney();
    {
        std::lock_guard<std::recursive_mutex> players(m_csPlayers);
        if (CMultiPlayerInfo::IsValidClan(profile.m_nClan)) m_pLocalPlayer->m_nClan = profile.m_nClan;
        if (profile.m_nTeam == 0 || profile.m_nTeam == 1) m_pLocalPlayer->m_nTeam = profile.m_nTeam;
        if (profile.m_nColour >= 0 && profile.m_nColour < COLOUR_COUNT) {
            // When the saved colour is taken, the search moves on to the next free one. The old
            // colour leaves m_UsedColours and the new one enters, so the list stays in step with
            // the player's record.
            const int nColour = NextFreeColour(profile.m_nColour);
            if (nColour != m_pLocalPlayer->m_nColour) {
                m_UsedColours.remove(m_pLocalPlayer->m_nColour);
                m_pLocalPlayer->m_nColour = nColour;
                m_UsedColours.push_back(nColour);
            }
        }
    }
    FillPool();
    RefreshPlayerRows();
    bool bOthers = false;
    {
        std::lock_guard<std::recursive_mutex> players(m_csPlayers);
        bOthers = m_ConnectedPlayers.GetCount() > 1;
    }
    if (bOthers) SendHumanPlayers(-1);
}

void CDDModeMultiSetup::ShowBonus(int nBonus)
{
    auto pBox = std::make_unique<CDDDlgClickableImage>("images\\wrld\\dlgDivInfo_bkgnd_DlgNotEnoughGold.bmp",
                                                       CPt2i(213, 171));
    pBox->NewText(CDDDlgClickableImage::TEXT_ID, FRONTEND_GetTextBlock("LOCALTEXT_MULTISETUP_RECEIVED_BONUS_GOLD"),
                  CPt2i(50, 50));
    pBox->NewText(CDDDlgClickableImage::TEXT_ID + 1,
                  FRONTEND_GetTextBlock("LOCALTEXT_MULTISETUP_RECEIVED_BONUS_GOLD_LABEL"), CPt2i(50, 120));
    pBox->NewText(CDDDlgClickableImage::TEXT_ID + 2, PROFILE_BONUS_FONT, ProfileNumber(nBonus).c_str(),
                  CPt2i(125, 120));
    NewDialog(std::move(pBox));
}

// Copies the lobby's state into the profile and writes it. False means either that there was
// nothing to save from or that the write failed; only the latter is logged.
bool CDDModeMultiSetup::SavePlayerProfile()
{
    if (!m_pPlayerProfile || !m_pLocalPlayer) return false;
    CMultiSetupPlayerProfile& profile = *m_pPlayerProfile;
    // Cleared before the write so that the next load does not pay out a bonus already received.
    profile.m_bBonusPending = 0;
    {
        std::lock_guard<std::recursive_mutex> players(m_csPlayers);
        profile.m_nClan = m_pLocalPlayer->m_nClan;
        profile.m_nColour = m_pLocalPlayer->m_nColour;
        profile.m_nTeam = m_pLocalPlayer->m_nTeam;
        // Clans are gathered from connected players on another team than the local one; computer
        // opponents are not included.
        for (const auto& pPlayer : m_ConnectedPlayers)
            if (pPlayer && pPlayer->m_nTeam != m_pLocalPlayer->m_nTeam) profile.m_OpponentClans.push_back(pPlayer->m_nClan);
    }
    profile.m_nMoney = m_nMoney;
    profile.m_nCommander = m_nCommanderId;
    bool bSaved = false;
    {
        std::lock_guard<std::recursive_mutex> armies(m_csArmies);
        // The profile lends the lobby's generals for the write: they stay the lobby's.
        profile.m_Army.Clear(true);
        profile.m_Army = m_Army;
        bSaved = profile.Save(FILE_GetFileName(PROFILE_FILE_ID).c_str());
        // Must run whether or not the write succeeded. Otherwise the profile would still hold the
        // lobby's generals and delete them at its next Clear(true).
        profile.m_Army.Clear(false);
    }
    if (!bSaved)
        LOG_Write(LOG_LEVEL_ERROR, "lobby: the player profile %s was not written\n",
                  FILE_GetFileName(PROFILE_FILE_ID).c_str());
    return bSaved;
}

// Tops an army up to MAX_GENERALS with random generals and keeps those already in it. An invalid
// slot, a starting money of zero or less, or a human in the slot leaves the army untouched.
void CDDModeMultiSetup::FillComputerArmy(int nSlot, CPersonList& army)
{
    if (nSlot < 0 || nSlot >= SLOT_COUNT || m_SessionInfo.m_GameInfo.m_nStartingMoney <= 0) return;
    // A slot a human holds gets that human's army, never a random one.
    if (HasHumanInSlot(nSlot)) return;
    int nCommander = -1;
    while (army.size() < static_cast<size_t>(MAX_GENERALS)) {
        // The new id is one above the highest present, and never below the slot's first id. An
        // empty army starts at nSlot * SLOT_ID_RANGE and the next general gets that plus one,
        // which keeps ids distinct within the slot's block.
        int nId = nSlot * SLOT_ID_RANGE;
        for (const CPerson* pGeneral : army)
            if (pGeneral) nId = std::max(nId, pGeneral->m_nId + 1);
        auto pGeneral = std::make_unique<CPerson>(true);
        pGeneral->m_nId = nId;
        if (!pGeneral->GenerateRandom(nId, PROFILE_DATA_FOLDER, nullptr, nullptr, -1, false, nullptr, -1, -1, nullptr))
            LOG_Write(LOG_LEVEL_WARNING, "lobby: computer general %d without a name\n", nId);
        // Set again after GenerateRandom so that the general carries nId whatever that call did. A
        // failed generation is only logged and the general still joins; without an addition the
        // loop would not move towards its end.
        pGeneral->m_nId = nId;
        pGeneral->SetJobFlag(JOB_GENERAL);
        // The first general made here has no lord (-1) and becomes the lord of all those made
        // after it.
        pGeneral->m_nLordId = nCommander;
        if (nCommander == -1) nCommander = nId;
        pGeneral->SetUnitType(nSlot == 0 ? 2 : 3);
        pGeneral->SetSoldierCount(COMPUTER_SOLDIERS);
        army.Add(pGeneral.release());
    }
}
