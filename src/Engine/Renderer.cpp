// CRenderer: construction, cursors, the image buffer, blits into it and the clipping to the screen.
#include "Engine/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Engine/DDImageSet.h"
#include "Engine/DDScene.h"
#include "Engine/DDScrollScene.h"
#include "Engine/DDSprite.h"
#include "Math/MathUtil.h"
#include "Platform/Cursor.h"
#include "System/Log.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Composes frames into an image buffer and presents only what differs from the frame last shown.
// During the measure pass the blits draw nothing: between BeginItem and EndItem they gather each
// item's bounds and a digest of its look. FindRedrawSquares compares those items with the last
// frame's and marks screen squares, which JoinSquares and ShrinkPartsToChanges turn into
// rectangles; while composing, drawing is confined to m_clip. PresentIfChanged then compares the
// buffer with m_shownFrame, a copy of the pixels on display. The blits refuse rectangles that
// leave the buffer, so positions go through the clipping functions at the end first.
constexpr int PALETTE_ENTRIES = 256;
// 8-bit displays skip a fade this close to the last one.
constexpr int BLEND_COLOUR_TOLERANCE = 10;
// Both tolerances must hold: after a fade at 0.50, one at 0.52 in the same colour is skipped and
// one at 0.53 is carried out.
constexpr float BLEND_FACTOR_TOLERANCE = 0.025f;

// Rounds up to whole bytes, so 15 bits take 2. A format of 0 bits gives 0, which CreateImageBuffer
// uses to refuse it.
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

// This and the other operations that depend on a back end fail by default, so a derived renderer
// that lacks one reports an error instead of appearing to work.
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
    // The scene is prepared before anything of it is drawn. A null scene skips this step but is
    // still passed on and presented.
    if (pScene) pScene->PrepareForRendering();
    Render(pScene);
    return Present();
}

HRESULT CRenderer::ShowLoadingScreen(bool bWithText)
{
    // The results of clearing and of drawing the text are not looked at: a back end without GDI
    // text still presents the screen, and only Present decides the result.
    Clear(0);
    if (bWithText) DrawGDIText("Loading...", 505, 384, 0xffffff);
    return Present();
}

// Saves the current cursor before switching, so nested pushes unwind in reverse order; each push
// needs its own PopCursor.
void CRenderer::PushCursor(int nCursor)
{
    m_cursorStack.push_back(m_nCursor);
    SetCursorByName(nCursor);
}

void CRenderer::PopCursor()
{
    // A pop without a push leaves the cursor as it is.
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
    // Starts at 0,0, so right and bottom equal the width and height. The clipping functions rely
    // on this and read only those two.
    m_screenRect = CRect(0, 0, nWidth, nHeight);
}

