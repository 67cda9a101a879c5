// Pixel readers, writers and per-style pixel operations from which the blitter loops are built.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "Graphics/Image.h"

namespace ImagePixels {

// One pixel in 8-bit channels.
struct Px {
    uint32_t b, g, r, a;
};

// What every loop of one blit shares; filled once per call.
struct BlitJob {
    uint8_t* pDest = nullptr;       // first destination pixel drawn
    int nDestPitch = 0;
    const uint8_t* pSrc = nullptr;  // top-left pixel of the source rectangle
    int nSrcPitch = 0;
    int nWidth = 0;                 // destination pixels per row
    int nHeight = 0;                // destination rows
    const uint32_t* pPalette = nullptr;
    uint32_t nKey = 0;              // colour key masked to the source's pixel bytes
    uint32_t nAlpha = 0;            // constant alpha of styles 8 and 9
    const int* pColMap = nullptr;   // scaled blits: source column of each destination column
    const int* pRowMap = nullptr;   // scaled blits: source row of each destination row
};

inline Px PaletteColour(const uint32_t* pPalette, uint8_t nIndex)
{
    const uint32_t e = pPalette[nIndex];
    return {(e >> 16) & 0xFF, (e >> 8) & 0xFF, e & 0xFF, 255};
}

// Sources.
struct SrcPal8 {
    static constexpr int kBytes = 1;
    static constexpr bool kAlpha = false;
    static Px Read(const uint8_t* p, const uint32_t* pPal) { return PaletteColour(pPal, p[0]); }
    static uint32_t Raw(const uint8_t* p) { return p[0]; }
    static uint8_t Index(const uint8_t* p) { return p[0]; }
    static uint8_t Alpha(const uint8_t*) { return 255; }
};
struct SrcPal8Alpha {
    static constexpr int kBytes = 2;
    static constexpr bool kAlpha = true;
    static Px Read(const uint8_t* p, const uint32_t* pPal)
    {
        Px px = PaletteColour(pPal, p[0]);
        px.a = p[1];
        return px;
    }
    static uint32_t Raw(const uint8_t* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8); }
    static uint8_t Index(const uint8_t* p) { return p[0]; }
    static uint8_t Alpha(const uint8_t* p) { return p[1]; }
};
struct SrcBgr24 {
    static constexpr int kBytes = 3;
    static constexpr bool kAlpha = false;
    static Px Read(const uint8_t* p, const uint32_t*) { return {p[0], p[1], p[2], 255}; }
    static uint32_t Raw(const uint8_t* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16); }
};
struct SrcBgra32 {
    static constexpr int kBytes = 4;
    static constexpr bool kAlpha = true;
    static Px Read(const uint8_t* p, const uint32_t*) { return {p[0], p[1], p[2], p[3]}; }
    static uint32_t Raw(const uint8_t* p)
    {
        uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
    }
};

// Destinations. Store converts; Blend mixes c = (s x a + d x (255 - a)) >> 8 on the destination's
// own channel widths; bOpaque sets a 32-bit destination's alpha to 255, else leaves it.
inline uint16_t Load16(const uint8_t* p)
{
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}
inline void Store16(uint8_t* p, uint32_t v)
{
    const uint16_t w = uint16_t(v);
    std::memcpy(p, &w, 2);
}
inline uint32_t Mix(uint32_t s, uint32_t d, uint32_t a)
{
    return (s * a + d * (255 - a)) >> 8;
}

struct Dst565 {
    static constexpr int kBytes = 2;
    static void Store(uint8_t* p, const Px& s, uint32_t) { Store16(p, ((s.r >> 3) << 11) | ((s.g >> 2) << 5) | (s.b >> 3)); }
    template <bool bOpaque>
    static void Blend(uint8_t* p, const Px& s, uint32_t a)
    {
        const uint32_t d = Load16(p);
        const uint32_t r = Mix(s.r >> 3, d >> 11, a), g = Mix(s.g >> 2, (d >> 5) & 63, a), b = Mix(s.b >> 3, d & 31, a);
        Store16(p, (r << 11) | (g << 5) | b);
    }
};
struct Dst555 {
    static constexpr int kBytes = 2;
    static void Store(uint8_t* p, const Px& s, uint32_t) { Store16(p, ((s.r >> 3) << 10) | ((s.g >> 3) << 5) | (s.b >> 3)); }
    template <bool bOpaque>
    static void Blend(uint8_t* p, const Px& s, uint32_t a)
    {
        const uint32_t d = Load16(p);
        const uint32_t r = Mix(s.r >> 3, (d >> 10) & 31, a), g = Mix(s.g >> 3, (d >> 5) & 31, a),
                       b = Mix(s.b >> 3, d & 31, a);
        Store16(p, (r << 10) | (g << 5) | b);
    }
};
struct Dst24 {
    static constexpr int kBytes = 3;
    static void Store(uint8_t* p, const Px& s, uint32_t)
    {
        p[0] = uint8_t(s.b);
        p[1] = uint8_t(s.g);
        p[2] = uint8_t(s.r);
    }
    template <bool bOpaque>
    static void Blend(uint8_t* p, const Px& s, uint32_t a)
    {
        p[0] = uint8_t(Mix(s.b, p[0], a));
        p[1] = uint8_t(Mix(s.g, p[1], a));
        p[2] = uint8_t(Mix(s.r, p[2], a));
    }
};
struct Dst32 {
    static constexpr int kBytes = 4;
    static void Store(uint8_t* p, const Px& s, uint32_t a)
    {
        p[0] = uint8_t(s.b);
        p[1] = uint8_t(s.g);
        p[2] = uint8_t(s.r);
        p[3] = uint8_t(a);
    }
    template <bool bOpaque>
    static void Blend(uint8_t* p, const Px& s, uint32_t a)
    {
        p[0] = uint8_t(Mix(s.b, p[0], a));
        p[1] = uint8_t(Mix(s.g, p[1], a));
        p[2] = uint8_t(Mix(s.r, p[2], a));
        if constexpr (bOpaque) p[3] = 255;
    }
};
// 8-bit palette destinations take indices; only the index operations below use it.
struct Dst8 {
    static constexpr int kBytes = 1;
};

