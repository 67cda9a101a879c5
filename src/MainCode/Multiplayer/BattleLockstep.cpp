// CBattleLockstep: the lockstep exchange of a two-player battle: turns of five frames, the joiner's
// frame records, the host's merged records, requests for lost records, host migration, and the
// battle's checksums of each frame compared with the other machine's.
#include "MainCode/Multiplayer/BattleLockstep.h"

#include "MainCode/Multiplayer/NetMessageCatalogue.h"
#include "MainCode/Units/OrderInformation.h"
#include "Platform/Clock.h"
#include "Platform/ErrorStream.h"
#include "Platform/NetMessages.h"
#include "System/File.h"
#include "System/Log.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Keeps two machines' battles in step by letting both apply the same merged orders at the same
// frame. Check drives it: at the start of a turn a joiner sends its orders for the next turn,
// while the host merges the received records with its own orders and sends the result to all. A
// frame that starts a turn may run only once its merged record is there; until then Check holds
// the battle and asks for it again. OnFrameProcessed must follow each frame that ran, since it
// moves the turn on and supplies the checksums. Begin must come first, as it resets the state the
// others share.
int32_t LockstepInt32At(const uint8_t* p)
{
    int32_t n = 0;
    std::memcpy(&n, p, sizeof n);
    return n;
}

// Writes the four bytes in the machine's own order, just as LockstepInt32At reads them, so both
// machines must use the same byte order.
void LockstepPutInt32(std::vector<uint8_t>& bytes, int32_t n)
{
    uint8_t b[4];
    std::memcpy(b, &n, sizeof n);
    bytes.insert(bytes.end(), b, b + 4);
}

// The exchange's per-turn lines would fill the log of a long battle: they are traces.
bool LockstepTracing()
{
    return g_nLogThreshold <= LOG_LEVEL_TRACE;
}

} // namespace

CBattleLockstep::CBattleLockstep() = default;
CBattleLockstep::~CBattleLockstep() = default;

void CBattleLockstep::SetClock(std::function<uint32_t()> clock)
{
    m_Clock = std::move(clock);
}

uint32_t CBattleLockstep::Now() const
{
    // Without a clock set, or after an empty function was set, the time comes from the platform's
    // tick count.
    return m_Clock ? m_Clock() : PLAT_GetTickCount();
}

void CBattleLockstep::Begin(bool bHost, int nLocalIndex, int nLocalArmySlot, const std::vector<SPeer>& remotes,
                            int nHostIndex, uint32_t nHostId)
{
    m_bHost = bHost;
    m_nLocalIndex = nLocalIndex;
    m_nLocalArmySlot = nLocalArmySlot;
    m_Remotes.clear();
    // Keeps only peers with a valid index that is neither the local one nor already listed. The
    // indexes of m_Remotes are later used on the per-player arrays without another check.
    for (const SPeer& peer : remotes)
        if (peer.nIndex >= 0 && peer.nIndex < PLAYER_COUNT && peer.nIndex != nLocalIndex && !IsRemote(peer.nIndex))
            m_Remotes.push_back(peer);
    m_nHostIndex = nHostIndex;
    m_nHostId = nHostId;
    m_nTurnFrame = 0;
    m_nTargetFrameInterval = 0;
    m_pOutgoingFrame.reset();
    m_bDeparting = false;
    m_bDepartureSent = false;
    m_SentFrames.Clear();
    m_MergedFrames.Clear();
    for (int i = 0; i < PLAYER_COUNT; ++i) {
        m_ReceivedFrames[i].Clear();
        // NEVER means that nothing was sent to this player yet, which keeps RequestMissing from
        // asking him.
        m_dwFrameSendTime[i] = NEVER;
    }
    // Entries left from an earlier battle could carry the same frame numbers and be compared with
    // this one's.
    for (int i = 0; i < CHECKSUM_FRAMES; ++i) m_LocalChecksums[i] = m_RemoteChecksums[i] = SChecksum();
    // With -1 the first frame to send or compare is frame 0.
    m_nLastProcessed = m_nLastChecksumSent = m_nLastCompared = -1;
    m_nFramesCompared = m_nMergedApplied = m_nRequestsSent = 0;
    m_nFirstDesync = -1;
    m_nLastApplied = -1;
}

