// CFile: the buffered byte-stream file through which every versioned record is read and written.
#include "System/File.h"

#include "Platform/FileSystem.h"
#include "Platform/PathResolver.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace {

// Moves bytes between callers and one of three stores: a descriptor with a 64 KB buffer, a
// caller's memory block used directly as the buffer, or the growing m_memory. The position is
// m_nBufStart + m_nBufPos, where m_nBufStart is the store offset of the buffer's first byte. For a
// descriptor one buffer serves both reading and pending output, told apart by m_bDirty, so a read
// or seek flushes first and a write drops what was read ahead. Failures are recorded in m_bFailed,
// which an open clears, and Close reports lost writes.
constexpr size_t BUFFER_SIZE = 64 * 1024;
// Positions and sizes are 32-bit byte counts.
constexpr uint64_t MAX_POSITION = 0xFFFFFFFFu;

enum class EMode { INVALID, READ, WRITE };

EMode ParseMode(const char* pszMode)
{
    if (!pszMode) return EMode::INVALID;
    if (std::strcmp(pszMode, "rb") == 0 || std::strcmp(pszMode, "trb") == 0) return EMode::READ;
    if (std::strcmp(pszMode, "wb") == 0 || std::strcmp(pszMode, "twb") == 0) return EMode::WRITE;
    return EMode::INVALID;
}

// Index of the first zero unit among nUnits units of UNIT bytes at pBytes; nUnits when there is none.
template <size_t UNIT>
size_t FindZeroUnit(const uint8_t* pBytes, size_t nUnits)
{
    if constexpr (UNIT == 1) {
        const void* pZero = std::memchr(pBytes, 0, nUnits);
        return pZero ? static_cast<size_t>(static_cast<const uint8_t*>(pZero) - pBytes) : nUnits;
    } else {
        for (size_t i = 0; i < nUnits; ++i) {
            // A unit is zero when both its bytes are; stepping by whole units keeps 41 00 00 42
            // from matching on its two middle bytes.
            if ((pBytes[UNIT * i] | pBytes[UNIT * i + 1]) == 0) return i;
        }
        return nUnits;
    }
}

// Reads a zero-terminated text of UNIT-byte units, taking at most nMaxUnits units (its zero included),
// and hands its units, the zero left out, to addUnits(pBytes, nUnits) in order. The buffered bytes are
// searched for the zero in one pass; readUnit(pUnit) reads a single unit through the buffer's slow
// path (which refills it) when less than a unit is buffered. False when no zero comes within
// nMaxUnits units or the bytes run out; the units taken stay consumed, as a unit-by-unit read leaves
// them.
template <size_t UNIT, typename TReadUnit, typename TAddUnits>
bool ReadZeroTerminated(const uint8_t* const& pBuf, size_t& nBufPos, const size_t& nBufLen, size_t nMaxUnits,
                        TReadUnit readUnit, TAddUnits addUnits)
{
    size_t nTaken = 0;
    while (nTaken < nMaxUnits) {
        // With 2-byte units an odd byte may remain: 5 buffered bytes give 2 units, and the slow
        // path joins the fifth with the first byte after the refill. Pending output and files in
        // m_memory show nothing buffered and take the same path.
        const size_t nBuffered = (nBufLen - nBufPos) / UNIT;
        if (nBuffered == 0) {
            uint8_t unit[UNIT] = {};
            if (!readUnit(unit)) return false;
            ++nTaken;
            if (FindZeroUnit<UNIT>(unit, 1) == 0) return true;
            // The last permitted unit was not a zero. It is not handed on, so addUnits receives at
            // most nMaxUnits - 1 units and a fixed buffer keeps room for its terminator.
            if (nTaken == nMaxUnits) return false;
            addUnits(unit, 1);
            continue;
        }
        const size_t nSpan = std::min(nBuffered, nMaxUnits - nTaken);
        const uint8_t* pStart = pBuf + nBufPos;
        const size_t nText = FindZeroUnit<UNIT>(pStart, nSpan);
        if (nText < nSpan) {
            nBufPos += (nText + 1) * UNIT;
            addUnits(pStart, nText);
            return true;
        }
        nBufPos += nSpan * UNIT;
        nTaken += nSpan;
        if (nTaken == nMaxUnits) return false;
        addUnits(pStart, nSpan);
    }
    return false;
}

char16_t DecodeUnit(const uint8_t* pBytes) { return static_cast<char16_t>(pBytes[0] | (pBytes[1] << 8)); }

