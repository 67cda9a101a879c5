// CWrldModeStartInfo: what a mode hands to the world map: how it starts, one owned payload chosen by
// the type, and the campaign it plays when that is handed over in memory.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "MainCode/BattleSetup/RecordBase.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Shell/WrldBattleResult.h"

// The world map continues a campaign handed over whole (after a successor took the throne).
constexpr int WRLD_START_CONTINUE = 4;

class CWrldModeStartInfo : public CRecordBase {
public:
    // Payload types (m_nType): the payload present besides the campaigns.
    static constexpr int TYPE_NONE = 0;
    static constexpr int TYPE_ONE_VALUE = 1;
    static constexpr int TYPE_BATTLE_RESULT = 2;
    static constexpr int TYPE_PAIR = 3;
    static constexpr int TYPE_FOUR_VALUE = 4;

    CWrldModeStartInfo() = default;
    ~CWrldModeStartInfo() override { Clear(); }
    // The payloads are owned: a record is copied with CopyFrom.
    CWrldModeStartInfo(const CWrldModeStartInfo&) = delete;
    CWrldModeStartInfo& operator=(const CWrldModeStartInfo&) = delete;

    // Frees the payloads and sets the type to 0; the value, the extra int and the campaigns stay.
    void Clear();
    // Clear, then type, value and extra int and a copy of the payload that the other's type names
    // (none for a type outside 1 to 4, nor when the other lacks it). The campaigns are not copied:
    // they are moved over on their own.
    void CopyFrom(const CWrldModeStartInfo& other);

    // Which payload is present; the world map reads it as its start kind.
    int m_nType = TYPE_NONE;
    // Goes with the payload: the campaign's id when a campaign is handed over.
    int m_nValue = -1;
    std::unique_ptr<int> m_pTypeOneValue;
    std::unique_ptr<CWrldBattleResult> m_pBattleResult;
    // From a load: the campaign id (-1: the file's first) and the campaign file's id.
    std::unique_ptr<std::pair<int, int>> m_pPair;
    // From the campaign end: its reference to the campaign it hands over, the index in m_Campaigns.
    std::unique_ptr<int> m_pTypeFourValue;
    int m_nExtra = 0;
    // The campaigns handed over in memory, owned by the record (one at most so far).
    std::vector<std::unique_ptr<CCampaignData>> m_Campaigns;
};