HRESULT CRenderer::CreateImageBuffer(int nWidth, int nHeight, int nFormat)
{
    // The old buffer goes before the new one is tried, so after a failure there is no buffer at
    // all and the blits report an error.
    ReleaseImageBuffer();
    const int nBytes = BytesPerPixel(nFormat);
    if (nBytes == 0) return E_INVALIDARG;
    auto pBuffer = std::make_unique<CMyImage>();
    // Create takes the height before the width. The pitch is rounded up to a multiple of 4 bytes:
    // 10 pixels of 3 bytes are 30, giving (30 + 3) / 4 * 4 = 32.
    const HRESULT hr = pBuffer->Create(nHeight, nWidth, (nWidth * nBytes + 3) / 4 * 4, nFormat);
    if (FAILED(hr)) return hr;
    m_pImageBuffer = std::move(pBuffer);
    m_bHasImageBuffer = true;
    m_nDisplayFormat = nFormat;
    if (nFormat == IMAGE_FORMAT_PAL8) {
        // The palette must have its full size before its address is handed to the image; resizing
        // the vector afterwards could move the entries.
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

// Wraps PresentFrame and keeps track of whether the touched squares can be relied on to limit the
// next compare.
HRESULT CRenderer::PresentIfChanged(uint32_t nNow)
{
    const CMyImage* pBuffer = m_pImageBuffer.get();
    // The squares count only while the buffer still has the serial noted after the last
    // presentation. With another serial, or another buffer, the whole frame is compared.
    const bool bTouchedKnown = m_bTouchedKnown && pBuffer && pBuffer->GetSerial() == m_nTouchedSerial;
    const HRESULT hr = PresentFrame(nNow, bTouchedKnown);
    // A frame kept back or presented equals the image buffer: from here on only what is drawn differs.
    m_bTouchedKnown = SUCCEEDED(hr) && pBuffer && pBuffer == m_pImageBuffer.get() && !m_shownFrame.empty();
    // Squares are reset only when the shown frame is known; otherwise the flag stays false and the
    // next compare ignores them.
    if (m_bTouchedKnown) {
        std::fill(m_touchedSquares.begin(), m_touchedSquares.end(), uint8_t(0));
        m_nTouchedSerial = pBuffer->GetSerial();
    }
    return hr;
}

// Presents nothing, the changed parts or the whole frame. The changed parts need a shown frame of
// the same byte size to compare with, so the first frame and the one after a failure go out whole.
HRESULT CRenderer::PresentFrame(uint32_t nNow, bool bTouchedKnown)
{
    const CMyImage* pBuffer = m_pImageBuffer.get();
    const bool bInBuffer = IsFrameInImageBuffer() && pBuffer != nullptr && pBuffer->GetPixels() != nullptr;
    const size_t nBytes = bInBuffer ? size_t(pBuffer->GetPitch()) * size_t(pBuffer->GetHeight()) : 0;
    // After REPAINT_INTERVAL the whole frame is presented even if nothing changed. Frames kept
    // back do not restart the interval, because m_nShownAt is set only on presenting.
    if (bInBuffer && !m_bRepaintAsked && m_shownFrame.size() == nBytes && nNow - m_nShownAt < REPAINT_INTERVAL) {
        FindChangedParts(*pBuffer, bTouchedKnown);
        if (m_changedParts.empty()) {
            ++m_nKeptBackFrames;
            // A frame kept back does not go through a present call, so the wait for the frame slot
            // is made here.
            WaitForFrameSlot();
            return S_OK;
        }
        const HRESULT hr = PresentChanged(m_changedParts);
        if (FAILED(hr)) {
            // FindChangedParts has already copied the new pixels into m_shownFrame, which would
            // now claim that the display shows them. Emptying it makes the next call present the
            // whole frame.
            m_shownFrame.clear();
            return hr;
        }
        m_nShownAt = nNow;
        // A back end that presented the whole frame through Present forgot the frame shown (the compare
        // already brought the parts up to date otherwise).
        if (m_shownFrame.size() != nBytes) m_shownFrame.assign(pBuffer->GetPixels(), pBuffer->GetPixels() + nBytes);
        return hr;
    }
    const HRESULT hr = Present();
    // Cleared before the result is checked, so a failed Present leaves no frame to compare with. A
    // repaint asked for also stays pending until a Present succeeds.
    m_shownFrame.clear();
    if (FAILED(hr)) return hr;
    m_bRepaintAsked = false;
    if (!bInBuffer) return hr;
    m_shownFrame.assign(pBuffer->GetPixels(), pBuffer->GetPixels() + nBytes);
    m_nShownAt = nNow;
    return hr;
}

namespace {

// Whether n bytes at a and b are equal; rows of a square (96 bytes in a 24-bit frame) go sixteen bytes at a
// time without a call.
bool RendererBytesEqual(const uint8_t* a, const uint8_t* b, size_t n)
{
#if defined(__SSE2__)
    // The differences of all blocks are gathered in one register and tested once at the end, which
    // avoids a branch per block.
    size_t i = 0;
    __m128i diff = _mm_setzero_si128();
    for (; i + 16 <= n; i += 16)
        diff = _mm_or_si128(diff, _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i)),
                                                _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i))));
    // A mask of 0xFFFF means that all sixteen gathered bytes are zero, so no block differed.
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(diff, _mm_setzero_si128())) != 0xFFFF) return false;
    // The tail shorter than sixteen bytes goes to memcmp: of 100 bytes, 96 are compared above and
    // 4 here.
    return i == n || std::memcmp(a + i, b + i, n - i) == 0;
#else
    return std::memcmp(a, b, n) == 0;
#endif
}

constexpr int SHOWN_PREFETCH_ROWS = 4;

// Asks for each 64-byte step that the range touches. The start is rounded down, so 96 bytes from
// address 100 need the steps at 64, 128 and 192. It is only a hint and changes no data.
void RendererPrefetch(const uint8_t* p, size_t nBytes)
{
    const uintptr_t nEnd = reinterpret_cast<uintptr_t>(p) + nBytes;
    for (uintptr_t a = reinterpret_cast<uintptr_t>(p) & ~uintptr_t(63); a < nEnd; a += 64)
        __builtin_prefetch(reinterpret_cast<const void*>(a));
}

} // namespace