const CBattleLockstep::SPeer* CBattleLockstep::FindRemote(int nIndex) const
{
    for (const SPeer& peer : m_Remotes)
        if (peer.nIndex == nIndex) return &peer;
    return nullptr;
}

const CBattleLockstep::SPeer* CBattleLockstep::FindRemoteById(uint32_t nPlayerId) const
{
    for (const SPeer& peer : m_Remotes)
        if (peer.nPlayerId == nPlayerId) return &peer;
    return nullptr;
}

// Takes over the order. If it is refused, because it is null or the player is departing, the order
// is destroyed on return. Otherwise it waits in the outgoing record until ClientSend or HostMerge
// takes that record.
bool CBattleLockstep::AddLocalOrder(std::unique_ptr<COrderInformation> pInfo)
{
    if (!pInfo || m_bDeparting) return false;
    if (!m_pOutgoingFrame) m_pOutgoingFrame = std::make_unique<CMultiBttlFrameData>();
    // release() gives up the pointer, so from here on the list is responsible for the order.
    m_pOutgoingFrame->m_Orders.InsertSorted(pInfo.release());
    return true;
}

std::unique_ptr<CMultiBttlFrameData> CBattleLockstep::TakeOutgoing()
{
    // Moving leaves the member null, so the next local order starts a new record.
    return std::move(m_pOutgoingFrame);
}

// Runs before a frame. On entry bProcess tells whether the battle wants to run the frame; it is
// set to false when the frame starts a turn and its merged record is absent. As the turn position
// moves only in OnFrameProcessed, a held battle comes back here at the same position and tries
// again.
void CBattleLockstep::Check(IBattle& battle, bool& bProcess)
{
    if (!IsActive()) return;
    const int nCounter = battle.GetFrameCounter();
    if (m_nTurnFrame >= TURN_FRAMES) m_nTurnFrame = 0;
    CMultiBttlFrameData* pMerged = nullptr;
    if (m_bHost) {
        // Every frame a player sent that is due by this turn's exchange, lowest first.
        const int nDue = nCounter - m_nTurnFrame + TURN_FRAMES;
        // With the counter at 12 and turn position 2, the turn began at 10 and nDue is 12 - 2 + 5
        // = 15. Records for later frames stay in their lists.
        for (int nIndex = 0; nIndex < PLAYER_COUNT; ++nIndex) {
            if (!IsRemote(nIndex)) continue;
            while (m_ReceivedFrames[nIndex].begin() != m_ReceivedFrames[nIndex].end()) {
                const int nFrame = m_ReceivedFrames[nIndex].begin()->first;
                if (nFrame > nDue) break;
                const int nBefore = m_ReceivedFrames[nIndex].GetCount();
                HostMerge(battle, nFrame);
                // HostMerge removes nothing while another player's record is still absent. Without
                // this break the loop would try the same frame forever.
                if (m_ReceivedFrames[nIndex].GetCount() == nBefore) break;
            }
        }
        if (m_nTurnFrame == 0) {
            // The host finds merged records among those it sent; a joiner finds them in
            // m_MergedFrames, where OnFrameRecord puts them.
            pMerged = m_SentFrames.Find(nCounter);
            if (!pMerged && nCounter > 0 && LockstepTracing())
                LOG_Write(LOG_LEVEL_TRACE, "HOST: can not find merged frame for curr frame %d.\n", nCounter);
        }
    } else if (m_nHostIndex != -1 && bProcess && m_nTurnFrame == 0) {
        pMerged = m_MergedFrames.Find(nCounter);
        if (!pMerged && nCounter > 0 && LockstepTracing())
            LOG_Write(LOG_LEVEL_TRACE, "CLIENT: can not find merged frame for curr frame %d.\n", nCounter);
    }
    if (m_nTurnFrame == 0) {
        // Orders given by frame 10 are sent for frame 15, which gives the exchange one turn of
        // time. While the battle is held this runs again, but ClientSend ignores a frame it has
        // sent already.
        if (!m_bHost) ClientSend(battle, nCounter + TURN_FRAMES);
        SendChecksums();
    }
    // Frame 0 needs no record, because the first exchange is already for frame 5.
    if (bProcess && m_nTurnFrame == 0 && nCounter > 0) {
        if (pMerged) {
            ApplyMerged(battle, *pMerged);
        } else {
            // Running on without the record would let the two battles part, so the frame waits and
            // the record is asked for.
            bProcess = false;
            RequestMissing(nCounter);
        }
    }
}

