// CImageKeyRuns: the runs of pixels other than the colour key in each row of a 24-bit picture, so that a
// colour-keyed draw of a picture drawn before moves those runs whole and compares nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CMyImage;

class CImageKeyRuns {
public:
    // The runs of a 24-bit picture for its colour key, kept for this thread by the picture's serial (which
    // moves on with any change of its pixels or key). Null the first time a serial is asked for (a picture
    // changed and drawn once costs no walk over all its pixels), and for a picture whose rows break into
    // runs so short that comparing pixels is the cheaper draw.
    static const CImageKeyRuns* Find(const CMyImage& image);

    // Made from the picture's rows; empty (IsWorthKeeping false) when the runs are too short.
    explicit CImageKeyRuns(const CMyImage& image);

    bool IsWorthKeeping() const { return !m_rowStarts.empty(); }
    size_t GetBytes() const
    {
        // The mask counts three times: a mirrored draw adds mirrored copies of it and of the pixels.
        return (m_runs.size() + m_blockFirstRuns.size()) * sizeof(uint16_t) + m_rowStarts.size() * sizeof(uint32_t) +
               m_drawnBytes.size() * 3;
    }

    // Draws the nWidth x nHeight rectangle at (nSrcX, nSrcY) of the picture (pSrc its first row, nSrcPitch
    // apart) with its top-left pixel at pDest, skipping the key: what Draw's colour-key style draws.
    void Draw(const uint8_t* pSrc, int nSrcPitch, int nSrcX, int nSrcY, int nWidth, int nHeight, uint8_t* pDest,
              int nDestPitch) const;

    // The same mirrored (each row read from its right end): false, drawing nothing, when the rectangle is
    // not one the byte mask draws; the caller then compares pixels.
    bool DrawMirrored(const uint8_t* pSrc, int nSrcPitch, int nSrcX, int nSrcY, int nWidth, int nHeight,
                      uint8_t* pDest, int nDestPitch) const;

private:
    bool IsMaskedDraw(const uint8_t* pSrc, int nSrcPitch, int nWidth, int nHeight, const uint8_t* pDest,
                      int nDestPitch) const;
    // Narrow rectangles: each row's bytes through the mask, sixteen at a time, without a branch per run.
    void DrawMasked(const uint8_t* pSrc, size_t nSrcPitch, const uint8_t* pMask, int nSrcX, int nSrcY, int nWidth,
                    int nHeight, uint8_t* pDest, int nDestPitch) const;

    // Start and end column of each run, row after row; m_rowStarts[y] is the index in m_runs of row y's
    // first start (one entry more at the end).
    std::vector<uint16_t> m_runs;
    std::vector<uint32_t> m_rowStarts;
    // Per row, per block of columns: the index (within the row) of the first run that ends after the block's
    // first column; m_nBlocks blocks a row.
    std::vector<uint16_t> m_blockFirstRuns;
    size_t m_nBlocks = 0;
    // Per byte of the picture's pixels, row after row (width x 3 a row): 0xFF where the pixel is drawn, 0
    // where it is the key; empty for a large picture.
    std::vector<uint8_t> m_drawnBytes;
    size_t m_nMaskPitch = 0;
    // The picture's pixels and the mask with each row reversed, made at the first mirrored draw.
    mutable std::vector<uint8_t> m_mirroredPixels;
    mutable std::vector<uint8_t> m_mirroredMask;
};