// Compares the buffer with m_shownFrame in bands of squares, brings the shown frame up to date on
// the way and leaves the changed rectangles in m_changedParts. The shown frame must already have
// the buffer's byte size, which PresentFrame checks.
void CRenderer::FindChangedParts(const CMyImage& buffer, bool bOnlyTouched)
{
    m_changedParts.clear();
    const int nWidth = buffer.GetWidth(), nHeight = buffer.GetHeight();
    const size_t nPitch = size_t(buffer.GetPitch());
    const size_t nPixelBytes = size_t(BytesPerPixel(buffer.GetFormat()));
    const size_t nRowBytes = size_t(nWidth) * nPixelBytes;
    // Rounds up so that a partial square at the edge counts: with squares of 32 pixels, a width of
    // 810 gives 841 / 32 = 26 columns, the last only 10 pixels wide.
    const int nColumns = (nWidth + CHANGE_TILE - 1) / CHANGE_TILE;
    const int nRows = (nHeight + CHANGE_TILE - 1) / CHANGE_TILE;
    // Squares no composition drew since the frame was presented are passed over.
    const bool bSkip = bOnlyTouched && m_touchedSquares.size() == size_t(nColumns) * size_t(nRows);
    for (int nTop = 0; nTop < nHeight; nTop += CHANGE_TILE) {
        const int nBottom = std::min(nHeight, nTop + CHANGE_TILE);
        const uint8_t* pTouched = bSkip ? m_touchedSquares.data() + size_t(nTop / CHANGE_TILE) * size_t(nColumns) : nullptr;
        // A band without a touched square is passed over without reading any pixels.
        if (pTouched && std::find(pTouched, pTouched + nColumns, uint8_t(1)) == pTouched + nColumns) continue;
        m_changedSquares.assign(size_t(nColumns), 0);
        bool bChanged = false;
        // A row of a square that differs is copied into the frame shown as it is found (the frame is presented
        // with it, or forgotten when presenting fails); a square found changed copies its further rows unseen.
        for (int y = nTop; y < nBottom; ++y) {
            const uint8_t* pNow = buffer.GetPixels() + size_t(y) * nPitch;
            uint8_t* pShown = m_shownFrame.data() + size_t(y) * nPitch;
            // Without touched squares, one compare of the whole row settles the usual case of an
            // equal row; only a differing row is split into squares.
            if (!pTouched && std::memcmp(pNow, pShown, nRowBytes) == 0) continue;
            for (int c = 0; c < nColumns; ++c) {
                if (pTouched && !pTouched[c]) continue;
                const size_t nFrom = size_t(c) * CHANGE_TILE * nPixelBytes;
                // The last square may be narrower, so its length ends at the last pixel. Padding
                // bytes at the end of a row are never compared.
                const size_t nLength = std::min(size_t(CHANGE_TILE) * nPixelBytes, nRowBytes - nFrom);
                // The frame shown is seldom in the cache: its rows further down are asked for ahead.
                if (pTouched && y + SHOWN_PREFETCH_ROWS < nBottom)
                    RendererPrefetch(pShown + size_t(SHOWN_PREFETCH_ROWS) * nPitch + nFrom, nLength);
                if (!m_changedSquares[size_t(c)]) {
                    if (RendererBytesEqual(pNow + nFrom, pShown + nFrom, nLength)) continue;
                    m_changedSquares[size_t(c)] = 1;
                    bChanged = true;
                }
                std::memcpy(pShown + nFrom, pNow + nFrom, nLength);
            }
        }
        // Parts added from here on belong to this band. Only earlier ones can be extended
        // downwards.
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
                // Joins only parts that touch this band and have exactly the same sides:
                // (64,0,128,32) and (64,32,128,64) become (64,0,128,64). Otherwise the union would
                // take in unchanged squares.
                if (above.bottom != nTop || above.left != part.left || above.right != part.right) continue;
                above.bottom = nBottom;
                bJoined = true;
            }
            if (!bJoined) m_changedParts.push_back(part);
            c = nEnd;
        }
    }
}

// Marks every square the rectangle touches and widens that square's box by the piece of the
// rectangle inside it. The square and box lists must already have one entry per square of the
// buffer.
void CRenderer::MarkSquares(const CRect& rect)
{
    if (rect.right <= rect.left || rect.bottom <= rect.top || !m_pImageBuffer) return;
    const int nColumns = (m_pImageBuffer->GetWidth() + CHANGE_TILE - 1) / CHANGE_TILE;
    const int nRows = (m_pImageBuffer->GetHeight() + CHANGE_TILE - 1) / CHANGE_TILE;
    // Right and bottom are exclusive, hence the - 1: with squares of 32, a right edge of 64 ends
    // after column 1, and 65 also takes column 2. Clamping keeps rectangles that reach off the
    // buffer within the lists.
    const int c0 = std::clamp(rect.left / CHANGE_TILE, 0, nColumns), c1 = std::clamp((rect.right - 1) / CHANGE_TILE + 1, 0, nColumns);
    const int r0 = std::clamp(rect.top / CHANGE_TILE, 0, nRows), r1 = std::clamp((rect.bottom - 1) / CHANGE_TILE + 1, 0, nRows);
    for (int r = r0; r < r1; ++r) {
        std::fill_n(m_redrawSquares.begin() + ptrdiff_t(r) * nColumns + c0, std::max(0, c1 - c0), uint8_t(1));
        for (int c = c0; c < c1; ++c) {
            // The square's part of the rectangle joins what changed in the square.
            const CRect piece(std::max(rect.left, c * CHANGE_TILE), std::max(rect.top, r * CHANGE_TILE),
                              std::min(rect.right, (c + 1) * CHANGE_TILE), std::min(rect.bottom, (r + 1) * CHANGE_TILE));
            // Division rounds towards zero, so a rectangle from -20 to -10 still marks column 0.
            // Its piece there is empty and must not enter the box.
            if (piece.right <= piece.left || piece.bottom <= piece.top) continue;
            CRect& box = m_redrawBoxes[size_t(r) * size_t(nColumns) + size_t(c)];
            // An empty box is replaced, not united, since its zero corner would stretch the result
            // to the top left.
            box = box.right <= box.left ? piece
                                        : CRect(std::min(box.left, piece.left), std::min(box.top, piece.top),
                                                std::max(box.right, piece.right), std::max(box.bottom, piece.bottom));
        }
    }
}

