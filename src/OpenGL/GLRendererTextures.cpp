// CGLRenderer: textures from pictures (power-of-two sides, optional compression and half size),
// image-set and dialog textures, bordered textures, and their release.
#include "OpenGL/GLRenderer.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>

#include "Engine/DDImageSet.h"
#include "OpenGL/GLRendererRules.h"
#include "Math/Rect.h"
#include "System/Log.h"

namespace {

// Turns pictures into OpenGL textures and keeps the maps that tie texture names to ids, image sets
// and dialogs. An upload makes and binds a name first, since the pixels go to whatever texture is
// bound; the picture is then converted if the blitters cannot read it, scaled, and sent with its
// mipmaps, compressed where the driver manages it. Deletion goes through DeleteTextureName, which
// keeps the binding cache and the per-name records in step with the driver. The release methods
// delete names only while there is a context, but empty their maps either way.
constexpr GLenum COMPRESSED_RGB_DXT1 = 0x83F0;
constexpr GLenum COMPRESSED_RGBA_DXT3 = 0x83F2;
constexpr GLenum TEXTURE_COMPRESSED = 0x86A1;
// Beyond the driver's own limit, no texture side passes this (a 32-bit texture of 256 MB).
constexpr int TEXTURE_SIDE_CAP = 8192;

// Both directions matter: uploads read with the unpack settings, and gluScaleImage also writes
// with the pack ones. At OpenGL's default alignment of 4, a 24-bit row of 2 pixels (6 bytes) would
// be taken as 8.
void SetTightPixelStore()
{
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
}

// One glGetError call clears one flag and several may be waiting, hence the loop; its bound ends
// it should the driver keep reporting an error.
void ClearGLErrors()
{
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
}

bool BlittableSource(int nFormat)
{
    return nFormat == IMAGE_FORMAT_PAL8 || nFormat == IMAGE_FORMAT_BGR24 || nFormat == IMAGE_FORMAT_BGRA32;
}

// Gives red in the low byte, then green, then blue. Scaling by 255 over the channel's maximum
// makes a full channel 255 exactly: 0xF800 as 565 has red 31 and becomes 0x0000FF. Without b565
// each channel has 5 bits and the top bit is ignored.
uint32_t Decode16(uint32_t v, bool b565)
{
    const uint32_t r = b565 ? (v >> 11) & 31 : (v >> 10) & 31;
    const uint32_t g = b565 ? ((v >> 5) & 63) * 255 / 63 : ((v >> 5) & 31) * 255 / 31;
    const uint32_t b = v & 31;
    return (r * 255 / 31) | (g << 8) | ((b * 255 / 31) << 16);
}

// A 32-bit copy of a picture in a format the blitters do not read (palette with alpha, 16-bit):
// the alpha byte, or transparent key pixels and opaque others.
CMyImage ToBgra32(const CMyImage& picture)
{
    CMyImage result;
    const int w = picture.GetWidth();
    const int h = picture.GetHeight();
    // Create takes the height before the width.
    if (FAILED(result.Create(h, w, w * 4, IMAGE_FORMAT_BGRA32))) return result;
    const int nFormat = picture.GetFormat();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint32_t nRaw = picture.GetRawPixel(x, y);
            uint32_t nColour = 0;
            uint32_t nAlpha = 255;
            if (nFormat == IMAGE_FORMAT_PAL8_ALPHA) {
                nColour = picture.GetPixelColour(x, y);
                nAlpha = (nRaw >> 8) & 0xFF;
            } else {
                nColour = Decode16(nRaw, nFormat == IMAGE_FORMAT_RGB565);
                // The key is compared with the raw 16 bits, before decoding, so only the exact
                // stored value turns transparent.
                if (picture.UsesColourKey() && nRaw == (picture.GetColourKey() & 0xFFFF)) nAlpha = 0;
            }
            result.SetPixel(x, y, (nColour & 0xFFFFFF) | (nAlpha << 24));
        }
    }
    return result;
}

