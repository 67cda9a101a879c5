// CDetailTextureObjList: the list record.
#include "Engine3D/DetailTextureObjList.h"

#include <cstdint>

#include "Engine3D/RecordCheck.h"
#include "System/File.h"

namespace {

// The smallest detail-texture record: version 2 with an empty name.
constexpr unsigned MIN_OBJECT_BYTES = 37;

} // namespace

// Objects gather in a local vector and move into the list only after the last one has been read. A
// failure at the third of five therefore frees the two already read.
bool CDetailTextureObjList::Read(CFile& file)
{
    m_objects.clear();
    int32_t nVersion = 0;
    if (!file.ReadValue(nVersion)) return false;
    if (nVersion != 1) return E3D_FailRecord(file, "CDetailTextureObjList::Read", "unsupported version %d", nVersion);
    int nCount = 0;
    // The smallest record size is passed along so that the count can be judged before the loop
    // starts creating objects.
    if (!file.ReadCount(nCount, MIN_OBJECT_BYTES))
        return E3D_FailRecord(file, "CDetailTextureObjList::Read", "bad object count");
    std::vector<std::unique_ptr<CDetailTextureObj>> read;
    for (int i = 0; i < nCount; ++i) {
        auto pObject = std::make_unique<CDetailTextureObj>();
        if (!pObject->Read(file)) return false;
        read.push_back(std::move(pObject));
    }
    m_objects = std::move(read);
    return true;
}

// The results of the single writes are not looked at; the closing file.Ok() answers for them all.
// Entries must not be null.
bool CDetailTextureObjList::Write(CFile& file) const
{
    file.WriteValue(int32_t(1));
    file.WriteValue(int32_t(GetCount()));
    for (const auto& pObject : m_objects) pObject->Write(file);
    return file.Ok();
}