// Narrows each part from whole squares to the union of the boxes inside it, so less is drawn
// again. With boxes (10,4,32,20) and (32,4,50,20) the part (0,0,64,32) becomes (10,4,50,20). Parts
// have to start on square borders, as those from JoinSquares do.
void CRenderer::ShrinkPartsToChanges()
{
    const int nColumns = (m_pImageBuffer->GetWidth() + CHANGE_TILE - 1) / CHANGE_TILE;
    for (CRect& part : m_redrawnParts) {
        CRect changed;
        for (int r = part.top / CHANGE_TILE; r * CHANGE_TILE < part.bottom; ++r)
            for (int c = part.left / CHANGE_TILE; c * CHANGE_TILE < part.right; ++c) {
                const CRect& box = m_redrawBoxes[size_t(r) * size_t(nColumns) + size_t(c)];
                if (box.right <= box.left) continue;
                changed = changed.right <= changed.left
                              ? box
                              : CRect(std::min(changed.left, box.left), std::min(changed.top, box.top),
                                      std::max(changed.right, box.right), std::max(changed.bottom, box.bottom));
            }
        // The boxes lie inside their squares, so inside the part; a part of squares marked without a box stays.
        if (changed.right > changed.left) part = changed;
    }
}

// Turns marked squares into rectangles that do not overlap and cover exactly the marked squares,
// cut at the buffer's edge. A band marked 1 1 0 1 gives two parts. It needs an image buffer and
// one entry per square, row by row.
void CRenderer::JoinSquares(const std::vector<uint8_t>& squares, std::vector<CRect>& parts) const
{
    parts.clear();
    const int nWidth = m_pImageBuffer->GetWidth(), nHeight = m_pImageBuffer->GetHeight();
    const int nColumns = (nWidth + CHANGE_TILE - 1) / CHANGE_TILE;
    for (int nTop = 0, r = 0; nTop < nHeight; nTop += CHANGE_TILE, ++r) {
        const int nBottom = std::min(nHeight, nTop + CHANGE_TILE);
        const uint8_t* pRow = squares.data() + size_t(r) * size_t(nColumns);
        const size_t nBandStart = parts.size();
        for (int c = 0; c < nColumns;) {
            if (!pRow[c]) {
                ++c;
                continue;
            }
            int nEnd = c;
            while (nEnd < nColumns && pRow[nEnd]) ++nEnd;
            const CRect part(c * CHANGE_TILE, nTop, std::min(nWidth, nEnd * CHANGE_TILE), nBottom);
            bool bJoined = false;
            // Looks only at parts from bands above; one with equal sides that ends at this band
            // grows instead of a new part being added.
            for (size_t i = 0; i < nBandStart && !bJoined; ++i) {
                CRect& above = parts[i];
                if (above.bottom != nTop || above.left != part.left || above.right != part.right) continue;
                above.bottom = nBottom;
                bJoined = true;
            }
            if (!bJoined) parts.push_back(part);
            c = nEnd;
        }
    }
}

// Marks what must be drawn again by comparing the measured items with the last frame's. False
// means that unchanged items swapped their order: the marks are then incomplete and must not be
// used to limit the redraw.
bool CRenderer::FindRedrawSquares()
{
    std::fill(m_redrawSquares.begin(), m_redrawSquares.end(), uint8_t(0));
    m_redrawBoxes.assign(m_redrawSquares.size(), CRect());
    const auto empty = [](const CRect& r) { return r.right <= r.left || r.bottom <= r.top; };
    // Mostly the same things are drawn in the same order as before: each is compared with itself.
    const size_t nCount = m_drawnItems.size();
    bool bSameOrder = nCount == m_lastItems.size();
    // Comparing the lists pairwise is right only if every place holds the same thing, so one
    // mismatch sends the whole frame to the lookup below.
    for (size_t i = 0; bSameOrder && i < nCount; ++i) bSameOrder = m_drawnItems[i].pItem == m_lastItems[i].pItem;
    if (bSameOrder) {
        for (size_t i = 0; i < nCount; ++i) {
            const SDrawnItem& item = m_drawnItems[i];
            const SDrawnItem& last = m_lastItems[i];
            if (empty(item.bounds) && empty(last.bounds)) continue;
            if (item.nDigest == last.nDigest && item.bounds == last.bounds) continue;
            // Both places are marked: the new one to draw the item, the old one to bring back what
            // it covered.
            if (!empty(item.bounds)) MarkSquares(item.bounds);
            if (!empty(last.bounds)) MarkSquares(last.bounds);
        }
        return true;
    }
    // Otherwise each item is compared with the last frame's item of the same thing: where the measure found it,
    // else looked up among the last items not found so (few: what left the list, and items other than sprites).
    const size_t nLastCount = m_lastItems.size();
    m_lastClaimed.assign(nLastCount, 0);
    // Checks the places noted by MeasureAsBefore and lets each last item be claimed once, so a
    // thing listed twice cannot be compared with the same entry both times. Entries that drew
    // nothing are not claimed.
    for (SDrawnItem& item : m_drawnItems) {
        const auto k = size_t(item.nLastAt);
        if (item.nLastAt < 0 || k >= nLastCount || m_lastClaimed[k] || m_lastItems[k].pItem != item.pItem ||
            empty(m_lastItems[k].bounds))
            item.nLastAt = -1;
        else
            m_lastClaimed[k] = 1;
    }
    const auto byItem = [](const SDrawnItem& a, const SDrawnItem& b) { return a.pItem < b.pItem; };
    m_lastByItem.clear();
    for (size_t k = 0; k < nLastCount; ++k)
        if (!m_lastClaimed[k] && !empty(m_lastItems[k].bounds)) m_lastByItem.push_back(m_lastItems[k]);
    // Sorted by address because the lookup below is a binary search.
    std::sort(m_lastByItem.begin(), m_lastByItem.end(), byItem);
    int nLastIndex = -1;
    for (const SDrawnItem& item : m_drawnItems) {
        if (empty(item.bounds)) {
            // It draws nothing now, but what it drew last frame (claimed above, so not among the leftovers
            // below) is drawn over.
            if (item.nLastAt >= 0) MarkSquares(m_lastItems[size_t(item.nLastAt)].bounds);
            continue;
        }
        const SDrawnItem* pLast = item.nLastAt >= 0 ? &m_lastItems[size_t(item.nLastAt)] : nullptr;
        if (!pLast) {
            auto it = std::lower_bound(m_lastByItem.begin(), m_lastByItem.end(), item, byItem);
            while (it != m_lastByItem.end() && it->pItem == item.pItem && it->bMatched) ++it;
            if (it == m_lastByItem.end() || it->pItem != item.pItem) {
                // Not in the last frame, so there is no old place to uncover.
                MarkSquares(item.bounds);
                continue;
            }
            it->bMatched = true;
            pLast = &*it;
        }
        // A changed item has both its places redrawn completely, so it takes no part in the order
        // check that follows.
        if (pLast->nDigest != item.nDigest || pLast->bounds != item.bounds) {
            MarkSquares(item.bounds);
            MarkSquares(pLast->bounds);
            continue;
        }
        // Two unchanged things drawn in another order than before: their overlap may look otherwise.
        if (pLast->nIndex < nLastIndex) return false;
        nLastIndex = pLast->nIndex;
    }
    // Whatever is still unpaired is no longer drawn, so the area it covered has to be composed
    // anew.
    for (const SDrawnItem& last : m_lastByItem)
        if (!last.bMatched) MarkSquares(last.bounds);
    return true;
}