void CBattleLockstep::ClientSend(IBattle& battle, int nFrame)
{
    // One record goes out per frame, and none after the one that announced the departure.
    if (m_SentFrames.Find(nFrame) != nullptr || m_bDepartureSent) return;
    std::unique_ptr<CMultiBttlFrameData> pRecord = std::move(m_pOutgoingFrame);
    // A record is sent even without orders, because the host cannot merge a frame until it has one
    // from every remote player.
    if (!pRecord) pRecord = std::make_unique<CMultiBttlFrameData>();
    pRecord->m_nFrameNumber = nFrame;
    pRecord->m_nRandomDrawCount = battle.GetRandomDrawCount();
    pRecord->m_nTick = battle.GetFrameCounter();
    // Tells the host how long this machine's last frame took, so that HostMerge can choose a pace
    // the slowest machine can keep.
    pRecord->m_nRequestedTicksBetweenFrames = static_cast<int32_t>(battle.GetLastFrameCost());
    pRecord->m_nTicksBetweenFrames = 0;
    pRecord->m_nHostValue = 0;
    // Orders given for an earlier frame (before the record could go) are due at the record's frame.
    for (const auto& pInfo : pRecord->m_Orders) pInfo->m_nStartFrame = std::max(pInfo->m_nStartFrame, nFrame);
    const SPeer* pHost = FindRemote(m_nHostIndex);
    // With no known host the record goes to all players, and index -1 stamps the send time of
    // every slot.
    SendRecord(*pRecord, false, pHost ? pHost->nPlayerId : NET_ID_ALL_PLAYERS, pHost ? m_nHostIndex : -1);
    if (m_bDeparting) m_bDepartureSent = true;
    // Stored after sending, so OnFrameRequest can answer from it. The list is then cut to
    // JOINER_KEPT records from its front, and an older one can no longer be sent again.
    m_SentFrames.InsertSorted(pRecord);
    while (m_SentFrames.GetCount() > JOINER_KEPT) m_SentFrames.PopFront();
}