// The picture scaled into a new picture of power-of-two sides (24-bit when bAlpha is clear).
bool ScaleToTexture(const CMyImage& picture, bool bAlpha, int nStyle, int nWidth, int nHeight, CMyImage& texture)
{
    const int nFormat = bAlpha ? IMAGE_FORMAT_BGRA32 : IMAGE_FORMAT_BGR24;
    if (FAILED(texture.Create(nHeight, nWidth, nWidth * (bAlpha ? 4 : 3), nFormat))) return false;
    const CRect src(0, 0, picture.GetWidth(), picture.GetHeight());
    const CRect dest(0, 0, nWidth, nHeight);
    picture.Draw2To(texture, dest, src, nStyle, nullptr);
    return true;
}

// The picture with rows of exactly width x 4 bytes (the upload reads tight rows).
const uint8_t* TightRows(const CMyImage& picture, std::vector<uint8_t>& copy)
{
    // The result points either into the picture or into copy, so both must outlive the upload.
    // copy stays untouched when the rows are tight already.
    const size_t nRow = size_t(picture.GetWidth()) * 4;
    if (size_t(picture.GetPitch()) == nRow) return picture.GetPixels();
    copy.resize(nRow * size_t(picture.GetHeight()));
    for (int y = 0; y < picture.GetHeight(); ++y) std::copy_n(picture.GetRow(y), nRow, copy.data() + nRow * size_t(y));
    return copy.data();
}

// Whether every pixel of a 32-bit picture is fully opaque.
bool AllOpaque(const CMyImage& picture)
{
    // Reads every fourth byte as alpha, so it must not be given a 24-bit picture; UploadTexture
    // tests bAlpha first for that reason.
    for (int y = 0; y < picture.GetHeight(); ++y) {
        const uint8_t* pRow = picture.GetRow(y);
        for (int x = 0; x < picture.GetWidth(); ++x)
            if (pRow[size_t(x) * 4 + 3] != 0xFF) return false;
    }
    return true;
}

// Sets the alpha of the outermost rows and columns of a tight 32-bit level to 0.
void ClearBorderAlpha(std::vector<uint8_t>& level, int w, int h)
{
    const auto clear = [&](int x, int y) { level[(size_t(y) * size_t(w) + size_t(x)) * 4 + 3] = 0; };
    for (int x = 0; x < w; ++x) {
        clear(x, 0);
        clear(x, h - 1);
    }
    for (int y = 0; y < h; ++y) {
        clear(0, y);
        clear(w - 1, y);
    }
}

} // namespace

bool CGLRenderer::GetTextureName(int nTextureID, uint32_t& nName) const
{
    int32_t nValue = 0;
    if (!m_textureNames.Lookup(uint32_t(nTextureID), nValue)) return false;
    nName = uint32_t(nValue);
    return true;
}

void CGLRenderer::BindTexture(uint32_t nName)
{
    // The cache knows one texture unit only. Code that binds on the second unit calls
    // glBindTexture itself and switches back to the first, as EndSpriteRun does; otherwise a
    // needed bind here could be skipped.
    if (nName == m_nBoundTexture) return;
    glBindTexture(GL_TEXTURE_2D, nName);
    m_nBoundTexture = nName;
}

// Leaves the new name bound, ready for the caller's upload, and already in the map, so that a
// later release finds it even if the upload fails.
uint32_t CGLRenderer::NewTextureName(CUIntMap& map, uint32_t nKey)
{
    // The texture the key had would otherwise stay in video memory with nothing naming it.
    int32_t nOld = 0;
    if (map.Lookup(nKey, nOld)) DeleteTextureName(uint32_t(nOld));
    GLuint nName = 0;
    glGenTextures(1, &nName);
    map.Set(nKey, int32_t(nName));
    SetTightPixelStore();
    BindTexture(nName);
    return nName;
}

