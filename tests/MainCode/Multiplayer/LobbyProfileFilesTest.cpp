// Saved player profiles written with the game's writer into the folder TORVASK_PROFILE_OUT names, for the
// lobby profile tool's test: a full one of slot 1's generals, an empty one, one whose two generals share an
// id once rebased, and one of 13 generals. Skipped without the variable.
#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <string>

#include "MainCode/Multiplayer/MultiSetupPlayerProfile.h"
#include "MainCode/Persons/Person.h"

namespace {

void AddGenerals(CMultiSetupPlayerProfile& profile, std::initializer_list<int> ids)
{
    for (int nId : ids) {
        auto* pPerson = new CPerson(true);
        pPerson->m_nId = nId;
        pPerson->m_nJob = JOB_GENERAL;
        profile.m_Army.Add(pPerson);
    }
}

TEST(LobbyProfileFiles, WritesTheToolsProfiles)
{
    const char* pszOut = std::getenv("TORVASK_PROFILE_OUT");
    if (!pszOut) GTEST_SKIP() << "TORVASK_PROFILE_OUT names no folder";
    const std::string folder = pszOut;

    CMultiSetupPlayerProfile full;
    AddGenerals(full, {50000, 50001, 50005});
    full.m_nCommander = 50000;
    full.m_nMoney = 1234;
    full.m_nBonusGold = 300;
    full.m_bBonusPending = 1;
    full.m_nWins = 2;
    full.m_nLosses = 1;
    full.m_nClan = 9;
    full.m_nTeam = 1;
    full.m_nColour = 4;
    full.m_OpponentClans.push_back(12);
    full.m_OpponentClans.push_back(22);
    ASSERT_TRUE(full.Save((folder + "/full.spp").c_str()));

    CMultiSetupPlayerProfile empty;
    ASSERT_TRUE(empty.Save((folder + "/empty.spp").c_str()));

    CMultiSetupPlayerProfile clash;
    AddGenerals(clash, {7, 50007});
    ASSERT_TRUE(clash.Save((folder + "/clash.spp").c_str()));

    CMultiSetupPlayerProfile many;
    AddGenerals(many, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    ASSERT_TRUE(many.Save((folder + "/many.spp").c_str()));
}

} // namespace
