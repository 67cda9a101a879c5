// A grey JPEG picture written under a game path, for the network screens' and the lobby's backgrounds.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "Platform/PathResolver.h"

// Fills one row of RGB samples with 90, feeds that row to libjpeg once per scanline, and
// compresses into memory. Only then are the folders made and the bytes written to the path; the
// result is true when both succeed.
inline bool WriteGreyJpeg(const std::string& path, int nWidth, int nHeight)
{
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* pBuffer = nullptr;
    unsigned long nSize = 0;
    // libjpeg allocates this buffer itself; its address and size are final only after
    // jpeg_finish_compress.
    jpeg_mem_dest(&info, &pBuffer, &nSize);
    info.image_width = JDIMENSION(nWidth);
    info.image_height = JDIMENSION(nHeight);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(size_t(nWidth) * 3, 90);
    for (int y = 0; y < nHeight; ++y) {
        JSAMPROW pRow = row.data();
        jpeg_write_scanlines(&info, &pRow, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    const bool bOk = PLAT_CreateFoldersFor(path.c_str()) &&
                     std::ofstream(path, std::ios::binary).write(reinterpret_cast<char*>(pBuffer), std::streamsize(nSize));
    // jpeg_destroy_compress leaves the memory buffer to the caller, so it is freed here, after the
    // write.
    std::free(pBuffer);
    return bOk;
}