void CGLRenderer::ForgetTextureId(int nId)
{
    m_billboardPageOfTile.erase(nId);
    m_billboardDrawnParts.erase(nId);
    int32_t nOld = 0;
    if (!m_textureNames.Lookup(uint32_t(nId), nOld)) return;
    m_textureNames.Remove(uint32_t(nId));
    const auto it = m_billboardPageRefs.find(uint32_t(nOld));
    // The test itself counts this tile out. A page shared by three tiles goes 3, 2, 1 and is
    // deleted only when the last one brings it to 0. A name without a count belongs to this id
    // alone and is deleted at once.
    if (it != m_billboardPageRefs.end() && --it->second > 0) return;
    if (it != m_billboardPageRefs.end()) m_billboardPageRefs.erase(it);
    DeleteTextureName(uint32_t(nOld));
}

const CFloatRect& CGLRenderer::BillboardDrawnPart(int nTile) const
{
    // Static because a reference to it is returned. The other result refers into
    // m_billboardDrawnParts, so callers must not keep it across changes to that map.
    static constexpr CFloatRect WHOLE(0.0f, 0.0f, 1.0f, 1.0f);
    const auto it = m_billboardDrawnParts.find(nTile);
    return it != m_billboardDrawnParts.end() ? it->second : WHOLE;
}

uint32_t CGLRenderer::BillboardTextureName(int nTile)
{
    const auto it = m_billboardPageOfTile.find(nTile);
    if (it != m_billboardPageOfTile.end()) return it->second;
    uint32_t nName = 0;
    return GetTextureName(nTile, nName) ? nName : 0;
}

void CGLRenderer::DeleteTextureName(uint32_t nName)
{
    // The records must go with the name: if glGenTextures hands it out again, a stale opaque mark
    // would make SpriteRunHoldsTwin drop sprites whose new texture is see-through.
    const GLuint nGLName = nName;
    glDeleteTextures(1, &nGLName);
    m_opaqueTextureNames.erase(nName);
    m_layerPictures.erase(nName);
    // The name may come back from glGenTextures; the cache must not skip binding it then.
    if (m_nBoundTexture == nName) m_nBoundTexture = 0;
}

void CGLRenderer::DeleteTexturesOf(const CUIntMap& map)
{
    // The map keeps its entries, now naming deleted textures, so the caller must clear or erase it
    // next.
    for (const auto& [nKey, nName] : map) DeleteTextureName(uint32_t(nName));
}

int CGLRenderer::GetTextureSideLimit() const
{
    // A driver limit of 0 or less counts as not known and leaves the cap alone to decide.
    return m_nMaxTextureSide > 0 ? std::min(m_nMaxTextureSide, TEXTURE_SIDE_CAP) : TEXTURE_SIDE_CAP;
}

bool CGLRenderer::CompressedUploadWorked()
{
    GLint nCompressed = 0;
    // Asks about level 0 of the bound texture. Callers clear old errors before uploading, or one
    // left from earlier would pass for a failure here. A driver may also accept the upload yet
    // store it uncompressed, which counts as failure too.
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, TEXTURE_COMPRESSED, &nCompressed);
    return glGetError() == GL_NO_ERROR && nCompressed != 0;
}

void CGLRenderer::BuildMipmaps(const uint8_t* pPixels, int nWidth, int nHeight, bool bAlpha)
{
    const GLenum nSource = bAlpha ? GL_BGRA : GL_BGR;
    if (!m_bCompressionOff && m_bHasS3TC) {
        ClearGLErrors();
        gluBuild2DMipmaps(GL_TEXTURE_2D, GLint(bAlpha ? COMPRESSED_RGBA_DXT3 : COMPRESSED_RGB_DXT1), nWidth, nHeight,
                          nSource, GL_UNSIGNED_BYTE, pPixels);
        if (CompressedUploadWorked()) return;
    }
    // Sent to the same bound texture, so these levels replace whatever the compressed attempt
    // left.
    gluBuild2DMipmaps(GL_TEXTURE_2D, bAlpha ? GL_RGBA : GL_RGB, nWidth, nHeight, nSource, GL_UNSIGNED_BYTE, pPixels);
    ClearGLErrors();
}

