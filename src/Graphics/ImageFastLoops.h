// The blitter loops of the hot cases: colour-keyed copies and per-pixel alpha into 24 and 32-bit pictures.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <vector>

#include "Graphics/ImagePixels.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ImageFastLoops {

using ImagePixels::BlitJob;
using ImagePixels::Load32;
using ImagePixels::LoadColour24;

inline void Store24(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
}

// Four 24-bit pixels (12 bytes) as four values blue | green << 8 | red << 16, and back.
inline void Unpack4(const uint8_t* p, uint32_t out[4])
{
    const uint32_t w0 = Load32(p), w1 = Load32(p + 4), w2 = Load32(p + 8);
    out[0] = w0 & 0xFFFFFF;
    out[1] = ((w0 >> 24) | (w1 << 8)) & 0xFFFFFF;
    out[2] = ((w1 >> 16) | (w2 << 16)) & 0xFFFFFF;
    out[3] = w2 >> 8;
}
inline void Pack4(uint8_t* p, uint32_t p0, uint32_t p1, uint32_t p2, uint32_t p3)
{
    p0 &= 0xFFFFFF;
    p1 &= 0xFFFFFF;
    p2 &= 0xFFFFFF;
    p3 &= 0xFFFFFF;
    const uint32_t w0 = p0 | (p1 << 24), w1 = (p1 >> 8) | (p2 << 16), w2 = (p2 >> 16) | (p3 << 8);
    std::memcpy(p, &w0, 4);
    std::memcpy(p + 4, &w1, 4);
    std::memcpy(p + 8, &w2, 4);
}

// 8-bit colour key within one format: runs of pixels that are not the key move as blocks.
inline void BlitKeyRuns8(const BlitJob& j)
{
    for (int y = 0; y < j.nHeight; ++y) {
        const uint8_t* s = j.pSrc + ptrdiff_t(y) * j.nSrcPitch;
        uint8_t* d = j.pDest + ptrdiff_t(y) * j.nDestPitch;
        int x = 0;
        while (x < j.nWidth) {
            while (x < j.nWidth && s[x] == j.nKey) ++x;
            const int nStart = x;
            while (x < j.nWidth && s[x] != j.nKey) ++x;
            if (x > nStart) std::memcpy(d + nStart, s + nStart, size_t(x - nStart));
        }
    }
}

// 24-bit colour key between 24-bit pictures, four pixels at a time: groups without a key pixel
// move as one block, groups of key pixels only are skipped.
template <bool bMirror>
void BlitKey24(const BlitJob& j)
{
    const uint32_t nKey = j.nKey;
    const int w = j.nWidth;
    for (int y = 0; y < j.nHeight; ++y) {
        const uint8_t* s = j.pSrc + ptrdiff_t(y) * j.nSrcPitch;
        uint8_t* d = j.pDest + ptrdiff_t(y) * j.nDestPitch;
        int x = 0;
        for (; x + 4 <= w; x += 4) {
            uint32_t p[4];
            if constexpr (bMirror) {
                uint32_t q[4];
                Unpack4(s + (w - 4 - x) * 3, q);
                p[0] = q[3];
                p[1] = q[2];
                p[2] = q[1];
                p[3] = q[0];
            } else {
                Unpack4(s + x * 3, p);
            }
            const unsigned nKeys = unsigned(p[0] == nKey) | (unsigned(p[1] == nKey) << 1) |
                                   (unsigned(p[2] == nKey) << 2) | (unsigned(p[3] == nKey) << 3);
            if (nKeys == 15) continue;
            if (nKeys == 0) {
                Pack4(d + x * 3, p[0], p[1], p[2], p[3]);
                continue;
            }
            for (int i = 0; i < 4; ++i)
                if (!((nKeys >> i) & 1)) Store24(d + (x + i) * 3, p[i]);
        }
        for (; x < w; ++x) {
            const uint32_t v = LoadColour24(s + (bMirror ? w - 1 - x : x) * 3);
            if (v != nKey) Store24(d + x * 3, v);
        }
    }
}

// Asks for the cache lines of a destination row about to be written (rows lie a pitch apart, too far for
// the processor to guess them).
inline void PrefetchForWrite(const uint8_t* p, size_t nBytes)
{
    const uintptr_t nEnd = reinterpret_cast<uintptr_t>(p) + nBytes;
    for (uintptr_t a = reinterpret_cast<uintptr_t>(p) & ~uintptr_t(63); a < nEnd; a += 64)
        __builtin_prefetch(reinterpret_cast<const void*>(a), 1);
}

