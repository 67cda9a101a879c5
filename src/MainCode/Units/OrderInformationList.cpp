// COrderInformationList: sorted insertion, popping and the stored list of scheduled orders.
#include "MainCode/Units/OrderInformationList.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "MainCode/Campaign/RecordCheck.h"
#include "System/File.h"

namespace {
constexpr const char* ORDER_INFORMATION_LIST_RECORD_NAME = "Scheduled order list";

std::tuple<int, int, int> ORDER_Key(const COrderInformation& info)
{
    return {info.m_nStartFrame, info.m_nArmySlot, info.m_nDivisionId};
}
} // namespace

void COrderInformationList::Clear(bool bDeleteElements)
{
    if (!bDeleteElements)
        for (std::unique_ptr<COrderInformation>& pInfo : m_Items) static_cast<void>(pInfo.release());
    m_Items.clear();
}

void COrderInformationList::InsertSorted(COrderInformation* pInfo)
{
    // Orders mostly arrive in frame order, so the place is sought from the back: after the last
    // element whose key is not greater, which is where the walk from the front would stop too.
    const auto key = ORDER_Key(*pInfo);
    auto it = m_Items.end();
    while (it != m_Items.begin() && key < ORDER_Key(**std::prev(it))) --it;
    m_Items.emplace(it, pInfo);
}

void COrderInformationList::MergeFrom(COrderInformationList& other)
{
    if (&other == this) return;
    m_Items.merge(other.m_Items, [](const std::unique_ptr<COrderInformation>& a, const std::unique_ptr<COrderInformation>& b) {
        return ORDER_Key(*a) < ORDER_Key(*b);
    });
}

bool COrderInformationList::Contains(const COrderInformation* pInfo) const
{
    for (const std::unique_ptr<COrderInformation>& pItem : m_Items)
        if (pItem.get() == pInfo) return true;
    return false;
}

std::unique_ptr<COrderInformation> COrderInformationList::PopFront()
{
    if (m_Items.empty()) return nullptr;
    std::unique_ptr<COrderInformation> pFirst = std::move(m_Items.front());
    m_Items.pop_front();
    return pFirst;
}

bool COrderInformationList::Write(CFile& file)
{
    int nCount = 0;
    for (const std::unique_ptr<COrderInformation>& pInfo : m_Items)
        if (pInfo->m_pOrder != nullptr) ++nCount;
    file.WriteValue(int32_t(VERSION));
    file.WriteValue(int32_t(nCount));
    for (const std::unique_ptr<COrderInformation>& pInfo : m_Items) pInfo->Write(file);
    return true;
}

bool COrderInformationList::Read(CFile& file, unsigned nAllowedSlots)
{
    const unsigned nStart = file.GetPosition();
    int32_t nVersion = 0;
    if (!file.ReadValue(nVersion)) return RECORD_Fail(file, ORDER_INFORMATION_LIST_RECORD_NAME, nStart, "cut short");
    if (nVersion != VERSION) return RECORD_FailVersion(file, ORDER_INFORMATION_LIST_RECORD_NAME, nStart, nVersion);
    int nCount = 0;
    if (!file.ReadCount(nCount, COrderInformation::RECORD_BYTES))
        return RECORD_Fail(file, ORDER_INFORMATION_LIST_RECORD_NAME, nStart, "count cut short or beyond the file");
    COrderInformationList read;
    for (int i = 0; i < nCount; ++i) {
        const unsigned nAt = file.GetPosition();
        auto pInfo = std::make_unique<COrderInformation>();
        if (const char* pszWhy = pInfo->ReadChecked(file, nAllowedSlots)) {
            const std::string record = "order " + std::to_string(i);
            return RECORD_Fail(file, record.c_str(), nAt, pszWhy);
        }
        read.m_Items.push_back(std::move(pInfo));
    }
    // A stable sort keeps orders of an equal key in the order read, as inserting them one by one would.
    // A written list comes sorted already: one pass finds that.
    const auto keyLess = [](const std::unique_ptr<COrderInformation>& a, const std::unique_ptr<COrderInformation>& b) {
        return ORDER_Key(*a) < ORDER_Key(*b);
    };
    if (!std::is_sorted(read.m_Items.begin(), read.m_Items.end(), keyLess)) read.m_Items.sort(keyLess);
    MergeFrom(read);
    return true;
}
