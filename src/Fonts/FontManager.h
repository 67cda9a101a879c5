// CFontManager: the global cache of bitmap fonts, keyed by font id and loaded on first request.
#pragma once

#include <memory>
#include <vector>

#include "DataStructures/IntToStrMap.h"

class CGameFont;

class CFontManager {
public:
    CFontManager();
    virtual ~CFontManager();

    CFontManager(const CFontManager&) = delete;
    CFontManager& operator=(const CFontManager&) = delete;

    // Loads the font from its registered picture and look-up paths unless it is loaded already; a
    // font id without both paths loads nothing. Returns the font (FindFont), or null.
    CGameFont* GetFont(int nFontID);
    // The first loaded font with that id, or null.
    CGameFont* FindFont(int nFontID) const;
    // Unloads and deletes every font.
    void ClearFonts();

    // Font id -> picture path and font id -> look-up file path, filled by the shell at start-up.
    CIntToStrMap& GetPicturePaths() { return m_picturePaths; }
    CIntToStrMap& GetLookupPaths() { return m_lookupPaths; }

private:
    std::vector<std::unique_ptr<CGameFont>> m_fonts;
    CIntToStrMap m_picturePaths;
    CIntToStrMap m_lookupPaths;
};

// The one font manager of the program.
extern CFontManager g_FontManager;
