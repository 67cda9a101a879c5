// CReplayBttlData: the replay record's writer, its checked reader, its file and the check of replay names.
#include "MainCode/Multiplayer/ReplayBttlData.h"

#include <cstring>
#include <map>

#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/RecordCheck.h"
#include "MainCode/Persons/Person.h"
#include "System/AtomicWrite.h"
#include "System/File.h"
#include "System/Log.h"

namespace {

// Saves and restores a battle as one sequential record, in which ReadBody must take the parts in
// the order Write puts them. Read settles the version, lets ReadBody do the rest and calls
// ClearRecorded on failure. Orders and campaign are read into locals and taken over after the last
// check, while the description and formation sets are filled in place. m_pCampaign is the pointer
// that is used, m_pReadCampaign the owner of a campaign that came from a file.
constexpr const char* RECORD_NAME = "Replay";

} // namespace

CReplayBttlData::CReplayBttlData() = default;

CReplayBttlData::~CReplayBttlData()
{
    m_Orders.Clear(true);
}

bool CReplayBttlData::Write(CFile& file)
{
    if (!m_pCampaign) {
        LOG_Write(LOG_LEVEL_WARNING, "Replay: no campaign to write with the battle\n");
        return false;
    }
    // Writing always produces the current version, even for a record read from a version 1 file.
    m_nReplayVersion = VERSION;
    file.WriteValue(int32_t(m_nReplayVersion));
    file.WriteValue(int32_t(m_nReplaySeed));
    file.WriteValue(int32_t(m_nLocalSlot));
    bool bOk = m_Orders.Write(file);
    // The write stands left of bOk, so later parts are still written after a failure and an
    // earlier false is kept.
    bOk = CBattleInfo::Write(file) && bOk;
    for (CFormationSet& set : m_FormationSets) bOk = set.Write(file) && bOk;
    bOk = m_pCampaign->Write(file) && bOk;
    // Masked because ReadBody refuses other bits: flags 7 are stored as 3.
    file.WriteValue(int32_t(m_nBattleFlags & BATTLE_FLAG_BITS));
    return bOk && file.Ok();
}

bool CReplayBttlData::Read(CFile& file)
{
    const unsigned nStart = file.GetPosition();
    int32_t nVersion = 0;
    // Stays 0 until the whole body has been accepted.
    m_nReplayVersion = 0;
    if (!file.ReadValue(nVersion)) {
        ClearRecorded();
        return RECORD_Fail(file, RECORD_NAME, nStart, "cut short");
    }
    if (nVersion < FIRST_VERSION || nVersion > VERSION) {
        ClearRecorded();
        return RECORD_FailVersion(file, RECORD_NAME, nStart, nVersion);
    }
    if (!ReadBody(file, nStart, nVersion)) {
        ClearRecorded();
        return false;
    }
    m_nReplayVersion = nVersion;
    return true;
}

bool CReplayBttlData::ReadBody(CFile& file, unsigned nStart, int nVersion)
{
    int32_t nSeed = 0;
    int32_t nLocalSlot = -1;
    file.ReadValue(nSeed);
    if (!file.ReadValue(nLocalSlot)) return RECORD_Fail(file, RECORD_NAME, nStart, "cut short");
    // -1 is allowed, as it is the member's default. The slot lies 8 bytes into the record, after
    // the version and the seed.
    if (nLocalSlot < -1 || nLocalSlot >= SIDE_COUNT)
        return RECORD_Fail(file, RECORD_NAME, nStart + 8, "bad local slot");
    COrderInformationList orders;
    if (!orders.Read(file)) return RECORD_Fail(file, RECORD_NAME, nStart, "the orders do not read");
    if (!CBattleInfo::Read(file, true)) return RECORD_Fail(file, RECORD_NAME, nStart, "the description does not read");
    for (int nSide = 0; nSide < SIDE_COUNT; ++nSide) {
        const unsigned nAt = file.GetPosition();
        m_FormationSets[static_cast<size_t>(nSide)].Clear();
        if (!RECORD_Need(file, m_FormationSets[static_cast<size_t>(nSide)].Read(file)))
            return RECORD_Fail(file, RECORD_NAME, nAt, "a formation set does not read");
    }
    const unsigned nCampaignAt = file.GetPosition();
    auto pCampaign = std::make_unique<CCampaignData>(-1);
    if (!RECORD_Need(file, pCampaign->Read(file)))
        return RECORD_Fail(file, RECORD_NAME, nCampaignAt, "the campaign does not read");
    int32_t nFlags = 0;
    // A version 1 record ends with the campaign, so its flags stay 0.
    if (nVersion >= 2) {
        const unsigned nFlagsAt = file.GetPosition();
        if (!file.ReadValue(nFlags)) return RECORD_Fail(file, RECORD_NAME, nFlagsAt, "cut short");
        if ((nFlags & ~BATTLE_FLAG_BITS) != 0) return RECORD_Fail(file, RECORD_NAME, nFlagsAt, "bad battle flags");
    }
    if (file.GetBytesLeft() != 0) return RECORD_Fail(file, RECORD_NAME, file.GetPosition(), "bytes after the record");
    // Nothing below can refuse the record, so the old orders may go now.
    m_Orders.Clear(true);
    while (std::unique_ptr<COrderInformation> pOrder = orders.PopFront()) m_Orders.InsertSorted(pOrder.release());
    m_nReplaySeed = nSeed;
    m_nLocalSlot = nLocalSlot;
    m_nBattleFlags = nFlags;
    m_pReadCampaign = std::move(pCampaign);
    // Must follow the move, which frees the previously read campaign that this pointer may still
    // name. ResolveGeneralIds then looks up persons through it.
    m_pCampaign = m_pReadCampaign.get();
    ResolveGeneralIds();
    return true;
}

