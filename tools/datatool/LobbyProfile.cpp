// datatool lobby profile: reads a saved player profile with the game's reader and prints its army's ids as
// the lobby rebases them for a slot, its money, bonus, results, clan, team, colour and opponents.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

#include "ArgParse.h"
#include "Commands.h"
#include "MainCode/Multiplayer/MultiSetupPlayerProfile.h"
#include "MainCode/Persons/Person.h"
#include "Math/IntList.h"
#include "Platform/PathResolver.h"
#include "System/File.h"

namespace {

// Checks a saved player profile and prints it on one line. RunLobbyProfile reads it with the
// game's reader; if that refuses, ExplainProfileRefusal reads the file a second time to find the
// part at fault. A profile that reads must also end where the file ends and pass CheckProfileArmy
// before PrintLobbyProfile shows it. The slot, -1 when none is given, runs through the checks and
// the printing and decides how the ids are shown.
constexpr const char* PROFILE_USAGE = "usage: datatool lobby profile FILE [SLOT]";
// A slot's generals have the ids slot x 50000 + n; the lobby holds 12 of them at most.
constexpr int32_t PROFILE_ID_RANGE = 50000;
constexpr size_t PROFILE_MAX_GENERALS = 12;

// Without a slot the id stays as stored. On slot 1, both 7 and 50007 become 50007; on slot 0, both
// become 7. Ids must not be negative here, since the remainder would be negative too; the callers
// sort those out first.
int32_t ProfileRebasedId(int32_t nId, int nSlot)
{
    return nSlot < 0 ? nId : nSlot * PROFILE_ID_RANGE + nId % PROFILE_ID_RANGE;
}

// A value, or "-" for the -1 that stands for none.
std::string ProfileValueOrNone(int32_t nValue)
{
    return nValue == -1 ? std::string("-") : std::to_string(nValue);
}

// Why the game's reader refused the file, found by reading it again part by part.
int ExplainProfileRefusal(const char* pszPath)
{
    // Opened anew because the first reader stopped somewhere inside the file. The parts are read
    // in the order they are stored, so the first one that fails names the trouble, and every way
    // out returns a failure.
    CFile file;
    if (!file.Open(pszPath, "rb")) return DATATOOL_Fail("'%s' could not be opened", pszPath);
    int32_t nVersion = 0;
    if (!file.ReadValue(nVersion)) return DATATOOL_Fail("'%s' is too short to hold a player profile", pszPath);
    if (nVersion != 1 && nVersion != 2)
        return DATATOOL_Fail("'%s' is not a player profile (version %d, expected 1 or 2)", pszPath, int(nVersion));
    CPersonList army;
    const bool bArmy = army.Read(file, false);
    // Cleared before the result is looked at, so that both outcomes pass through it.
    army.Clear(true);
    if (!bArmy)
        return DATATOOL_Fail("'%s' is cut short or corrupted: its army does not read (result.txt says why)", pszPath);
    int32_t fields[8] = {};
    uint8_t bPending = 0;
    for (int32_t& nValue : fields)
        if (!file.ReadValue(nValue))
            return DATATOOL_Fail("'%s' is cut short: it ends in the fields after the army", pszPath);
    if (!file.ReadValue(bPending)) return DATATOOL_Fail("'%s' is cut short: it ends before the bonus flag", pszPath);
    if (bPending > 1)
        return DATATOOL_Fail("'%s' is corrupted: its bonus flag is %d, not 0 or 1", pszPath, int(bPending));
    int32_t nListVersion = 0, nCount = 0;
    if (!file.ReadValue(nListVersion) || !file.ReadValue(nCount))
        return DATATOOL_Fail("'%s' is cut short: it ends before the opponents' clans", pszPath);
    if (nListVersion != 1 || nCount < 0)
        return DATATOOL_Fail("'%s' is corrupted: its opponents' clans have the version %d and the count %d", pszPath,
                             int(nListVersion), int(nCount));
    // Reached once everything before the clans has read well, which leaves the clans themselves.
    // Each takes 4 bytes, so 3 need 12. The 4LL widens the product: a damaged count of 1000000000
    // gives 4000000000, more than an int holds.
    return DATATOOL_Fail("'%s' is cut short: its %d opponents' clans need %lld bytes, %u are left", pszPath,
                         int(nCount), 4LL * nCount, file.GetBytesLeft());
}

// The army as the lobby takes it onto a slot: at most 12 generals of ids 0 or more that stay apart once
// rebased; a reason when not.
bool CheckProfileArmy(const CMultiSetupPlayerProfile& profile, int nSlot, std::string& reason)
{
    if (profile.m_Army.size() > PROFILE_MAX_GENERALS) {
        reason = "holds " + std::to_string(profile.m_Army.size()) + " generals, 12 at most";
        return false;
    }
    // Rebased id to stored id, so that a clash can name both generals.
    std::map<int32_t, int32_t> rebased;
    for (const CPerson* pPerson : profile.m_Army) {
        const int32_t nId = pPerson->m_nId;
        if (nId < 0) {
            reason = "holds a general of the id " + std::to_string(nId);
            return false;
        }
        // emplace leaves an existing entry alone and returns it. With ids 3 and 50003 on slot 1,
        // the second finds 50003 already held by 3 and is refused; with no slot the two stay
        // apart.
        const auto [it, bNew] = rebased.emplace(ProfileRebasedId(nId, nSlot), nId);
        if (!bNew && nSlot < 0) {
            reason = "holds two generals of the id " + std::to_string(nId);
            return false;
        }
        if (!bNew) {
            reason = "holds the generals " + std::to_string(it->second) + " and " + std::to_string(nId) +
                     ", which both become " + std::to_string(it->first) + " on slot " + std::to_string(nSlot);
            return false;
        }
    }
    return true;
}

void PrintLobbyProfile(const CMultiSetupPlayerProfile& profile, int nSlot)
{
    std::string ids = "-";
    if (!profile.m_Army.empty()) {
        // The first general replaces both starting values, so a single id 7 prints "7-7". An empty
        // army never gets here and prints "-".
        int32_t nLow = INT32_MAX, nHigh = INT32_MIN;
        for (const CPerson* pPerson : profile.m_Army) {
            nLow = std::min(nLow, ProfileRebasedId(pPerson->m_nId, nSlot));
            nHigh = std::max(nHigh, ProfileRebasedId(pPerson->m_nId, nSlot));
        }
        ids = std::to_string(nLow) + "-" + std::to_string(nHigh);
    }
    // A negative commander means none and must skip the rebasing: on slot 1, -1 would turn into
    // 49999 and look like a real id.
    const int32_t nCommander = profile.m_nCommander < 0 ? -1 : ProfileRebasedId(profile.m_nCommander, nSlot);
    std::printf("profile version=%d generals=%zu ids=%s money=%s bonus=%d pending=%d wins=%d losses=%d commander=%s "
                "clan=%s team=%s colour=%s opponents=%zu\n",
                int(profile.m_nVersion), profile.m_Army.size(), ids.c_str(),
                ProfileValueOrNone(profile.m_nMoney).c_str(),
                int(profile.m_nBonusGold), int(profile.m_bBonusPending), int(profile.m_nWins), int(profile.m_nLosses),
                ProfileValueOrNone(nCommander).c_str(), ProfileValueOrNone(profile.m_nClan).c_str(),
                ProfileValueOrNone(profile.m_nTeam).c_str(), ProfileValueOrNone(profile.m_nColour).c_str(),
                profile.m_OpponentClans.size());
}

} // namespace