// Per-pixel alpha from terms worked out beforehand, byte by byte: each destination byte d becomes
// (sa + d x ia) >> 8, sa being the source channel times its alpha and ia 255 - alpha: the one-pixel rule.
inline void BlendTermsScalar(uint8_t* d, const uint16_t* sa, const uint8_t* ia, size_t n)
{
    for (size_t i = 0; i < n; ++i) d[i] = uint8_t((sa[i] + d[i] * ia[i]) >> 8);
}

#if defined(__SSE2__)

inline __m128i BlendTerms16(const uint8_t* d, const uint16_t* sa, const uint8_t* ia)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
    const __m128i iv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(ia));
    // Each sum stays below 65536: sa + d x ia <= 255 x 255.
    const __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(dv, zero), _mm_unpacklo_epi8(iv, zero)),
                                     _mm_loadu_si128(reinterpret_cast<const __m128i*>(sa)));
    const __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(dv, zero), _mm_unpackhi_epi8(iv, zero)),
                                     _mm_loadu_si128(reinterpret_cast<const __m128i*>(sa + 8)));
    return _mm_packus_epi16(_mm_srli_epi16(lo, 8), _mm_srli_epi16(hi, 8));
}

// n bytes, sixteen at a time; the last block, worked out from the bytes as they were, ends at the span's
// end and is stored last, so that the bytes it shares with the block before get the same values.
inline void BlendTermsSpan(uint8_t* d, const uint16_t* sa, const uint8_t* ia, size_t n)
{
    if (n < 16) return BlendTermsScalar(d, sa, ia, n);
    const __m128i last = BlendTerms16(d + n - 16, sa + n - 16, ia + n - 16);
    for (size_t i = 0; i + 16 < n; i += 16)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), BlendTerms16(d + i, sa + i, ia + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + n - 16), last);
}

#else

inline void BlendTermsSpan(uint8_t* d, const uint16_t* sa, const uint8_t* ia, size_t n)
{
    BlendTermsScalar(d, sa, ia, n);
}

#endif

// Blend and BlendBlack on 24 and 32-bit rows: each byte v of channel c (the byte's index modulo
// nChannels) becomes add[c] + ((v x mul[c]) >> 8). Multipliers go up to 256 (256 keeps the byte).
template <int nChannels>
void ScaleRowBytesScalar(uint8_t* p, size_t nBytes, const uint16_t mul[4], const uint16_t add[4])
{
    for (size_t i = 0; i < nBytes; i += nChannels)
        for (int c = 0; c < nChannels && i + c < nBytes; ++c) p[i + c] = uint8_t(add[c] + ((p[i + c] * mul[c]) >> 8));
}

#if defined(__SSE2__)

// The same, 48 bytes (a whole number of 3 and 4-byte pixels) at a time.
template <int nChannels>
void ScaleRowBytes(uint8_t* p, size_t nBytes, const uint16_t mul[4], const uint16_t add[4])
{
    // Per 16-bit lane of each half of each of the three registers: the lane's byte offset is
    // 16 k + 8 h + j.
    alignas(16) uint16_t mulLanes[6][8], addLanes[6][8];
    for (int r = 0; r < 6; ++r)
        for (int j = 0; j < 8; ++j) {
            const int c = (8 * r + j) % nChannels;
            mulLanes[r][j] = mul[c];
            addLanes[r][j] = add[c];
        }
    const __m128i zero = _mm_setzero_si128();
    size_t i = 0;
    for (; i + 48 <= nBytes; i += 48) {
        for (int k = 0; k < 3; ++k) {
            __m128i* pBlock = reinterpret_cast<__m128i*>(p + i + 16 * k);
            const __m128i v = _mm_loadu_si128(pBlock);
            __m128i halves[2] = {_mm_unpacklo_epi8(v, zero), _mm_unpackhi_epi8(v, zero)};
            for (int h = 0; h < 2; ++h) {
                const __m128i m = _mm_load_si128(reinterpret_cast<const __m128i*>(mulLanes[2 * k + h]));
                const __m128i a = _mm_load_si128(reinterpret_cast<const __m128i*>(addLanes[2 * k + h]));
                halves[h] = _mm_add_epi16(a, _mm_srli_epi16(_mm_mullo_epi16(halves[h], m), 8));
            }
            _mm_storeu_si128(pBlock, _mm_packus_epi16(halves[0], halves[1]));
        }
    }
    ScaleRowBytesScalar<nChannels>(p + i, nBytes - i, mul, add);
}