bool CGLRenderer::LoadTexture(const char* pszPath, int nTextureID, const char* pszAlphaPath, bool bMustExist)
{
    const bool bWithAlpha = pszAlphaPath != nullptr && *pszAlphaPath != '\0';
    CMyImage picture;
    HRESULT hr = E_FAIL;
    if (pszPath != nullptr) hr = bWithAlpha ? picture.LoadBmp(pszPath, pszAlphaPath) : picture.LoadBmp(pszPath);
    const bool bLoaded = SUCCEEDED(hr) && !picture.IsEmpty();
    if (!bLoaded) {
        // Returns before the id is touched, so a texture loaded under it earlier stays. Otherwise
        // a 32 x 32 picture stands in, and the caller still gets false.
        if (bMustExist) return false;
        picture.Create(32, 32, 32 * 3, IMAGE_FORMAT_BGR24);
        if (bWithAlpha)
            LOG_Write(LOG_LEVEL_WARNING, "Unable to load specified texture: (%s,%s)\n", pszPath ? pszPath : "",
                      pszAlphaPath);
        else
            LOG_Write(LOG_LEVEL_WARNING, "Unable to load specified texture: (%s)\n", pszPath ? pszPath : "");
    }
    UploadTexture(picture, nTextureID);
    return bLoaded;
}

HRESULT CGLRenderer::UploadTexture(const CMyImage& picture, int nTextureID)
{
    if (!HasContext() || picture.IsEmpty()) return E_FAIL;
    // Must come before NewTextureName, which deletes the key's old name outright: an old name that
    // is a billboard page may still serve other tiles, and only ForgetTextureId counts them.
    ForgetTextureId(nTextureID);
    const uint32_t nName = NewTextureName(m_textureNames, uint32_t(nTextureID));
    const int nWidth = GLR_TextureSide(picture.GetWidth());
    const int nHeight = GLR_TextureSide(picture.GetHeight());
    if (nWidth > GetTextureSideLimit() || nHeight > GetTextureSideLimit()) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Texture %d: a picture of %d x %d is too large for a texture\n", nTextureID,
                  picture.GetWidth(), picture.GetHeight());
        return E_INVALIDARG;
    }
    CMyImage converted;
    const bool bConvert = !BlittableSource(picture.GetFormat());
    if (bConvert) converted = ToBgra32(picture);
    const CMyImage& source = bConvert ? converted : picture;
    // Alpha comes from 32-bit pictures (and those converted to them) or from the colour key.
    const bool bAlpha = source.GetFormat() == IMAGE_FORMAT_BGRA32 || source.UsesColourKey();
    // A 32-bit source carries its transparency in its alpha and is copied as it is; the key style
    // is for sources whose transparency is only a key colour.
    const int nStyle = source.GetFormat() == IMAGE_FORMAT_BGRA32 || !bAlpha ? DRAW_STYLE_COPY : DRAW_STYLE_COLOUR_KEY;
    CMyImage texture;
    if (!ScaleToTexture(source, bAlpha, nStyle, nWidth, nHeight, texture)) return E_FAIL;
    // Every level of an opaque picture is opaque, halved, filtered or compressed.
    if (!bAlpha || AllOpaque(texture)) m_opaqueTextureNames.insert(nName);

    if (m_bFullSizeTextures) {
        BuildMipmaps(texture.GetPixels(), nWidth, nHeight, bAlpha);
        return S_OK;
    }
    // A picture of 100 x 60 was scaled to 128 x 64 and is sent as 64 x 32. The side limit was
    // tested on the size before halving.
    const int nHalfWidth = std::max(1, nWidth / 2);
    const int nHalfHeight = std::max(1, nHeight / 2);
    const GLenum nFormat = bAlpha ? GL_BGRA : GL_BGR;
    std::vector<uint8_t> half(size_t(nHalfWidth) * size_t(nHalfHeight) * (bAlpha ? 4 : 3), 0);
    gluScaleImage(nFormat, nWidth, nHeight, GL_UNSIGNED_BYTE, texture.GetPixels(), nHalfWidth, nHalfHeight,
                  GL_UNSIGNED_BYTE, half.data());
    BuildMipmaps(half.data(), nHalfWidth, nHalfHeight, bAlpha);
    return S_OK;
}