int RunLobbyProfile(int argc, char** argv)
{
    if (!DATATOOL_ArgCountIs(argc, 1, 2)) return DATATOOL_Fail("%s", PROFILE_USAGE);
    long nSlot = -1;
    // Only slots 0 and 1 are accepted; left out, nSlot stays -1 and the ids print as stored.
    if (argc == 2 && !DATATOOL_ArgLong("SLOT", argv[1], 0, 1, nSlot)) return DATATOOL_Fail("%s", PROFILE_USAGE);
    const char* pszPath = argv[0];
    if (!PLAT_FileExists(pszPath)) return DATATOOL_Fail("'%s' was not found", pszPath);
    CFile file;
    if (!file.Open(pszPath, "rb")) return DATATOOL_Fail("'%s' could not be opened", pszPath);
    CMultiSetupPlayerProfile profile;
    if (!profile.Read(file)) return ExplainProfileRefusal(pszPath);
    const unsigned nLeft = file.GetBytesLeft();
    // A reader that stops early still succeeds, so leftover bytes are the only sign that the file
    // holds more than a profile.
    if (nLeft != 0) return DATATOOL_Fail("'%s' holds %u bytes after the player profile", pszPath, nLeft);
    std::string reason;
    if (!CheckProfileArmy(profile, int(nSlot), reason))
        return DATATOOL_Fail("'%s' is corrupted: it %s", pszPath, reason.c_str());
    PrintLobbyProfile(profile, int(nSlot));
    return 0;
}
