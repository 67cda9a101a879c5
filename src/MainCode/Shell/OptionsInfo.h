// COptionsInfo: the player's settings and their options file.
#pragma once

#include "DataStructures/MyWideString.h"

#include <cstdint>

class CFile;

class COptionsInfo {
public:
    static constexpr int CURRENT_VERSION = 5;
    static constexpr int HELP_FLAG_COUNT = 6;
    // Indexes of the help-shown flags by the screen whose help opens automatically once.
    static constexpr int HELP_WORLD_MAP = 1;
    static constexpr int HELP_PALACE = 3;
    static constexpr int HELP_DEPLOYMENT = 4;
    static constexpr int HELP_BATTLE = 5;

    COptionsInfo();

    // Writes the newest layout and sets the version field to it; false when a write failed.
    bool Write(CFile& file);
    // Reads versions 1 to 5; fields an older version does not hold keep their values. Any other
    // version, or a record cut short, is a failed read: the version field becomes -1 and every other
    // field keeps the value it had.
    bool Read(CFile& file);

    // The options file at start-up: a missing, unreadable or broken file gives the default options
    // and a log line naming the file; false then.
    bool LoadFromFile(const char* pszPath);
    // Replaces the options file in one step (never half written); false, with a log line, when it
    // could not be written, and the old file is left as it was.
    bool SaveToFile(const char* pszPath);

    // The scroll-speed level 1 to 10; stored as level x 50.
    int GetScrollSpeed() const { return m_nScrollSpeed / 50; }
    void SetScrollSpeed(int nLevel) { m_nScrollSpeed = nLevel * 50; }

    // Stored and loaded; nothing else reads the spare fields.
    uint8_t m_bSpareFlag1;
    uint8_t m_bSpareFlag2;
    int32_t m_nSpareNumber1;
    int32_t m_nSpareNumber2;
    // 1 once a screen's help has been shown automatically (indexes above).
    uint8_t m_HelpShown[HELP_FLAG_COUNT];
    // The running build's version, compared between network players.
    CMyWideString m_strVersionText;
    uint8_t m_bSpareFlag3;
    uint8_t m_bSpareFlag4;
    // Renderer switches.
    uint8_t m_bAnisotropicFiltering;
    uint8_t m_bFog;
    // Set together with full-size textures.
    uint8_t m_bBillboardSorting;
    uint8_t m_bFullSizeTextures;
    uint8_t m_bTextureCompression;
    uint8_t m_bMusicOn;
    uint8_t m_bSoundEffectsOn;
    int32_t m_nSpareNumber3;
    // Scroll-speed level x 50; 0 until the options dialog first applies it.
    int32_t m_nScrollSpeed;
    // Minimum milliseconds between two battle steps, 20 (fastest) to 150.
    int32_t m_nGameSpeed;
    // 0 to 10000, 10000 full volume.
    int32_t m_nMusicVolume;
    int32_t m_nSoundEffectsVolume;
    // The version last read or written; -1 after construction and after a failed read.
    int32_t m_nVersion;

private:
    void ReadFields(CFile& file, int nVersion);
};
