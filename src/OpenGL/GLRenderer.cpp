// CGLRenderer: the window, display mode and context, presentation of the composed frame, and the
// overrides of the renderer's slots.
#include "OpenGL/GLRenderer.h"

#include <GL/gl.h>

#include <cstdlib>
#include <cstring>

#include "Engine/DDDialog.h"
#include "Engine/DDScene.h"
#include "Fonts/GameFont.h"
#include "OpenGL/GLRendererRules.h"
#include "Math/IntList.h"
#include "Platform/Cursor.h"
#include "Platform/Window.h"
#include "System/Log.h"

namespace {

// Opens the OpenGL window, full screen or not, decides whether a frame is the software-composed
// image buffer or drawn by OpenGL, and shows it. CreateAppWindow must come before Init, which
// closes what was open, makes the window and context, reads the context's limits and then creates
// the image buffer in the matching format. Render sets m_bImageBufferShown; DrawGlyph, DrawFrame
// and Present read it to choose between the buffer and the OpenGL frame. Close forgets the texture
// names along with the context, and ChangeColourDepthDisplayMode goes through Close and Init
// again.
constexpr int WINDOWED_DEPTH = 24;
constexpr GLenum MAX_TEXTURE_MAX_ANISOTROPY = 0x84FF;

// Follows the chain of child dialogs from the given one and returns the first that is full screen,
// so an outer cover wins over one nested in it; a null start gives null.
CDDDialog* FindFullScreenDialog(CDDDialog* pDialog)
{
    for (; pDialog != nullptr; pDialog = pDialog->GetChild()) {
        if (pDialog->IsFullScreen()) return pDialog;
    }
    return nullptr;
}

} // namespace

CGLRenderer::CGLRenderer() = default;

CGLRenderer::~CGLRenderer()
{
    ReleaseImageBuffer();
}

bool CGLRenderer::HasContext() const
{
    return m_pWindow != nullptr && m_pWindow->HasOpenGL();
}

WINDOW_HANDLE CGLRenderer::GetWindowHandle() const
{
    return m_pWindow != nullptr ? m_pWindow->GetHandle() : nullptr;
}

// Opens nothing yet: it stores the title and sets m_bWindowAsked, which Init insists on. Close
// leaves both alone, so a later Init can open the display again without another call here.
HRESULT CGLRenderer::CreateAppWindow(const char* pszTitle, bool bFullScreen)
{
    SPlatDisplayMode desktop;
    if (!PLAT_GetDesktopDisplayMode(desktop)) {
        LOG_Write(LOG_LEVEL_ERROR, "CGLRenderer::CreateAppWindow - no display to open the window on\n");
        return E_FAIL;
    }
    m_strTitle = pszTitle != nullptr ? pszTitle : "";
    m_bFullScreenAsked = bFullScreen;
    m_bWindowAsked = true;
    return S_OK;
}

HRESULT CGLRenderer::Init(const CIntList* pDepths, int nWidth, int nHeight, bool bFullScreen)
{
    if (!m_bWindowAsked) {
        LOG_Write(LOG_LEVEL_ERROR, "CGLRenderer::Init - no application window was asked for\n");
        return E_FAIL;
    }
    if (nWidth <= 0 || nHeight <= 0) return E_FAIL;
    Close();
    m_bFullScreenAsked = bFullScreen;
    int nDepth = WINDOWED_DEPTH;
    const HRESULT hr = OpenWindow(pDepths, nWidth, nHeight, bFullScreen, nDepth);
    if (FAILED(hr)) return hr;

    m_nDepth = nDepth;
    // Taken from the window that was made, not from bFullScreen, because OpenWindow may have
    // fallen back to a plain window.
    SetFullScreen(m_pWindow->IsFullScreen());
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClearDepth(1.0);
    ReadContextLimits();

    SetScreenRect(nWidth, nHeight);
    SetDisplayFormatFromDepth(nDepth);
    if (FAILED(CreateImageBuffer(nWidth, nHeight, GetDisplayFormat()))) {
        Close();
        return E_FAIL;
    }
    return S_OK;
}

