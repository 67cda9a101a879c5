// CImageScaledCopies: the per-thread store of scaled copies of 32-bit pictures.
#include "Graphics/ImageScaledCopies.h"

#include <compare>
#include <cstring>
#include <map>
#include <memory>
#include <set>

#include "Graphics/Image.h"
#include "Graphics/ImageRunStore.h"

namespace {

// Copies of more pixels than this are not kept.
constexpr int64_t MAX_COPY_PIXELS = int64_t(1) << 20;

// The defaulted comparison orders keys member by member, which the map and set below need. The
// column and row maps are not part of the key, so equal keys must come with equal maps.
struct SScaleKey {
    uint64_t nSerial;
    int nLeft, nTop, nRight, nBottom, nWidth, nHeight;
    bool bMirror;
    auto operator<=>(const SScaleKey&) const = default;
};

// A key enters seen on its first request and kept once its copy is built. nBytes counts the pixel
// bytes in kept and must be reset with it.
struct SScaledStore {
    std::map<SScaleKey, std::unique_ptr<CMyImage>> kept;
    std::set<SScaleKey> seen;
    size_t nBytes = 0;
};

// Picks one source pixel per copy pixel, without blending. The map entries are offsets inside src,
// and Create takes the height before the width.
std::unique_ptr<CMyImage> MakeScaledCopy(const CMyImage& image, const CRect& src, int nWidth, int nHeight,
                                         const int* pColumns, const int* pRows)
{
    auto pCopy = std::make_unique<CMyImage>();
    if (FAILED(pCopy->Create(nHeight, nWidth, nWidth * 4, IMAGE_FORMAT_BGRA32))) return nullptr;
    for (int y = 0; y < nHeight; ++y) {
        const uint8_t* s = image.GetRow(src.top + pRows[y]) + ptrdiff_t(src.left) * 4;
        uint8_t* d = pCopy->GetRow(y);
        for (int x = 0; x < nWidth; ++x) std::memcpy(d + x * 4, s + ptrdiff_t(pColumns[x]) * 4, 4);
    }
    return pCopy;
}

} // namespace

const CMyImage* CImageScaledCopies::Find(const CMyImage& image, const CRect& src, int nDestWidth, int nDestHeight,
                                         bool bMirror, const int* pColumns, const int* pRows)
{
    // The product is widened to 64 bits before multiplying, so large sizes cannot overflow past
    // the limit.
    if (image.GetFormat() != IMAGE_FORMAT_BGRA32 || image.IsEmpty() || nDestWidth <= 0 || nDestHeight <= 0 ||
        int64_t(nDestWidth) * nDestHeight > MAX_COPY_PIXELS || src.left < 0 || src.top < 0 ||
        src.right > image.GetWidth() || src.bottom > image.GetHeight() || src.right <= src.left ||
        src.bottom <= src.top)
        return nullptr;
    thread_local SScaledStore t_store;
    const SScaleKey key{image.GetSerial(), src.left, src.top, src.right, src.bottom, nDestWidth, nDestHeight, bMirror};
    const auto it = t_store.kept.find(key);
    if (it != t_store.kept.end()) return it->second.get();
    if (t_store.seen.insert(key).second) {
        if (t_store.seen.size() > ImageRunStore::SEEN_LIMIT) {
            // The current key goes back in after the clearing, so its second request still builds
            // the copy.
            t_store.seen.clear();
            t_store.seen.insert(key);
        }
        return nullptr;
    }
    auto pCopy = MakeScaledCopy(image, src, nDestWidth, nDestHeight, pColumns, pRows);
    // The key stays in seen, so the next request tries again.
    if (!pCopy) return nullptr;
    const size_t nBytes = size_t(nDestWidth) * size_t(nDestHeight) * 4;
    // A 1024 x 1024 copy takes 4 MiB: eight fit exactly, a ninth empties the store first. That
    // destroys copies returned earlier, so a pointer must not be held across a later call on this
    // thread.
    if (t_store.nBytes + nBytes > ImageRunStore::KEPT_BYTES_LIMIT ||
        t_store.kept.size() >= ImageRunStore::KEPT_PICTURES_LIMIT) {
        t_store.kept.clear();
        t_store.nBytes = 0;
    }
    t_store.nBytes += nBytes;
    return t_store.kept.emplace(key, std::move(pCopy)).first->second.get();
}
