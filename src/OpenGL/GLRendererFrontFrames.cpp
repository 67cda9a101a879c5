// CGLRenderer: 2D frames drawn straight into the front buffer on a generic software OpenGL, where every pixel
// drawn costs the processor: after one whole frame, only the parts that changed are drawn.
#include "OpenGL/GLRenderer.h"

#include <GL/gl.h>

#include "Platform/Window.h"

namespace {

// Doubles from 1 until n is reached: 640 gives 1024, 512 stays 512, and zero or a negative n gives
// 1.
int GLFrontPowerOfTwo(int n)
{
    int nSide = 1;
    while (nSide < n) nSide *= 2;
    return nSide;
}

} // namespace

// Tries the window first, then the front buffer, and falls back to a whole Present. Each partial
// way needs its flag saying the target still holds the last whole frame, because pixels outside
// the changed parts are left as they are.
HRESULT CGLRenderer::PresentChanged(std::span<const CRect> changed)
{
    if (!m_bImageBufferShown || !HasContext()) return Present();
    if (m_bWindowHoldsFrame && PutPartsIntoWindow(changed)) {
        m_pWindow->WaitForFrameSlot();
        return S_OK;
    }
    if (!m_bFrontHoldsFrame) return Present();
    if (FAILED(DrawPartsIntoFront(changed))) return Present();
    // The front buffer is drawn without a swap, so the wait for the frame slot has to be asked for
    // here.
    m_pWindow->WaitForFrameSlot();
    return S_OK;
}

// A false return sends PresentChanged on to the front buffer, so m_bFrontHoldsFrame must stay
// untouched on each failing path.
bool CGLRenderer::PutPartsIntoWindow(std::span<const CRect> parts)
{
    const CMyImage* pBuffer = GetImageBuffer();
    if (pBuffer == nullptr || pBuffer->GetPixels() == nullptr) return false;
    const bool b32 = pBuffer->GetFormat() == IMAGE_FORMAT_BGRA32;
    if (pBuffer->GetFormat() != IMAGE_FORMAT_BGR24 && !b32) return false;
    // The parts are handed over as edges, not as width and height, and are not clipped here as
    // DrawPartsIntoFront does.
    m_windowParts.clear();
    for (const CRect& part : parts) m_windowParts.push_back({part.left, part.top, part.right, part.bottom});
    // What OpenGL drew last reaches the window before the parts go over it.
    if (m_bDrawnSinceFinish) glFinish();
    // Cleared even if the put below fails: after glFinish nothing drawn earlier is still pending.
    m_bDrawnSinceFinish = false;
    if (!m_pWindow->PutFrameParts(pBuffer->GetPixels(), pBuffer->GetPitch(), b32 ? 4 : 3, pBuffer->GetWidth(),
                                  pBuffer->GetHeight(), m_windowParts.data(), m_windowParts.size()))
        return false;
    // The parts did not go through OpenGL, so its front buffer no longer counts as holding the
    // frame and must not be patched in part.
    m_bFrontHoldsFrame = false;
    return true;
}

// Keeps one texture with power of two sides that cover the frame: 800 by 600 needs 1024 by 1024. A
// texture that already fits is returned without being bound, so the caller binds it itself.
bool CGLRenderer::MakeFrameTexture(int nWidth, int nHeight)
{
    const int nTextureWidth = GLFrontPowerOfTwo(nWidth), nTextureHeight = GLFrontPowerOfTwo(nHeight);
    if (m_nFrameTexture != 0 && m_nFrameTextureWidth == nTextureWidth && m_nFrameTextureHeight == nTextureHeight)
        return true;
    // Tested before anything is changed, so a frame that is too large leaves the present texture
    // and its recorded size as they were.
    if (nTextureWidth > m_nMaxTextureSide || nTextureHeight > m_nMaxTextureSide) return false;
    if (m_nFrameTexture == 0) {
        GLuint nName = 0;
        glGenTextures(1, &nName);
        m_nFrameTexture = nName;
    }
    glBindTexture(GL_TEXTURE_2D, m_nFrameTexture);
    // Takes an error left by earlier calls, so that the check below answers for the calls made
    // here.
    glGetError();
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The null pointer reserves storage without filling it; only the areas uploaded later have
    // defined texels, and only those are drawn.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, nTextureWidth, nTextureHeight, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    if (m_nFrameTexture == 0 || glGetError() != GL_NO_ERROR) return false;
    m_nFrameTextureWidth = nTextureWidth;
    m_nFrameTextureHeight = nTextureHeight;
    return true;
}