// Tries the best mode, then the minimum one, then a plain window, and reports through nDepth the
// depth it ended with. Without a depth list a full-screen request goes straight to the window.
HRESULT CGLRenderer::OpenWindow(const CIntList* pDepths, int nWidth, int nHeight, bool bFullScreen, int& nDepth)
{
    nDepth = WINDOWED_DEPTH;
    if (bFullScreen && pDepths != nullptr) {
        SPlatDisplayMode desktop;
        PLAT_GetDesktopDisplayMode(desktop);
        const SGLModeChoice choice =
            GLR_ChooseDisplayModes(PLAT_GetDisplayModes(), desktop.nRefreshRate, *pDepths, nWidth, nHeight);
        if (choice.bFound) {
            const SPlatDisplayMode& best = choice.best;
            const SPlatDisplayMode& minimum = choice.minimum;
            if (TryFullScreen(nWidth, nHeight, best.nBitsPerPixel, best.nRefreshRate)) {
                LOG_Write(LOG_LEVEL_ERROR, "Changed Display to %d by %d at %d bpp and %d hz\n", nWidth, nHeight,
                          best.nBitsPerPixel, best.nRefreshRate);
                nDepth = best.nBitsPerPixel;
                return S_OK;
            }
            if (TryFullScreen(nWidth, nHeight, minimum.nBitsPerPixel, minimum.nRefreshRate)) {
                LOG_Write(LOG_LEVEL_ERROR, "Changed Display to minimum settings: %d by %d at %d bpp and %d hz\n",
                          nWidth, nHeight, minimum.nBitsPerPixel, minimum.nRefreshRate);
                nDepth = minimum.nBitsPerPixel;
                return S_OK;
            }
        }
        LOG_Write(LOG_LEVEL_ERROR, "No full-screen display of %d by %d; using a window\n", nWidth, nHeight);
    }
    if (m_pWindow != nullptr) m_pWindow->Close();
    SPlatWindowSettings settings;
    settings.nWidth = nWidth;
    settings.nHeight = nHeight;
    m_pWindow = std::make_unique<CPlatWindow>();
    if (FAILED(m_pWindow->Create(m_strTitle.c_str(), settings))) {
        LOG_Write(LOG_LEVEL_ERROR, "CGLRenderer::Init - %s\n", m_pWindow->GetErrorText().c_str());
        m_pWindow.reset();
        return E_FAIL;
    }
    return S_OK;
}

// Returns true only when the new window really is full screen. If Create fails, m_pWindow still
// holds the old, closed window or null; if the window came up but not full screen, it has replaced
// the old one and the caller must close it.
bool CGLRenderer::TryFullScreen(int nWidth, int nHeight, int nBits, int nRefresh)
{
    SPlatWindowSettings settings;
    settings.nWidth = nWidth;
    settings.nHeight = nHeight;
    settings.bFullScreen = true;
    settings.nColourBits = nBits;
    settings.nRefreshRate = nRefresh;
    auto pWindow = std::make_unique<CPlatWindow>();
    if (m_pWindow != nullptr) m_pWindow->Close();
    if (FAILED(pWindow->Create(m_strTitle.c_str(), settings))) return false;
    m_pWindow = std::move(pWindow);
    return m_pWindow->IsFullScreen();
}