#else

template <int nChannels>
void ScaleRowBytes(uint8_t* p, size_t nBytes, const uint16_t mul[4], const uint16_t add[4])
{
    ScaleRowBytesScalar<nChannels>(p, nBytes, mul, add);
}

#endif

#if defined(__SSE2__)

// Asks for the cache lines of the next row's destination while this row is drawn: rows lie a pitch
// apart, too far for the processor to guess.
inline void PrefetchRow(const uint8_t* p, size_t nBytes)
{
    const uintptr_t nFirst = reinterpret_cast<uintptr_t>(p) & ~uintptr_t(63);
    for (uintptr_t a = nFirst; a < reinterpret_cast<uintptr_t>(p) + nBytes; a += 64)
        _mm_prefetch(reinterpret_cast<const char*>(a), _MM_HINT_T0);
}

inline void BlitKey24Narrow(const BlitJob& j)
{
    for (int y = 0; y < j.nHeight; ++y) {
        const uint8_t* s = j.pSrc + ptrdiff_t(y) * j.nSrcPitch;
        uint8_t* d = j.pDest + ptrdiff_t(y) * j.nDestPitch;
        for (int x = 0; x < j.nWidth; ++x) {
            const uint32_t v = LoadColour24(s + x * 3);
            if (v != j.nKey) Store24(d + x * 3, v);
        }
    }
}

// The sixteen low bits of the mask as sixteen bytes, 0xFF where the bit is set.
inline __m128i ByteMask16(uint32_t nBits)
{
    constexpr uint64_t SPREAD = 0x0101010101010101ull;
    const __m128i bytes = _mm_set_epi64x(int64_t(((nBits >> 8) & 0xFF) * SPREAD), int64_t((nBits & 0xFF) * SPREAD));
    const __m128i select = _mm_set1_epi64x(int64_t(0x8040201008040201ull));
    return _mm_cmpeq_epi8(_mm_and_si128(bytes, select), select);
}

// 24-bit colour key between 24-bit pictures, unmirrored, sixteen pixels (48 bytes) at a time: the
// bytes are compared with the key's repeating three-byte pattern, and a pixel is the key when its
// three bytes all match. Blocks without a key pixel move whole, mixed blocks through a byte mask.
inline void BlitKey24Wide(const BlitJob& j)
{
    const int w = j.nWidth;
    // Rows narrower than a block (a font's glyphs) go pixel by pixel.
    if (w < 16) return BlitKey24Narrow(j);
    uint8_t pattern[48];
    const uint8_t keyBytes[3] = {uint8_t(j.nKey), uint8_t(j.nKey >> 8), uint8_t(j.nKey >> 16)};
    for (int i = 0; i < 48; i += 3) std::memcpy(pattern + i, keyBytes, 3);
    const __m128i key0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pattern));
    const __m128i key1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pattern + 16));
    const __m128i key2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pattern + 32));
    constexpr uint64_t PIXEL_STARTS = 0x249249249249ull; // bits 0, 3, ... 45
    for (int y = 0; y < j.nHeight; ++y) {
        const uint8_t* s = j.pSrc + ptrdiff_t(y) * j.nSrcPitch;
        uint8_t* d = j.pDest + ptrdiff_t(y) * j.nDestPitch;
        if (y + 1 < j.nHeight) PrefetchRow(d + j.nDestPitch, size_t(w) * 3);
        int x = 0;
        for (; x + 16 <= w; x += 16) {
            const uint8_t* ps = s + x * 3;
            const uint64_t m0 = uint32_t(_mm_movemask_epi8(
                _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(ps)), key0)));
            const uint64_t m1 = uint32_t(_mm_movemask_epi8(
                _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(ps + 16)), key1)));
            const uint64_t m2 = uint32_t(_mm_movemask_epi8(
                _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(ps + 32)), key2)));
            const uint64_t m = m0 | (m1 << 16) | (m2 << 32);
            const uint64_t keys = m & (m >> 1) & (m >> 2) & PIXEL_STARTS;
            if (keys == PIXEL_STARTS) continue;
            uint8_t* pd = d + x * 3;
            if (keys == 0) {
                std::memcpy(pd, ps, 48);
                continue;
            }
            // A mixed block: each key pixel's three bytes keep the destination's, the others take the source's.
            const uint64_t keyBytes = keys | (keys << 1) | (keys << 2);
            for (int k = 0; k < 3; ++k) {
                const __m128i mask = ByteMask16(uint32_t(keyBytes >> (16 * k)));
                __m128i* pBlock = reinterpret_cast<__m128i*>(pd + 16 * k);
                const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(ps + 16 * k));
                const __m128i dest = _mm_loadu_si128(pBlock);
                _mm_storeu_si128(pBlock, _mm_or_si128(_mm_andnot_si128(mask, src), _mm_and_si128(mask, dest)));
            }
        }
        for (; x < w; ++x) {
            const uint32_t v = LoadColour24(s + x * 3);
            if (v != j.nKey) Store24(d + x * 3, v);
        }
    }
}

