// CBattleInfo: the description of one battle as the battle mode needs it: battlefield, weather, kind of game,
// the four sides, the network seed, replay flags, the campaign that travels with it and the network players.
#pragma once

#include <string>

#include "DataStructures/UIntMap.h"
#include "MainCode/BattleSetup/RecordBase.h"
#include "MainCode/Multiplayer/MultiPlayerInfoList.h"
#include "MainCode/Units/ArmyInfo.h"

class CCampaignData;
class CFile;

class CBattleInfo : public CRecordBase {
public:
    static constexpr int SIDE_COUNT = 4;
    static constexpr int VERSION = 6;
    static constexpr size_t REPLAY_NAME_SIZE = 260;

    CBattleInfo() = default;
    // The campaign is not deleted here.
    ~CBattleInfo() override = default;
    CBattleInfo(const CBattleInfo&) = delete;
    CBattleInfo& operator=(const CBattleInfo&) = delete;

    // Version 6.
    bool Write(CFile& file);
    // Versions 4 to 6 (a replay); with bFromPeer only what this program writes (version 6 with
    // sides of version 5). A side that does not read, a battlefield name that is no name or broken
    // bytes fail the read and leave the description as it was, but for its version (0).
    bool Read(CFile& file, bool bFromPeer = false);
    // Copies every field but the version; the players under their own locks (the caller holds
    // none); the campaign pointer is shared, not taken over.
    void SetEqualTo(const CBattleInfo& other);

    // Byte-block copies for the network message, made in memory.
    int GetSerializedSize();
    // False (buffer untouched) when the buffer is smaller than the record.
    bool WriteToBuffer(void* pBuffer, int nSize);
    // Reads a peer's block (see Read with bFromPeer); safe on any bytes.
    bool ReadFromBuffer(const void* pBuffer, int nSize);

    std::string m_strBattlefieldName;
    char m_szReplayName[REPLAY_NAME_SIZE] = {};
    bool m_bRecordReplay = false;
    bool m_bPlayReplay = false;
    bool m_bReplayLoop = false;
    int m_nTerrainId = -1;
    // 5: drawn when the battle starts.
    int m_nWeather = -1;
    int m_nValue3 = -1;
    // 2: a network battle between two players.
    int m_nGameKind = -1;
    int m_nValue5 = 0;
    CArmyInfo m_Sides[SIDE_COUNT];
    int m_nRandomSeed = 1;
    int m_nValue7 = 1;
    CUIntMap m_MapA;
    CUIntMap m_MapB;
    // Values 8 to 11.
    int m_nValues8To11[4] = {0, -1, -1, 0};
    CMultiPlayerInfoList m_Players;
    CCampaignData* m_pCampaign = nullptr;
    int m_nValue12 = -1;
    int m_nValue13 = 0;
    int m_nVersion = 0;
};
