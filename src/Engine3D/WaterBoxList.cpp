// CWaterBoxList: the list record.
#include "Engine3D/WaterBoxList.h"

#include <cstdint>

#include "Engine3D/RecordCheck.h"
#include "System/File.h"

namespace {

// The smallest water box record: version 1 with an empty name.
constexpr unsigned MIN_BOX_BYTES = 29;

} // namespace

// Read empties the list before anything can fail and collects the boxes in a local vector, which
// replaces the member only once the last box has been read. The list therefore ends up either
// complete or empty, never partly filled.
bool CWaterBoxList::Read(CFile& file)
{
    m_boxes.clear();
    int32_t nVersion = 0;
    if (!file.ReadValue(nVersion)) return false;
    if (nVersion != 1) return E3D_FailRecord(file, "CWaterBoxList::Read", "unsupported version %d", nVersion);
    int nCount = 0;
    if (!file.ReadCount(nCount, MIN_BOX_BYTES)) return E3D_FailRecord(file, "CWaterBoxList::Read", "bad box count");
    std::vector<std::unique_ptr<CWaterBox>> read;
    for (int i = 0; i < nCount; ++i) {
        auto pBox = std::make_unique<CWaterBox>();
        // The boxes read so far are freed with the local vector.
        if (!pBox->Read(file)) return false;
        read.push_back(std::move(pBox));
    }
    m_boxes = std::move(read);
    return true;
}

bool CWaterBoxList::Write(CFile& file) const
{
    file.WriteValue(int32_t(1));
    file.WriteValue(int32_t(GetCount()));
    // Results of single boxes are passed over; the file's state after the last one decides.
    for (const auto& pBox : m_boxes) pBox->Write(file);
    return file.Ok();
}
