// CDisplay: the software display back end: window and surfaces, image buffer, presentation and
// palettes.
#include "DDraw/Display.h"

#include <algorithm>
#include <cstring>

#include "DataStructures/StrUtil.h"
#include "Engine/DDImageSet.h"
#include "Fonts/FontManager.h"
#include "Fonts/GameFont.h"
#include "Math/IntList.h"
#include "Math/Rect.h"
#include "Platform/Window.h"
#include "System/Log.h"

namespace {

// Composes frames in memory and shows them through a window. Init opens the window and makes an
// image buffer and a surface of equal size and format. DrawImageBuffer copies the buffer onto the
// surface; Present then adds the cursor and hands the surface's rows to the window. Clear and
// DrawGDIText write to the surface itself, so the next DrawImageBuffer covers their work. On an
// 8-bit display fades are computed from the stored palette into the shown one, which Present uses
// once SetPalette has succeeded.
const CPt2i NO_CURSOR(-1000, -1000);
constexpr int DEFAULT_FONT = 0;
// The highest alpha that still counts as unseen: 20 is skipped, 21 is drawn.
constexpr uint32_t GLYPH_TRANSPARENT_ALPHA = 20;

// Masks of the 16-bit pixel format the display uses (5-6-5).
constexpr uint32_t RED_MASK_16 = 0xF800;
constexpr uint32_t GREEN_MASK_16 = 0x07E0;
constexpr uint32_t BLUE_MASK_16 = 0x001F;

// A 32-bit picture is judged by its alpha byte, the others by their colour key. Without a key
// every pixel counts as shown, the glyph's background included.
bool GlyphPixelShown(const CMyImage& picture, int x, int y)
{
    const uint32_t nRaw = picture.GetRawPixel(x, y);
    if (picture.GetFormat() == IMAGE_FORMAT_BGRA32) return (nRaw >> 24) > GLYPH_TRANSPARENT_ALPHA;
    return !picture.UsesColourKey() || nRaw != picture.GetColourKey();
}

} // namespace

// NO_CURSOR keeps DrawCursor idle until SetCursorPicture gives a real position.
CDisplay::CDisplay() : m_cursorPos(NO_CURSOR) {}

CDisplay::~CDisplay()
{
    ReleaseSurfaces();
}

// The order of the depths is the order of preference. Full screen is tried at every depth before
// any window is, so with depths 16 and 8 a full screen at 8 bits wins over a window at 16.
HRESULT CDisplay::Init(const CIntList* pDepths, int nWidth, int nHeight, bool bFullScreen)
{
    LOG_Write(LOG_LEVEL_TRACE, "Entering DDENG_InitDirectDraw()\n");
    if (pDepths == nullptr || pDepths->empty() || nWidth <= 0 || nHeight <= 0) return E_FAIL;
    // Keeps what was asked for, not what was reached, so that ChangeColourDepthDisplayMode can ask
    // for the same again.
    m_bFullScreenAsked = bFullScreen;
    SetScreenRect(nWidth, nHeight);
    for (int nBits : *pDepths) {
        const HRESULT hr = bFullScreen ? CreateFullScreenDisplay(nWidth, nHeight, nBits)
                                       : CreateWindowedDisplay(nWidth, nHeight, nBits);
        if (SUCCEEDED(hr)) return S_OK;
    }
    // Without a full-screen mode of the size the display is a window.
    if (bFullScreen) {
        for (int nBits : *pDepths) {
            if (SUCCEEDED(CreateWindowedDisplay(nWidth, nHeight, nBits))) return S_OK;
        }
    }
    return E_FAIL;
}

HRESULT CDisplay::CreateFullScreenDisplay(int nWidth, int nHeight, int nBitsPerPixel)
{
    const HRESULT hr = CreateDisplay(nWidth, nHeight, nBitsPerPixel, true);
    if (SUCCEEDED(hr))
        LOG_Write(LOG_LEVEL_WARNING,
                  "CDisplay:CreateFullScreenDisplay() - created display with height %d, width %d, and bpp %d\n",
                  nHeight, nWidth, nBitsPerPixel);
    return hr;
}

HRESULT CDisplay::CreateWindowedDisplay(int nWidth, int nHeight, int nBitsPerPixel)
{
    const HRESULT hr = CreateDisplay(nWidth, nHeight, nBitsPerPixel, false);
    if (SUCCEEDED(hr))
        LOG_Write(LOG_LEVEL_WARNING,
                  "CDisplay:CreateWindowedDisplay() - created display with height %d, width %d, and bpp %d\n",
                  nHeight, nWidth, nBitsPerPixel);
    return hr;
}

