// CMaterial: the drawing material of a mesh group, a mesh object or a billboard instance.
#pragma once

class CFile;

class CMaterial {
public:
    // The record's tag.
    static constexpr int RECORD_TAG = 32;

    CMaterial() { Reset(); }

    // White ambient and diffuse, black specular and emission, no texture, linear filters, clamp.
    void Reset();

    // Tag 32, then ambient, diffuse, specular (4 floats each), shininess, emission and colour
    // factor. The tint byte, the filter and wrap codes and the texture id are not stored.
    bool Read(CFile& file);
    bool Write(CFile& file) const;

    bool operator==(const CMaterial& other) const = default;

    // The tint and its factors first: a frame's passes tint billboard instances without reaching the rest.
    bool m_bTint;               // billboards: colours multiplied by the colour factor
    float m_afColourFactor[4];  // the colour faces are drawn with; billboards: tint factors
    float m_afAmbient[4];       // RGBA
    float m_afDiffuse[4];
    float m_afSpecular[4];
    float m_fShininess;
    float m_afEmission[4];      // animated by CMeshObject::Blink
    int m_nMagFilter;           // 0 nearest, 1 linear
    int m_nMinFilter;           // the renderer's minification filter code
    int m_nWrap;                // 0 repeat, 1 clamp to edge, other values clamp
    int m_nTextureId;           // -1: none
};