// Merges one frame once every remote player's record for it is there, and sends the result to all.
// If one is absent it returns with nothing changed, so the records wait for a later call; Check
// relies on this to end its loop.
void CBattleLockstep::HostMerge(IBattle& battle, int nFrame)
{
    if (m_bDepartureSent) return;
    if (m_SentFrames.Find(nFrame) != nullptr) {
        // A record sent again after the merge: its orders are in the merged record already.
        for (CMultiBttlFrameDataList& received : m_ReceivedFrames) received.Remove(nFrame);
        return;
    }
    // The slowest machine sets the pace: own cost 40 and a request of 55 give 55, which is then
    // held within the limits below.
    uint32_t nInterval = battle.GetLastFrameCost();
    for (const SPeer& peer : m_Remotes) {
        const CMultiBttlFrameData* pRecord = m_ReceivedFrames[peer.nIndex].Find(nFrame);
        if (!pRecord) return;
        nInterval = std::max(nInterval, static_cast<uint32_t>(pRecord->m_nRequestedTicksBetweenFrames));
    }
    auto pMerged = std::make_unique<CMultiBttlFrameData>();
    pMerged->m_nFrameNumber = nFrame;
    pMerged->m_nRandomDrawCount = battle.GetRandomDrawCount();
    pMerged->m_nTick = battle.GetFrameCounter();
    // The host's own orders go straight into the merged record. They never travel as a separate
    // record, which is why only remote players are waited for above.
    if (m_pOutgoingFrame) pMerged->m_Orders.MergeFrom(m_pOutgoingFrame->m_Orders);
    m_pOutgoingFrame.reset();
    // Visits all slots and not only the remotes, so that a record of a player no longer in the
    // battle is removed as well; its orders are dropped.
    for (int nIndex = 0; nIndex < PLAYER_COUNT; ++nIndex)
        if (std::unique_ptr<CMultiBttlFrameData> pRecord = m_ReceivedFrames[nIndex].Remove(nFrame))
            if (IsRemote(nIndex)) pMerged->m_Orders.MergeFrom(pRecord->m_Orders);
    // The merged record of frame F is applied while the counter is F; the frame it then runs advances the
    // counter to F + 1 and runs what is due by then. Its orders carry that frame: the replay runs them there too.
    for (const auto& pInfo : pMerged->m_Orders) pInfo->m_nStartFrame = nFrame + 1;
    pMerged->m_nTicksBetweenFrames = static_cast<int32_t>(std::clamp<uint32_t>(
        nInterval, CMultiBttlFrameData::MIN_TICKS_BETWEEN_FRAMES, CMultiBttlFrameData::MAX_TICKS_BETWEEN_FRAMES));
    pMerged->m_nHostValue = TURN_FRAMES;
    // Sent before it is stored, because InsertSorted takes over the pointer and pMerged must not
    // be used afterwards.
    SendRecord(*pMerged, false, NET_ID_ALL_PLAYERS, -1);
    if (m_bDeparting) m_bDepartureSent = true;
    m_SentFrames.InsertSorted(pMerged);
    while (m_SentFrames.GetCount() > HOST_KEPT) m_SentFrames.PopFront();
}

void CBattleLockstep::ApplyMerged(IBattle& battle, CMultiBttlFrameData& merged)
{
    m_nTargetFrameInterval = std::min(merged.m_nTicksBetweenFrames, CMultiBttlFrameData::MAX_TICKS_BETWEEN_FRAMES);
    if (LockstepTracing())
        LOG_Write(LOG_LEVEL_TRACE, "Setting target multiplayer ticks between frames to %u\n",
                  static_cast<unsigned>(m_nTargetFrameInterval));
    // Applied in the order of the merged list, which the host settled for both machines. A local
    // order is not applied when it is given, but only when it comes back here.
    for (const auto& pInfo : merged.m_Orders) battle.ApplyMergedOrder(*pInfo);
    ++m_nMergedApplied;
    // ApplyRemaining uses this to avoid applying a frame twice.
    m_nLastApplied = std::max(m_nLastApplied, merged.m_nFrameNumber);
    // The host keeps its merged records for requests; a joiner is done with it.
    if (!m_bHost) m_MergedFrames.Remove(merged.m_nFrameNumber);
}

void CBattleLockstep::RequestMissing(int nFrameCounter)
{
    const uint32_t dwNow = Now();
    for (const SPeer& peer : m_Remotes) {
        // A joiner needs the merged record, which only the host has. The host lacks a player's own
        // record and so asks every remote player.
        if (!m_bHost && peer.nIndex != m_nHostIndex) continue;
        const uint32_t dwSent = m_dwFrameSendTime[peer.nIndex];
        // The unsigned difference stays right when the clock wraps: sent at 0xFFFFFFF0 and now
        // 0x10 gives 32 ms. SendRequest stamps the time anew, so requests are at least
        // REQUEST_AFTER_MS apart.
        if (dwSent == NEVER || dwNow - dwSent < REQUEST_AFTER_MS) continue;
        SendRequest(nFrameCounter, peer.nPlayerId, peer.nIndex);
    }
}

