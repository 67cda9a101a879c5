// Fuzz target: the messages a deployment screen receives from the other player before a battle between two
// players (descriptions, formation sets, chat, acknowledgements, from the opponent or a stranger), in any
// order and number, between frame steps, as the host or as the joiner, the start pressed on the way. Whatever
// arrives, the battle handed over names on each side only persons of that side's lord, each once.
// Input: one byte of role, then messages, each a two-byte length and its bytes, and a byte of sender (bit 0:
// a stranger); a length of zero runs a frame step, the second one presses start.
// libFuzzer: -max_len=8192
#include "FuzzInput.h"
#include "FuzzNetTransport.h"
#include "MainCode/BattleSetup/DDModeTctc.h"
#include "MainCode/BattleSetup/DeployedBattleInfo.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Multiplayer/MultiPlayerInfo.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/ModeTransition.h"

#include <memory>
#include <vector>

namespace {

constexpr uint32_t FUZZ_HOST_ID = 11;
constexpr uint32_t FUZZ_JOINER_ID = 22;
constexpr uint32_t FUZZ_STRANGER_ID = 33;
constexpr int FUZZ_LORDS[2] = {1, 50};

using FuzzInput::CFuzzTransport;

// The deployment's rules and exchange without a screen, its persons made here: each lord with four followers.
class CFuzzDeployment : public CDDModeTctc {
public:
    using CDDModeTctc::CDDModeTctc;
    ~CFuzzDeployment() override
    {
        Release();
        m_Persons.Clear(false);
    }
    HRESULT Init() override
    {
        LoadDeploymentData();
        PlaceDivision(0, 0);
        AutoFillSlots();
        return S_OK;
    }
    void LoadDeploymentData() override
    {
        // Without a persons file the core finds no generals: the lord and his followers are put in after it.
        LoadDeploymentDataCore();
        m_bOwnsPersons = false;
        for (int nLord : FUZZ_LORDS)
            for (int i = 0; i < 5; ++i) {
                auto pPerson = std::make_unique<CPerson>(true);
                pPerson->m_nId = nLord + i;
                pPerson->m_nLordId = i == 0 ? -1 : nLord;
                pPerson->m_nSoldiers = 100;
                m_Persons.Add(pPerson.get());
                if (nLord == FUZZ_LORDS[GetLocalSide() & 1]) m_Divisions[i].m_pPerson = pPerson.get();
                m_Owned.push_back(std::move(pPerson));
            }
        m_nNumGenerals = 5;
    }
    std::vector<std::unique_ptr<CPerson>> m_Owned;
};

std::unique_ptr<CEngagementData> FuzzEngagement(bool bHost)
{
    auto pEngagement = std::make_unique<CEngagementData>();
    auto pField = std::make_unique<CBattlefield>();
    pField->InitCells(800, 1000, 100);
    pEngagement->TakeOwnership(nullptr, std::move(pField));
    CEngagementData& e = *pEngagement;
    e.m_nEngagementKind = CEngagementData::KIND_MULTIPLAYER;
    e.m_nNumArmies = 2;
    e.m_Players.m_bIsHost = bHost;
    for (int s = 0; s < 2; ++s) {
        e.m_nLordIDs[s] = FUZZ_LORDS[s];
        e.m_nNationIDs[s] = s == 0 ? 12 : 9;
        e.m_nDeployDirs[s] = s == 0 ? 4 : 0;
        CPlayer& player = *e.m_SidePlayers.GetAt(s);
        player.m_nControllerKind = CPlayer::CONTROLLER_HUMAN;
        player.m_nPlayerId = s;
        auto pRecord = std::make_shared<CMultiPlayerInfo>();
        pRecord->m_nPlayerId = static_cast<int32_t>(s == 0 ? FUZZ_HOST_ID : FUZZ_JOINER_ID);
        pRecord->m_nSlot = s;
        pRecord->m_nBattleSide = s;
        e.m_Players.m_ConnectedPlayers.InsertSorted(pRecord);
    }
    return pEngagement;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    FuzzInput::QuietLog();
    if (nSize < 1) return 0;
    const bool bHost = (pData[0] & 1) != 0;
    CFuzzTransport transport;
    CFuzzDeployment mode(std::make_unique<CModeTransition>(FuzzEngagement(bHost)));
    mode.SetNetSession(&transport, bHost ? FUZZ_HOST_ID : FUZZ_JOINER_ID, bHost);
    mode.Init();
    const uint32_t nOpponent = bHost ? FUZZ_JOINER_ID : FUZZ_HOST_ID;
    int nSteps = 0;
    size_t nAt = 1;
    while (nAt + 3 <= nSize && !mode.IsFinished()) {
        const size_t nLength = pData[nAt] | (pData[nAt + 1] << 8);
        const bool bStranger = (pData[nAt + 2] & 1) != 0;
        nAt += 3;
        if (nLength == 0) {
            if (++nSteps == 2) mode.StartNetworkBattle();
            mode.SpecificAction();
            continue;
        }
        const size_t nTake = nLength < nSize - nAt ? nLength : nSize - nAt;
        NetMsgReceive receive;
        receive.m_nSenderId = bStranger ? FUZZ_STRANGER_ID : nOpponent;
        receive.m_pReceiveData = pData + nAt;
        receive.m_dwReceiveDataSize = static_cast<uint32_t>(nTake);
        nAt += nTake;
        mode.HandleNetMessage(nullptr, NET_MSGID_RECEIVE, &receive);
        // The queue reads the bytes at the frame step: they must still be there.
        mode.SpecificAction();
        if (mode.GetPendingNetMessages() > CBattleNetQueue::CAPACITY) __builtin_trap();
    }
    if (!mode.IsFinished()) return 0;
    std::unique_ptr<CDeployedBattleInfo> pInfo = mode.GetTransition()->TakePayload<CDeployedBattleInfo>();
    if (!pInfo) __builtin_trap();
    std::vector<int> seen;
    for (int s = 0; s < 2; ++s)
        for (const CPerson* pPerson : pInfo->m_Sides[s].m_Persons) {
            if (pPerson->m_nId != FUZZ_LORDS[s] && pPerson->m_nLordId != FUZZ_LORDS[s]) __builtin_trap();
            for (int nId : seen)
                if (nId == pPerson->m_nId) __builtin_trap();
            seen.push_back(pPerson->m_nId);
        }
    return 0;
}
