// CFile: the buffered byte-stream file through which every versioned record is read and written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

// Record rules shared by every reader and writer:
//  - fields in their in-memory form, little-endian, nothing between them; a record starts with an
//    int version; lists are version, int count, then the elements;
//  - texts are stored zero-terminated without a length (8-bit in Windows-1252, 16-bit as UTF-16LE);
//  - a read that fails (end of file, a text longer than its buffer, a bad count) marks the file as
//    failed; the mark stays until the file is opened again, so a record reader may read field after
//    field and return Ok() once at the end. A caller discards an object whose reader failed.
class CFile {
public:
    CFile();
    virtual ~CFile();

    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // Modes "rb", "wb", "trb", "twb" (compared exactly). The path may use backslashes and any
    // letter case; it goes through the path resolver. False when the file cannot be opened.
    bool Open(const char* pszPath, const char* pszMode);
    // Reads from a block of bytes held by the caller (which must outlive the file).
    bool OpenMemory(const void* pData, size_t nBytes);
    // Writes into a growing block of bytes, taken with GetMemory.
    bool OpenMemoryWrite();
    const std::vector<uint8_t>& GetMemory() const { return m_memory; }

    // Flushes what is buffered and closes; false when the flush or the close failed, or when any
    // write since opening failed.
    bool Close();
    // Flushes what is buffered and forces the file's bytes to the disk; false on failure.
    bool Sync();
    // The real path of the open file ("" for a memory block): for log lines of record readers.
    const std::string& GetPath() const { return m_path; }
    bool IsOpen() const;

    unsigned GetSize();
    unsigned GetPosition() const;
    // Bytes between the current position and the end (0 at the end, and so when appending).
    unsigned GetBytesLeft();
    // The three time stamps in the 64-bit file-time form (100 ns units since 1601-01-01, UTC).
    bool GetFileTime(uint64_t* pCreation, uint64_t* pLastAccess, uint64_t* pLastWrite);

    // True only when exactly nBytes were read; a short read marks the file as failed (what was read
    // stays in the buffer).
    bool Read(void* pBuffer, unsigned nBytes)
    {
        // Small reads are served from the read buffer without a call: records are read field by field.
        if (nBytes <= m_nBufLen - m_nBufPos) {
            if (nBytes > 0) std::memcpy(pBuffer, m_pBuf + m_nBufPos, nBytes);
            m_nBufPos += nBytes;
            return true;
        }
        return ReadSlow(pBuffer, nBytes);
    }
    bool Write(const void* pBuffer, unsigned nBytes);

    // A text given alone is written unchanged, followed by its zero (length + 1 bytes).
    bool WriteFormatted(const char* pszText);
    template <typename... TArgs>
        requires(sizeof...(TArgs) > 0)
    bool WriteFormatted(const char* pszFormat, TArgs... args)
    {
        char buffer[1024];
        const int n = std::snprintf(buffer, sizeof buffer, pszFormat, args...);
        if (n < 0) return false;
        return WriteFormatted(static_cast<const char*>(buffer));
    }
    // A 16-bit text, written unchanged followed by its zero unit ((length + 1) x 2 bytes).
    bool WriteFormattedWide(const char16_t* pszText);

    unsigned Seek(unsigned nOffset);
    unsigned SeekRelative(int nDelta);

    // Reads a zero-terminated text into a buffer of nBufferSize bytes (zero included). A text that
    // does not fit, or that meets the end of the file before its zero, is a failed read: the buffer
    // holds an empty text and the file is marked as failed.
    bool ReadString(char* pBuffer, size_t nBufferSize);
    bool ReadString(std::string& text, size_t nMaxLength = 65535);
    // The same with 2-byte units; nBufferUnits counts units, the zero unit included.
    bool ReadWideString(char16_t* pBuffer, size_t nBufferUnits);
    bool ReadWideString(std::u16string& text, size_t nMaxLength = 65535);

    // Plain little-endian fields (ints, floats, doubles, one-byte bools and chars).
    template <typename T>
        requires std::is_trivially_copyable_v<T>
    bool ReadValue(T& value)
    {
        return Read(&value, sizeof(T));
    }
    template <typename T>
        requires std::is_trivially_copyable_v<T>
    bool WriteValue(const T& value)
    {
        return Write(&value, sizeof(T));
    }

    // Reads a list count and checks it: negative, or more elements of at least nMinElementBytes each
    // than the bytes left could hold, is a failed read (count set to 0).
    bool ReadCount(int& nCount, unsigned nMinElementBytes);

    // False once any read or write since opening failed.
    bool Ok() const { return !m_bFailed; }
    void SetFailed() { m_bFailed = true; }

private:
    // Where m_pBuf points when nothing is buffered, so the read fast path never sees a null pointer.
    inline static constexpr uint8_t s_noBytes[1] = {};

    bool ReadSlow(void* pBuffer, unsigned nBytes);
    bool ReadMemoryWrite(void* pBuffer, unsigned nBytes);
    bool WriteMemory(const void* pBuffer, unsigned nBytes);
    // Writes the pending bytes of the write buffer at m_nBufStart; false (and marked) on failure.
    bool FlushWrite();
    // Loads the read buffer at m_nBufStart; false when nothing is left.
    bool FillRead();
    // Starts buffering writes at the current position (drops what was read ahead).
    void BeginWrite();
    void ResetState();
    bool ReadByte(uint8_t& byte) { return Read(&byte, 1); }
    void MarkWriteFailed();

    int m_fd = -1;
    bool m_bFailed = false;
    bool m_bWriteFailed = false;
    bool m_bMemory = false;
    bool m_bMemoryWrite = false;
    // The buffer holds written bytes not yet on disk; then m_nBufPos == m_nBufLen.
    bool m_bDirty = false;

    // The file position of m_pBuf[0]; m_nBufPos is the cursor inside it, m_nBufLen the bytes held.
    // For a memory block being read, m_pBuf points into the caller's block.
    uint64_t m_nBufStart = 0;
    size_t m_nBufPos = 0;
    size_t m_nBufLen = 0;
    const uint8_t* m_pBuf = s_noBytes;
    std::vector<uint8_t> m_buffer;
    // Known size: fixed when reading, grown by writes.
    uint64_t m_nFileSize = 0;
    std::string m_path;

    const uint8_t* m_pMemData = nullptr;
    size_t m_nMemSize = 0;
    std::vector<uint8_t> m_memory;
};
