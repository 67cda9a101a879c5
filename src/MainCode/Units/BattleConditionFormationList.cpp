// CBattleConditionFormationList: the list record of a formation's battle conditions.
#include "MainCode/Units/BattleConditionFormationList.h"

#include <cstdint>
#include <memory>
#include <utility>

#include "MainCode/Campaign/RecordCheck.h"
#include "System/File.h"
#include "System/Log.h"

namespace {
// Saves and loads the conditions of a formation as a version, a count and the condition records.
// Loading avoids one allocation per condition: Read takes a run of neighbouring conditions from
// CConditionBlocks::Take, fills them through ReadNew and then appends pointers that share
// ownership of the whole block. A thread-local pointer names the innermost live CConditionBlocks,
// set by its constructor and put back by its destructor, so these objects must end on their own
// thread and in the reverse order of their creation.
constexpr const char* BATTLE_CONDITION_FORMATION_LIST_RECORD_NAME = "Battle condition list";

// Builds the conditions of a block for their read (a block made with it holds conditions whose names
// are left to the record).
template <typename T>
struct SToReadAllocator : std::allocator<T> {
    // allocate_shared works through a rebound copy of the allocator, so rebinding has to give this
    // type again; otherwise the construct functions below would not be used.
    template <typename U>
    struct rebind {
        using other = SToReadAllocator<U>;
    };
    SToReadAllocator() = default;
    template <typename U>
    explicit SToReadAllocator(const SToReadAllocator<U>&)
    {
    }
    // Chosen over the template below when an element is built without arguments, which is how
    // allocate_shared makes the elements of an array.
    void construct(CBattleConditionFormation* p)
    {
        ::new (static_cast<void*>(p)) CBattleConditionFormation(SConditionToRead());
    }
    template <typename U, typename... TArgs>
    void construct(U* p, TArgs&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<TArgs>(args)...);
    }
};

std::shared_ptr<CBattleConditionFormation[]> MakeBlock(int nCount)
{
    return std::allocate_shared<CBattleConditionFormation[]>(SToReadAllocator<CBattleConditionFormation>(),
                                                             static_cast<size_t>(nCount));
}

thread_local CConditionBlocks* t_pConditionBlocks = nullptr;
} // namespace

CConditionBlocks::CConditionBlocks() : m_pOuter(t_pConditionBlocks)
{
    t_pConditionBlocks = this;
}

CConditionBlocks::~CConditionBlocks()
{
    t_pConditionBlocks = m_pOuter;
}

CBattleConditionFormationList::Pointer CConditionBlocks::Take(int nCount)
{
    CConditionBlocks* pBlocks = t_pConditionBlocks;
    // A run of more than 32 does not fit a shared block, and with no live object there is nothing
    // to share from; both cases get a block of exactly nCount.
    if (!pBlocks || nCount > BLOCK_CONDITIONS) {
        std::shared_ptr<CBattleConditionFormation[]> pBlock = MakeBlock(nCount);
        CBattleConditionFormation* pFirst = pBlock.get();
        // The pointer owns the whole array but points at a single condition.
        return CBattleConditionFormationList::Pointer(std::move(pBlock), pFirst);
    }
    // A run is never split over two blocks, because Read walks it by index. With 30 places used
    // and 4 asked for, a new block is made and the last 2 places stay unused. m_nUsed starts at
    // 32, so the first call comes through here too.
    if (pBlocks->m_nUsed + nCount > BLOCK_CONDITIONS) {
        // This gives up only the object's own hold on the old block; conditions already handed out
        // keep it alive.
        pBlocks->m_pBlock = MakeBlock(BLOCK_CONDITIONS);
        pBlocks->m_nUsed = 0;
    }
    CBattleConditionFormation* pFirst = pBlocks->m_pBlock.get() + pBlocks->m_nUsed;
    pBlocks->m_nUsed += nCount;
    return CBattleConditionFormationList::Pointer(pBlocks->m_pBlock, pFirst);
}

bool CBattleConditionFormationList::Write(CFile& file) const
{
    file.WriteValue(int32_t(1));
    file.WriteValue(int32_t(m_Conditions.size()));
    for (const Pointer& pCondition : m_Conditions) pCondition->Write(file);
    return true;
}

bool CBattleConditionFormationList::Read(CFile& file)
{
    LOG_Write(LOG_LEVEL_TRACE, "Entering CBattleConditionFormationList::Read\n");
    const unsigned nStart = file.GetPosition();
    int32_t nVersion = 0;
    if (!file.ReadValue(nVersion)) return RECORD_Fail(file, BATTLE_CONDITION_FORMATION_LIST_RECORD_NAME, nStart, "cut short");
    if (nVersion != 1) {
        LOG_Write(LOG_LEVEL_ERROR, "Error in CBattleConditionFormationList::Read - unknown version (%d)\n", nVersion);
        return RECORD_FailVersion(file, BATTLE_CONDITION_FORMATION_LIST_RECORD_NAME, nStart, nVersion);
    }
    int nCount = 0;
    if (!file.ReadCount(nCount, MIN_RECORD_BYTES)) return RECORD_Fail(file, BATTLE_CONDITION_FORMATION_LIST_RECORD_NAME, nStart, "bad count");
    // Take needs a count of at least 1, and the last push_back below would point before the run if
    // the count were 0.
    if (nCount == 0) return true;
    Pointer pFirst = CConditionBlocks::Take(nCount);
    CBattleConditionFormation* pRead = pFirst.get();
    // Every record is read before the list is touched, so a failure at the last one still leaves
    // m_Conditions as it was.
    for (int i = 0; i < nCount; ++i)
        if (!pRead[i].ReadNew(file)) return RECORD_Fail(file, BATTLE_CONDITION_FORMATION_LIST_RECORD_NAME, nStart, "a condition does not read");
    m_Conditions.reserve(m_Conditions.size() + static_cast<size_t>(nCount));
    // The last pointer takes over the first one's hold.
    for (int i = 0; i + 1 < nCount; ++i) m_Conditions.push_back(Pointer(pFirst, pRead + i));
    m_Conditions.push_back(Pointer(std::move(pFirst), pRead + nCount - 1));
    return true;
}
