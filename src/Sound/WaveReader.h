// CWaveReader: reads the format and the samples of a RIFF WAVE file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "Platform/AudioFormat.h"
#include "Platform/Status.h"
#include "System/File.h"

class CWaveReader {
public:
    CWaveReader() = default;
    virtual ~CWaveReader();

    CWaveReader(const CWaveReader&) = delete;
    CWaveReader& operator=(const CWaveReader&) = delete;

    // Opens the file, reads its format and finds its samples. Every chunk size is checked against
    // the chunk that holds it and the file; a broken file is logged and fails (E_FAIL) with the
    // reader closed and the data size 0.
    HRESULT Open(const char* pszFileName);
    // The same over a block of bytes held by the caller, named in log lines by pszName.
    HRESULT OpenMemory(const void* pData, size_t nBytes, const char* pszName);

    // The "fmt " chunk: the wave format.
    HRESULT ReadFormat();
    // Back to the first sample of the "data" chunk.
    HRESULT Rewind();
    // Copies up to nBytes of the samples not yet read; *pnRead says how many.
    HRESULT Read(void* pBuffer, unsigned nBytes, unsigned* pnRead);
    void Close();

    // Null until a format was read.
    const SWaveFormat* GetFormat() const { return m_pFormat.get(); }
    // Bytes of samples in the "data" chunk.
    unsigned GetSize() const { return m_nDataSize; }
    // Why the last open failed on a broken file (as logged); empty otherwise.
    const std::string& GetLastError() const { return m_lastError; }

private:
    struct SChunk {
        uint32_t nId = 0;
        uint32_t nSize = 0;
        // Offset of the chunk's first byte after its header.
        uint32_t nDataOffset = 0;
    };

    HRESULT Start();
    // Looks for a chunk among the RIFF chunk's sub-chunks. False when it is missing (bMissing) or
    // a chunk before it is broken (logged).
    bool FindChunk(uint32_t nId, SChunk& chunk, bool& bMissing);
    HRESULT ReadFormatFields(const SChunk& chunk);
    HRESULT CheckFormat();
    HRESULT Fail(const char* pszWhy);
    HRESULT FailFormat(const char* pszWhy);

    CFile m_file;
    std::string m_name;
    std::string m_lastError;
    std::unique_ptr<SWaveFormat> m_pFormat;
    SChunk m_riff;
    SChunk m_current;
    unsigned m_nDataSize = 0;
    unsigned m_nDataLeft = 0;
    // Set when the samples come from the caller's bytes rather than a file.
    bool m_bMemory = false;
};