// The units a text bounded by nMaxLength characters may take, its zero included.
size_t UnitsWithZero(size_t nMaxLength) { return nMaxLength == SIZE_MAX ? SIZE_MAX : nMaxLength + 1; }

// Writes at an explicit offset, so the descriptor's own position plays no part. Short writes
// continue where they stopped, an interrupted call is repeated, and a result of 0 counts as
// failure so the loop cannot spin.
bool WriteAll(int fd, const uint8_t* pData, size_t nBytes, uint64_t nOffset)
{
    while (nBytes > 0) {
        const ssize_t n = pwrite(fd, pData, nBytes, static_cast<off_t>(nOffset));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        pData += n;
        nBytes -= static_cast<size_t>(n);
        nOffset += static_cast<uint64_t>(n);
    }
    return true;
}

// Reads until nBytes are in, the file ends or an error occurs; returns the bytes read.
size_t ReadAll(int fd, uint8_t* pData, size_t nBytes, uint64_t nOffset)
{
    size_t nDone = 0;
    while (nDone < nBytes) {
        const ssize_t n = pread(fd, pData + nDone, nBytes - nDone, static_cast<off_t>(nOffset + nDone));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        nDone += static_cast<size_t>(n);
    }
    return nDone;
}

int OpenDescriptor(const std::string& path, EMode mode)
{
    // Write mode also asks for read access, so that bytes just written can be read back after a
    // seek.
    const int flags = mode == EMode::READ ? O_RDONLY : (O_RDWR | O_CREAT | O_TRUNC);
    return open(path.c_str(), flags | O_CLOEXEC, 0666);
}

} // namespace

CFile::CFile() = default;

CFile::~CFile()
{
    Close();
}

// Leaves m_bFailed and m_memory alone, so both outlast a Close.
void CFile::ResetState()
{
    m_bMemory = false;
    m_bMemoryWrite = false;
    m_bDirty = false;
    m_nBufStart = 0;
    m_nBufPos = 0;
    m_nBufLen = 0;
    m_pBuf = s_noBytes;
    m_nFileSize = 0;
    m_path.clear();
    m_pMemData = nullptr;
    m_nMemSize = 0;
}

bool CFile::Open(const char* pszPath, const char* pszMode)
{
    Close();
    ResetState();
    m_bFailed = false;
    m_bWriteFailed = false;
    const EMode mode = ParseMode(pszMode);
    if (mode == EMode::INVALID || !pszPath || !*pszPath) return false;

    bool bCached = false;
    std::string path = PLAT_ResolvePath(pszPath, false, bCached);
    int fd = OpenDescriptor(path, mode);
    // One retry, for a missing file reached through a cached path; other errors and freshly
    // resolved paths end the open.
    if (fd < 0 && errno == ENOENT && bCached) {
        // The cache is stale: an entry it holds was renamed or removed by another program.
        path = PLAT_ResolvePath(pszPath, true);
        fd = OpenDescriptor(path, mode);
    }
    if (fd < 0) return false;
    struct stat info{};
    // Opening a directory for reading succeeds on Linux, so it is turned away here.
    if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        close(fd);
        return false;
    }
    if (mode == EMode::WRITE) PLAT_NoteFileCreated(path);
    m_fd = fd;
    m_path = std::move(path);
    m_nFileSize = static_cast<uint64_t>(info.st_size);
    if (m_buffer.size() != BUFFER_SIZE) m_buffer.resize(BUFFER_SIZE);
    return true;
}

bool CFile::OpenMemory(const void* pData, size_t nBytes)
{
    Close();
    ResetState();
    m_bFailed = false;
    m_bWriteFailed = false;
    if (!pData && nBytes > 0) return false;
    m_bMemory = true;
    // The caller's bytes are used in place and must stay valid until Close.
    m_pMemData = pData ? static_cast<const uint8_t*>(pData) : s_noBytes;
    m_nMemSize = nBytes;
    m_nFileSize = nBytes;
    return true;
}

bool CFile::OpenMemoryWrite()
{
    Close();
    ResetState();
    m_bFailed = false;
    m_bWriteFailed = false;
    m_memory.clear();
    m_bMemory = true;
    m_bMemoryWrite = true;
    return true;
}

bool CFile::Close()
{
    if (!IsOpen()) return true;
    bool bOk = true;
    if (m_fd >= 0) {
        bOk = FlushWrite();
        // On Linux the descriptor is released even when close reports an error.
        if (close(m_fd) != 0) bOk = false;
        m_fd = -1;
    }
    // Includes writes lost earlier, such as a flush in Seek whose result was dropped, so checking
    // Close alone tells whether a write failed. Failed reads do not count.
    bOk = bOk && !m_bWriteFailed;
    if (!bOk) m_bFailed = true;
    m_bWriteFailed = false;
    ResetState();
    return bOk;
}