// Sends to one player or to all. A failure is only logged: a lost frame record can be requested
// again, but checksums are not repeated. The bytes must not be empty, since the first one is the
// message type used in the log.
void CBattleLockstep::Send(uint32_t nPlayerId, const std::vector<uint8_t>& bytes)
{
    if (!m_pTransport) return;
    const auto nSize = static_cast<uint32_t>(bytes.size());
    const HRESULT hr = nPlayerId == NET_ID_ALL_PLAYERS
                           ? m_pTransport->SendDirectPlayMessageToAllPlayers(bytes.data(), nSize)
                           : m_pTransport->SendDirectPlayMessageToThisPlayer(nPlayerId, bytes.data(), nSize);
    if (hr < 0) LOG_Write(LOG_LEVEL_FAILURE, "Lockstep: a message of type %d could not be sent\n", bytes[0]);
}

void CBattleLockstep::SendRecord(CMultiBttlFrameData& record, bool bReply, uint32_t nPlayerId, int nIndex)
{
    m_SendBytes.clear();
    m_SendBytes.push_back(NETMSG_FRAME_DATA);
    if (!record.AppendTo(m_SendBytes)) {
        LOG_Write(LOG_LEVEL_FAILURE, "Lockstep: the record of frame %d could not be written\n", record.m_nFrameNumber);
        // Returns before the send time is stamped, since nothing went out.
        return;
    }
    Send(nPlayerId, m_SendBytes);
    if (LockstepTracing())
        LOG_Write(LOG_LEVEL_TRACE, bReply ? "Sent our reply to a request: ready for frame %d message sent.\n"
                                          : "Sent ready for frame %d message.\n",
                  record.m_nFrameNumber);
    // A reply leaves the send time alone. Otherwise answering the other machine's requests would
    // keep putting off our own.
    if (bReply) return;
    const uint32_t dwNow = Now();
    for (int i = 0; i < PLAYER_COUNT; ++i)
        if (nIndex == -1 || nIndex == i) m_dwFrameSendTime[i] = dwNow;
}

void CBattleLockstep::SendRequest(int nFrame, uint32_t nPlayerId, int nIndex)
{
    m_SendBytes.clear();
    m_SendBytes.push_back(NETMSG_FRAME_REQUEST);
    // The type byte and this number make the five bytes OnFrameRequest insists on.
    LockstepPutInt32(m_SendBytes, nFrame);
    Send(nPlayerId, m_SendBytes);
    ++m_nRequestsSent;
    LOG_Write(LOG_LEVEL_WARNING, "Sent our REQUEST for opponent's (slot %d) ready for frame %d message\n", nIndex,
              nFrame);
    m_dwFrameSendTime[nIndex] = Now();
}

