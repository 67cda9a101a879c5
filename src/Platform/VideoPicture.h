// SVideoPicture: one decoded video picture as 24-bit rows (bytes blue, green, red), top row first.
#pragma once

#include <cstdint>
#include <vector>

struct SVideoPicture {
    int nWidth = 0;
    int nHeight = 0;
    // Bytes from one row to the next; at least nWidth * 3.
    int nPitch = 0;
    // Milliseconds from the start of the video at which the picture is shown.
    int64_t nTimeMs = 0;
    // nHeight rows of nPitch bytes, followed by slack that the converter may write into.
    std::vector<uint8_t> pixels;

    const uint8_t* GetRow(int y) const { return pixels.data() + static_cast<size_t>(y) * nPitch; }
};
