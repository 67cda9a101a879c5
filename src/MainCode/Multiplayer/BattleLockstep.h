// CBattleLockstep: the lockstep exchange of a two-player battle: turns of five frames, the joiner's
// frame records, the host's merged records, requests for lost records, host migration, and the
// battle's checksums of each frame compared with the other machine's.
#pragma once

#include "MainCode/Multiplayer/MultiBttlFrameDataList.h"
#include "MainCode/Multiplayer/NetTransport.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class COrderInformation;

class CBattleLockstep {
public:
    static constexpr int TURN_FRAMES = 5;
    // A machine waiting for a record asks again after this long without progress.
    static constexpr uint32_t REQUEST_AFTER_MS = 5000;
    // Records kept to answer requests: a joiner its own last two, the host its last five merged.
    static constexpr int JOINER_KEPT = 2;
    static constexpr int HOST_KEPT = 5;
    // A received record further ahead than this many turns, or beyond this many waiting per player,
    // is refused.
    static constexpr int MAX_TURNS_AHEAD = 4;
    static constexpr int MAX_WAITING_RECORDS = 8;
    // Frames of checksums kept on each side.
    static constexpr int CHECKSUM_FRAMES = 64;
    static constexpr uint32_t NEVER = 0xFFFFFFFFu;
    static constexpr int PLAYER_COUNT = 2;

    // A remote human player: its player index (0 or 1), session id and army slot.
    struct SPeer
    {
        int nIndex = -1;
        uint32_t nPlayerId = 0;
        int nArmySlot = -1;
    };

    // What the exchange asks of the battle it keeps in step.
    class IBattle {
    public:
        virtual ~IBattle() = default;
        virtual int GetFrameCounter() const = 0;
        virtual int GetRandomDrawCount() const = 0;
        // The cost of the last processed frame in ms.
        virtual uint32_t GetLastFrameCost() const = 0;
        // One order of an applied merged record, due at its start frame; the exchange keeps the record.
        virtual void ApplyMergedOrder(const COrderInformation& info) = 0;
    };

    CBattleLockstep();
    ~CBattleLockstep();
    CBattleLockstep(const CBattleLockstep&) = delete;
    CBattleLockstep& operator=(const CBattleLockstep&) = delete;

    // The exchange of one battle: this machine's part, its player index and army slot, the other
    // humans and the host's index (-1: none known) and id. Everything of an earlier battle is dropped.
    void Begin(bool bHost, int nLocalIndex, int nLocalArmySlot, const std::vector<SPeer>& remotes, int nHostIndex,
               uint32_t nHostId);
    void SetTransport(INetTransport* pTransport) { m_pTransport = pTransport; }
    // Milliseconds; the platform's tick when none is given.
    void SetClock(std::function<uint32_t()> clock);

    bool IsActive() const { return !m_Remotes.empty(); }
    bool IsHost() const { return m_bHost; }
    const std::vector<SPeer>& GetRemotes() const { return m_Remotes; }
    const SPeer* FindRemote(int nIndex) const;
    const SPeer* FindRemoteById(uint32_t nPlayerId) const;
    int GetHostIndex() const { return m_nHostIndex; }
    uint32_t GetHostId() const { return m_nHostId; }

    // One order of the local player for the next record; refused (false) once a departure is on its way.
    bool AddLocalOrder(std::unique_ptr<COrderInformation> pInfo);
    // The local player's departure goes into the next record; nothing is sent or merged after it.
    void MarkDeparture() { m_bDeparting = true; }
    bool IsDeparting() const { return m_bDeparting; }
    // The orders not yet sent; null when there are none.
    const CMultiBttlFrameData* GetOutgoing() const { return m_pOutgoingFrame.get(); }
    // Takes the orders not yet sent (the last opponent left: they run here).
    std::unique_ptr<CMultiBttlFrameData> TakeOutgoing();

    // Before a frame may run: the exchange of the turn's start; clears bProcess while the merged
    // record of the frame is missing.
    void Check(IBattle& battle, bool& bProcess);
    // After a frame ran: its checksum and the draw count, compared when the other's is there.
    void OnFrameProcessed(int nFrame, uint32_t uChecksum, uint32_t nDraws);

    // Received messages, already passed by the catalogue's check; the sender's index and id. False
    // when the battle's state refuses it (logged as bad input).
    bool OnFrameRecord(const uint8_t* pData, size_t nSize, int nSenderIndex, uint32_t nSenderId, int nFrameCounter);
    bool OnFrameRequest(const uint8_t* pData, size_t nSize, int nSenderIndex, uint32_t nSenderId);
    bool OnChecksums(const uint8_t* pData, size_t nSize, int nSenderIndex);