// (s a + d (255 - a)) >> 8 for the four channels of four pixels, a being each source pixel's alpha.
inline __m128i BlendFour(__m128i s, __m128i d)
{
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255);
    const __m128i sLo = _mm_unpacklo_epi8(s, zero), sHi = _mm_unpackhi_epi8(s, zero);
    const __m128i dLo = _mm_unpacklo_epi8(d, zero), dHi = _mm_unpackhi_epi8(d, zero);
    const __m128i aLo = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sLo, 0xFF), 0xFF);
    const __m128i aHi = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sHi, 0xFF), 0xFF);
    const __m128i rLo =
        _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(sLo, aLo), _mm_mullo_epi16(dLo, _mm_sub_epi16(full, aLo))), 8);
    const __m128i rHi =
        _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(sHi, aHi), _mm_mullo_epi16(dHi, _mm_sub_epi16(full, aHi))), 8);
    return _mm_packus_epi16(rLo, rHi);
}

// Four 24-bit pixels, the low twelve bytes of v, as the low three bytes of four 32-bit lanes (the top
// byte of each lane is the next pixel's first byte).
inline __m128i Spread12(__m128i v)
{
    const __m128i p01 = _mm_unpacklo_epi32(v, _mm_srli_si128(v, 3));
    const __m128i p23 = _mm_unpacklo_epi32(_mm_srli_si128(v, 6), _mm_srli_si128(v, 9));
    return _mm_unpacklo_epi64(p01, p23);
}

// The reverse: the low three bytes of the four lanes as twelve bytes at the bottom (the top four zero).
inline __m128i Pack12(__m128i v)
{
    const __m128i lane0 = _mm_set1_epi64x(0x0000000000FFFFFFll), lane1 = _mm_set1_epi64x(0x00FFFFFF00000000ll);
    const __m128i pairs = _mm_or_si128(_mm_and_si128(v, lane0), _mm_srli_epi64(_mm_and_si128(v, lane1), 8));
    const __m128i low6 = _mm_set_epi64x(0, 0x0000FFFFFFFFFFFFll);
    return _mm_or_si128(_mm_and_si128(pairs, low6), _mm_srli_si128(_mm_andnot_si128(low6, pairs), 2));
}

inline __m128i Load12(const uint8_t* p)
{
    return _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)),
                              _mm_cvtsi32_si128(int(Load32(p + 8))));
}

inline void Store12(uint8_t* p, __m128i v)
{
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p), v);
    const uint32_t nTail = uint32_t(_mm_cvtsi128_si32(_mm_srli_si128(v, 8)));
    std::memcpy(p + 8, &nTail, 4);
}

// Four source pixels over four destination pixels (in 32-bit lanes): the blend, with the destination
// kept where the source is fully transparent; a 32-bit destination's alpha becomes 255 where drawn.
template <bool bDest32>
inline __m128i BlendOver(__m128i src, __m128i dest)
{
    const __m128i alphaMask = _mm_set1_epi32(int(0xFF000000u));
    const __m128i transparent = _mm_cmpeq_epi32(_mm_and_si128(src, alphaMask), _mm_setzero_si128());
    __m128i result = BlendFour(src, dest);
    if constexpr (bDest32) result = _mm_or_si128(result, alphaMask);
    return _mm_or_si128(_mm_and_si128(transparent, dest), _mm_andnot_si128(transparent, result));
}

