// CSavedGameSlotInfo: the description of one save slot and its ".slt" file.
#include "MainCode/Shell/SavedGameSlotInfo.h"

#include "System/AtomicWrite.h"
#include "System/File.h"
#include "System/Log.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// A data path read from a slot file must stay inside the game folder: relative, no drive, no "..".
bool IsInsideGameFolder(const std::string& path)
{
    // An empty path passes, so a record that names no flag picture still loads.
    if (path.empty()) return true;
    // A leading separator would start from a root, and a colon anywhere is refused because it can
    // name a drive.
    if (path[0] == '\\' || path[0] == '/' || path.find(':') != std::string::npos) return false;
    size_t start = 0;
    // Compares each folder name between separators as a whole: "a\..\b" is refused at its second
    // part, while "a..b\c" passes. After the last part, end is path.size(), so start becomes one
    // more than that and the loop stops.
    while (start <= path.size()) {
        size_t end = path.find_first_of("\\/", start);
        if (end == std::string::npos) end = path.size();
        if (path.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

CSavedGameSlotInfo::CSavedGameSlotInfo()
{
    Reset();
}

void CSavedGameSlotInfo::Reset()
{
    for (CMyString* pText : {&m_strSlotName, &m_strSavingDate, &m_strSavingTime, &m_strFlagPicture, &m_strLeaderPortrait}) {
        *pText = "";
    }
    for (CMyWideString* pText : {&m_strCampaignDate, &m_strClanName, &m_strLeaderName}) *pText = u"";
    m_nClanColour = -1;
    m_nClanId = -1;
    m_nLeaderId = -1;
    m_nVersion = -1;
}

bool CSavedGameSlotInfo::Write(CFile& file)
{
    // Set before writing, so the record carries the current version even when a later write fails.
    m_nVersion = CURRENT_VERSION;
    bool bOk = file.WriteValue(m_nVersion);
    // The order of these texts, then the wide texts, then the three ids is the file layout.
    // ReadFields must keep the same order, and a change to it needs a new CURRENT_VERSION.
    for (const CMyString* pText : {&m_strSlotName, &m_strSavingDate, &m_strSavingTime, &m_strFlagPicture, &m_strLeaderPortrait}) {
        // The write stands left of the && so that it still runs after an earlier failure, while
        // bOk keeps that failure.
        bOk = pText->Write(file) && bOk;
    }
    for (const CMyWideString* pText : {&m_strCampaignDate, &m_strClanName, &m_strLeaderName}) {
        bOk = pText->Write(file) && bOk;
    }
    return file.WriteValue(m_nClanColour) && file.WriteValue(m_nClanId) && file.WriteValue(m_nLeaderId) && bOk;
}

// Single reads are not checked; the file's state, asked once at the end, decides. After a failure
// the fields may be partly filled, which is why Read resets them.
bool CSavedGameSlotInfo::ReadFields(CFile& file)
{
    for (CMyString* pText : {&m_strSlotName, &m_strSavingDate, &m_strSavingTime, &m_strFlagPicture, &m_strLeaderPortrait}) {
        pText->Read(file);
    }
    for (CMyWideString* pText : {&m_strCampaignDate, &m_strClanName, &m_strLeaderName}) pText->Read(file);
    file.ReadValue(m_nClanColour);
    file.ReadValue(m_nClanId);
    file.ReadValue(m_nLeaderId);
    return file.Ok();
}

bool CSavedGameSlotInfo::HasSafePictures() const
{
    // The portrait is a bare file name that the dialog puts into the portrait folder.
    const std::string& portrait = m_strLeaderPortrait.GetText();
    // The flag picture may name folders below the game folder, but the portrait may hold no
    // separator or colon. A bare ".." has neither, so it needs its own test.
    return IsInsideGameFolder(m_strFlagPicture.GetText()) && portrait.find_first_of("\\/:") == std::string::npos &&
           portrait != "..";
}

bool CSavedGameSlotInfo::Read(CFile& file)
{
    Reset();
    // The version goes into a local first, so m_nVersion stays -1 until the whole record has been
    // accepted.
    int32_t nVersion = -1;
    if (!file.ReadValue(nVersion)) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "CSavedGameSlotInfo::Read - \"%s\" holds no version\n", file.GetPath().c_str());
        return false;
    }
    if (nVersion != CURRENT_VERSION) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "CSavedGameSlotInfo::Read - \"%s\" has the unknown version %d\n",
                  file.GetPath().c_str(), nVersion);
        // The bytes themselves were read without error, so the file is marked failed here for
        // callers that look at its state and not at the return value.
        file.SetFailed();
        m_nVersion = nVersion;
        return false;
    }
    if (!ReadFields(file)) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "CSavedGameSlotInfo::Read - record in \"%s\" is cut short\n",
                  file.GetPath().c_str());
        Reset();
        return false;
    }
    if (!HasSafePictures()) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "CSavedGameSlotInfo::Read - \"%s\" names a picture outside the game folder\n",
                  file.GetPath().c_str());
        file.SetFailed();
        Reset();
        return false;
    }
    m_nVersion = nVersion;
    return true;
}

bool CSavedGameSlotInfo::LoadFromFile(const char* pszPath)
{
    CFile file;
    if (!file.Open(pszPath, "rb")) {
        Reset();
        return false;
    }
    if (Read(file)) return true;
    LOG_Write(LOG_LEVEL_BAD_INPUT, "Save slot file \"%s\" is broken: the slot is shown empty\n", pszPath);
    // Read leaves an unknown version number in m_nVersion; this puts it back to -1, so a broken
    // slot looks the same as a missing one.
    Reset();
    return false;
}

bool CSavedGameSlotInfo::SaveToFile(const char* pszPath)
{
    if (FILE_WriteAtomically(pszPath, [this](CFile& file) { return Write(file); })) return true;
    LOG_Write(LOG_LEVEL_BAD_INPUT, "Save slot file \"%s\" could not be written: the old file is kept\n", pszPath);
    return false;
}

CMyString CSavedGameSlotInfo::MakeFlagPicture(int nFlagNumber)
{
    char szPath[64];
    // The number is padded to three digits: 7 gives "NationFlag007.bmp" and -1 gives
    // "NationFlag062.bmp". Even a ten-digit number fits into the 64 characters.
    std::snprintf(szPath, sizeof(szPath), "images\\cmn\\nationflags\\cmn_btn_NationFlag%.3d.bmp",
                  nFlagNumber < 0 ? 62 : nFlagNumber);
    return CMyString(szPath);
}

CMyString CSavedGameSlotInfo::MakeMiniPortrait(const char* pszPortraitFileName)
{
    std::string name = pszPortraitFileName ? pszPortraitFileName : "";
    // Cuts the last four characters whatever they are: "face01.bmp" becomes "face01Mini.bmp". A
    // null or shorter name becomes empty and gives just "Mini.bmp".
    name.resize(name.size() >= 4 ? name.size() - 4 : 0);
    return CMyString((name + "Mini.bmp").c_str());
}

CMyWideString CSavedGameSlotInfo::MakeCampaignDate(const char16_t* pszEraPrefix, int nYear, const char16_t* pszMonth)
{
    std::u16string text = pszEraPrefix ? pszEraPrefix : u"";
    text += u' ';
    // The year is widened before abs because the smallest int has no positive counterpart in int.
    // Digits are plain ASCII, so each one casts directly to char16_t.
    for (char digit : std::to_string(std::abs(static_cast<long long>(nYear)))) text += static_cast<char16_t>(digit);
    text += u", ";
    text += pszMonth ? pszMonth : u"";
    return CMyWideString(text.c_str());
}
