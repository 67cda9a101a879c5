// CRenderer: construction, cursors, the image buffer, blits into it and the clipping to the screen.
#include "Engine/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Engine/DDImageSet.h"
#include "Engine/DDScene.h"
#include "Math/MathUtil.h"
#include "Platform/Cursor.h"
#include "System/Log.h"

namespace {

constexpr int PALETTE_ENTRIES = 256;
// 8-bit displays skip a fade this close to the last one.
constexpr int BLEND_COLOUR_TOLERANCE = 10;
constexpr float BLEND_FACTOR_TOLERANCE = 0.025f;

int BytesPerPixel(int nFormat)
{
    return (CMyImage::GetBPPForImageFormat(nFormat) + 7) / 8;
}

} // namespace

CRenderer::CRenderer() : m_nCursor(PLAT_CURSOR_ARROW)
{
    PLAT_SetCursor(m_nCursor);
}

CRenderer::~CRenderer() = default;

HRESULT CRenderer::Init(const CIntList*, int, int, bool)
{
    return E_FAIL;
}

const char* CRenderer::GetErrorText(HRESULT) const
{
    return "";
}

HRESULT CRenderer::CreateAppWindow(const char*, bool)
{
    return E_FAIL;
}

HRESULT CRenderer::ChangeColourDepthDisplayMode(int, bool)
{
    return E_FAIL;
}

HRESULT CRenderer::SetPalette(const uint32_t*, bool)
{
    return E_FAIL;
}

HRESULT CRenderer::DrawGDIText(const char*, int, int, uint32_t)
{
    return E_FAIL;
}

HRESULT CRenderer::FadePalette(uint32_t, float)
{
    return E_FAIL;
}

HRESULT CRenderer::Clear(uint32_t)
{
    return E_FAIL;
}

HRESULT CRenderer::RenderScene(CDDScene* pScene)
{
    if (pScene) pScene->PrepareForRendering();
    Render(pScene);
    return Present();
}

HRESULT CRenderer::ShowLoadingScreen(bool bWithText)
{
    Clear(0);
    if (bWithText) DrawGDIText("Loading...", 505, 384, 0xffffff);
    return Present();
}

void CRenderer::PushCursor(int nCursor)
{
    m_cursorStack.push_back(m_nCursor);
    SetCursorByName(nCursor);
}

void CRenderer::PopCursor()
{
    if (m_cursorStack.empty()) return;
    const int nCursor = m_cursorStack.back();
    m_cursorStack.pop_back();
    SetCursorByName(nCursor);
}

void CRenderer::SetCursorByName(int nCursor)
{
    m_nCursor = nCursor;
    PLAT_SetCursor(nCursor);
}

void CRenderer::SetScreenRect(int nWidth, int nHeight)
{
    m_nWidth = nWidth;
    m_nHeight = nHeight;
    m_screenRect = CRect(0, 0, nWidth, nHeight);
}

HRESULT CRenderer::CreateImageBuffer(int nWidth, int nHeight, int nFormat)
{
    ReleaseImageBuffer();
    const int nBytes = BytesPerPixel(nFormat);
    if (nBytes == 0) return E_INVALIDARG;
    auto pBuffer = std::make_unique<CMyImage>();
    const HRESULT hr = pBuffer->Create(nHeight, nWidth, (nWidth * nBytes + 3) / 4 * 4, nFormat);
    if (FAILED(hr)) return hr;
    m_pImageBuffer = std::move(pBuffer);
    m_bHasImageBuffer = true;
    m_nDisplayFormat = nFormat;
    if (nFormat == IMAGE_FORMAT_PAL8) {
        m_storedPalette.assign(PALETTE_ENTRIES, 0);
        m_pImageBuffer->SetSharedPalette(m_storedPalette.data());
    }
    return S_OK;
}

void CRenderer::ReleaseImageBuffer()
{
    if (m_bHasImageBuffer) {
        m_pImageBuffer.reset();
        m_bHasImageBuffer = false;
    }
    m_storedPalette.clear();
}