bool CFile::Sync()
{
    if (m_bMemory) return true;
    if (m_fd < 0) return false;
    // The buffer goes to the system first, as fsync forces out just what the system already holds.
    // FILE_WriteAtomically relies on this before its rename.
    if (!FlushWrite()) return false;
    if (fsync(m_fd) != 0) {
        MarkWriteFailed();
        return false;
    }
    return true;
}

bool CFile::IsOpen() const
{
    return m_fd >= 0 || m_bMemory;
}

unsigned CFile::GetSize()
{
    return static_cast<unsigned>(std::min(m_nFileSize, MAX_POSITION));
}

unsigned CFile::GetPosition() const
{
    return static_cast<unsigned>(std::min<uint64_t>(m_nBufStart + m_nBufPos, MAX_POSITION));
}

unsigned CFile::GetBytesLeft()
{
    const uint64_t nPosition = m_nBufStart + m_nBufPos;
    // A seek may leave the position past the end; that gives 0 rather than a wrapped difference.
    return nPosition < m_nFileSize ? static_cast<unsigned>(std::min(m_nFileSize - nPosition, MAX_POSITION)) : 0;
}

bool CFile::GetFileTime(uint64_t* pCreation, uint64_t* pLastAccess, uint64_t* pLastWrite)
{
    if (m_fd < 0) return false;
    FlushWrite();
    return PLAT_GetFileTimesOfDescriptor(m_fd, pCreation, pLastAccess, pLastWrite);
}

void CFile::MarkWriteFailed()
{
    m_bFailed = true;
    m_bWriteFailed = true;
}

bool CFile::FillRead()
{
    // Expects the buffer to be used up, since the start moves by its whole length; unread bytes
    // would be skipped.
    m_nBufStart += m_nBufLen;
    m_nBufPos = 0;
    m_nBufLen = 0;
    if (m_bMemory) {
        if (m_nBufStart >= m_nMemSize) return false;
        // No copy is made: the rest of the block becomes the buffer. After a seek to 100 in a
        // fresh block of 1000 bytes it holds the last 900.
        m_pBuf = m_pMemData + m_nBufStart;
        m_nBufLen = m_nMemSize - m_nBufStart;
        return true;
    }
    m_pBuf = m_buffer.data();
    m_nBufLen = ReadAll(m_fd, m_buffer.data(), m_buffer.size(), m_nBufStart);
    return m_nBufLen > 0;
}

bool CFile::ReadSlow(void* pBuffer, unsigned nBytes)
{
    // Pending output shares the buffer the read is about to fill, so it is flushed first, and a
    // failed flush fails the read. For m_memory the copying is already done in this condition.
    const bool bReadable = IsOpen() && (m_bMemoryWrite ? ReadMemoryWrite(pBuffer, nBytes) : FlushWrite());
    if (!bReadable) {
        m_bFailed = true;
        return false;
    }
    if (m_bMemoryWrite) return true;

    auto* pOut = static_cast<uint8_t*>(pBuffer);
    size_t nLeft = nBytes;
    while (nLeft > 0) {
        const size_t nTake = std::min(nLeft, m_nBufLen - m_nBufPos);
        if (nTake > 0) {
            std::memcpy(pOut, m_pBuf + m_nBufPos, nTake);
            m_nBufPos += nTake;
            pOut += nTake;
            nLeft -= nTake;
            continue;
        }
        if (!m_bMemory && nLeft >= BUFFER_SIZE) {
            // Large blocks go straight into the caller's memory.
            m_nBufStart += m_nBufLen;
            m_nBufPos = 0;
            m_nBufLen = 0;
            // With 10,000 bytes buffered, a request for 200,000 copies those and reads the other
            // 190,000 here. ReadAll comes back short just at the end or on an error, so there is
            // nothing to loop for.
            const size_t nRead = ReadAll(m_fd, pOut, nLeft, m_nBufStart);
            m_nBufStart += nRead;
            nLeft -= nRead;
            break;
        }
        if (!FillRead()) break;
    }
    if (nLeft > 0) {
        m_bFailed = true;
        return false;
    }
    return true;
}