inline bool AllTransparent(__m128i src)
{
    const __m128i alpha = _mm_and_si128(src, _mm_set1_epi32(int(0xFF000000u)));
    return _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_setzero_si128())) == 0xFFFF;
}

// Source pixels x .. x + 3 of a row of w, in drawing order.
template <bool bMirror>
inline __m128i LoadSource4(const uint8_t* s, int x, int w)
{
    if constexpr (bMirror)
        return _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + (w - 4 - x) * 4)), 0x1B);
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x * 4));
}

// One row of per-pixel alpha from 32-bit pixels (w of them at s, read backwards when mirrored) into a
// 24 or 32-bit row; the same results as the one-pixel rule. 24-bit destinations go sixteen pixels (three
// whole registers) at a time, then four.
template <bool bDest32, bool bMirror>
void PixelAlphaRow(const uint8_t* s, uint8_t* d, int w)
{
    using D = std::conditional_t<bDest32, ImagePixels::Dst32, ImagePixels::Dst24>;
    int x = 0;
    if constexpr (!bDest32) {
        for (; x + 16 <= w; x += 16) {
            const __m128i s0 = LoadSource4<bMirror>(s, x, w), s1 = LoadSource4<bMirror>(s, x + 4, w);
            const __m128i s2 = LoadSource4<bMirror>(s, x + 8, w), s3 = LoadSource4<bMirror>(s, x + 12, w);
            if (AllTransparent(_mm_or_si128(_mm_or_si128(s0, s1), _mm_or_si128(s2, s3)))) continue;
            __m128i* pd = reinterpret_cast<__m128i*>(d + x * 3);
            const __m128i d0 = _mm_loadu_si128(pd), d1 = _mm_loadu_si128(pd + 1), d2 = _mm_loadu_si128(pd + 2);
            const __m128i r0 = Pack12(BlendOver<false>(s0, Spread12(d0)));
            const __m128i r1 =
                Pack12(BlendOver<false>(s1, Spread12(_mm_or_si128(_mm_srli_si128(d0, 12), _mm_slli_si128(d1, 4)))));
            const __m128i r2 =
                Pack12(BlendOver<false>(s2, Spread12(_mm_or_si128(_mm_srli_si128(d1, 8), _mm_slli_si128(d2, 8)))));
            const __m128i r3 = Pack12(BlendOver<false>(s3, Spread12(_mm_srli_si128(d2, 4))));
            _mm_storeu_si128(pd, _mm_or_si128(r0, _mm_slli_si128(r1, 12)));
            _mm_storeu_si128(pd + 1, _mm_or_si128(_mm_srli_si128(r1, 4), _mm_slli_si128(r2, 8)));
            _mm_storeu_si128(pd + 2, _mm_or_si128(_mm_srli_si128(r2, 8), _mm_slli_si128(r3, 4)));
        }
    }
    for (; x + 4 <= w; x += 4) {
        const __m128i src = LoadSource4<bMirror>(s, x, w);
        if (AllTransparent(src)) continue;
        uint8_t* pd = d + x * D::kBytes;
        if constexpr (bDest32) {
            const __m128i dest = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pd));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(pd), BlendOver<true>(src, dest));
        } else {
            Store12(pd, Pack12(BlendOver<false>(src, Spread12(Load12(pd)))));
        }
    }
    for (; x < w; ++x)
        ImagePixels::OpPixelAlpha::Pixel<ImagePixels::SrcBgra32, D>(d + x * D::kBytes, s + (bMirror ? w - 1 - x : x) * 4,
                                                                  BlitJob());
}

// Four pixels spread into lanes (as Spread12 gives them) as the bytes red, green, blue, 255.
inline __m128i LanesToRgba(__m128i v)
{
    const __m128i green = _mm_and_si128(v, _mm_set1_epi32(0x0000FF00));
    const __m128i red = _mm_and_si128(_mm_srli_epi32(v, 16), _mm_set1_epi32(0xFF));
    const __m128i blue = _mm_slli_epi32(_mm_and_si128(v, _mm_set1_epi32(0xFF)), 16);
    return _mm_or_si128(_mm_or_si128(red, green), _mm_or_si128(blue, _mm_set1_epi32(int(0xFF000000u))));
}