// Starts a fresh record that the blits or MeasureAsBefore fill in until EndItem stores it. Outside
// the measure pass it does nothing; it returns true in either case, so the item is always drawn.
bool CRenderer::BeginItem(const void* pItem)
{
    if (!m_bComposing || m_ePass != EPass::Measure) return true;
    m_measured = SDrawnItem();
    m_measured.pItem = pItem;
    // The index is the place that EndItem will append to, so items must not be nested.
    m_measured.nIndex = int(m_drawnItems.size());
    // A null picture marks the look as unusable until MeasureAsBefore fills it in.
    m_measuredLook.pImage = nullptr;
    return true;
}

// Items that drew nothing are stored too, with empty bounds. This keeps both lists in step and
// each index equal to its place.
void CRenderer::EndItem()
{
    if (m_bComposing && m_ePass == EPass::Measure) {
        m_drawnItems.push_back(m_measured);
        m_drawnLooks.push_back(m_measuredLook);
    }
}

HRESULT CRenderer::SaveImageBuffer(const char* pszPath)
{
    if (!m_pImageBuffer) return E_FAIL;
    return m_pImageBuffer->Save(pszPath);
}

// Tells whether the whole rectangle fits; it does not clip. Empty rectangles inside the buffer
// pass, inverted ones and a missing buffer do not.
bool CRenderer::InsideBuffer(const CRect& dest) const
{
    return m_pImageBuffer && dest.left >= 0 && dest.top >= 0 && dest.left <= dest.right && dest.top <= dest.bottom &&
           dest.right <= m_pImageBuffer->GetWidth() && dest.bottom <= m_pImageBuffer->GetHeight();
}

namespace {

// The result depends on the order of the values. The multiplication carries differences only
// upwards, so the shift brings high bits back down for the next step.
uint64_t MixDigest(uint64_t h, uint64_t v)
{
    h = (h ^ v) * 0x9E3779B97F4A7C15ull;
    return h ^ (h >> 29);
}

// The second value is made unsigned first, or a negative one would fill the upper half with ones:
// (1, -1) gives 0x00000001FFFFFFFF.
uint64_t PackPair(int a, int b)
{
    return uint64_t(uint32_t(a)) << 32 | uint32_t(b);
}

// Takes the exact bit pattern, so even the smallest change of a factor changes the digest.
uint64_t FloatBits(float f)
{
    uint32_t n = 0;
    std::memcpy(&n, &f, sizeof n);
    return n;
}

// Values are mixed in one after the other into a digest: mixing one value straight into another would see only
// their exclusive or, so a source rectangle moved down one cell could come out as it was.
constexpr uint64_t DIGEST_SEED = 0x243F6A8885A308D3ull;

uint64_t RectDigest(const CRect& rect)
{
    return MixDigest(MixDigest(DIGEST_SEED, PackPair(rect.left, rect.top)), PackPair(rect.right, rect.bottom));
}

// What a picture draws besides its pixels and the rectangles: its serial, palette and key.
uint64_t PictureDigest(const CMyImage& image, int nDrawStyle, float fFactor)
{
    uint64_t h = MixDigest(image.GetSerial(), reinterpret_cast<uintptr_t>(image.GetPalette()));
    h = MixDigest(h, PackPair(int(image.GetColourKey()), image.UsesColourKey() ? 1 : 0));
    return MixDigest(h, PackPair(nDrawStyle, int(FloatBits(fFactor))));
}

} // namespace