HRESULT CRenderer::PresentIfChanged(uint32_t nNow)
{
    const CMyImage* pBuffer = m_pImageBuffer.get();
    const bool bInBuffer = IsFrameInImageBuffer() && pBuffer != nullptr && pBuffer->GetPixels() != nullptr;
    const size_t nBytes = bInBuffer ? size_t(pBuffer->GetPitch()) * size_t(pBuffer->GetHeight()) : 0;
    if (bInBuffer && !m_bRepaintAsked && m_shownFrame.size() == nBytes && nNow - m_nShownAt < REPAINT_INTERVAL) {
        FindChangedParts(*pBuffer);
        if (m_changedParts.empty()) {
            ++m_nKeptBackFrames;
            WaitForFrameSlot();
            return S_OK;
        }
        const HRESULT hr = PresentChanged(m_changedParts);
        if (FAILED(hr)) {
            m_shownFrame.clear();
            return hr;
        }
        m_nShownAt = nNow;
        // A back end that presented the whole frame through Present forgot the frame shown.
        if (m_shownFrame.size() != nBytes) {
            m_shownFrame.assign(pBuffer->GetPixels(), pBuffer->GetPixels() + nBytes);
            return hr;
        }
        const size_t nPitch = size_t(pBuffer->GetPitch());
        const size_t nPixelBytes = size_t(BytesPerPixel(pBuffer->GetFormat()));
        for (const CRect& part : m_changedParts)
            for (int y = part.top; y < part.bottom; ++y) {
                const size_t nAt = size_t(y) * nPitch + size_t(part.left) * nPixelBytes;
                std::memcpy(m_shownFrame.data() + nAt, pBuffer->GetPixels() + nAt,
                            size_t(part.GetWidth()) * nPixelBytes);
            }
        return hr;
    }
    const HRESULT hr = Present();
    m_shownFrame.clear();
    if (FAILED(hr)) return hr;
    m_bRepaintAsked = false;
    if (!bInBuffer) return hr;
    m_shownFrame.assign(pBuffer->GetPixels(), pBuffer->GetPixels() + nBytes);
    m_nShownAt = nNow;
    return hr;
}

void CRenderer::FindChangedParts(const CMyImage& buffer)
{
    m_changedParts.clear();
    const int nWidth = buffer.GetWidth(), nHeight = buffer.GetHeight();
    const size_t nPitch = size_t(buffer.GetPitch());
    const size_t nPixelBytes = size_t(BytesPerPixel(buffer.GetFormat()));
    const size_t nRowBytes = size_t(nWidth) * nPixelBytes;
    const int nColumns = (nWidth + CHANGE_TILE - 1) / CHANGE_TILE;
    for (int nTop = 0; nTop < nHeight; nTop += CHANGE_TILE) {
        const int nBottom = std::min(nHeight, nTop + CHANGE_TILE);
        m_changedSquares.assign(size_t(nColumns), 0);
        bool bChanged = false;
        for (int y = nTop; y < nBottom; ++y) {
            const uint8_t* pNow = buffer.GetPixels() + size_t(y) * nPitch;
            const uint8_t* pShown = m_shownFrame.data() + size_t(y) * nPitch;
            if (std::memcmp(pNow, pShown, nRowBytes) == 0) continue;
            for (int c = 0; c < nColumns; ++c) {
                if (m_changedSquares[size_t(c)]) continue;
                const size_t nFrom = size_t(c) * CHANGE_TILE * nPixelBytes;
                const size_t nLength = std::min(size_t(CHANGE_TILE) * nPixelBytes, nRowBytes - nFrom);
                if (std::memcmp(pNow + nFrom, pShown + nFrom, nLength) == 0) continue;
                m_changedSquares[size_t(c)] = 1;
                bChanged = true;
            }
        }
        const size_t nBandStart = m_changedParts.size();
        for (int c = 0; bChanged && c < nColumns;) {
            if (!m_changedSquares[size_t(c)]) {
                ++c;
                continue;
            }
            int nEnd = c;
            while (nEnd < nColumns && m_changedSquares[size_t(nEnd)]) ++nEnd;
            const CRect part(c * CHANGE_TILE, nTop, std::min(nWidth, nEnd * CHANGE_TILE), nBottom);
            bool bJoined = false;
            for (size_t i = 0; i < nBandStart && !bJoined; ++i) {
                CRect& above = m_changedParts[i];
                if (above.bottom != nTop || above.left != part.left || above.right != part.right) continue;
                above.bottom = nBottom;
                bJoined = true;
            }
            if (!bJoined) m_changedParts.push_back(part);
            c = nEnd;
        }
    }
}

