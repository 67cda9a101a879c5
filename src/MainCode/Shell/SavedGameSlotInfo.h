// CSavedGameSlotInfo: the description of one save slot and its ".slt" file.
#pragma once

#include "DataStructures/MyString.h"
#include "DataStructures/MyWideString.h"

#include <cstdint>

class CFile;

class CSavedGameSlotInfo {
public:
    static constexpr int CURRENT_VERSION = 1;

    CSavedGameSlotInfo();

    // Empties the texts; the three ids and the version become -1.
    void Reset();
    // Sets the version to 1 and writes the record; false when a write failed.
    bool Write(CFile& file);
    // Reads version 1. Any other version is a failed read that leaves the record reset except the
    // version, which holds the value read. A record cut short, or one whose picture names lead
    // outside the game folder, is a failed read that leaves the record reset.
    bool Read(CFile& file);

    // The slot's file: false, with a log line naming it, when it is missing or broken (the record is
    // then reset, an empty slot).
    bool LoadFromFile(const char* pszPath);
    // Replaces the file in one step; false, with a log line, when it could not be written (the old
    // file then stays as it was).
    bool SaveToFile(const char* pszPath);

    // "images\cmn\nationflags\cmn_btn_NationFlag%.3d.bmp" for a flag number (62 when negative).
    static CMyString MakeFlagPicture(int nFlagNumber);
    // A portrait file name with its four-character extension replaced by "Mini.bmp".
    static CMyString MakeMiniPortrait(const char* pszPortraitFileName);
    // "%s %d, %s": the era prefix, the absolute year, the month's text.
    static CMyWideString MakeCampaignDate(const char16_t* pszEraPrefix, int nYear, const char16_t* pszMonth);

    CMyString m_strSlotName;
    // "MM/DD/YY" and "HH:MM:SS", the real-world local time of saving.
    CMyString m_strSavingDate;
    CMyString m_strSavingTime;
    CMyString m_strFlagPicture;
    CMyString m_strLeaderPortrait;
    CMyWideString m_strCampaignDate;
    CMyWideString m_strClanName;
    CMyWideString m_strLeaderName;
    int32_t m_nClanColour;
    int32_t m_nClanId;
    int32_t m_nLeaderId;
    // 1 after writing or reading; -1 after Reset.
    int32_t m_nVersion;

private:
    bool ReadFields(CFile& file);
    bool HasSafePictures() const;
};
