// CMyImage and JPEG files: decoding through libjpeg with errors returned to the loader.
#include <csetjmp>
#include <cstdio>
#include <new>

#include <jpeglib.h>
#include <jerror.h>

#include "Graphics/Image.h"
#include "Graphics/ImageIo.h"
#include "System/Log.h"

namespace {

// A progressive file may hold any number of scans; past this many it is taken as broken.
constexpr int MAX_JPEG_SCANS = 1000;

// libjpeg's own error manager ends the process; this one jumps back to the decoder instead, and
// keeps the first warning that says the picture's data ran out.
struct JpegErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char szMessage[JMSG_LENGTH_MAX];
    bool bDataEnded;
};

void JpegErrorExit(j_common_ptr pInfo)
{
    auto* pError = reinterpret_cast<JpegErrorManager*>(pInfo->err);
    (*pInfo->err->format_message)(pInfo, pError->szMessage);
    std::longjmp(pError->jump, 1);
}

// Warnings are not printed. libjpeg fills rows it has no data for with grey and only warns: a file
// cut short (or whose data stops at a marker) is noted here, so that the decoder refuses it.
void JpegEmitMessage(j_common_ptr pInfo, int nLevel)
{
    auto* pError = reinterpret_cast<JpegErrorManager*>(pInfo->err);
    if (nLevel >= 0 || pError->bDataEnded) return;
    const int nCode = pInfo->err->msg_code;
    if (nCode != JWRN_JPEG_EOF && nCode != JWRN_HIT_MARKER) return;
    (*pInfo->err->format_message)(pInfo, pError->szMessage);
    pError->bDataEnded = true;
}

void JpegProgress(j_common_ptr pInfo)
{
    auto* pDecompress = reinterpret_cast<j_decompress_ptr>(pInfo);
    if (pDecompress->progressive_mode && pDecompress->input_scan_number > MAX_JPEG_SCANS) {
        pInfo->err->msg_code = JERR_BAD_SCAN_SCRIPT;
        (*pInfo->err->error_exit)(pInfo);
    }
}

// Decodes into image as blue, green, red rows. Only plain data lives in this frame, so the jump
// back from libjpeg skips no destructors. On failure szWhy or the error manager's text says why.
bool DecodeJpegInto(const uint8_t* pData, size_t nSize, CMyImage& image, JpegErrorManager& error, const char*& pszWhy)
{
    jpeg_decompress_struct info;
    jpeg_progress_mgr progress;
    info.err = jpeg_std_error(&error.pub);
    error.pub.error_exit = JpegErrorExit;
    error.pub.emit_message = JpegEmitMessage;
    error.szMessage[0] = '\0';
    error.bDataEnded = false;
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    progress.progress_monitor = JpegProgress;
    info.progress = &progress;
    jpeg_mem_src(&info, pData, static_cast<unsigned long>(nSize));
    jpeg_read_header(&info, TRUE);
    pszWhy = nullptr;
    if (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK)
        pszWhy = "CMYK pictures are not supported";
    else if (info.image_width == 0 || info.image_height == 0 || info.image_width > unsigned(IMAGE_MAX_SIDE) ||
             info.image_height > unsigned(IMAGE_MAX_SIDE) ||
             size_t(info.image_width) * info.image_height * 3 > IMAGE_MAX_DECODED_BYTES)
        pszWhy = "picture too large";
    if (pszWhy) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.out_color_space = info.jpeg_color_space == JCS_GRAYSCALE ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_start_decompress(&info);
    const int nWidth = int(info.output_width), nHeight = int(info.output_height), nComponents = info.output_components;
    bool bCreated = false;
    try {
        bCreated = (nComponents == 1 || nComponents == 3) && nWidth == int(info.image_width) &&
                   nHeight == int(info.image_height) &&
                   SUCCEEDED(image.Create(nHeight, nWidth, nWidth * 3, IMAGE_FORMAT_BGR24));
    } catch (const std::bad_alloc&) {
        bCreated = false;
    }
    if (!bCreated) {
        pszWhy = "unexpected decoder output";
        jpeg_destroy_decompress(&info);
        return false;
    }
    JSAMPARRAY rows = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                                JDIMENSION(nWidth * nComponents), 1);
    while (info.output_scanline < info.output_height) {
        const int y = int(info.output_scanline);
        if (jpeg_read_scanlines(&info, rows, 1) != 1) break;
        const JSAMPLE* pIn = rows[0];
        uint8_t* pOut = image.GetRow(y);
        for (int x = 0; x < nWidth; ++x, pOut += 3, pIn += nComponents) {
            pOut[0] = pIn[nComponents - 1];
            pOut[1] = pIn[nComponents / 2];
            pOut[2] = pIn[0];
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return !error.bDataEnded;
}

} // namespace

HRESULT CMyImage::DecodeJpg(const uint8_t* pData, size_t nSize, const char* pszName)
{
    Destroy();
    CMyImage image;
    JpegErrorManager error;
    const char* pszWhy = nullptr;
    const bool bOk = pData && nSize > 0 && DecodeJpegInto(pData, nSize, image, error, pszWhy);
    if (!bOk) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "CMyImage::LoadJpg(%s): not a valid JPEG picture (%s)\n", pszName,
                  pszWhy ? pszWhy : (pData && nSize > 0 ? error.szMessage : "empty file"));
        return E_FAIL;
    }
    *this = std::move(image);
    return S_OK;
}

HRESULT CMyImage::LoadJpg(const char* pszPath)
{
    Destroy();
    std::vector<uint8_t> bytes;
    const ImageIo::ReadResult result = ImageIo::ReadWholeFile(pszPath, bytes);
    if (result == ImageIo::ReadResult::NotOpened) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "CMyImage::Load(%s) failed: Could not open file.\n", pszPath ? pszPath : "");
        return E_INVALIDARG;
    }
    if (result != ImageIo::ReadResult::Ok) {
        ImageIo::LogReadFailure(pszPath, result);
        return E_FAIL;
    }
    return DecodeJpg(bytes.data(), bytes.size(), pszPath);
}