// Adds one drawing to the current item: its bounds grow to hold dest, and its digest takes in dest
// and the three values that describe the rest of the drawing. An empty dest leaves the item
// untouched.
void CRenderer::MeasureDrawing(const CRect& dest, uint64_t a, uint64_t b, uint64_t c)
{
    if (dest.right <= dest.left || dest.bottom <= dest.top) return;
    CRect& bounds = m_measured.bounds;
    if (bounds.right <= bounds.left || bounds.bottom <= bounds.top)
        bounds = dest;
    else
        bounds = CRect(std::min(bounds.left, dest.left), std::min(bounds.top, dest.top),
                       std::max(bounds.right, dest.right), std::max(bounds.bottom, dest.bottom));
    uint64_t& h = m_measured.nDigest;
    h = MixDigest(MixDigest(h, PackPair(dest.left, dest.top)), PackPair(dest.right, dest.bottom));
    h = MixDigest(MixDigest(MixDigest(h, a), b), c);
}

// Tries to take a sprite's bounds and digest from the last frame. True means that the current item
// is complete and need not be measured by drawing; false means that it must be. It belongs between
// BeginItem and EndItem, and nContext has to cover everything outside the sprite that affects its
// drawing.
bool CRenderer::MeasureAsBefore(CDDRenderObject& object, uint64_t nContext)
{
    if (!m_bComposing || m_ePass != EPass::Measure || !object.IsSprite()) return false;
    // The item's place in the last frame's list: where the objects before it were found (the same place
    // when nothing came into the list or left it before it), else where it was measured last.
    const ptrdiff_t nLast = ptrdiff_t(std::min(m_lastItems.size(), m_lastLooks.size()));
    const auto at = [&](ptrdiff_t k) { return k >= 0 && k < nLast && m_lastItems[size_t(k)].pItem == &object; };
    // If one object was inserted earlier in the list, item 8 is found at 7 and the shift becomes
    // -1, so item 9 is looked for at 8 at once.
    ptrdiff_t k = ptrdiff_t(m_measured.nIndex) + m_nLastItemsShift;
    if (!at(k)) k = object.GetComposedAt();
    // Overwrites the place from the last frame, so it must come after GetComposedAt has been read.
    object.SetComposedAt(m_measured.nIndex);
    const bool bFound = at(k);
    if (bFound) {
        m_nLastItemsShift = k - ptrdiff_t(m_measured.nIndex);
        m_measured.nLastAt = int(k);
    }
    // A sprite that keeps the stamp it was measured with draws as it did while its set keeps the picture
    // and the picture its serial: its own fields are not read.
    if (bFound && nContext == m_nLastContext) {
        const SDrawnLook& look = m_lastLooks[size_t(k)];
        if (look.pImage && look.nLook == object.GetLook() && look.pSet->GetImage() == look.pImage &&
            look.pImage->GetSerial() == look.nSerial) {
            const SDrawnItem& last = m_lastItems[size_t(k)];
            m_measured.bounds = last.bounds;
            m_measured.nDigest = last.nDigest;
            // The source digest and the look are carried along as well, so that the next frame can
            // compare with this one.
            m_measured.nSource = last.nSource;
            m_measuredLook = look;
            return true;
        }
    }
    const auto& sprite = static_cast<const CDDSprite&>(object);
    const CDDImageSet* pSet = sprite.GetImageSet();
    const CMyImage* pImage = pSet ? pSet->GetImage() : nullptr;
    // The digest below covers neither a label nor shrink data, and a cell outside the set has no
    // picture to describe. Such sprites are measured by drawing them.
    if (!pImage || sprite.GetLabel() || pSet->GetShrinkData() || sprite.GetRow() < 0 || sprite.GetCol() < 0 ||
        sprite.GetRow() >= pSet->GetRows() || sprite.GetCol() >= pSet->GetColumns())
        return false;
    const CRect crop = sprite.GetSourceRect();
    // Every value that affects how the sprite is drawn has to enter this chain. One left out would
    // let a changed sprite pass as unchanged and stay stale on the screen.
    uint64_t h = MixDigest(nContext, PackPair(sprite.GetX(), sprite.GetY()));
    h = MixDigest(h, PackPair(sprite.GetWidth(), sprite.GetHeight()));
    h = MixDigest(h, PackPair(sprite.GetRow(), sprite.GetCol()));
    h = MixDigest(h, PackPair(int(sprite.GetFlags()), int(pSet->GetTransparencyFlags())));
    h = MixDigest(h, PackPair(int(FloatBits(sprite.GetZoom())), int(FloatBits(sprite.GetAlphaFactor()))));
    h = MixDigest(MixDigest(h, PackPair(crop.left, crop.top)), PackPair(crop.right, crop.bottom));
    h = MixDigest(h, PackPair(pSet->GetRows(), pSet->GetColumns()));
    h = MixDigest(h, PackPair(pSet->GetCellWidth(), pSet->GetCellHeight()));
    h = MixDigest(MixDigest(h, reinterpret_cast<uintptr_t>(pSet)), reinterpret_cast<uintptr_t>(pImage));
    h = MixDigest(h, pImage->GetSerial());
    // 0 stands for no digest.
    m_measured.nSource = h | 1;
    // Stored even if nothing matches now, so the next frame can take the shortcut above.
    m_measuredLook = SDrawnLook{object.GetLook(), pSet, pImage, pImage->GetSerial()};
    if (!bFound) return false;
    const SDrawnItem& last = m_lastItems[size_t(k)];
    if (last.nSource != m_measured.nSource) return false;
    m_measured.bounds = last.bounds;
    m_measured.nDigest = last.nDigest;
    return true;
}