bool CFile::ReadMemoryWrite(void* pBuffer, unsigned nBytes)
{
    // In this mode m_nBufStart alone is the position; the buffer fields stay 0.
    const uint64_t nSize = m_memory.size();
    const uint64_t nAvailable = m_nBufStart < nSize ? nSize - m_nBufStart : 0;
    const size_t nTake = static_cast<size_t>(std::min<uint64_t>(nBytes, nAvailable));
    if (nTake > 0) std::memcpy(pBuffer, m_memory.data() + m_nBufStart, nTake);
    m_nBufStart += nTake;
    return nTake == nBytes;
}

void CFile::BeginWrite()
{
    // The position is folded into the start: with 65,536 bytes buffered from offset 0 and 100
    // taken, output begins at 100.
    m_nBufStart += m_nBufPos;
    m_nBufPos = 0;
    m_nBufLen = 0;
    m_pBuf = m_buffer.data();
    m_bDirty = true;
}

bool CFile::FlushWrite()
{
    if (!m_bDirty) return true;
    const bool bOk = WriteAll(m_fd, m_buffer.data(), m_nBufLen, m_nBufStart);
    // The state advances even when the write failed: the bytes are not tried again, and the loss
    // stays marked until Close reports it.
    m_nBufStart += m_nBufLen;
    m_nBufPos = 0;
    m_nBufLen = 0;
    m_bDirty = false;
    if (!bOk) MarkWriteFailed();
    return bOk;
}

bool CFile::WriteMemory(const void* pBuffer, unsigned nBytes)
{
    const uint64_t nEnd = m_nBufStart + nBytes;
    if (nEnd > MAX_POSITION) {
        MarkWriteFailed();
        return false;
    }
    // A write after a seek past the end fills the gap with zeros: 2 bytes at position 10 of an
    // empty file give 12.
    if (nEnd > m_memory.size()) m_memory.resize(static_cast<size_t>(nEnd));
    std::memcpy(m_memory.data() + m_nBufStart, pBuffer, nBytes);
    m_nBufStart = nEnd;
    m_nFileSize = m_memory.size();
    return true;
}

bool CFile::Write(const void* pBuffer, unsigned nBytes)
{
    if (!IsOpen() || (m_bMemory && !m_bMemoryWrite)) {
        MarkWriteFailed();
        return false;
    }
    if (nBytes == 0) return true;
    if (m_bMemoryWrite) return WriteMemory(pBuffer, nBytes);
    if (m_nBufStart + m_nBufPos + nBytes > MAX_POSITION) {
        MarkWriteFailed();
        return false;
    }
    if (!m_bDirty) BeginWrite();
    // Blocks are not split: 60,000 pending and 10,000 more exceed 65,536, so the 60,000 go out and
    // the 10,000 start the buffer anew.
    if (m_nBufLen + nBytes > m_buffer.size() && !FlushWrite()) return false;
    if (nBytes >= m_buffer.size()) {
        // The buffer is empty here, because anything pending plus a block this large was flushed
        // above; nothing is left for a later flush.
        m_bDirty = false;
        if (!WriteAll(m_fd, static_cast<const uint8_t*>(pBuffer), nBytes, m_nBufStart)) {
            MarkWriteFailed();
            return false;
        }
        m_nBufStart += nBytes;
    } else {
        m_bDirty = true;
        std::memcpy(m_buffer.data() + m_nBufLen, pBuffer, nBytes);
        m_nBufLen += nBytes;
        // Position equals length while output is pending, so reads find nothing buffered and reach
        // the flush in ReadSlow.
        m_nBufPos = m_nBufLen;
    }
    m_nFileSize = std::max(m_nFileSize, m_nBufStart + m_nBufLen);
    return true;
}

// Nothing is formatted: the text goes out as it is with its zero, the form ReadString takes back.
// Null writes a single zero byte.
bool CFile::WriteFormatted(const char* pszText)
{
    if (!pszText) pszText = "";
    return Write(pszText, static_cast<unsigned>(std::strlen(pszText) + 1));
}

bool CFile::WriteFormattedWide(const char16_t* pszText)
{
    if (!pszText) pszText = u"";
    std::vector<uint8_t> bytes;
    // Low byte first, matching DecodeUnit, the zero included: "A" becomes 41 00 00 00.
    for (const char16_t* p = pszText;; ++p) {
        bytes.push_back(static_cast<uint8_t>(*p & 0xFF));
        bytes.push_back(static_cast<uint8_t>(*p >> 8));
        if (*p == 0) break;
    }
    return Write(bytes.data(), static_cast<unsigned>(bytes.size()));
}

