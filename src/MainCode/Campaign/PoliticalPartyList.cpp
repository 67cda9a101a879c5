// CPoliticalPartyList: the list of obsolete party records in old campaign records.
#include "MainCode/Campaign/PoliticalPartyList.h"

#include "MainCode/Campaign/IdListRecord.h"
#include "MainCode/Campaign/RecordCheck.h"
#include "System/File.h"

namespace {
// The smallest party record: version, id, value and a weights version.
constexpr unsigned MIN_PARTY_BYTES = 4 * 4;
} // namespace

void CPoliticalPartyList::Clear(bool bDelete)
{
    (void)bDelete;
    m_List.clear();
}

bool CPoliticalPartyList::Read(CFile& file)
{
    Clear(true);
    const unsigned nStart = file.GetPosition();
    int nCount = 0;
    if (!CAMPAIGN_ReadListHeader(file, nCount, MIN_PARTY_BYTES, "Party list"))
        return RECORD_Fail(file, "Party list", nStart, "bad version or count");
    for (int i = 0; i < nCount; ++i) {
        m_List.push_back(std::make_unique<CPoliticalParty>(-1));
        if (!m_List.back()->Read(file)) {
            m_List.clear();
            return RECORD_Fail(file, "Party list", nStart, "broken party");
        }
    }
    return true;
}