void CBattleLockstep::SendChecksums()
{
    if (!IsActive()) return;
    // Each pass sends one message of at most NETMSG_MAX_CHECKSUM_FRAMES frames and moves
    // m_nLastChecksumSent forward by at least one, so the loop ends. With 4 sent and 9 processed,
    // the frames from 5 on are due.
    while (m_nLastChecksumSent < m_nLastProcessed) {
        // Frames that fell out of the kept window are not sent.
        const int nFirst = std::max(m_nLastChecksumSent + 1, m_nLastProcessed - CHECKSUM_FRAMES + 1);
        const int nCount = std::min(m_nLastProcessed - nFirst + 1, NETMSG_MAX_CHECKSUM_FRAMES);
        m_SendBytes.clear();
        m_SendBytes.push_back(NETMSG_FRAME_CHECKSUMS);
        LockstepPutInt32(m_SendBytes, nFirst);
        LockstepPutInt32(m_SendBytes, nCount);
        for (int f = nFirst; f < nFirst + nCount; ++f) {
            // The table is a ring in which a frame's slot is its number modulo CHECKSUM_FRAMES.
            // The limit on nFirst keeps the loop away from slots that newer frames have taken
            // over.
            const SChecksum& entry = m_LocalChecksums[f % CHECKSUM_FRAMES];
            LockstepPutInt32(m_SendBytes, static_cast<int32_t>(entry.uChecksum));
            LockstepPutInt32(m_SendBytes, static_cast<int32_t>(entry.nDraws));
        }
        Send(NET_ID_ALL_PLAYERS, m_SendBytes);
        m_nLastChecksumSent = nFirst + nCount - 1;
    }
}

// Called after a frame ran. It moves the turn position and stores the frame's checksum for
// SendChecksums and for comparing, whichever machine is ahead.
void CBattleLockstep::OnFrameProcessed(int nFrame, uint32_t uChecksum, uint32_t nDraws)
{
    if (nFrame < 0) return;
    ++m_nTurnFrame;
    SChecksum& local = m_LocalChecksums[nFrame % CHECKSUM_FRAMES];
    local = {nFrame, uChecksum, nDraws};
    m_nLastProcessed = std::max(m_nLastProcessed, nFrame);
    SChecksum& remote = m_RemoteChecksums[nFrame % CHECKSUM_FRAMES];
    // The other machine was faster and its checksum has been waiting. Setting the frame to -1
    // afterwards frees the slot and prevents a second comparison.
    if (remote.nFrame == nFrame) {
        Compare(local, remote);
        remote.nFrame = -1;
    }
}

void CBattleLockstep::Compare(const SChecksum& local, const SChecksum& remote)
{
    ++m_nFramesCompared;
    m_nLastCompared = std::max(m_nLastCompared, local.nFrame);
    // Once the battles differ, later frames are expected to differ too, so only the first such
    // frame is reported; the counters above keep running.
    if (m_nFirstDesync != -1) return;
    // The number of random draws must match as well as the checksum.
    if (local.uChecksum == remote.uChecksum && local.nDraws == remote.nDraws) return;
    m_nFirstDesync = local.nFrame;
    LOG_Write(LOG_LEVEL_BAD_INPUT,
              "Battle desync at frame %d: checksum %08X draws %u here, checksum %08X draws %u on the other machine\n",
              local.nFrame, local.uChecksum, local.nDraws, remote.uChecksum, remote.nDraws);
    char szLine[160];
    std::snprintf(szLine, sizeof szLine, "desync at frame %d: checksum %08X draws %u here, %08X draws %u there",
                  local.nFrame, local.uChecksum, local.nDraws, remote.uChecksum, remote.nDraws);
    PLAT_WriteErrorLine(szLine);
}

