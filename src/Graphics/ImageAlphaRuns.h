// CImageAlphaRuns: the runs of pixels that are not fully transparent in each row of a 32-bit picture, with
// each pixel's blend terms worked out, so that a per-pixel-alpha draw of a picture drawn before into a
// 24-bit picture skips its transparent pixels and blends the rest without unpacking the source.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CMyImage;

class CImageAlphaRuns {
public:
    // The runs of a 32-bit picture, kept for this thread by the picture's serial as CImageKeyRuns::Find keeps
    // key runs: null the first time a serial is asked for, and for a picture not worth them.
    static const CImageAlphaRuns* Find(const CMyImage& image);

    // Made from the picture's pixels; empty (IsWorthKeeping false) when the runs are too short or the
    // picture too large.
    explicit CImageAlphaRuns(const CMyImage& image);

    bool IsWorthKeeping() const { return !m_rowStarts.empty(); }
    size_t GetBytes() const
    {
        return m_runs.size() * sizeof(uint16_t) + m_rowStarts.size() * sizeof(uint32_t) +
               m_sourceTerms.size() * sizeof(uint16_t) + m_destTerms.size();
    }

    // Blends the nWidth x nHeight rectangle at (nSrcX, nSrcY) of the picture into the 24-bit rows at pDest
    // (nDestPitch apart): what Draw's per-pixel-alpha style draws, unmirrored.
    void Draw24(int nSrcX, int nSrcY, int nWidth, int nHeight, uint8_t* pDest, int nDestPitch) const;

private:
    int m_nWidth = 0;
    // Start and end column of each run of pixels whose alpha is not 0, row after row; m_rowStarts[y] is
    // the index in m_runs of row y's first start (one entry more at the end).
    std::vector<uint16_t> m_runs;
    std::vector<uint32_t> m_rowStarts;
    // Per pixel, per channel (blue, green, red), row after row: the channel times alpha, and 255 - alpha.
    std::vector<uint16_t> m_sourceTerms;
    std::vector<uint8_t> m_destTerms;
};