// Uploads every part into the frame texture, then draws them all as quads. Each failure comes
// before the first glPushMatrix, so an early exit has only the two attribute stacks to pop.
HRESULT CGLRenderer::DrawPartsIntoFront(std::span<const CRect> parts)
{
    const CMyImage* pBuffer = GetImageBuffer();
    if (m_bFrontRefused || !HasContext() || pBuffer == nullptr || pBuffer->GetPixels() == nullptr) return E_FAIL;
    const bool b32 = pBuffer->GetFormat() == IMAGE_FORMAT_BGRA32;
    const int nBytes = b32 ? 4 : 3;
    // GL_UNPACK_ROW_LENGTH counts whole pixels, so the pitch must divide evenly: a 24-bit row
    // padded to 16 bytes leaves 1 over and is refused.
    if ((pBuffer->GetFormat() != IMAGE_FORMAT_BGR24 && !b32) || pBuffer->GetPitch() % nBytes != 0) return E_FAIL;
    const int nWidth = pBuffer->GetWidth(), nHeight = pBuffer->GetHeight();
    // Whatever state the last 3D frame left: the texture's texels land on the window's pixels one to one, from the
    // top-left corner, rows downwards. The texture binding comes back with the attributes, so the bound texture
    // the renderer remembers stays true.
    glPushAttrib(GL_ENABLE_BIT | GL_TEXTURE_BIT | GL_COLOR_BUFFER_BIT | GL_VIEWPORT_BIT | GL_POLYGON_BIT |
                 GL_TRANSFORM_BIT);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    if (m_nTextureUnits > 1) {
        glActiveTexture(GL_TEXTURE1);
        glDisable(GL_TEXTURE_2D);
    }
    glActiveTexture(GL_TEXTURE0);
    if (!MakeFrameTexture(nWidth, nHeight)) {
        glPopClientAttrib();
        glPopAttrib();
        return E_FAIL;
    }
    for (GLenum nCap : {GL_DEPTH_TEST, GL_BLEND, GL_ALPHA_TEST, GL_FOG, GL_LIGHTING, GL_SCISSOR_TEST, GL_CULL_FACE,
                        GL_STENCIL_TEST, GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_COLOR_LOGIC_OP, GL_DITHER})
        glDisable(nCap);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, m_nFrameTexture);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glGetError();
    // The draw buffer belongs to GL_COLOR_BUFFER_BIT, so glPopAttrib brings the former one back.
    glDrawBuffer(GL_FRONT);
    // A surface without a front buffer to draw into (as some window systems' are) presents by swapping.
    if (glGetError() != GL_NO_ERROR) {
        // While this is set, later calls fail at the first check instead of asking the driver
        // again.
        m_bFrontRefused = true;
        glPopClientAttrib();
        glPopAttrib();
        return E_FAIL;
    }
    glViewport(0, 0, nWidth, nHeight);
    // The attribute stack saves the matrix mode but not the matrices, so each of the three is
    // pushed and popped by hand.
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // Bottom is nHeight and top is 0, so y grows downwards and a vertex at image row 10 lies 10
    // pixels below the top edge.
    glOrtho(0.0, nWidth, nHeight, 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const CRect screen(0, 0, nWidth, nHeight);
    for (const CRect& part : parts) {
        const CRect clipped = part.GetIntersection(screen);
        if (clipped.GetWidth() <= 0 || clipped.GetHeight() <= 0) continue;
        const void* pTexels = pBuffer->GetPixels();
        if (b32) {
            // The whole image is described and the part reached by skipping: a pitch of 2560 bytes
            // gives rows of 640 pixels.
            glPixelStorei(GL_UNPACK_ROW_LENGTH, pBuffer->GetPitch() / nBytes);
            glPixelStorei(GL_UNPACK_SKIP_PIXELS, clipped.left);
            glPixelStorei(GL_UNPACK_SKIP_ROWS, clipped.top);
        } else {
            // The texture holds 32-bit texels in this order: pixels widened here go in as they are, where the
            // driver's own conversion of each pixel costs several times more.
            m_frameTexels.resize(size_t(clipped.GetWidth()) * size_t(clipped.GetHeight()));
            pBuffer->CopyToRgba(clipped, m_frameTexels.data());
            pTexels = m_frameTexels.data();
            // Zero means rows as wide as the upload, which suits the packed copy and undoes any
            // values set before.
            glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
            glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
            glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
        }
        glTexSubImage2D(GL_TEXTURE_2D, 0, clipped.left, clipped.top, clipped.GetWidth(), clipped.GetHeight(),
                        b32 ? GL_BGRA : GL_RGBA, GL_UNSIGNED_BYTE, pTexels);
    }
    // Turns pixels into texture coordinates by the texture's side, not the frame's: x 800 in a
    // 1024 wide texture is 0.78125.
    const float fU = 1.0f / float(m_nFrameTextureWidth), fV = 1.0f / float(m_nFrameTextureHeight);
    glBegin(GL_QUADS);
    // A second loop, because glTexSubImage2D is not allowed between glBegin and glEnd; it must
    // clip exactly as the first.
    for (const CRect& part : parts) {
        const CRect clipped = part.GetIntersection(screen);
        if (clipped.GetWidth() <= 0 || clipped.GetHeight() <= 0) continue;
        const float fLeft = float(clipped.left), fTop = float(clipped.top);
        const float fRight = float(clipped.right), fBottom = float(clipped.bottom);
        glTexCoord2f(fLeft * fU, fTop * fV);
        glVertex2f(fLeft, fTop);
        glTexCoord2f(fLeft * fU, fBottom * fV);
        glVertex2f(fLeft, fBottom);
        glTexCoord2f(fRight * fU, fBottom * fV);
        glVertex2f(fRight, fBottom);
        glTexCoord2f(fRight * fU, fTop * fV);
        glVertex2f(fRight, fTop);
    }
    glEnd();
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_TEXTURE);
    glPopMatrix();
    glPopClientAttrib();
    glPopAttrib();
    glFlush();
    // Makes PutPartsIntoWindow finish this drawing before it writes over it.
    m_bDrawnSinceFinish = true;
    return S_OK;
}
