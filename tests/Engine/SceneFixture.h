// Pictures and fonts written to a temporary folder for the scene, dialog and renderer tests.
#pragma once

#include <string>

#include "EngineFixture.h"
#include "Fonts/FontFixture.h"
#include "Fonts/FontManager.h"
#include "Platform/TempFolder.h"

// The font id under which the test font of FontFixture.h is registered.
constexpr int TEST_FONT_ID = 4711;

class CSceneFiles {
public:
    CSceneFiles() { WriteTestFont(m_folder); }
    ~CSceneFiles() { g_FontManager.ClearFonts(); }

    const CTempFolder& Folder() const { return m_folder; }

    // Saves the picture as a BMP in the folder and returns its path.
    std::string Save(const std::string& name, const CMyImage& image) const
    {
        const std::string path = m_folder / name;
        image.Save(path.c_str());
        return path;
    }
    std::string SaveFilled(const std::string& name, int nWidth, int nHeight, int nFormat, uint32_t nColour) const
    {
        return Save(name, *MakeImage(nWidth, nHeight, nFormat, nColour));
    }

    // Registers the test font under TEST_FONT_ID with the global font manager.
    void RegisterFont() const
    {
        g_FontManager.ClearFonts();
        g_FontManager.GetPicturePaths().Set(TEST_FONT_ID, (m_folder / "font.bmp").c_str());
        g_FontManager.GetLookupPaths().Set(TEST_FONT_ID, (m_folder / "font.luf").c_str());
    }

private:
    CTempFolder m_folder;
};