// Sums up what the drawing of a sprite depends on outside the sprite itself: the scene, its zoom
// and view, the screen and the size of the buffer. A change in one of them is meant to invalidate
// all measurements taken from the last frame.
uint64_t CRenderer::MeasureContext(const CDDScrollScene& scene) const
{
    const CRect& view = scene.GetView();
    double dZoom = scene.GetZoom();
    uint64_t nZoomBits = 0;
    std::memcpy(&nZoomBits, &dZoom, sizeof nZoomBits);
    uint64_t h = MixDigest(scene.GetSerial(), nZoomBits);
    h = MixDigest(MixDigest(h, PackPair(view.left, view.top)), PackPair(view.right, view.bottom));
    h = MixDigest(MixDigest(h, PackPair(m_screenRect.left, m_screenRect.top)),
                  PackPair(m_screenRect.right, m_screenRect.bottom));
    return MixDigest(h, m_pImageBuffer ? PackPair(m_pImageBuffer->GetWidth(), m_pImageBuffer->GetHeight()) : 0);
}

// Draws src unscaled at x, y. In the measure pass it only records the drawing and returns success
// even for a missing picture or one outside the buffer, as neither would leave pixels.
HRESULT CRenderer::BltIBuf(int x, int y, const CMyImage* pImage, const CRect& src, int nDrawStyle, float fFactor)
{
    // Called for every glyph: the call is made only when trace lines are kept.
    if (LOG_LEVEL_TRACE >= g_nLogThreshold) LOG_Write(LOG_LEVEL_TRACE, "Entering CDisplay::BltIBuf\n");
    const CRect dest(x, y, x + src.GetWidth(), y + src.GetHeight());
    if (m_ePass == EPass::Measure) {
        if (pImage && InsideBuffer(dest))
            MeasureDrawing(dest, reinterpret_cast<uintptr_t>(pImage), PictureDigest(*pImage, nDrawStyle, fFactor),
                           RectDigest(src));
        return S_OK;
    }
    HRESULT hr = E_INVALIDARG;
    if (pImage && InsideBuffer(dest)) {
        // The full rectangles are passed along with the clip, so the picture keeps its position
        // while only the part inside the clip is drawn.
        if (m_bComposing) {
            hr = pImage->Draw2Part(m_pImageBuffer->GetPixels(), m_pImageBuffer->GetFormat(),
                                   m_pImageBuffer->GetPitch(), src, dest, m_clip, nDrawStyle, &fFactor);
        } else {
            // Address of the first pixel: at x = 10 in a 24-bit buffer it lies 30 bytes into row
            // y.
            uint8_t* pDest = m_pImageBuffer->GetRow(y) + ptrdiff_t(x) * BytesPerPixel(m_pImageBuffer->GetFormat());
            hr = pImage->Draw(pDest, m_pImageBuffer->GetFormat(), m_pImageBuffer->GetPitch(), src.left, src.top,
                              src.GetWidth(), src.GetHeight(), nDrawStyle, &fFactor);
        }
    }
    if (FAILED(hr)) {
        LOG_Write(LOG_LEVEL_WARNING, "Error(%s) in CDisplay::BltIBuf.  Unable to draw image\n", GetErrorText(hr));
        return hr;
    }
    return S_OK;
}

// As BltIBuf, but the destination has its own size, so the picture can be scaled. The flags appear
// only in the trace line and do not affect the drawing.
HRESULT CRenderer::BltIBuf2(const CRect& dest, const CMyImage* pImage, const CRect& src, int nDrawStyle,
                            uint32_t nFlags, float fFactor)
{
    LOG_Write(LOG_LEVEL_TRACE,
              "Entering CDisplay::BltIBuf2(prcDest:(%d,%d,%d,%d), pImage?%s, prcSrc:(%d,%d,%d,%d),nDrawStyle:%d,"
              "dwFlags:%u\n",
              dest.left, dest.top, dest.right, dest.bottom, pImage ? "yes" : "no", src.left, src.top, src.right,
              src.bottom, nDrawStyle, nFlags);
    if (m_ePass == EPass::Measure) {
        if (pImage && InsideBuffer(dest))
            MeasureDrawing(dest, reinterpret_cast<uintptr_t>(pImage), PictureDigest(*pImage, nDrawStyle, fFactor),
                           RectDigest(src));
        return S_OK;
    }
    HRESULT hr = E_INVALIDARG;
    if (pImage && InsideBuffer(dest)) {
        if (m_bComposing)
            hr = pImage->Draw2Part(m_pImageBuffer->GetPixels(), m_pImageBuffer->GetFormat(),
                                   m_pImageBuffer->GetPitch(), src, dest, m_clip, nDrawStyle, &fFactor);
        else
            hr = pImage->Draw2(m_pImageBuffer->GetPixels(), m_pImageBuffer->GetFormat(), m_pImageBuffer->GetPitch(),
                               src, dest, nDrawStyle, &fFactor);
    }
    if (FAILED(hr)) {
        LOG_Write(LOG_LEVEL_WARNING, "Error(%s) in CDisplay::BltIBuf2.  Unable to draw image\n", GetErrorText(hr));
        return hr;
    }
    return S_OK;
}