uint32_t CGLRenderer::CreateImageSetTexture(const CDDImageSet* pSet, const CDDDialog* pDialog, bool bBackground)
{
    const CMyImage* pPicture = pSet != nullptr ? pSet->GetImage() : nullptr;
    if (!HasContext() || pPicture == nullptr || pPicture->IsEmpty()) return 0;
    uint32_t nName = 0;
    if (bBackground) {
        const auto it = m_dialogBackgroundTextures.find(pDialog);
        // Done here rather than through NewTextureName because this map is keyed by the dialog's
        // pointer, not by a number.
        if (it != m_dialogBackgroundTextures.end()) DeleteTextureName(it->second);
        GLuint nNew = 0;
        glGenTextures(1, &nNew);
        nName = nNew;
        m_dialogBackgroundTextures[pDialog] = nName;
        SetTightPixelStore();
        BindTexture(nName);
    } else {
        nName = NewTextureName(*GetDialogTextureMap(pDialog, true), uint32_t(pSet->GetID()));
    }

    std::vector<uint8_t> copy;
    // A 32-bit picture goes to GLU at its own size, and GLU does the scaling to powers of two. The
    // half-size setting is not consulted for image sets, whatever their format.
    if (pPicture->GetFormat() == IMAGE_FORMAT_BGRA32) {
        if (AllOpaque(*pPicture)) m_opaqueTextureNames.insert(nName);
        BuildMipmaps(TightRows(*pPicture, copy), pPicture->GetWidth(), pPicture->GetHeight(), true);
        return nName;
    }
    const int nWidth = GLR_TextureSide(pPicture->GetWidth());
    const int nHeight = GLR_TextureSide(pPicture->GetHeight());
    if (nWidth > GetTextureSideLimit() || nHeight > GetTextureSideLimit()) return nName;
    CMyImage converted;
    const bool bConvert = !BlittableSource(pPicture->GetFormat());
    if (bConvert) converted = ToBgra32(*pPicture);
    const CMyImage& source = bConvert ? converted : *pPicture;
    // A converted picture already has its transparency in the alpha byte, so the set's key is used
    // only on pictures drawn in their own format.
    const int nStyle = !bConvert && pSet->UsesColourKey() ? DRAW_STYLE_COLOUR_KEY : DRAW_STYLE_COPY;
    CMyImage texture;
    if (ScaleToTexture(source, true, nStyle, nWidth, nHeight, texture)) {
        if (AllOpaque(texture)) m_opaqueTextureNames.insert(nName);
        BuildMipmaps(texture.GetPixels(), nWidth, nHeight, true);
    }
    return nName;
}

bool CGLRenderer::LoadBorderedTexture(const char* pszPath, int nTextureID)
{
    if (!HasContext()) return false;
    ForgetTextureId(nTextureID);
    NewTextureName(m_textureNames, uint32_t(nTextureID));
    CMyImage picture;
    if (pszPath == nullptr || FAILED(picture.LoadBmp(pszPath)) || picture.IsEmpty()) return false;
    const int nWidth = GLR_TextureSide(picture.GetWidth());
    const int nHeight = GLR_TextureSide(picture.GetHeight());
    if (nWidth > GetTextureSideLimit() || nHeight > GetTextureSideLimit()) return false;
    CMyImage converted;
    const bool bConvert = !BlittableSource(picture.GetFormat());
    if (bConvert) converted = ToBgra32(picture);
    CMyImage full;
    if (!ScaleToTexture(bConvert ? converted : picture, true, DRAW_STYLE_COPY, nWidth, nHeight, full)) return false;

    int w = nWidth;
    int h = nHeight;
    if (!m_bFullSizeTextures) {
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
    }
    GLint nInternal = m_bCompressionOff || !m_bHasS3TC ? GL_RGBA : GLint(COMPRESSED_RGBA_DXT3);
    std::vector<uint8_t> level;
    for (int nLevel = 0;; ++nLevel) {
        level.assign(size_t(w) * size_t(h) * 4, 0);
        // Each level is scaled from the full picture, not from the level before, whose cleared
        // border would spread inwards. GLU's own mipmap builder gives no chance to clear the
        // border of every level.
        gluScaleImage(GL_BGRA, nWidth, nHeight, GL_UNSIGNED_BYTE, full.GetPixels(), w, h, GL_UNSIGNED_BYTE,
                      level.data());
        ClearBorderAlpha(level, w, h);
        ClearGLErrors();
        glTexImage2D(GL_TEXTURE_2D, nLevel, nInternal, w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE, level.data());
        // A level the driver would not compress is sent plain, and so is every level after it.
        if (nLevel == 0 && nInternal != GL_RGBA && !CompressedUploadWorked()) {
            nInternal = GL_RGBA;
            glTexImage2D(GL_TEXTURE_2D, nLevel, nInternal, w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE, level.data());
        }
        // Mipmap filtering needs the chain complete down to 1 x 1. The shorter side waits at 1 for
        // the longer: 8 x 2, 4 x 1, 2 x 1, 1 x 1.
        if (w == 1 && h == 1) break;
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
    }
    return true;
}