HRESULT CRenderer::SaveImageBuffer(const char* pszPath)
{
    if (!m_pImageBuffer) return E_FAIL;
    return m_pImageBuffer->Save(pszPath);
}

bool CRenderer::InsideBuffer(const CRect& dest) const
{
    return m_pImageBuffer && dest.left >= 0 && dest.top >= 0 && dest.left <= dest.right && dest.top <= dest.bottom &&
           dest.right <= m_pImageBuffer->GetWidth() && dest.bottom <= m_pImageBuffer->GetHeight();
}

HRESULT CRenderer::BltIBuf(int x, int y, const CMyImage* pImage, const CRect& src, int nDrawStyle, float fFactor)
{
    LOG_Write(LOG_LEVEL_TRACE, "Entering CDisplay::BltIBuf\n");
    const CRect dest(x, y, x + src.GetWidth(), y + src.GetHeight());
    HRESULT hr = E_INVALIDARG;
    if (pImage && InsideBuffer(dest)) {
        uint8_t* pDest = m_pImageBuffer->GetRow(y) + ptrdiff_t(x) * BytesPerPixel(m_pImageBuffer->GetFormat());
        hr = pImage->Draw(pDest, m_pImageBuffer->GetFormat(), m_pImageBuffer->GetPitch(), src.left, src.top,
                          src.GetWidth(), src.GetHeight(), nDrawStyle, &fFactor);
    }
    if (FAILED(hr)) {
        LOG_Write(LOG_LEVEL_WARNING, "Error(%s) in CDisplay::BltIBuf.  Unable to draw image\n", GetErrorText(hr));
        return hr;
    }
    return S_OK;
}

HRESULT CRenderer::BltIBuf2(const CRect& dest, const CMyImage* pImage, const CRect& src, int nDrawStyle,
                            uint32_t nFlags, float fFactor)
{
    LOG_Write(LOG_LEVEL_TRACE,
              "Entering CDisplay::BltIBuf2(prcDest:(%d,%d,%d,%d), pImage?%s, prcSrc:(%d,%d,%d,%d),nDrawStyle:%d,"
              "dwFlags:%u\n",
              dest.left, dest.top, dest.right, dest.bottom, pImage ? "yes" : "no", src.left, src.top, src.right,
              src.bottom, nDrawStyle, nFlags);
    HRESULT hr = E_INVALIDARG;
    if (pImage && InsideBuffer(dest))
        hr = pImage->Draw2(m_pImageBuffer->GetPixels(), m_pImageBuffer->GetFormat(), m_pImageBuffer->GetPitch(), src,
                           dest, nDrawStyle, &fFactor);
    if (FAILED(hr)) {
        LOG_Write(LOG_LEVEL_WARNING, "Error(%s) in CDisplay::BltIBuf2.  Unable to draw image\n", GetErrorText(hr));
        return hr;
    }
    return S_OK;
}

namespace {

int StyleForSet(const CDDImageSet& set, float fFactor, bool bMirrored)
{
    int nStyle = DRAW_STYLE_COPY;
    if (fFactor != 1.0f)
        nStyle = DRAW_STYLE_CONSTANT_ALPHA;
    else if (set.UsesAlpha())
        nStyle = DRAW_STYLE_PIXEL_ALPHA;
    else if (set.UsesColourKey())
        nStyle = DRAW_STYLE_COLOUR_KEY;
    return bMirrored ? nStyle + 1 : nStyle;
}

} // namespace

HRESULT CRenderer::BltIBufFromSet(int x, int y, const CDDImageSet* pSet, const CRect* pSrc, float fFactor,
                                  bool bMirrored)
{
    if (!pSrc || !pSet) return E_INVALIDARG;
    return BltIBuf(x, y, pSet->GetImage(), *pSrc, StyleForSet(*pSet, fFactor, bMirrored), fFactor);
}