void CGLRenderer::ReadContextLimits()
{
    const auto* pszExtensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    m_bHasS3TC = pszExtensions != nullptr && std::strstr(pszExtensions, "GL_EXT_texture_compression_s3tc") != nullptr;
    GLint nMaxSide = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &nMaxSide);
    m_nMaxTextureSide = nMaxSide;
    GLint nUnits = 1;
    glGetIntegerv(GL_MAX_TEXTURE_UNITS, &nUnits);
    // Discards an error left by the queries above, such as an unknown texture-unit limit, so that
    // the check after the anisotropy query is not misled by it; nUnits then keeps its 1.
    glGetError();
    m_nTextureUnits = nUnits;
    m_bAnisotropyAvailable =
        pszExtensions != nullptr && std::strstr(pszExtensions, "GL_EXT_texture_filter_anisotropic") != nullptr;
    GLfloat fMaxAnisotropy = 1.0f;
    if (m_bAnisotropyAvailable) glGetFloatv(MAX_TEXTURE_MAX_ANISOTROPY, &fMaxAnisotropy);
    if (glGetError() != GL_NO_ERROR) fMaxAnisotropy = 1.0f;
    m_fMaxAnisotropy = fMaxAnisotropy;
    m_bSoftwareDriver = !IsHardwareAccelerated();
    m_bFlushDrawsAlongside =
        GLR_FlushDrawsAlongside(m_bSoftwareDriver, reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                                GLR_UsableCpuCount(), std::getenv("LP_NUM_THREADS"));
}

void CGLRenderer::SetDisplayFormatFromDepth(int nDepth)
{
    // A depth of 8 keeps the format already set; 16, 24 and 32 all compose in 24-bit BGR, so a
    // 32-bit display mode still gives an image buffer of 3 bytes a pixel.
    if (nDepth == 8) return;
    SetDisplayFormat((nDepth == 16 || nDepth == 24 || nDepth == 32) ? IMAGE_FORMAT_BGR24 : IMAGE_FORMAT_BGRA32);
}

void CGLRenderer::Close()
{
    // The flag is tested before it is cleared below, or the cursor would not be shown again on
    // leaving full screen.
    if (IsFullScreen()) PLAT_ShowCursor(true);
    SetFullScreen(false);
    ForgetTextures();
    if (m_pWindow != nullptr) m_pWindow->Close();
    m_pWindow.reset();
}

// Drops the names without deleting GL objects, since those die with the context. A stale entry
// would mislead later drawing, because a new context may hand out the same numbers for other
// textures.
void CGLRenderer::ForgetTextures()
{
    m_nFrameTexture = 0;
    m_nFrameTextureWidth = m_nFrameTextureHeight = 0;
    m_bFrontHoldsFrame = m_bWindowHoldsFrame = false;
    m_bFrontRefused = false;
    m_dialogTextureMaps.clear();
    m_dialogBackgroundTextures.clear();
    m_sceneTextureMap.Clear();
    m_displayLists.Clear();
    m_textureNames.Clear();
    m_billboardPageOfTile.clear();
    m_billboardDrawnParts.clear();
    m_billboardPageRefs.clear();
    m_opaqueTextureNames.clear();
    m_layerPictures.clear();
    m_nMiniMapLayerTexture = 0;
    m_nMiniMapLayerTextureWidth = m_nMiniMapLayerTextureHeight = 0;
    m_nBoundTexture = 0;
}

HRESULT CGLRenderer::ChangeColourDepthDisplayMode(int nBitsPerPixel, bool)
{
    if (GetColourDepth() == nBitsPerPixel) return S_OK;
    CIntList depths;
    depths.push_back(nBitsPerPixel);
    const int nWidth = GetWidth();
    const int nHeight = GetHeight();
    Close();
    // Init makes the window again: the window and its context come and go together.
    return Init(&depths, nWidth, nHeight, m_bFullScreenAsked);
}

int CGLRenderer::GetColourDepth() const
{
    return CMyImage::GetBPPForImageFormat(GetDisplayFormat());
}

HRESULT CGLRenderer::Clear(uint32_t)
{
    if (!HasContext()) return E_FAIL;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return S_OK;
}