CUIntMap* CGLRenderer::GetDialogTextureMap(const CDDDialog* pDialog, bool bCreate)
{
    // No dialog means the scene's map, so null comes back only for a dialog without a map when
    // bCreate is false.
    if (pDialog == nullptr) return &m_sceneTextureMap;
    const auto it = m_dialogTextureMaps.find(pDialog);
    if (it != m_dialogTextureMaps.end()) return &it->second;
    if (!bCreate) return nullptr;
    return &m_dialogTextureMaps[pDialog];
}

void CGLRenderer::ReleaseDialogResources(CDDDialog* pDialog)
{
    const bool bContext = HasContext();
    // Null here means all dialogs, unlike in GetDialogTextureMap; the scene's map is left alone.
    // Names are deleted before their maps are emptied, since nothing else lists them.
    if (pDialog == nullptr) {
        if (bContext) {
            for (const auto& [pOwner, map] : m_dialogTextureMaps) DeleteTexturesOf(map);
            for (const auto& [pOwner, nName] : m_dialogBackgroundTextures) DeleteTextureName(nName);
        }
        m_dialogTextureMaps.clear();
        m_dialogBackgroundTextures.clear();
        return;
    }
    const auto itMap = m_dialogTextureMaps.find(pDialog);
    if (itMap != m_dialogTextureMaps.end()) {
        if (bContext) DeleteTexturesOf(itMap->second);
        m_dialogTextureMaps.erase(itMap);
    }
    const auto itBackground = m_dialogBackgroundTextures.find(pDialog);
    if (itBackground != m_dialogBackgroundTextures.end()) {
        if (bContext) DeleteTextureName(itBackground->second);
        m_dialogBackgroundTextures.erase(itBackground);
    }
}

void CGLRenderer::ReleaseTextures(bool bAlsoDialogs)
{
    const bool bContext = HasContext();
    // A page named by several tiles is deleted once.
    if (bContext) {
        // Pages are left to the loop over m_billboardPageRefs, which holds each page's name once,
        // however many tiles share it.
        for (const auto& [nKey, nName] : m_textureNames)
            if (!m_billboardPageRefs.contains(uint32_t(nName))) DeleteTextureName(uint32_t(nName));
        for (const auto& [nName, nTiles] : m_billboardPageRefs) DeleteTextureName(nName);
    }
    m_textureNames.Clear();
    m_billboardPageOfTile.clear();
    m_billboardDrawnParts.clear();
    m_billboardPageRefs.clear();
    if (bAlsoDialogs) ReleaseDialogResources(nullptr);
    // Only the lists this map holds: names between them may belong to someone else.
    if (bContext) {
        for (const auto& [nObject, nList] : m_displayLists) glDeleteLists(GLuint(nList), 1);
    }
    m_displayLists.Clear();
}