    // The host left and another took its place (bLocalIsHost: this machine): the kept records go, and a
    // joiner sends its orders for the current turn's frame to the new host.
    void OnHostMigrated(IBattle& battle, bool bLocalIsHost, int nNewHostIndex, uint32_t nNewHostId);
    // A remote player is gone; the exchange stops with the last one.
    void RemovePeer(int nIndex);
    // Once the exchange has stopped: the merged records held but not yet applied are applied now, in frame
    // order (their orders keep their frames), so that what both machines agreed on still runs here.
    void ApplyRemaining(IBattle& battle);

    int GetTurnFrame() const { return m_nTurnFrame; }
    int GetTargetFrameInterval() const { return m_nTargetFrameInterval; }
    // The figures of the developer tool: merged records applied, requests sent, frames compared, the
    // first frame whose checksums differ (-1: none).
    int GetMergedApplied() const { return m_nMergedApplied; }
    int GetRequestsSent() const { return m_nRequestsSent; }
    int GetFramesCompared() const { return m_nFramesCompared; }
    int GetFirstDesync() const { return m_nFirstDesync; }
    // The last frame whose remote checksum was compared (-1: none yet).
    int GetLastComparedFrame() const { return m_nLastCompared; }
    // The last processed frame whose checksum went out (-1: none).
    int GetLastChecksumSent() const { return m_nLastChecksumSent; }
    // Sends the checksums not yet sent (also outside a turn's start, while the battle is over).
    void SendChecksums();

    const CMultiBttlFrameDataList& GetSentFrames() const { return m_SentFrames; }
    const CMultiBttlFrameDataList& GetMergedFrames() const { return m_MergedFrames; }
    const CMultiBttlFrameDataList& GetReceivedFrames(int nIndex) const { return m_ReceivedFrames[nIndex]; }

private:
    struct SChecksum
    {
        int nFrame = -1;
        uint32_t uChecksum = 0;
        uint32_t nDraws = 0;
    };

    uint32_t Now() const;
    void ClientSend(IBattle& battle, int nFrame);
    void HostMerge(IBattle& battle, int nFrame);
    void ApplyMerged(IBattle& battle, CMultiBttlFrameData& merged);
    void RequestMissing(int nFrameCounter);
    void SendRecord(CMultiBttlFrameData& record, bool bReply, uint32_t nPlayerId, int nIndex);
    void SendRequest(int nFrame, uint32_t nPlayerId, int nIndex);
    void Send(uint32_t nPlayerId, const std::vector<uint8_t>& bytes);
    void Compare(const SChecksum& local, const SChecksum& remote);
    bool IsRemote(int nIndex) const { return FindRemote(nIndex) != nullptr; }

    INetTransport* m_pTransport = nullptr;
    std::function<uint32_t()> m_Clock;
    bool m_bHost = false;
    int m_nLocalIndex = -1;
    int m_nLocalArmySlot = -1;
    std::vector<SPeer> m_Remotes;
    int m_nHostIndex = -1;
    uint32_t m_nHostId = 0;

    int m_nTurnFrame = 0;
    int m_nTargetFrameInterval = 0;
    std::unique_ptr<CMultiBttlFrameData> m_pOutgoingFrame;
    bool m_bDeparting = false;
    bool m_bDepartureSent = false;
    CMultiBttlFrameDataList m_SentFrames;
    CMultiBttlFrameDataList m_ReceivedFrames[PLAYER_COUNT];
    CMultiBttlFrameDataList m_MergedFrames;
    uint32_t m_dwFrameSendTime[PLAYER_COUNT] = {NEVER, NEVER};

    SChecksum m_LocalChecksums[CHECKSUM_FRAMES];
    SChecksum m_RemoteChecksums[CHECKSUM_FRAMES];
    int m_nLastProcessed = -1;
    int m_nLastChecksumSent = -1;
    int m_nLastCompared = -1;
    int m_nFramesCompared = 0;
    int m_nFirstDesync = -1;
    int m_nMergedApplied = 0;
    int m_nLastApplied = -1;
    int m_nRequestsSent = 0;
    // The send buffer, kept so that a turn allocates nothing once it has grown.
    std::vector<uint8_t> m_SendBytes;
};
