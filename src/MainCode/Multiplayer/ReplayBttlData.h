// CReplayBttlData: a recorded battle: its description, seed, local slot, every side's formations, every
// order with its frame, and the campaign it was fought in; one record per replay file.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "MainCode/Units/BattleInfo.h"
#include "MainCode/Units/FormationSet.h"
#include "MainCode/Units/OrderInformationList.h"

class CCampaignData;
class CFile;

class CReplayBttlData : public CBattleInfo {
public:
    // 2: the battle's flags after the campaign; 1 (read still): without them.
    static constexpr int VERSION = 2;
    static constexpr int FIRST_VERSION = 1;
    // The bits of the game flag word a battle plays by (the formation database's recording and consulting): a
    // replay plays back under the ones its battle was fought under.
    static constexpr int32_t BATTLE_FLAG_BITS = 0x3;
    static constexpr int SIDE_COUNT = CBattleInfo::SIDE_COUNT;
    // NAME.rpd must fit a file name of 255 bytes.
    static constexpr size_t MAX_NAME_LENGTH = 251;
    static constexpr const char* EXTENSION = ".rpd";

    CReplayBttlData();
    ~CReplayBttlData() override;
    CReplayBttlData(const CReplayBttlData&) = delete;
    CReplayBttlData& operator=(const CReplayBttlData&) = delete;

    // The current version. The description's campaign must be set. False when any write failed.
    bool Write(CFile& file);
    // Versions 1 and 2. Every part is checked: the local slot, each order (slot, division, frame), the
    // description, the four formation sets, the campaign (with its links), the sides' general ids against
    // its persons, and no bytes after the record. A refused file is logged with the file and the offset;
    // the record is then left with version 0, no orders, empty formation sets and no campaign of its own
    // (the description may hold part of what was read). On success the orders, formation sets and campaign
    // replace those held before (which are freed); the campaign is owned until TakeCampaign.
    bool Read(CFile& file);

    // Written through a temporary file renamed over the path, so an old replay is never left half written.
    bool WriteFile(const std::string& path);
    // Opens and reads the path; false (logged) when it cannot be opened or is refused.
    bool ReadFile(const std::string& path);

    // Not empty, at most MAX_NAME_LENGTH characters, without '/', '\\', ':' or "..": a name can only
    // name a file inside the replay folder.
    static bool IsNameAccepted(const char* pszName);
    // FOLDER + NAME + ".rpd"; "" (logged) for a refused name.
    static std::string MakeFileName(const std::string& folder, const char* pszName);

    // Appends a copy of the order (sorted by frame, slot and division).
    void AddOrder(const COrderInformation& order);
    // The read campaign handed over to the caller (null when none was read); the description keeps the
    // pointer.
    std::unique_ptr<CCampaignData> TakeCampaign();
    // Empties the orders and the formation sets and frees a campaign read and not taken.
    void ClearRecorded();

    COrderInformationList m_Orders;
    int m_nReplaySeed = 0;
    int m_nReplayVersion = 0;
    int m_nLocalSlot = -1;
    // The game flag word's BATTLE_FLAG_BITS as the battle started (0 from a version-1 file).
    int32_t m_nBattleFlags = 0;
    std::array<CFormationSet, SIDE_COUNT> m_FormationSets;

private:
    bool ReadBody(CFile& file, unsigned nStart, int nVersion);
    void ResolveGeneralIds();

    std::unique_ptr<CCampaignData> m_pReadCampaign;
};