// Builds the whole display or leaves none: a failure at any step drops the window too, so Init can
// go straight on to its next attempt.
HRESULT CDisplay::CreateDisplay(int nWidth, int nHeight, int nBitsPerPixel, bool bFullScreen)
{
    ReleaseSurfaces();
    // The window's surface converts whatever depth the frame is composed in.
    SPlatWindowSettings settings;
    settings.nWidth = nWidth;
    settings.nHeight = nHeight;
    settings.bFullScreen = bFullScreen;
    settings.nColourBits = 0;
    settings.bOpenGL = false;
    m_pWindow = std::make_unique<CPlatWindow>();
    // A window that opened but did not get full screen is a failure here; Init then tries the next
    // depth and in the end a plain window.
    if (FAILED(m_pWindow->Create("", settings)) || (bFullScreen && !m_pWindow->IsFullScreen())) {
        m_pWindow.reset();
        return E_FAIL;
    }
    m_bWindowed = !bFullScreen;
    // ReleaseSurfaces cleared this flag above, so it is set again only now that the window exists.
    SetFullScreen(bFullScreen);
    SetScreenRect(nWidth, nHeight);
    // The format must be settled first, because CreateImageBuffer makes both the buffer and the
    // surface in it.
    HRESULT hr = UpdateDestImageFormat(nBitsPerPixel);
    if (SUCCEEDED(hr)) hr = CreateImageBuffer();
    if (FAILED(hr)) ReleaseSurfaces();
    return hr;
}

HRESULT CDisplay::UpdateDestImageFormat(int nBitsPerPixel)
{
    LOG_Write(LOG_LEVEL_TRACE, "Entering CDisplay::UpdateDestImageFormat\n");
    const int nFormat = CMyImage::GetImageFormatForPixelFormat(nBitsPerPixel, RED_MASK_16, GREEN_MASK_16, BLUE_MASK_16);
    // A depth without a matching format leaves the current display format as it was.
    if (nFormat == IMAGE_FORMAT_NONE) {
        LOG_Write(LOG_LEVEL_ERROR, "Error (%s) retrieving pixel format in CDisplay::UpdateDestImageFormat\n",
                  GetErrorText(E_INVALIDARG));
        return E_INVALIDARG;
    }
    SetDisplayFormat(nFormat);
    LOG_Write(LOG_LEVEL_TRACE, "image format set to %d\n", nFormat);
    return S_OK;
}

HRESULT CDisplay::CreateImageBuffer()
{
    if (m_pWindow == nullptr) {
        LOG_Write(LOG_LEVEL_ERROR, "CDisplay::CreateImageBuffer() : Could not create image buffer from backbuffer "
                                   "because getsurfacedesc failed\n");
        return E_FAIL;
    }
    HRESULT hr = CRenderer::CreateImageBuffer(GetWidth(), GetHeight(), GetDisplayFormat());
    if (FAILED(hr)) return hr;
    // The array is a member that SetPalette and FadePalette rewrite in place, so this address
    // stays valid as long as the display does.
    if (IsPaletteDisplay()) GetImageBuffer()->SetSharedPalette(m_shownPalette.data());
    m_pSurface = std::make_unique<CSurface>();
    // Same size and format as the image buffer, since DrawImageBuffer refuses to copy when pitch
    // or height differ.
    hr = m_pSurface->Create(GetWidth(), GetHeight(), GetDisplayFormat());
    if (FAILED(hr)) m_pSurface.reset();
    return hr;
}

// Also runs before each creation and from the destructor, so it has to cope with nothing having
// been made. Only the palette flags are reset, not the entries: a fade fails until SetPalette
// stores a palette again.
void CDisplay::ReleaseSurfaces()
{
    ReleaseImageBuffer();
    m_pSurface.reset();
    if (m_pWindow != nullptr) m_pWindow->Close();
    m_pWindow.reset();
    SetFullScreen(false);
    m_bPaletteSet = false;
    m_bPaletteStored = false;
}

// Rebuilds nothing; the result only tells whether a window is open.
HRESULT CDisplay::RestoreSurfaces()
{
    LOG_Write(LOG_LEVEL_TRACE, "::RestoreSurfaces\n");
    return m_pWindow != nullptr ? S_OK : E_POINTER;
}