// On a software driver a 2D frame is first tried as one whole-buffer rectangle into the front
// buffer, without a swap. If that fails, and for 3D frames or hardware drivers, DrawFrame prepares
// the back buffer and SwapBuffers shows it.
HRESULT CGLRenderer::Present()
{
    ForgetShownFrame();
    if (m_bImageBufferShown && m_bSoftwareDriver && HasContext() && GetImageBuffer() != nullptr) {
        const CRect whole(0, 0, GetImageBuffer()->GetWidth(), GetImageBuffer()->GetHeight());
        m_bFrontHoldsFrame = SUCCEEDED(DrawPartsIntoFront({&whole, 1}));
        m_bWindowHoldsFrame = m_bFrontHoldsFrame;
        if (m_bFrontHoldsFrame) {
            m_pWindow->WaitForFrameSlot();
            return S_OK;
        }
    }
    m_bFrontHoldsFrame = m_bWindowHoldsFrame = false;
    const HRESULT hr = DrawFrame();
    if (FAILED(hr)) return hr;
    // Asked by the last screenshot: the next one is of this frame.
    m_bShownPixelsKept = m_bKeepShownPixels && !m_bImageBufferShown && m_pWindow->ReadPixels(m_shownPixels, false);
    // One request covers one frame: SaveImageBuffer has to ask again, and a later swap without a
    // request marks the copy as not kept.
    m_bKeepShownPixels = false;
    return m_pWindow->SwapBuffers();
}

void CGLRenderer::WaitForFrameSlot()
{
    if (m_pWindow != nullptr) m_pWindow->WaitForFrameSlot();
}

HRESULT CGLRenderer::DrawFrame()
{
    if (!HasContext()) return E_FAIL;
    if (!m_bImageBufferShown || GetImageBuffer() == nullptr) return S_OK;
    const CMyImage& buffer = *GetImageBuffer();
    const bool b32 = buffer.GetFormat() == IMAGE_FORMAT_BGRA32;
    const int nBytes = b32 ? 4 : 3;
    if (buffer.GetFormat() != IMAGE_FORMAT_BGR24 && !b32) return E_FAIL;
    // One pixel transfer, whatever state the last 3D frame left: top-left corner, rows downwards.
    glPushAttrib(GL_ENABLE_BIT | GL_PIXEL_MODE_BIT);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    // These stages would also act on the fragments of glDrawPixels, so a texture, fog or depth
    // test left on could tint or drop the picture.
    for (GLenum nCap : {GL_TEXTURE_2D, GL_DEPTH_TEST, GL_BLEND, GL_ALPHA_TEST, GL_FOG, GL_LIGHTING, GL_SCISSOR_TEST})
        glDisable(nCap);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    // With the default alignment of 4, GL would round a 15-byte row up to 16 and read the later
    // rows shifted.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Counted in pixels, not bytes: a 24-bit buffer with a pitch of 2400 gives 2400 / 3 = 800.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, buffer.GetPitch() % nBytes == 0 ? buffer.GetPitch() / nBytes : 0);
    // The identity matrices make these plain clip coordinates. Without the negative vertical zoom
    // that follows, the picture would grow upwards from here, out of the viewport.
    glRasterPos2f(-1.0f, 1.0f);
    glPixelZoom(1.0f, -1.0f);
    glDrawPixels(buffer.GetWidth(), buffer.GetHeight(), b32 ? GL_BGRA : GL_BGR, GL_UNSIGNED_BYTE, buffer.GetPixels());
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopClientAttrib();
    glPopAttrib();
    return S_OK;
}

bool CGLRenderer::IsHardwareAccelerated() const
{
    if (!HasContext()) return true;
    const auto text = [](GLenum nName) { return reinterpret_cast<const char*>(glGetString(nName)); };
    return !GLR_IsGenericSoftwareDriver(text(GL_VENDOR), text(GL_VERSION), text(GL_RENDERER));
}

