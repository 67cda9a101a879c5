// COptionsInfo: the player's settings and their options file.
#include "MainCode/Shell/OptionsInfo.h"

#include "System/AtomicWrite.h"
#include "System/File.h"
#include "System/Log.h"

// Holds the player's settings and moves them to and from a versioned binary record. LoadFromFile
// opens the file and calls Read, which checks the version and lets ReadFields fill a copy that
// replaces the object only when the whole record was read; SaveToFile runs Write inside an atomic
// file replacement. Write and ReadFields must handle the same fields in the same order. A new
// field belongs at the end of both, with a higher CURRENT_VERSION and a version test in
// ReadFields. The values set here are the defaults that LoadFromFile falls back to.
COptionsInfo::COptionsInfo()
    : m_bSpareFlag1(1),
      m_bSpareFlag2(1),
      m_nSpareNumber1(2),
      m_nSpareNumber2(2),
      m_HelpShown{},
      m_strVersionText(u"0.0"),
      m_bSpareFlag3(1),
      m_bSpareFlag4(0),
      m_bAnisotropicFiltering(1),
      m_bFog(1),
      m_bBillboardSorting(1),
      m_bFullSizeTextures(1),
      m_bTextureCompression(1),
      m_bMusicOn(1),
      m_bSoundEffectsOn(1),
      m_nSpareNumber3(1024),
      m_nScrollSpeed(0),
      m_nGameSpeed(20),
      m_nMusicVolume(10000),
      m_nSoundEffectsVolume(10000),
      m_nVersion(-1)
{
}

bool COptionsInfo::Write(CFile& file)
{
    // Set before the first write because the version number opens the record.
    m_nVersion = CURRENT_VERSION;
    bool bOk = file.WriteValue(m_nVersion);
    for (uint8_t byte : {m_bSpareFlag3, m_bSpareFlag4, m_bAnisotropicFiltering, m_bFog, m_bBillboardSorting,
                         m_bFullSizeTextures, m_bTextureCompression}) {
        // The write stands to the left of bOk, so it is tried even after an earlier failure, and
        // one failure is enough to make the result false.
        bOk = file.WriteValue(byte) && bOk;
    }
    bOk = file.WriteValue(m_nSpareNumber3) && file.WriteValue(m_nScrollSpeed) && file.WriteValue(m_nGameSpeed) && bOk;
    bOk = file.WriteValue(m_bMusicOn) && file.WriteValue(m_bSoundEffectsOn) && bOk;
    bOk = file.WriteValue(m_nMusicVolume) && file.WriteValue(m_nSoundEffectsVolume) && bOk;
    bOk = file.WriteValue(m_bSpareFlag1) && file.WriteValue(m_bSpareFlag2) && bOk;
    bOk = file.WriteValue(m_nSpareNumber1) && file.WriteValue(m_nSpareNumber2) && bOk;
    bOk = file.Write(m_HelpShown, HELP_FLAG_COUNT) && bOk;
    return m_strVersionText.Write(file) && bOk;
}

// The layout of every version is a prefix of the newest, except that version 4 holds only the first
// four help flags.
void COptionsInfo::ReadFields(CFile& file, int nVersion)
{
    // Results of the single reads are not looked at here; Read tests file.Ok() once afterwards.
    for (uint8_t* pByte : {&m_bSpareFlag3, &m_bSpareFlag4, &m_bAnisotropicFiltering, &m_bFog, &m_bBillboardSorting,
                           &m_bFullSizeTextures, &m_bTextureCompression}) {
        file.ReadValue(*pByte);
    }
    file.ReadValue(m_nSpareNumber3);
    file.ReadValue(m_nScrollSpeed);
    file.ReadValue(m_nGameSpeed);
    file.ReadValue(m_bMusicOn);
    file.ReadValue(m_bSoundEffectsOn);
    file.ReadValue(m_nMusicVolume);
    file.ReadValue(m_nSoundEffectsVolume);
    // A version 1 record ends here; the fields below keep the values the object had before.
    if (nVersion < 2) return;
    file.ReadValue(m_bSpareFlag1);
    file.ReadValue(m_bSpareFlag2);
    if (nVersion < 3) return;
    file.ReadValue(m_nSpareNumber1);
    file.ReadValue(m_nSpareNumber2);
    if (nVersion < 4) return;
    // From version 4 only flags 0 to 3 are read, so HELP_DEPLOYMENT (4) and HELP_BATTLE (5) keep
    // their values.
    file.Read(m_HelpShown, nVersion == 4 ? 4 : HELP_FLAG_COUNT);
    // Replaces the version text in memory with the one stored at the last save.
    m_strVersionText.Read(file);
}

bool COptionsInfo::Read(CFile& file)
{
    int32_t nVersion = -1;
    if (!file.ReadValue(nVersion)) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "COptionsInfo::Read - \"%s\" holds no version\n", file.GetPath().c_str());
        m_nVersion = -1;
        return false;
    }
    if (nVersion < 1 || nVersion > CURRENT_VERSION) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "COptionsInfo::Read - \"%s\" has the unknown version %d\n",
                  file.GetPath().c_str(), nVersion);
        file.SetFailed();
        m_nVersion = -1;
        return false;
    }
    // Read into a copy so that a record cut short changes nothing.
    COptionsInfo read(*this);
    read.ReadFields(file, nVersion);
    if (!file.Ok()) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "COptionsInfo::Read - version %d record in \"%s\" is cut short\n", nVersion,
                  file.GetPath().c_str());
        m_nVersion = -1;
        return false;
    }
    *this = read;
    // Set after the assignment, because the copy still carries the old number. A version 3 file
    // leaves 3 here until the next Write makes it 5.
    m_nVersion = nVersion;
    return true;
}

bool COptionsInfo::LoadFromFile(const char* pszPath)
{
    CFile file;
    if (!file.Open(pszPath, "rb")) {
        // Normal on the first start; said at the bad-input level so that it reaches the log.
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Options file \"%s\" not found: the default options are used\n", pszPath);
        *this = COptionsInfo();
        return false;
    }
    if (Read(file)) return true;
    // Read leaves the earlier values in place when it fails, so the reset below is what brings
    // back the defaults.
    LOG_Write(LOG_LEVEL_BAD_INPUT, "Options file \"%s\" is broken: the default options are used\n", pszPath);
    *this = COptionsInfo();
    return false;
}

bool COptionsInfo::SaveToFile(const char* pszPath)
{
    // Once Write has run, m_nVersion is CURRENT_VERSION, even if the save then fails.
    if (FILE_WriteAtomically(pszPath, [this](CFile& file) { return Write(file); })) return true;
    LOG_Write(LOG_LEVEL_BAD_INPUT, "Options file \"%s\" could not be written: the old file is kept\n", pszPath);
    return false;
}