bool CBattleLockstep::OnChecksums(const uint8_t* pData, size_t nSize, int nSenderIndex)
{
    // Nine bytes are the type byte and the two numbers read next; a shorter message would be read
    // past its end.
    if (!IsRemote(nSenderIndex) || nSize < 9) return false;
    const int nFirst = LockstepInt32At(pData + 1);
    const int nCount = LockstepInt32At(pData + 5);
    // The count is bounded before it is used in the size, and the size must match exactly: 5
    // frames need 9 + 8 * 5 = 49 bytes.
    if (nFirst < 0 || nCount < 1 || nCount > NETMSG_MAX_CHECKSUM_FRAMES ||
        nSize != 9 + 8 * static_cast<size_t>(nCount)) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Checksums from player %d refused: not the message's layout\n", nSenderIndex);
        return false;
    }
    for (int i = 0; i < nCount; ++i) {
        const int nFrame = nFirst + i;
        // Each frame takes eight bytes, checksum then draws: for i = 1 they lie at offsets 17 and
        // 21.
        const SChecksum remote{nFrame, static_cast<uint32_t>(LockstepInt32At(pData + 9 + 8 * i)),
                               static_cast<uint32_t>(LockstepInt32At(pData + 13 + 8 * i))};
        const SChecksum& local = m_LocalChecksums[nFrame % CHECKSUM_FRAMES];
        if (local.nFrame == nFrame) {
            Compare(local, remote);
        } else if (nFrame > m_nLastProcessed && nFrame - m_nLastProcessed <= CHECKSUM_FRAMES) {
            // This machine has not run the frame yet, so the entry waits for OnFrameProcessed. At
            // most CHECKSUM_FRAMES frames ahead are kept, so no two waiting frames share a slot.
            m_RemoteChecksums[nFrame % CHECKSUM_FRAMES] = remote;
        }
        // Older frames than the kept ones, or more than 64 ahead, cannot be compared: dropped.
    }
    return true;
}

// Checks a received record step by step and files it for Check. False means it was refused; a
// record that is merely late or already held still counts as handled and gives true.
bool CBattleLockstep::OnFrameRecord(const uint8_t* pData, size_t nSize, int nSenderIndex, uint32_t nSenderId,
                                    int nFrameCounter)
{
    if (nSize < 2) return false;
    const SPeer* pSender = FindRemote(nSenderIndex);
    // Index and id must belong to the same player, so a record cannot be filed under another
    // player's slot.
    if (!pSender || pSender->nPlayerId != nSenderId) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Frame record from player %u refused: not a player of the battle\n", nSenderId);
        return false;
    }
    // The host merges every player's own orders; a joiner takes merged records from the host only.
    const bool bFromHost = !m_bHost;
    if (bFromHost && nSenderIndex != m_nHostIndex) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Frame record from player %u refused: merged records come from the host\n",
                  nSenderId);
        return false;
    }
    // A mask with one bit per army slot for reading the orders. A joiner's record gets its own bit
    // only, slot 2 giving 1 << 2 = 4, and an invalid slot gives 0. A merged record carries the
    // orders of both sides and gets all slots.
    const unsigned nSlots = bFromHost ? ORDER_ALL_SLOTS
                            : pSender->nArmySlot >= 0 && pSender->nArmySlot <= COrderInformation::MAX_ARMY_SLOT
                                ? 1u << pSender->nArmySlot
                                : 0u;
    auto pRecord = std::make_unique<CMultiBttlFrameData>();
    if (!pRecord->ReadFromBuffer(pData + 1, static_cast<int>(nSize - 1), nSlots, bFromHost)) return false;
    const int nFrame = pRecord->m_nFrameNumber;
    if (LockstepTracing())
        LOG_Write(LOG_LEVEL_TRACE, "Received ready for frame %d message from player with index %d.\n", nFrame,
                  nSenderIndex);
    // Together with the count check below this bounds what a sender can make this machine store.
    if (nFrame > nFrameCounter + MAX_TURNS_AHEAD * TURN_FRAMES) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Frame record of frame %d from player %u refused: more than %d turns ahead\n",
                  nFrame, nSenderId, MAX_TURNS_AHEAD);
        return false;
    }
    CMultiBttlFrameDataList& list = bFromHost ? m_MergedFrames : m_ReceivedFrames[nSenderIndex];
    // A frame already in a full list passes this test, since it adds nothing and ends as a
    // duplicate further down.
    if (list.GetCount() >= MAX_WAITING_RECORDS && list.Find(nFrame) == nullptr) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Frame record of frame %d from player %u refused: %d records wait already\n",
                  nFrame, nSenderId, MAX_WAITING_RECORDS);
        return false;
    }
    // A record for a frame already passed, or one held already, is dropped.
    if (!list.InsertSorted(pRecord, nFrameCounter) && LockstepTracing())
        LOG_Write(LOG_LEVEL_TRACE, "%s: Already have frame %d in our list.\n", m_bHost ? "HOST" : "CLIENT", nFrame);
    return true;
}