// Returns the full glyph width even when clipping leaves little or nothing to draw, which is why
// the clipped rectangle is kept apart in src.
int CGLRenderer::DrawGlyph(const CGameFont* pFont, int x, int y, char16_t ch)
{
    if (m_bImageBufferShown || !HasContext()) return CRenderer::DrawGlyph(pFont, x, y, ch);
    const CRect glyph = pFont->GetGlyphRect(ch);
    const CMyImage* pPicture = pFont->GetPicture();
    CRect src = glyph;
    if (pPicture == nullptr || pPicture->IsEmpty() || !ClipToScreen(x, y, src, false)) return glyph.GetWidth();
    const int nWidth = src.GetWidth();
    const int nHeight = src.GetHeight();
    if (nWidth <= 0 || nHeight <= 0) return glyph.GetWidth();
    // Key pixels must stay transparent over the 3D frame, so keyed pictures are drawn with their key.
    const int nStyle = pPicture->GetFormat() == IMAGE_FORMAT_BGRA32 || !pPicture->UsesColourKey() ? DRAW_STYLE_COPY
                                                                                                  : DRAW_STYLE_COLOUR_KEY;
    std::vector<uint8_t> pixels(size_t(nWidth) * size_t(nHeight) * 4, 0);
    const int nPitch = nWidth * 4;
    for (int nRow = 0; nRow < nHeight; ++nRow) {
        uint8_t* pDest = pixels.data() + size_t(nRow) * size_t(nPitch);
        // Picture rows are fetched one at a time, the lowest first, because glDrawPixels fills
        // upwards from the raster position.
        pPicture->Draw(pDest, IMAGE_FORMAT_BGRA32, nPitch, src.left, src.bottom - 1 - nRow, nWidth, 1, nStyle, nullptr);
    }
    // Turns the top-down y into a bottom-up one at the glyph's lower edge: on a screen 600 high, a
    // 20-row glyph at y 10 starts at 600 - 20 - 10 = 570 and reaches up to 590.
    glRasterPos2i(x, GetHeight() - nHeight - y);
    glDrawPixels(nWidth, nHeight, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
    return glyph.GetWidth();
}

HRESULT CGLRenderer::SaveImageBuffer(const char* pszPath)
{
    if (IsFrameInImageBuffer() || !HasContext()) return CRenderer::SaveImageBuffer(pszPath);
    m_bKeepShownPixels = true;
    const int nWidth = m_pWindow->GetWidth(), nHeight = m_pWindow->GetHeight();
    // The size test also refuses a copy taken before the window changed size: 800 by 600 needs 800
    // * 600 * 3 = 1440000 bytes.
    if (!m_bShownPixelsKept || m_shownPixels.size() != size_t(nWidth) * size_t(nHeight) * 3) return E_FAIL;
    CMyImage frame;
    if (FAILED(frame.Create(nHeight, nWidth, nWidth * 3, IMAGE_FORMAT_BGR24))) return E_FAIL;
    for (int y = 0; y < nHeight; ++y)
        std::memcpy(frame.GetRow(y), m_shownPixels.data() + size_t(y) * size_t(nWidth) * 3, size_t(nWidth) * 3);
    return frame.Save(pszPath);
}

HRESULT CGLRenderer::Render(CDDScene* pScene)
{
    m_bImageBufferShown = true;
    if (pScene == nullptr) return E_FAIL;
    switch (pScene->GetSceneType()) {
    case SCENE_TYPE_STATIC:
    case SCENE_TYPE_SCROLL: return CRenderer::Render(pScene);
    case SCENE_TYPE_3D:
    case SCENE_TYPE_3D_SCROLL: {
        m_bImageBufferShown = false;
        CDDDialog* pCover = FindFullScreenDialog(pScene->GetDialog());
        if (pCover == nullptr) return Render3DScene(pScene);
        // The covering dialog is composed in software, so the frame is the image buffer again, and
        // that dialog is rendered in place of the scene.
        m_bImageBufferShown = true;
        if (HasContext()) Reset2DState();
        return CRenderer::Render(pCover);
    }
    default: return E_FAIL;
    }
}

void CGLRenderer::Reset2DState()
{
    // Clearing the remembered name makes BindTexture pass the next real texture on to GL instead
    // of relying on a binding from the earlier frame.
    m_nBoundTexture = 0;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    for (GLenum nCap : {GL_CULL_FACE, GL_TEXTURE_2D, GL_ALPHA_TEST, GL_DEPTH_TEST, GL_BLEND, GL_FOG, GL_SCISSOR_TEST,
                        GL_LIGHTING, GL_LIGHT0, GL_NORMALIZE})
        glDisable(nCap);
    glRasterPos4f(0.0f, 0.0f, 0.0f, 1.0f);
    glPixelZoom(1.0f, 1.0f);
}
