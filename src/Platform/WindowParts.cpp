// CPlatWindow: parts of a frame put straight into an X11 window, and the window's shown pixels read back.
#include "Platform/Window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstring>

namespace {

// Copies rectangles of a finished frame to the X server through Xlib, past OpenGL, and reads the
// window's contents back the same way. Both directions first ask CanPutFrameParts, which examines
// the window once and keeps its display, window and drawing context. ForgetFramePartTarget drops
// these, so it has to run before the window is destroyed. Outgoing pixels are gathered part by
// part in m_partPixels as 32-bit words laid out by these masks.
constexpr unsigned long RED_MASK = 0xFF0000, GREEN_MASK = 0x00FF00, BLUE_MASK = 0x0000FF;

// An image of nWidth x nHeight pixels of 32 bits (0x00RRGGBB in this machine's order) over pPixels.
bool DescribeImage(XImage& image, uint32_t* pPixels, int nWidth, int nHeight)
{
    // The image only borrows pPixels, so the buffer must outlive its use and the image must not go
    // to XDestroyImage, which would free it.
    image = XImage{};
    image.width = nWidth;
    image.height = nHeight;
    image.format = ZPixmap;
    image.data = reinterpret_cast<char*>(pPixels);
    // The first byte in memory of the value 1 is 1 on a little-endian machine and 0 on a
    // big-endian one.
    const uint32_t nProbe = 1;
    uint8_t nFirst = 0;
    std::memcpy(&nFirst, &nProbe, 1);
    image.byte_order = nFirst == 1 ? LSBFirst : MSBFirst;
    image.bitmap_unit = 32;
    image.bitmap_bit_order = image.byte_order;
    image.bitmap_pad = 32;
    image.depth = 24;
    image.bytes_per_line = nWidth * 4;
    image.bits_per_pixel = 32;
    image.red_mask = RED_MASK;
    image.green_mask = GREEN_MASK;
    image.blue_mask = BLUE_MASK;
    return XInitImage(&image) != 0;
}

} // namespace

