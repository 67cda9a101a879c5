// CRectList: a list of rectangles in insertion order with its record.
#include "Math/RectList.h"

#include <algorithm>

#include "System/File.h"
#include "System/Log.h"

namespace {

// One stored rectangle: a 4-byte version and four 4-byte edges, 4 + 16 = 20. It has to follow any
// change to the record of CRect.
constexpr unsigned RECT_RECORD_BYTES = 20;

} // namespace

bool CRectList::Contains(const CRect& rect) const
{
    return std::find(m_rects.begin(), m_rects.end(), rect) != m_rects.end();
}

void CRectList::Translate(const CPt2i& d)
{
    for (CRect& r : m_rects) r = r.Translated(d);
}

CRect CRectList::GetBoundingRect() const
{
    // The zero rectangle counts as empty in a union, so it does not pull the origin into the
    // bounds. Single-point elements are skipped likewise, and a list of nothing else gives the
    // zero rectangle.
    CRect bounds;
    for (const CRect& r : m_rects) bounds.UnionWith(r);
    return bounds;
}

void CRectList::Append(const CRectList& other)
{
    m_rects.insert(m_rects.end(), other.m_rects.begin(), other.m_rects.end());
}

CRect CRectList::PopFront()
{
    if (m_rects.empty()) return CRect();
    const CRect r = m_rects.front();
    m_rects.pop_front();
    return r;
}

bool CRectList::Write(CFile& file) const
{
    file.WriteValue<int32_t>(1);
    file.WriteValue(static_cast<int32_t>(m_rects.size()));
    for (const CRect& r : m_rects) r.Write(file);
    return file.Ok();
}

bool CRectList::Read(CFile& file)
{
    int32_t nVersion = 0;
    if (!file.ReadValue(nVersion)) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Rectangle list record in \"%s\": cut short before its version",
                  file.GetPath().c_str());
        return false;
    }
    if (nVersion != 1) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Rectangle list record in \"%s\": unknown version %d",
                  file.GetPath().c_str(), nVersion);
        return false;
    }
    int nCount = 0;
    // The record size lets the count be checked against the file before the loop: 3 elements need
    // 60 bytes.
    if (!file.ReadCount(nCount, RECT_RECORD_BYTES)) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Rectangle list record in \"%s\": count negative or beyond the end",
                  file.GetPath().c_str());
        return false;
    }
    // Elements gather here first, so a failure halfway leaves m_rects untouched.
    std::deque<CRect> read;
    for (int i = 0; i < nCount; ++i) {
        CRect r;
        // CRect::Read logs its own reason, so a bad element leaves two lines in the log.
        if (!r.Read(file)) {
            LOG_Write(LOG_LEVEL_BAD_INPUT, "Rectangle list record in \"%s\": element %d of %d unreadable",
                      file.GetPath().c_str(), i, nCount);
            return false;
        }
        read.push_back(r);
    }
    // Existing elements stay in front; a caller that wants only the stored ones clears the list
    // first.
    m_rects.insert(m_rects.end(), read.begin(), read.end());
    return true;
}