namespace {

// A factor other than 1 takes precedence over the set's pixel alpha, and that over its colour key.
int StyleForSet(const CDDImageSet& set, float fFactor, bool bMirrored)
{
    int nStyle = DRAW_STYLE_COPY;
    if (fFactor != 1.0f)
        nStyle = DRAW_STYLE_CONSTANT_ALPHA;
    else if (set.UsesAlpha())
        nStyle = DRAW_STYLE_PIXEL_ALPHA;
    else if (set.UsesColourKey())
        nStyle = DRAW_STYLE_COLOUR_KEY;
    // Relies on each style's mirrored form having the next higher value, so the order of the
    // constants matters.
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
    // Without a destination the picture fills the whole screen.
    return BltIBuf2(pDest ? *pDest : m_screenRect, pSet->GetImage(), *pSrc, StyleForSet(*pSet, fFactor, bMirrored),
                    nFlags, fFactor);
}

// Blends a rectangle, or the whole screen without one, towards a colour. Palette displays fade the
// palette instead, which affects the whole screen whatever pRect says.
HRESULT CRenderer::BlendScreen(uint32_t nColour, float fFactor, const CRect* pRect)
{
    if (IsPaletteDisplay()) {
        if (CMyImage::ColourDistanceSquared(nColour, m_nLastBlendColour) <= BLEND_COLOUR_TOLERANCE &&
            std::fabs(fFactor - m_fLastBlendFactor) <= BLEND_FACTOR_TOLERANCE)
            return S_OK;
        // Remembered only when a fade is carried out, so small steps add up: after 0.50, a step to
        // 0.52 is skipped, but 0.54 is compared with 0.50 and goes through.
        m_nLastBlendColour = nColour;
        m_fLastBlendFactor = fFactor;
        return FadePalette(nColour, fFactor);
    }
    if (!m_pImageBuffer) return E_FAIL;
    const CRect rect = pRect ? *pRect : m_screenRect;
    if (m_ePass == EPass::Measure) {
        // Measured bounds are kept within the buffer, although the rectangle may reach beyond it.
        const CRect whole(0, 0, m_pImageBuffer->GetWidth(), m_pImageBuffer->GetHeight());
        if (rect.right > rect.left && rect.bottom > rect.top)
            MeasureDrawing(rect.GetIntersection(whole), 0xB1E2D, nColour, FloatBits(fFactor));
        return S_OK;
    }
    m_nLastBlendColour = nColour;
    m_fLastBlendFactor = fFactor;
    if (m_bComposing) {
        CRect part;
        // Nothing of the rectangle inside the clip is a success, since there is nothing to blend
        // there.
        if (!part.Intersect(rect, m_clip) || part.right <= part.left || part.bottom <= part.top) return S_OK;
        return m_pImageBuffer->Blend(nColour, fFactor, part);
    }
    return m_pImageBuffer->Blend(nColour, fFactor, rect);
}

// Trims an unscaled picture to the screen, moving x and y and cutting src by the same number of
// pixels. False means wholly outside; src may already have been trimmed by then, while x and y are
// unchanged. One that just touches an edge gives true with an empty src.
bool CRenderer::ClipToScreen(int& x, int& y, CRect& src, bool bMirrored) const
{
    const int64_t W = m_screenRect.right, H = m_screenRect.bottom;
    // Calculated in 64 bits so that sums of large coordinates cannot overflow.
    int64_t nX = x, nY = y;
    int64_t nWidth = int64_t(src.right) - src.left, nHeight = int64_t(src.bottom) - src.top;
    if (nX < 0) {
        if (nX < -nWidth) return false;
        // At x = -10 a source of 0 to 32 becomes 10 to 32. Mirrored, the screen's left side shows
        // the source's right, so it becomes 0 to 22.
        if (bMirrored)
            src.right -= int(-nX);
        else
            src.left += int(-nX);
        // The reduced width feeds the test of the right edge, so a picture wider than the screen
        // is cut on both sides by the right amounts.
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

// Trims a scaled picture to the screen, converting each cut of dest into source pixels. Both
// rectangles may be partly changed when it returns false.
bool CRenderer::ClipScaledToScreen(CRect& dest, CRect& src, bool bMirrored) const
{
    const int64_t W = m_screenRect.right, H = m_screenRect.bottom;
    const int64_t nDestW = int64_t(dest.right) - dest.left, nDestH = int64_t(dest.bottom) - dest.top;
    // An empty destination is refused before it could become a divisor.
    if (nDestW <= 0 || nDestH <= 0) return false;
    // The scale is taken before any cut, so both sides use the original ratio.
    const float fScaleX = float(int64_t(src.right) - src.left) / float(nDestW);
    const float fScaleY = float(int64_t(src.bottom) - src.top) / float(nDestH);
    const auto cut = [](int64_t nPixels, float fScale) { return MATH_Round(double(nPixels) * double(fScale)); };
    if (dest.left < 0) {
        if (dest.right < 0) return false;
        // With dest from -50 to 150 and a source of 0 to 100, the scale is 0.5: 50 hidden pixels
        // cut 25 source pixels.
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
    // A destination that only touched an edge has become empty by now and is refused here.
    return dest.left < dest.right && dest.top < dest.bottom;
}