unsigned CFile::Seek(unsigned nOffset)
{
    if (!IsOpen()) {
        m_bFailed = true;
        return 0;
    }
    FlushWrite();
    // A target within the buffered range, its end included, keeps the buffer. The file size is not
    // checked, so a position past the end shows up later as a failed read.
    if (nOffset >= m_nBufStart && nOffset <= m_nBufStart + m_nBufLen) {
        m_nBufPos = static_cast<size_t>(nOffset - m_nBufStart);
    } else {
        m_nBufStart = nOffset;
        m_nBufPos = 0;
        m_nBufLen = 0;
    }
    return nOffset;
}

unsigned CFile::SeekRelative(int nDelta)
{
    // Signed 64-bit, so a step before 0 or past 32 bits is caught instead of wrapping; the
    // position then stays put.
    const int64_t nTarget = static_cast<int64_t>(m_nBufStart + m_nBufPos) + nDelta;
    if (!IsOpen() || nTarget < 0 || nTarget > static_cast<int64_t>(MAX_POSITION)) {
        m_bFailed = true;
        return GetPosition();
    }
    return Seek(static_cast<unsigned>(nTarget));
}

bool CFile::ReadString(char* pBuffer, size_t nBufferSize)
{
    if (!pBuffer || nBufferSize == 0) {
        m_bFailed = true;
        return false;
    }
    size_t nLength = 0;
    const bool bOk = ReadZeroTerminated<1>(
        m_pBuf, m_nBufPos, m_nBufLen, nBufferSize, [this](uint8_t* pUnit) { return Read(pUnit, 1); },
        [&](const uint8_t* pBytes, size_t nUnits) {
            std::memcpy(pBuffer + nLength, pBytes, nUnits);
            nLength += nUnits;
        });
    // On failure the text is emptied, not cut: with 4 bytes of room "abc" fits, while "abcd" gives
    // "" and leaves its 4 bytes consumed.
    pBuffer[bOk ? nLength : 0] = '\0';
    if (!bOk) m_bFailed = true;
    return bOk;
}

bool CFile::ReadString(std::string& text, size_t nMaxLength)
{
    text.clear();
    const bool bOk = ReadZeroTerminated<1>(
        m_pBuf, m_nBufPos, m_nBufLen, UnitsWithZero(nMaxLength), [this](uint8_t* pUnit) { return Read(pUnit, 1); },
        [&](const uint8_t* pBytes, size_t nUnits) { text.append(reinterpret_cast<const char*>(pBytes), nUnits); });
    if (!bOk) {
        text.clear();
        m_bFailed = true;
    }
    return bOk;
}

bool CFile::ReadWideString(char16_t* pBuffer, size_t nBufferUnits)
{
    if (!pBuffer || nBufferUnits == 0) {
        m_bFailed = true;
        return false;
    }
    size_t nLength = 0;
    const bool bOk = ReadZeroTerminated<2>(
        m_pBuf, m_nBufPos, m_nBufLen, nBufferUnits, [this](uint8_t* pUnit) { return Read(pUnit, 2); },
        [&](const uint8_t* pBytes, size_t nUnits) {
            for (size_t i = 0; i < nUnits; ++i) pBuffer[nLength++] = DecodeUnit(pBytes + 2 * i);
        });
    pBuffer[bOk ? nLength : 0] = u'\0';
    if (!bOk) m_bFailed = true;
    return bOk;
}

bool CFile::ReadWideString(std::u16string& text, size_t nMaxLength)
{
    text.clear();
    const bool bOk = ReadZeroTerminated<2>(
        m_pBuf, m_nBufPos, m_nBufLen, UnitsWithZero(nMaxLength), [this](uint8_t* pUnit) { return Read(pUnit, 2); },
        [&](const uint8_t* pBytes, size_t nUnits) {
            for (size_t i = 0; i < nUnits; ++i) text += DecodeUnit(pBytes + 2 * i);
        });
    if (!bOk) {
        text.clear();
        m_bFailed = true;
    }
    return bOk;
}

bool CFile::ReadCount(int& nCount, unsigned nMinElementBytes)
{
    int32_t nValue = 0;
    nCount = 0;
    if (!ReadValue(nValue)) return false;
    // Every element takes at least one byte, so even a zero minimum bounds the count.
    const uint64_t nNeeded = static_cast<uint64_t>(nValue < 0 ? 0 : nValue) * std::max(nMinElementBytes, 1u);
    // Refuses a count the rest of the file cannot hold before a caller sizes anything by it:
    // 1,000,000 elements of 8 bytes need 8,000,000, so with 500 bytes left it fails and nCount
    // stays 0. The 64-bit product cannot overflow.
    if (nValue < 0 || nNeeded > GetBytesLeft()) {
        m_bFailed = true;
        return false;
    }
    nCount = nValue;
    return true;
}
