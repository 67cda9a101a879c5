// CCastleSiteList: the campaign's list of castle sites; it owns its sites.
#include "MainCode/Persons/CastleSiteList.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "MainCode/Persons/CastleSite.h"
#include "MainCode/Campaign/IdListRecord.h"
#include "System/File.h"

namespace {
// The smallest site: two version words.
constexpr unsigned MIN_SITE_BYTES = 8;
} // namespace

CCastleSiteList::~CCastleSiteList()
{
    Clear(true);
}

// With bDelete false the sites are only forgotten, so someone else must hold and free them.
void CCastleSiteList::Clear(bool bDelete)
{
    if (bDelete)
        for (CCastleSite* pSite : m_List) delete pSite;
    m_List.clear();
}

bool CCastleSiteList::Write(CFile& file) const
{
    file.WriteValue(static_cast<int32_t>(1));
    file.WriteValue(static_cast<int32_t>(m_List.size()));
    for (CCastleSite* pSite : m_List) pSite->Write(file);
    return true;
}

bool CCastleSiteList::Read(CFile& file)
{
    int nCount = 0;
    if (!CAMPAIGN_ReadListHeader(file, nCount, MIN_SITE_BYTES, "Castle site list")) return false;
    // The sites belong to this vector until all are read, so an early return frees those already
    // made and leaves m_List untouched.
    std::vector<std::unique_ptr<CCastleSite>> read;
    for (int i = 0; i < nCount; ++i) {
        read.push_back(std::make_unique<CCastleSite>());
        if (!read.back()->Read(file)) {
            // Marks the file as well, so that a caller that checks only the file's state also sees
            // the failure.
            file.SetFailed();
            return false;
        }
    }
    // Ownership passes from the unique pointers to the raw list here; from now on Clear(true) or
    // the destructor frees the sites.
    for (auto& pSite : read) m_List.push_back(pSite.release());
    return true;
}