HRESULT CRenderer::BltIBuf2FromSet(const CRect* pDest, const CDDImageSet* pSet, const CRect* pSrc, uint32_t nFlags,
                                   float fFactor, bool bMirrored)
{
    if (!pSrc || !pSet) return E_INVALIDARG;
    return BltIBuf2(pDest ? *pDest : m_screenRect, pSet->GetImage(), *pSrc, StyleForSet(*pSet, fFactor, bMirrored),
                    nFlags, fFactor);
}

HRESULT CRenderer::BlendScreen(uint32_t nColour, float fFactor, const CRect* pRect)
{
    if (IsPaletteDisplay()) {
        if (CMyImage::ColourDistanceSquared(nColour, m_nLastBlendColour) <= BLEND_COLOUR_TOLERANCE &&
            std::fabs(fFactor - m_fLastBlendFactor) <= BLEND_FACTOR_TOLERANCE)
            return S_OK;
        m_nLastBlendColour = nColour;
        m_fLastBlendFactor = fFactor;
        return FadePalette(nColour, fFactor);
    }
    m_nLastBlendColour = nColour;
    m_fLastBlendFactor = fFactor;
    if (!m_pImageBuffer) return E_FAIL;
    return m_pImageBuffer->Blend(nColour, fFactor, pRect ? *pRect : m_screenRect);
}

bool CRenderer::ClipToScreen(int& x, int& y, CRect& src, bool bMirrored) const
{
    const int64_t W = m_screenRect.right, H = m_screenRect.bottom;
    int64_t nX = x, nY = y;
    int64_t nWidth = int64_t(src.right) - src.left, nHeight = int64_t(src.bottom) - src.top;
    if (nX < 0) {
        if (nX < -nWidth) return false;
        if (bMirrored)
            src.right -= int(-nX);
        else
            src.left += int(-nX);
        nWidth += nX;
        nX = 0;
    }
    if (nX + nWidth > W) {
        if (nX > W) return false;
        const int nCut = int(nX + nWidth - W);
        if (bMirrored)
            src.left += nCut;
        else
            src.right -= nCut;
    }
    if (nY < 0) {
        if (nY < -nHeight) return false;
        src.top += int(-nY);
        nHeight += nY;
        nY = 0;
    }
    if (nY + nHeight > H) {
        if (nY > H) return false;
        src.bottom -= int(nY + nHeight - H);
    }
    x = int(nX);
    y = int(nY);
    return true;
}

bool CRenderer::ClipScaledToScreen(CRect& dest, CRect& src, bool bMirrored) const
{
    const int64_t W = m_screenRect.right, H = m_screenRect.bottom;
    const int64_t nDestW = int64_t(dest.right) - dest.left, nDestH = int64_t(dest.bottom) - dest.top;
    if (nDestW <= 0 || nDestH <= 0) return false;
    const float fScaleX = float(int64_t(src.right) - src.left) / float(nDestW);
    const float fScaleY = float(int64_t(src.bottom) - src.top) / float(nDestH);
    const auto cut = [](int64_t nPixels, float fScale) { return MATH_Round(double(nPixels) * double(fScale)); };
    if (dest.left < 0) {
        if (dest.right < 0) return false;
        const int nCut = cut(-int64_t(dest.left), fScaleX);
        if (bMirrored)
            src.right -= nCut;
        else
            src.left += nCut;
        dest.left = 0;
    }
    if (dest.right > W) {
        if (dest.left > W) return false;
        const int nCut = cut(dest.right - W, fScaleX);
        if (bMirrored)
            src.left += nCut;
        else
            src.right -= nCut;
        dest.right = int(W);
    }
    if (dest.top < 0) {
        if (dest.bottom < 0) return false;
        src.top += cut(-int64_t(dest.top), fScaleY);
        dest.top = 0;
    }
    if (dest.bottom > H) {
        if (dest.top > H) return false;
        src.bottom -= cut(dest.bottom - H, fScaleY);
        dest.bottom = int(H);
    }
    return dest.left < dest.right && dest.top < dest.bottom;
}
