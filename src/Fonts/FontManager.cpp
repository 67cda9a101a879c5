// CFontManager: the global cache of bitmap fonts, keyed by font id and loaded on first request.
#include "Fonts/FontManager.h"

#include "Fonts/GameFont.h"
#include "System/Log.h"

CFontManager g_FontManager;

namespace {

// Paths longer than this are not paths the game registers.
constexpr size_t FONT_PATH_BUFFER = 255;

} // namespace

CFontManager::CFontManager() = default;

CFontManager::~CFontManager()
{
    ClearFonts();
}

CGameFont* CFontManager::GetFont(int nFontID)
{
    if (CGameFont* pFont = FindFont(nFontID)) return pFont;
    char szPicture[FONT_PATH_BUFFER];
    char szLookup[FONT_PATH_BUFFER];
    if (!m_picturePaths.Lookup(nFontID, szPicture, sizeof szPicture) ||
        !m_lookupPaths.Lookup(nFontID, szLookup, sizeof szLookup)) {
        LOG_Write(LOG_LEVEL_WARNING, "CFontManager::GetFont - font %d has no registered file names (or they are too long)\n", nFontID);
        return nullptr;
    }
    auto pFont = std::make_unique<CGameFont>();
    pFont->Load(nFontID, szPicture, szLookup);
    m_fonts.push_back(std::move(pFont));
    return m_fonts.back().get();
}

CGameFont* CFontManager::FindFont(int nFontID) const
{
    for (const auto& pFont : m_fonts)
        if (pFont->GetFontID() == nFontID) return pFont.get();
    return nullptr;
}

void CFontManager::ClearFonts()
{
    m_fonts.clear();
}