// w 24-bit pixels as 32-bit ones in the byte order red, green, blue, 255.
inline void WidenRowToRgba(const uint8_t* s, uint32_t* d, int w)
{
    int x = 0;
    for (; x + 16 <= w; x += 16) {
        const __m128i* ps = reinterpret_cast<const __m128i*>(s + x * 3);
        const __m128i s0 = _mm_loadu_si128(ps), s1 = _mm_loadu_si128(ps + 1), s2 = _mm_loadu_si128(ps + 2);
        __m128i* pd = reinterpret_cast<__m128i*>(d + x);
        _mm_storeu_si128(pd, LanesToRgba(Spread12(s0)));
        _mm_storeu_si128(pd + 1, LanesToRgba(Spread12(_mm_or_si128(_mm_srli_si128(s0, 12), _mm_slli_si128(s1, 4)))));
        _mm_storeu_si128(pd + 2, LanesToRgba(Spread12(_mm_or_si128(_mm_srli_si128(s1, 8), _mm_slli_si128(s2, 8)))));
        _mm_storeu_si128(pd + 3, LanesToRgba(Spread12(_mm_srli_si128(s2, 4))));
    }
    for (; x + 4 <= w; x += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), LanesToRgba(Spread12(Load12(s + x * 3))));
    for (; x < w; ++x) {
        const uint8_t* p = s + x * 3;
        d[x] = uint32_t(p[2]) | uint32_t(p[1]) << 8 | uint32_t(p[0]) << 16 | 0xFF000000u;
    }
}

// Per-pixel alpha from a 32-bit picture into a 24 or 32-bit one.
template <bool bDest32, bool bMirror>
void BlitPixelAlpha32(const BlitJob& j)
{
    const size_t nRowBytes = size_t(j.nWidth) * (bDest32 ? 4 : 3);
    for (int y = 0; y < j.nHeight; ++y) {
        uint8_t* d = j.pDest + ptrdiff_t(y) * j.nDestPitch;
        if (y + 1 < j.nHeight) PrefetchRow(d + j.nDestPitch, nRowBytes);
        PixelAlphaRow<bDest32, bMirror>(j.pSrc + ptrdiff_t(y) * j.nSrcPitch, d, j.nWidth);
    }
}

// The same scaled: each destination row's source pixels are gathered through the column map (once for
// rows that repeat the row above), then drawn as an unscaled row.
template <bool bDest32>
void BlitPixelAlpha32Mapped(const BlitJob& j)
{
    thread_local std::vector<uint32_t> t_row;
    t_row.resize(size_t(j.nWidth));
    const size_t nRowBytes = size_t(j.nWidth) * (bDest32 ? 4 : 3);
    // The columns read, in either order.
    const int nFirstColumn = std::min(j.pColMap[0], j.pColMap[j.nWidth - 1]);
    const size_t nSourceBytes = size_t(std::abs(j.pColMap[j.nWidth - 1] - j.pColMap[0]) + 1) * 4;
    for (int y = 0; y < j.nHeight; ++y) {
        if (y == 0 || j.pRowMap[y] != j.pRowMap[y - 1]) {
            const uint8_t* s = j.pSrc + ptrdiff_t(j.pRowMap[y]) * j.nSrcPitch;
            for (int x = 0; x < j.nWidth; ++x) t_row[size_t(x)] = Load32(s + ptrdiff_t(j.pColMap[x]) * 4);
        }
        uint8_t* d = j.pDest + ptrdiff_t(y) * j.nDestPitch;
        if (y + 1 < j.nHeight) {
            PrefetchRow(d + j.nDestPitch, nRowBytes);
            if (j.pRowMap[y + 1] != j.pRowMap[y])
                PrefetchRow(j.pSrc + ptrdiff_t(j.pRowMap[y + 1]) * j.nSrcPitch + ptrdiff_t(nFirstColumn) * 4, nSourceBytes);
        }
        PixelAlphaRow<bDest32, false>(reinterpret_cast<const uint8_t*>(t_row.data()), d, j.nWidth);
    }
}

#endif

} // namespace ImageFastLoops