// With bRecreate the window is closed and Init runs again, which also forgets the stored palette.
// Otherwise the window and palettes stay and only the buffer and surface are made anew.
HRESULT CDisplay::ChangeColourDepthDisplayMode(int nBitsPerPixel, bool bRecreate)
{
    if (GetColourDepth() == nBitsPerPixel) return S_OK;
    if (bRecreate) {
        CIntList depths;
        depths.push_back(nBitsPerPixel);
        const int nWidth = GetWidth();
        const int nHeight = GetHeight();
        Close();
        // Asks for full screen again even if the last Init had to settle for a window.
        return Init(&depths, nWidth, nHeight, m_bFullScreenAsked);
    }
    LOG_Write(LOG_LEVEL_ERROR, "CDisplay::ChangeColourDepthDisplayMode() - Changing Display mode to %dbpp\n",
              nBitsPerPixel);
    if (m_pWindow == nullptr) return E_POINTER;
    // The composed frame follows the display's depth, or the copy onto the surface would not fit.
    const HRESULT hr = UpdateDestImageFormat(nBitsPerPixel);
    return FAILED(hr) ? hr : CreateImageBuffer();
}

int CDisplay::GetColourDepth() const
{
    return m_pWindow != nullptr ? CMyImage::GetBPPForImageFormat(GetDisplayFormat()) : 0;
}

// Without bStore the entries are not read: the call only puts the palette stored earlier back into
// use. With bStore there must be 256 of them, and they stay stored even when the call then fails
// because the display is not 8-bit.
HRESULT CDisplay::SetPalette(const uint32_t* pEntries, bool bStore)
{
    LOG_Write(LOG_LEVEL_ERROR, "Entering CDisplay::SetPalette()\n");
    if (bStore) {
        if (pEntries == nullptr) return E_INVALIDARG;
        std::copy_n(pEntries, m_storedPalette.size(), m_storedPalette.begin());
        m_shownPalette = m_storedPalette;
        m_bPaletteStored = true;
        SetLastBlend(0xffffff, 1.0f);
    }
    // Stays false on each failure below, and Present then passes no palette to the conversion.
    m_bPaletteSet = false;
    if (!m_bPaletteStored) {
        LOG_Write(LOG_LEVEL_WARNING, "Error in CDisplay::SetColorTable (creating color table) - (%s)\n",
                  GetErrorText(E_INVALIDARG));
        return E_INVALIDARG;
    }
    if (m_pWindow == nullptr || !IsPaletteDisplay()) {
        LOG_Write(LOG_LEVEL_WARNING, "Error in CDisplay::SetColorTable (setting palette) - (%s)\n",
                  GetErrorText(E_FAIL));
        return E_FAIL;
    }
    m_bPaletteSet = true;
    return S_OK;
}

// Each call mixes from the stored palette, so fades do not add up: factor 0 gives the stored
// colours back and 1 gives nColour throughout. Nothing is visible until the next Present.
HRESULT CDisplay::FadePalette(uint32_t nColour, float fFactor)
{
    if (!m_bPaletteStored) return E_FAIL;
    // A factor outside 0..1 would carry one channel into the next.
    const uint32_t b = uint32_t(std::clamp(int(fFactor * 255.0f), 0, 255));
    for (size_t i = 0; i < m_storedPalette.size(); ++i) {
        uint32_t nEntry = 0;
        // Mixes the three low bytes one by one and leaves the top byte 0. With factor 0.5 the
        // weight is 127, so a stored 100 fading to 255 becomes (255 * 127 + 100 * 128) / 255 =
        // 177.
        for (int nShift = 0; nShift <= 16; nShift += 8) {
            const uint32_t c = (nColour >> nShift) & 0xFF;
            const uint32_t s = (m_storedPalette[i] >> nShift) & 0xFF;
            nEntry |= ((c * b + s * (255 - b)) / 255) << nShift;
        }
        m_shownPalette[i] = nEntry;
    }
    return S_OK;
}

HRESULT CDisplay::DrawImageBuffer()
{
    LOG_Write(LOG_LEVEL_TRACE, "Entering CDisplay::DrawImageBuffer()\n");
    const CMyImage* pBuffer = GetImageBuffer();
    if (m_pSurface == nullptr || pBuffer == nullptr) {
        LOG_Write(LOG_LEVEL_WARNING, "Error(%s) in CDisplay::DrawImageBuffer: Unable to lock surface.\n",
                  GetErrorText(E_POINTER));
        return E_POINTER;
    }
    // The copy below is one block, not row by row, so both sides need the same layout; a pitch of
    // 1280 and 480 rows move 614400 bytes.
    if (m_pSurface->GetPitch() != pBuffer->GetPitch() || m_pSurface->GetHeight() != pBuffer->GetHeight()) {
        LOG_Write(LOG_LEVEL_ERROR, "CDisplay::DrawImageBuffer: Image buffer pitch doesn't match with dest pitch\n");
        return E_FAIL;
    }
    std::memcpy(m_pSurface->GetImage().GetPixels(), pBuffer->GetPixels(),
                size_t(pBuffer->GetPitch()) * size_t(pBuffer->GetHeight()));
    return S_OK;
}