bool CPlatWindow::CanPutFrameParts() const
{
    if (m_nPartTargetState != 0) return m_nPartTargetState > 0;
    if (m_pWindow == nullptr) return false;
    // Set before the checks, so that a refusal below is remembered and the window system is not
    // asked every frame. Without a window the state stays 0 and the question remains open.
    m_nPartTargetState = -1;
    SDL_SysWMinfo info;
    // SDL reads the version from the caller's structure and fails the call if it is not filled in.
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(m_pWindow, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return false;
    Display* pDisplay = info.info.x11.display;
    const Window nWindow = info.info.x11.window;
    XWindowAttributes attributes;
    if (pDisplay == nullptr || XGetWindowAttributes(pDisplay, nWindow, &attributes) == 0) return false;
    // A true-colour window of 24 bits, eight to each of red, green and blue: the frame's own pixels.
    const Visual* pVisual = attributes.visual;
    // XPutImage needs the image's depth to equal the window's, so a 32-bit deep window is refused
    // too.
    if (attributes.depth != 24 || pVisual == nullptr || pVisual->red_mask != RED_MASK ||
        pVisual->green_mask != GREEN_MASK || pVisual->blue_mask != BLUE_MASK)
        return false;
    GC pGC = XCreateGC(pDisplay, nWindow, 0, nullptr);
    if (pGC == nullptr) return false;
    m_pPartDisplay = pDisplay;
    m_nPartWindow = nWindow;
    m_pPartGC = pGC;
    m_nPartTargetState = 1;
    return true;
}

// Frees the drawing context while its display is still connected and returns the state to 0, so
// the next use examines the window afresh, as after a switch to full screen. Repeated calls do
// nothing more.
void CPlatWindow::ForgetFramePartTarget()
{
    if (m_pPartGC != nullptr) XFreeGC(static_cast<Display*>(m_pPartDisplay), static_cast<GC>(m_pPartGC));
    m_pPartGC = nullptr;
    m_pPartDisplay = nullptr;
    m_nPartWindow = 0;
    m_nPartTargetState = 0;
}

bool CPlatWindow::PutFrameParts(const uint8_t* pPixels, int nPitch, int nBytesPerPixel, int nWidth, int nHeight,
                                const SPlatFramePart* pParts, size_t nParts)
{
    // CanPutFrameParts comes last because it may have to ask the X server.
    if (pPixels == nullptr || (nBytesPerPixel != 3 && nBytesPerPixel != 4) || nWidth != m_nWidth ||
        nHeight != m_nHeight || nPitch < nWidth * nBytesPerPixel || !CanPutFrameParts())
        return false;
    auto* pDisplay = static_cast<Display*>(m_pPartDisplay);
    for (size_t i = 0; i < nParts; ++i) {
        // Clips the part to the frame: left -10 and right 20 become columns 0 to 19. Parts left
        // empty are skipped.
        const int nLeft = std::max(pParts[i].nLeft, 0), nTop = std::max(pParts[i].nTop, 0);
        const int nRight = std::min(pParts[i].nRight, nWidth), nBottom = std::min(pParts[i].nBottom, nHeight);
        if (nRight <= nLeft || nBottom <= nTop) continue;
        const int nPartWidth = nRight - nLeft, nPartHeight = nBottom - nTop;
        m_partPixels.resize(size_t(nPartWidth) * size_t(nPartHeight));
        uint32_t* pOut = m_partPixels.data();
        for (int y = nTop; y < nBottom; ++y) {
            const uint8_t* pIn = pPixels + size_t(y) * size_t(nPitch) + size_t(nLeft) * size_t(nBytesPerPixel);
            if (nBytesPerPixel == 4) {
                std::memcpy(pOut, pIn, size_t(nPartWidth) * 4);
                pOut += nPartWidth;
                continue;
            }
            // Bytes 0x10, 0x20, 0x30 (blue, green, red) become 0x00302010.
            for (int x = 0; x < nPartWidth; ++x, pIn += 3)
                *pOut++ = uint32_t(pIn[0]) | uint32_t(pIn[1]) << 8 | uint32_t(pIn[2]) << 16;
        }
        XImage image;
        if (!DescribeImage(image, m_partPixels.data(), nPartWidth, nPartHeight)) return false;
        // Xlib has taken the pixels when this returns, so the next part can reuse the buffer.
        XPutImage(pDisplay, m_nPartWindow, static_cast<GC>(m_pPartGC), &image, 0, 0, nLeft, nTop,
                  unsigned(nPartWidth), unsigned(nPartHeight));
    }
    // Sends the queued requests now, without waiting for the server to carry them out.
    XFlush(pDisplay);
    return true;
}

bool CPlatWindow::ReadShownPixels(std::vector<uint8_t>& pixels) const
{
    if (!CanPutFrameParts()) return false;
    auto* pDisplay = static_cast<Display*>(m_pPartDisplay);
    // The server answers after handling the requests queued earlier, so parts already put are in
    // the picture.
    XImage* pImage = XGetImage(pDisplay, m_nPartWindow, 0, 0, unsigned(m_nWidth), unsigned(m_nHeight), AllPlanes,
                               ZPixmap);
    if (pImage == nullptr) return false;
    const size_t nRowBytes = size_t(m_nWidth) * 3;
    // Touched only once the image is there: on failure ReadPixels goes on with the buffer it had
    // sized.
    pixels.assign(nRowBytes * size_t(m_nHeight), 0);
    for (int y = 0; y < m_nHeight; ++y)
        for (int x = 0; x < m_nWidth; ++x) {
            // XGetPixel allows for the image's byte order and row padding, which the server
            // chooses.
            const unsigned long nPixel = XGetPixel(pImage, x, y);
            uint8_t* pOut = pixels.data() + size_t(y) * nRowBytes + size_t(x) * 3;
            pOut[0] = uint8_t(nPixel & BLUE_MASK);
            pOut[1] = uint8_t((nPixel & GREEN_MASK) >> 8);
            pOut[2] = uint8_t((nPixel & RED_MASK) >> 16);
        }
    XDestroyImage(pImage);
    return true;
}
