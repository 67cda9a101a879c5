// CWrldModeStartInfo: the world map's start record: clearing and copying its payloads.
#include "MainCode/Shell/WrldModeStartInfo.h"

namespace {

// Gives the receiving record an object of its own, so that clearing either record later leaves the
// other's payload alone; a null pointer stays null.
template <typename T>
std::unique_ptr<T> CopyOf(const std::unique_ptr<T>& pOther)
{
    return pOther ? std::make_unique<T>(*pOther) : nullptr;
}

} // namespace

void CWrldModeStartInfo::Clear()
{
    m_pBattleResult.reset();
    m_pTypeOneValue.reset();
    m_pTypeFourValue.reset();
    m_pPair.reset();
    m_nType = TYPE_NONE;
}

void CWrldModeStartInfo::CopyFrom(const CWrldModeStartInfo& other)
{
    // The switch below fills one payload at most, so one left from an earlier type would survive
    // without this. The other record must be a different one, since its payload would be freed
    // here before it is copied.
    Clear();
    m_nType = other.m_nType;
    m_nValue = other.m_nValue;
    m_nExtra = other.m_nExtra;
    switch (m_nType) {
    case TYPE_ONE_VALUE: m_pTypeOneValue = CopyOf(other.m_pTypeOneValue); break;
    case TYPE_BATTLE_RESULT:
        if (other.m_pBattleResult) {
            m_pBattleResult = std::make_unique<CWrldBattleResult>();
            m_pBattleResult->CopyFrom(*other.m_pBattleResult);
        }
        break;
    case TYPE_PAIR: m_pPair = CopyOf(other.m_pPair); break;
    case TYPE_FOUR_VALUE: m_pTypeFourValue = CopyOf(other.m_pTypeFourValue); break;
    default: break;
    }
}