HRESULT CDisplay::Clear(uint32_t nColour)
{
    return m_pSurface != nullptr ? m_pSurface->Fill(nColour) : E_POINTER;
}

// Only the pointer is kept: the picture must outlive its use here or be replaced first. A null
// picture hides the cursor.
void CDisplay::SetCursorPicture(const CMyImage* pPicture, const CPt2i& pos)
{
    m_pCursorPicture = pPicture;
    m_cursorPos = pos;
}

// Relies on Present having checked the surface. The cursor is painted into the surface and stays
// there until something draws over it.
void CDisplay::DrawCursor()
{
    if (m_pCursorPicture == nullptr || m_pCursorPicture->IsEmpty() || m_cursorPos == NO_CURSOR) return;
    const int w = m_pCursorPicture->GetWidth();
    const int h = m_pCursorPicture->GetHeight();
    const int nStyle = m_pCursorPicture->UsesColourKey() ? DRAW_STYLE_COLOUR_KEY : DRAW_STYLE_COPY;
    // The position is the picture's centre: 32 pixels wide at x 100, it starts at 84.
    m_pCursorPicture->DrawTo(m_pSurface->GetImage(), m_cursorPos.x - w / 2, m_cursorPos.y - h / 2, CRect(0, 0, w, h),
                             nStyle, nullptr);
}

HRESULT CDisplay::Present()
{
    if (m_pWindow == nullptr || m_pSurface == nullptr) return E_POINTER;
    // Must come before the rows are fetched, or the cursor would miss this frame.
    DrawCursor();
    int nPitch = 0;
    const uint8_t* pRows = m_pSurface->GetBgr24(m_bPaletteSet ? m_shownPalette.data() : nullptr, m_presentRows, nPitch);
    if (pRows == nullptr) return E_POINTER;
    return m_pWindow->PresentPixels(pRows, nPitch);
}

// Sets the characters on one line, each moving x on by its glyph's width; a line break gets no
// special treatment.
HRESULT CDisplay::DrawGDIText(const char* pszText, int x, int y, uint32_t nColour)
{
    if (m_pSurface == nullptr || pszText == nullptr) return E_INVALIDARG;
    const CGameFont* pFont = g_FontManager.GetFont(DEFAULT_FONT);
    const CMyImage* pPicture = pFont != nullptr ? pFont->GetPicture() : nullptr;
    if (pPicture == nullptr || pPicture->IsEmpty()) return E_FAIL;
    CMyImage& surface = m_pSurface->GetImage();
    const bool b8 = surface.GetFormat() == IMAGE_FORMAT_PAL8;
    for (const char* p = pszText; *p != '\0'; ++p) {
        const CRect glyph = pFont->GetGlyphRect(STR_CharToWide(*p));
        for (int gy = glyph.top; gy < glyph.bottom; ++gy) {
            for (int gx = glyph.left; gx < glyph.right; ++gx) {
                if (!GlyphPixelShown(*pPicture, gx, gy)) continue;
                // Moves from the font picture to the surface: with x 10 and a glyph starting at
                // column 40, column 43 lands at 13.
                const int sx = x + gx - glyph.left;
                const int sy = y + gy - glyph.top;
                // On an 8-bit surface the low byte of nColour is taken as the palette index.
                if (b8)
                    surface.SetPixel8(sx, sy, uint8_t(nColour & 0xFF));
                else
                    surface.SetPixel(sx, sy, nColour);
            }
        }
        x += glyph.GetWidth();
    }
    return S_OK;
}

// A picture that does not load is passed over silently. The result goes into the image buffer, so
// it shows only after DrawImageBuffer and Present.
void CDisplay::TestPalette()
{
    auto pPicture = std::make_unique<CMyImage>();
    if (FAILED(pPicture->LoadBmp("images\\cmn\\cmn_icon_PaletteTest.bmp")) || pPicture->IsEmpty()) return;
    const int w = pPicture->GetWidth();
    const int h = pPicture->GetHeight();
    // The set takes the picture over, which is why its size was read beforehand.
    const CDDImageSet set(0, 1, 1, w, h, false, false, std::move(pPicture), nullptr);
    int x = 10;
    int y = 10;
    CRect src(0, 0, w, h);
    if (ClipToScreen(x, y, src, false)) BltIBufFromSet(x, y, &set, &src, 1.0f);
}