void CReplayBttlData::ResolveGeneralIds()
{
    std::map<int, CPerson*> persons;
    // Null entries are skipped, and with a repeated id the first person is kept, since emplace
    // does not overwrite.
    for (CPerson* pPerson : m_pCampaign->m_PersonList)
        if (pPerson) persons.emplace(pPerson->m_nId, pPerson);
    for (CArmyInfo& side : m_Sides) side.ResolvePersonIds(persons);
}

std::unique_ptr<CCampaignData> CReplayBttlData::TakeCampaign()
{
    // Ownership leaves but m_pCampaign stays, so the caller must keep the campaign alive while
    // this description uses it.
    return std::move(m_pReadCampaign);
}

void CReplayBttlData::ClearRecorded()
{
    m_Orders.Clear(true);
    for (CFormationSet& set : m_FormationSets) set.Clear();
    // Compared before the reset, so the pointer does not outlive its campaign. A campaign set from
    // outside, or already taken, is left alone.
    if (m_pReadCampaign && m_pCampaign == m_pReadCampaign.get()) m_pCampaign = nullptr;
    m_pReadCampaign.reset();
}

void CReplayBttlData::AddOrder(const COrderInformation& order)
{
    auto pCopy = std::make_unique<COrderInformation>();
    pCopy->CopyFrom(order);
    // The list takes over the copy, and the caller keeps its own order.
    m_Orders.InsertSorted(pCopy.release());
}

bool CReplayBttlData::WriteFile(const std::string& path)
{
    const bool bOk = FILE_WriteAtomically(path.c_str(), [this](CFile& file) { return Write(file); });
    if (!bOk) LOG_Write(LOG_LEVEL_WARNING, "Replay: writing \"%s\" failed\n", path.c_str());
    return bOk;
}

bool CReplayBttlData::ReadFile(const std::string& path)
{
    CFile file;
    if (!file.Open(path.c_str(), "rb")) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Replay: \"%s\" cannot be opened\n", path.c_str());
        // Leaves the same state as a refused record, so no earlier replay remains after a failed
        // open.
        ClearRecorded();
        m_nReplayVersion = 0;
        return false;
    }
    const bool bOk = Read(file);
    file.Close();
    if (!bOk) LOG_Write(LOG_LEVEL_BAD_INPUT, "Replay: \"%s\" refused\n", path.c_str());
    return bOk;
}

bool CReplayBttlData::IsNameAccepted(const char* pszName)
{
    // A null name gets length 0, which ends the test below before the string functions see the
    // pointer.
    const size_t nLength = pszName ? std::strlen(pszName) : 0;
    // 251 characters plus the four of the extension make 255. Two dots in a row are refused
    // anywhere, so "a..b" fails too.
    const bool bAccepted = nLength > 0 && nLength <= MAX_NAME_LENGTH && std::strpbrk(pszName, "/\\:") == nullptr &&
                           std::strstr(pszName, "..") == nullptr;
    if (!bAccepted)
        LOG_Write(LOG_LEVEL_BAD_INPUT,
                  "Replay name \"%.*s\" refused (empty, longer than %d, or holding / \\ : or ..)\n",
                  int(MAX_NAME_LENGTH), pszName ? pszName : "", int(MAX_NAME_LENGTH));
    return bAccepted;
}

std::string CReplayBttlData::MakeFileName(const std::string& folder, const char* pszName)
{
    if (!IsNameAccepted(pszName)) return std::string();
    // No separator is added, so the folder must already end with one.
    return folder + pszName + EXTENSION;
}
