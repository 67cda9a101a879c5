// CDDBkgnd: a scene's or dialog's background picture, with the view buffer of a scrolling scene.
#include "Engine/DDBkgnd.h"

#include "System/Log.h"

CDDBkgnd::CDDBkgnd(std::unique_ptr<CMyImage> pPicture)
{
    LOG_Write(LOG_LEVEL_TRACE, "CDDBkgnd constructor2\n");
    // The size and format are taken before std::move hands the picture over, since pPicture may be
    // empty afterwards. A null picture gives a set of size 0 x 0 without alpha.
    const int nWidth = pPicture ? pPicture->GetWidth() : 0, nHeight = pPicture ? pPicture->GetHeight() : 0;
    const bool bAlpha = pPicture && pPicture->GetFormat() == IMAGE_FORMAT_BGRA32;
    m_pImageSet = std::make_unique<CDDImageSet>(0, 1, 1, nWidth, nHeight, false, bAlpha, std::move(pPicture), nullptr);
}

HRESULT CDDBkgnd::InitBuffer(const CRect& screenArea, int nPitch, int nFormat)
{
    LOG_Write(LOG_LEVEL_TRACE, "DDBkgnd::InitBuffer\n");
    // The old buffer goes first, so after a failed Create HasBuffer is false, although the two
    // rectangles already describe the new area.
    m_pBufferSet.reset();
    m_screenArea = screenArea;
    // Starting at (0, 0), the rectangle's right and bottom are also the buffer's width and height,
    // which the calls below use.
    m_bufferRect = CRect(0, 0, screenArea.GetWidth(), screenArea.GetHeight());
    auto pBuffer = std::make_unique<CMyImage>();
    const HRESULT hr = pBuffer->Create(m_bufferRect.bottom, m_bufferRect.right, nPitch, nFormat);
    if (FAILED(hr)) {
        LOG_Write(LOG_LEVEL_ERROR, "CDDBkgnd::InitBuffer - cannot make a %d x %d view buffer (pitch %d, format %d)\n",
                  m_bufferRect.right, m_bufferRect.bottom, nPitch, nFormat);
        return hr;
    }
    m_pBufferSet = std::make_unique<CDDImageSet>(0, 1, 1, m_bufferRect.right, m_bufferRect.bottom, false, false,
                                                 std::move(pBuffer), nullptr);
    return S_OK;
}

HRESULT CDDBkgnd::UpdateBuffer(const CRect& view)
{
    LOG_Write(LOG_LEVEL_TRACE, "CDDBkgnd UpdateBuffer(%s)", view.ToString());
    // Fails until InitBuffer has succeeded, and also when the background was made without a
    // picture.
    if (!m_pBufferSet || !m_pImageSet->GetImage()) return E_FAIL;
    CMyImage* pBuffer = m_pBufferSet->GetImage();
    return m_pImageSet->GetImage()->Draw2To(*pBuffer, m_bufferRect, view, DRAW_STYLE_COPY, nullptr);
}