bool CBattleLockstep::OnFrameRequest(const uint8_t* pData, size_t nSize, int nSenderIndex, uint32_t nSenderId)
{
    const SPeer* pSender = FindRemote(nSenderIndex);
    if (nSize != 5 || !pSender || pSender->nPlayerId != nSenderId) return false;
    const int nFrame = LockstepInt32At(pData + 1);
    LOG_Write(LOG_LEVEL_WARNING, "Received request for sending frame %d message\n", nFrame);
    // A joiner finds its own records here and the host its merged ones, which is what the other
    // side lacks in each case. The reply goes to the asking player only.
    if (CMultiBttlFrameData* pRecord = m_SentFrames.Find(nFrame))
        SendRecord(*pRecord, true, nSenderId, nSenderIndex);
    else
        LOG_Write(LOG_LEVEL_WARNING, "We do not have this frame in our sent list\n");
    return true;
}

// Switches roles in mid-battle. The new host is stored before ClientSend runs, because ClientSend
// looks up its receiver through m_nHostIndex.
void CBattleLockstep::OnHostMigrated(IBattle& battle, bool bLocalIsHost, int nNewHostIndex, uint32_t nNewHostId)
{
    m_bHost = bLocalIsHost;
    m_nHostIndex = nNewHostIndex;
    m_nHostId = nNewHostId;
    // The list means something else in the new role, own records or merged ones, so nothing is
    // carried over. Emptying it also lets ClientSend send a frame it had already sent to the old
    // host. With the counter at 12 and turn position 2 that is frame 10.
    m_SentFrames.Clear();
    m_MergedFrames.Clear();
    for (int i = 0; i < PLAYER_COUNT; ++i) {
        m_ReceivedFrames[i].Clear();
        m_dwFrameSendTime[i] = NEVER;
    }
    // The orders collected so far go to the new host for the frame of the current turn.
    if (!m_bHost && IsActive()) ClientSend(battle, battle.GetFrameCounter() - m_nTurnFrame);
}

void CBattleLockstep::RemovePeer(int nIndex)
{
    m_Remotes.erase(std::remove_if(m_Remotes.begin(), m_Remotes.end(),
                                   [nIndex](const SPeer& peer) { return peer.nIndex == nIndex; }),
                    m_Remotes.end());
    // The index is checked because it goes into fixed arrays. The records the player left waiting
    // are thrown away with him, and HostMerge no longer waits for him.
    if (nIndex >= 0 && nIndex < PLAYER_COUNT) {
        m_ReceivedFrames[nIndex].Clear();
        m_dwFrameSendTime[nIndex] = NEVER;
    }
    // With -1 no peer counts as host, so a joiner finds no merged record and sends no requests
    // until OnHostMigrated names a new one.
    if (nIndex == m_nHostIndex) m_nHostIndex = -1;
}

void CBattleLockstep::ApplyRemaining(IBattle& battle)
{
    // As long as the exchange is active, the records are applied by Check at their own frames.
    if (IsActive()) return;
    // Merged records lie in a different list for each role, as in Check.
    CMultiBttlFrameDataList& held = m_bHost ? m_SentFrames : m_MergedFrames;
    for (const auto& [nFrame, pRecord] : held)
        if (nFrame > m_nLastApplied && nFrame >= battle.GetFrameCounter()) {
            for (const auto& pInfo : pRecord->m_Orders) battle.ApplyMergedOrder(*pInfo);
            ++m_nMergedApplied;
            m_nLastApplied = nFrame;
        }
    // The host's list is left as it is; m_nLastApplied keeps a second call from applying its
    // records again.
    m_MergedFrames.Clear();
}
