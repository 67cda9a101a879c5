// CDDBkgnd: a scene's or dialog's background picture, with the view buffer of a scrolling scene.
#pragma once

#include <memory>

#include "Engine/DDImageSet.h"
#include "Math/Rect.h"
#include "Platform/Status.h"

class CDDBkgnd {
public:
    // Takes the picture into a one-cell image set (alpha for 32-bit pictures, no colour key).
    explicit CDDBkgnd(std::unique_ptr<CMyImage> pPicture);
    virtual ~CDDBkgnd() = default;

    CDDBkgnd(const CDDBkgnd&) = delete;
    CDDBkgnd& operator=(const CDDBkgnd&) = delete;

    // The picture's size.
    int GetWidth() const { return m_pImageSet->GetCellWidth(); }
    int GetHeight() const { return m_pImageSet->GetCellHeight(); }
    CDDImageSet* GetImageSet() const { return m_pImageSet.get(); }

    // Creates the view buffer: a picture of the screen area's size in the given pitch and format.
    HRESULT InitBuffer(const CRect& screenArea, int nPitch, int nFormat);
    // Draws the view's part of the picture scaled into the whole buffer.
    HRESULT UpdateBuffer(const CRect& view);

    bool HasBuffer() const { return m_pBufferSet != nullptr; }
    CDDImageSet* GetBufferSet() const { return m_pBufferSet.get(); }
    // (0, 0, width, height) of the buffer, and the screen area it is shown in.
    const CRect& GetBufferRect() const { return m_bufferRect; }
    const CRect& GetScreenArea() const { return m_screenArea; }

private:
    std::unique_ptr<CDDImageSet> m_pImageSet;
    std::unique_ptr<CDDImageSet> m_pBufferSet;
    CRect m_bufferRect;
    CRect m_screenArea;
};