// The three colour bytes of a 24 or 32-bit pixel packed as blue | green << 8 | red << 16.
inline uint32_t LoadColour24(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16);
}
inline uint32_t Load32(const uint8_t* p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
// Mix of all three packed channels at once: blue and red share one multiply (each lane's sum stays
// below 65536), green takes another. Gives exactly the per-channel (s a + d (255 - a)) >> 8.
inline uint32_t MixPacked(uint32_t s, uint32_t d, uint32_t a)
{
    const uint32_t ia = 255 - a;
    const uint32_t rb = (((s & 0xFF00FF) * a + (d & 0xFF00FF) * ia) >> 8) & 0xFF00FF;
    const uint32_t g = (((s & 0x00FF00) * a + (d & 0x00FF00) * ia) >> 8) & 0x00FF00;
    return rb | g;
}
// Packed blending into 24 and 32-bit destinations; bOpaque as in Blend.
template <class D, bool bOpaque>
inline void BlendPacked(uint8_t* d, uint32_t nSource, uint32_t a)
{
    if constexpr (std::is_same_v<D, Dst24>) {
        const uint32_t v = MixPacked(nSource, LoadColour24(d), a);
        d[0] = uint8_t(v);
        d[1] = uint8_t(v >> 8);
        d[2] = uint8_t(v >> 16);
    } else {
        const uint32_t old = Load32(d);
        const uint32_t v = MixPacked(nSource, old, a) | (bOpaque ? 0xFF000000u : (old & 0xFF000000u));
        std::memcpy(d, &v, 4);
    }
}
template <class S, class D>
constexpr bool IS_PACKED_PAIR = (std::is_same_v<S, SrcBgr24> || std::is_same_v<S, SrcBgra32>) &&
                                (std::is_same_v<D, Dst24> || std::is_same_v<D, Dst32>);

// Per-pixel operations, one per draw style family.
struct OpCopy {
    template <class S, class D>
    static void Pixel(uint8_t* d, const uint8_t* s, const BlitJob& j)
    {
        const Px px = S::Read(s, j.pPalette);
        D::Store(d, px, S::kAlpha ? px.a : 255);
    }
};
struct OpKey {
    template <class S, class D>
    static void Pixel(uint8_t* d, const uint8_t* s, const BlitJob& j)
    {
        if (S::Raw(s) != j.nKey) OpCopy::Pixel<S, D>(d, s, j);
    }
};
struct OpPixelAlpha {
    template <class S, class D>
    static void Pixel(uint8_t* d, const uint8_t* s, const BlitJob& j)
    {
        if constexpr (IS_PACKED_PAIR<S, D>) {
            const uint32_t v = Load32(s);
            if ((v >> 24) != 0) BlendPacked<D, true>(d, v, v >> 24);
        } else {
            const Px px = S::Read(s, j.pPalette);
            if (px.a == 0) return; // fully transparent: the destination stays exactly as it was
            D::template Blend<true>(d, px, px.a);
        }
    }
};
template <bool bKey>
struct OpConstAlpha {
    template <class S, class D>
    static void Pixel(uint8_t* d, const uint8_t* s, const BlitJob& j)
    {
        if (bKey && S::Raw(s) == j.nKey) return;
        if constexpr (IS_PACKED_PAIR<S, D>) {
            const uint32_t v = S::kAlpha ? Load32(s) : LoadColour24(s);
            const uint32_t a = S::kAlpha ? ((v >> 24) * j.nAlpha) >> 8 : j.nAlpha;
            if (a != 0) BlendPacked<D, !S::kAlpha>(d, v, a);
            return;
        }
        const Px px = S::Read(s, j.pPalette);
        if constexpr (S::kAlpha) {
            const uint32_t a = (px.a * j.nAlpha) >> 8;
            if (a != 0) D::template Blend<false>(d, px, a);
        } else if (j.nAlpha != 0) {
            D::template Blend<true>(d, px, j.nAlpha);
        }
    }
};

// Index operations for 8-bit destinations.
struct OpIndexKey {
    template <class S, class D>
    static void Pixel(uint8_t* d, const uint8_t* s, const BlitJob& j)
    {
        if (S::Raw(s) != j.nKey) d[0] = S::Index(s);
    }
};
struct OpIndexPixelAlpha {
    template <class S, class D>
    static void Pixel(uint8_t* d, const uint8_t* s, const BlitJob&)
    {
        d[0] = CMyImage::BlendPaletteIndex(S::Index(s), d[0], S::Alpha(s));
    }
};
template <bool bKey>
struct OpIndexConstAlpha {
    template <class S, class D>
    static void Pixel(uint8_t* d, const uint8_t* s, const BlitJob& j)
    {
        if (bKey && S::Raw(s) == j.nKey) return;
        d[0] = CMyImage::BlendPaletteIndex(S::Index(s), d[0], uint8_t(j.nAlpha));
    }
};

} // namespace ImagePixels
