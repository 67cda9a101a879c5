// CWrldAnimatedObjList: the campaign's owning list of animated world objects and its record.
#include "MainCode/Campaign/WrldAnimatedObjList.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "MainCode/Campaign/IdListRecord.h"
#include "MainCode/Campaign/RecordCheck.h"
#include "System/File.h"
#include "MainCode/Campaign/WrldAnimatedObj.h"

namespace {
// The smallest object record: version, two floats, an int or a text, a flag and a float.
constexpr unsigned MIN_OBJECT_BYTES = 4 + 8 + 1 + 1 + 4;
} // namespace

// Without bDelete the objects live on and the caller must free them; the destructor passes true.
void CWrldAnimatedObjList::Clear(bool bDelete)
{
    if (bDelete)
        for (CWrldAnimatedObj* pObject : m_List) delete pObject;
    m_List.clear();
}

void CWrldAnimatedObjList::Remove(CWrldAnimatedObj* pObject, bool bDelete)
{
    // The pointer leaves the list before the object is freed, so no node is left dangling.
    m_List.remove(pObject);
    if (bDelete) delete pObject;
}

bool CWrldAnimatedObjList::Write(CFile& file) const
{
    file.WriteValue(static_cast<int32_t>(1));
    file.WriteValue(static_cast<int32_t>(m_List.size()));
    for (const CWrldAnimatedObj* pObject : m_List) pObject->Write(file);
    // The results of the single objects are not looked at, so this last check speaks for the whole
    // list.
    return file.Ok();
}

bool CWrldAnimatedObjList::Read(CFile& file)
{
    const unsigned nStart = file.GetPosition();
    int nCount = 0;
    if (!CAMPAIGN_ReadListHeader(file, nCount, MIN_OBJECT_BYTES, "Animated object list"))
        return RECORD_Fail(file, "Animated object list", nStart, "bad version or count");
    // Objects gather here first and enter m_List only once all have been read. An early return
    // frees those already read and leaves the list as it was.
    std::vector<std::unique_ptr<CWrldAnimatedObj>> read;
    for (int i = 0; i < nCount; ++i) {
        read.push_back(std::make_unique<CWrldAnimatedObj>());
        if (!read.back()->Read(file)) return RECORD_Fail(file, "Animated object list", nStart, "broken object");
    }
    // Ownership passes from the temporary holder to the list, which frees the objects in Clear.
    for (auto& pObject : read) m_List.push_back(pObject.release());
    return true;
}
