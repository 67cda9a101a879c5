// CGLRenderer: the OpenGL back end of the renderer: its window and context, presentation of the
// composed 2D frame, and every texture (by id, per dialog, per scene) with the display lists.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "DataStructures/UIntMap.h"
#include "Engine/Renderer.h"
#include "Engine3D/Material.h"
#include "Math/FloatRect.h"
#include "Math/Rect.h"
#include "Math/Vec3f.h"
#include "Platform/Window.h"
#include "Platform/WindowMessages.h"

class C3DScene;
class C3DScrollScene;
class CBillboard;
class CBillboardInst;
class CDDDialog;
class CDDImageSet;
class CDDLine;
class CDDPolygon;
class CDDRectangle;
class CDDRenderObject;
class CDDSprite;
class CMeshObject;
class CMyImage;
class CPlane3f;
class CPlatWindow;
class CTextBlock;
class CPt2i;

class CGLRenderer : public CRenderer {
public:
    CGLRenderer();
    // Releases the image buffer; the maps go without deleting GL objects (the context goes with the
    // window).
    ~CGLRenderer() override;

    // Leaves full screen, deletes the context and the window. Every texture and display list dies
    // with the context, so their bookkeeping is forgotten too. Harmless when nothing is open.
    void Close() override;
    // Opens the window of the size with its context: full screen in the best display mode of a
    // depth of the list when asked and such a mode exists, else a window (depth 24). Needs
    // CreateAppWindow first.
    HRESULT Init(const CIntList* pDepths, int nWidth, int nHeight, bool bFullScreen) override;
    HRESULT RestoreSurfaces() override { return S_OK; }
    // Remembers the window's title and checks that a display exists to open it on; Init makes the
    // window (it is made together with its context).
    HRESULT CreateAppWindow(const char* pszTitle, bool bFullScreen) override;
    // Opens the display again with that one depth (closing and re-opening the window).
    HRESULT ChangeColourDepthDisplayMode(int nBitsPerPixel, bool bRecreate) override;
    int GetColourDepth() const override;
    HRESULT SetPalette(const uint32_t*, bool) override { return S_OK; }
    // DrawFrame, then shows the frame. A generic software OpenGL draws each pixel on the processor: there a 2D frame
    // goes straight into the front buffer instead, so that the frames after it need draw only their changed parts.
    HRESULT Present() override;
    // Draws the image buffer into the back buffer when the frame was 2D (the first half of Present).
    HRESULT DrawFrame();
    // False for a generic software OpenGL.
    bool IsHardwareAccelerated() const override;
    // Into the image buffer on 2D frames; over a 3D frame straight into the frame buffer.
    int DrawGlyph(const CGameFont* pFont, int x, int y, char16_t ch) override;
    // Deletes the textures of the dialog (null: of every dialog).
    void ReleaseDialogResources(CDDDialog* pDialog) override;
    using CRenderer::Render;
    // Scene types 0 and 1 are composed in software; 2 and 3 are drawn natively unless a full-screen
    // dialog covers them.
    HRESULT Render(CDDScene* pScene) override;
    bool Supports3D() const override { return true; }
    // Ends every software composition: the frame is the image buffer, drawn out at Present (also
    // when a static or scroll scene was rendered through the base's own overloads).
    HRESULT DrawImageBuffer() override
    {
        m_bImageBufferShown = true;
        return S_OK;
    }
    HRESULT FadePalette(uint32_t, float) override { return S_OK; }
    // Clears the colour and depth buffers to black (the colour is not used).
    HRESULT Clear(uint32_t nColour) override;

    // Loads a picture (with an alpha picture when pszAlphaPath is not empty) into the texture id.
    // A picture that fails to load gives false; without bMustExist the id still gets a black
    // texture.
    bool LoadTexture(const char* pszPath, int nTextureID, const char* pszAlphaPath, bool bMustExist) override;
    // Uploads the picture, scaled to power-of-two sides, under the texture id (replacing and
    // deleting the texture the id had).
    HRESULT UploadTexture(const CMyImage& picture, int nTextureID);
    // A texture whose every mipmap level has a transparent one-pixel border.
    bool LoadBorderedTexture(const char* pszPath, int nTextureID);
    // The texture of an image set, kept in the dialog's map (the scene's for a null dialog) or as the
    // dialog's background texture. Returns the texture name (0 when it could not be made).
    uint32_t CreateImageSetTexture(const CDDImageSet* pSet, const CDDDialog* pDialog, bool bBackground);
    // The image-set map of the dialog, made when missing and bCreate is set; the scene's map for a
    // null dialog.
    CUIntMap* GetDialogTextureMap(const CDDDialog* pDialog, bool bCreate);
    // Deletes the textures loaded by id (and with bAlsoDialogs the dialogs' textures) and every
    // display list of the map. The scene's map stays.
    void ReleaseTextures(bool bAlsoDialogs);
    // The texture name under an id; false when the id has none.
    bool GetTextureName(int nTextureID, uint32_t& nName) const;
    // Binds the name unless it is bound already.
    void BindTexture(uint32_t nName);
    uint32_t GetBoundTexture() const { return m_nBoundTexture; }

    // The fixed-function state of a 2D frame.
    void Reset2DState();
    // The fixed-function state of a 3D battle: black clear, back faces culled, the whole viewport.
    void Setup3DState();
    // The world point under a screen point (y down) at depth 0 (near plane) to 1 (far plane), seen
    // through the scene's camera with this renderer's projection.
    CVec3f Unproject(const C3DScene* pScene, int x, int y, double dDepth) const;
    // The GL minification filter of a material's code (0 to 5); -1 for another code.
    static int GetMinFilter(int nCode);
    // The sheet's tiles cut from the picture and packed onto shared texture pages (up to
    // BILLBOARD_PAGE_SIDE a side, transparent gutters between tiles); each tile's id names its page and
    // its texture rectangle becomes the part of the page it fills. False without a context or with an
    // empty picture.
    bool CreateBillboardTextures(CBillboard* pSheet, const CMyImage& picture);

    // Option flags, written from the options record.
    void SetCompressionOff(bool bOff) { m_bCompressionOff = bOff; }
    void SetFullSizeTextures(bool bFull) { m_bFullSizeTextures = bFull; }
    void SetFogOn(bool bOn) { m_bFogOn = bOn; }
    void SetAnisotropicOn(bool bOn) { m_bAnisotropicOn = bOn; }
    // Billboards sorted by the camera's heading: each batch draws its instances back to front; off, in the
    // scene's texture order.
    void SetBillboardSortByHeading(bool bOn) { m_bBillboardSortByHeading = bOn; }
    void SetDisplayListsOn(bool bOn) { m_bDisplayListsOn = bOn; }
    void SetLightingOn(bool bOn) { m_bLightingOn = bOn; }
    // Mesh objects without display lists drawn in batches by texture and drawing state, and overlay sprites of
    // two pictures in one draw; off, meshes one by one and a draw per picture.
    void SetSharedDrawsOn(bool bOn) { m_bSharedDrawsOn = bOn; }
    bool IsCompressionOff() const { return m_bCompressionOff; }
    bool IsFullSizeTextures() const { return m_bFullSizeTextures; }
    bool IsFogOn() const { return m_bFogOn; }
    bool IsAnisotropicOn() const { return m_bAnisotropicOn; }
    // The anisotropy mesh and billboard textures are drawn with (GLR_AnisotropyDegree; 1 before Init).
    float GetAnisotropyDegree() const;
    bool IsBillboardSortByHeading() const { return m_bBillboardSortByHeading; }
    bool IsImageBufferShown() const { return m_bImageBufferShown; }
    // The vertical field of view of the 3D projection, in degrees.
    double GetFieldOfView() const override { return m_dFieldOfView; }
    // Milliseconds spent drawing the last 3D scene.
    int GetFrameTime() const { return m_nFrameTime; }
    // The draws (begin/end pairs, array draws and display-list calls) of the last 3D frame, and of
    // those the billboards' (one per texture page and drawing state, whatever the number of instances).
    int GetDrawCallCount() const { return m_nDrawCalls; }
    int GetBillboardDrawCallCount() const { return m_nBillboardDrawCalls; }
    // The texture id of each mesh draw of the last 3D frame (-1 untextured), in the order drawn.
    std::span<const int> GetMeshDrawTextureIds() const { return m_meshDrawTextureIds; }

    // The window (null before Init or after Close) and its handle for the message layer.
    CPlatWindow* GetWindow() const { return m_pWindow.get(); }
    WINDOW_HANDLE GetWindowHandle() const;
    // Whether the context compresses textures (S3TC); false makes every upload plain.
    bool HasTextureCompression() const { return m_bHasS3TC; }
    // Mesh object id -> display-list name; only names in this map are ever deleted.
    CUIntMap& GetDisplayLists() { return m_displayLists; }

protected:
    // A 2D frame is the image buffer alone (the pointer is the system's).
    bool IsFrameInImageBuffer() const override { return m_bImageBufferShown; }
    // A 3D frame is drawn into the window, not the image buffer: it is the copy Present kept of the frame it showed
    // last, read from the back buffer before the swap (the front buffer of a window may read back black). The first
    // call asks Present to keep the next frames and saves nothing (E_FAIL).
    HRESULT SaveImageBuffer(const char* pszPath) override;
    void WaitForFrameSlot() override;
    // Into the front buffer where it holds the 2D frame presented last (GLRendererFrontFrames.cpp); else Present.
    HRESULT PresentChanged(std::span<const CRect> changed) override;
    bool HasContext() const;
    // The native 3D pass: meshes, billboards, then the 2D overlay.
    HRESULT Render3DScene(CDDScene* pScene);

    int m_nFrameTime = 0;
    bool m_bCompressionOff = false;
    bool m_bDisplayListsOn = true;
    bool m_bFullSizeTextures = true;
    bool m_bFogOn = true;
    bool m_bAnisotropicOn = true;
    bool m_bLightingOn = true;
    bool m_bBillboardSortByHeading = true;
    bool m_bMeshTexturesOn = true;
    bool m_bMeshesOn = true;
    bool m_bSharedDrawsOn = true;
    // Whether the frame's overlay runs go in pairs (shared draws on and a second texture unit).
    bool m_bSpritePairsOn = false;
    double m_dViewHeight = 0.0;
    bool m_bPerspective = true;
    bool m_bImageBufferShown = false;
    double m_dFieldOfView = 45.0;
    // The 3D frame shown last, rows from the top (BGR), kept while frames are being saved.
    std::vector<uint8_t> m_shownPixels;
    bool m_bShownPixelsKept = false;
    bool m_bKeepShownPixels = false;

private:
    HRESULT OpenWindow(const CIntList* pDepths, int nWidth, int nHeight, bool bFullScreen, int& nDepth);
    bool TryFullScreen(int nWidth, int nHeight, int nBits, int nRefresh);
    void ReadContextLimits();
    void SetDisplayFormatFromDepth(int nDepth);
    void ForgetTextures();
    // Draws the parts of the image buffer into the front buffer, through the frame texture, and flushes; E_FAIL
    // when the buffer or the texture cannot be had.
    HRESULT DrawPartsIntoFront(std::span<const CRect> parts);
    // Puts the parts of the image buffer straight into the window (the window holds the frame before them); false,
    // having shown nothing, where the window system takes no such pictures.
    bool PutPartsIntoWindow(std::span<const CRect> parts);
    bool MakeFrameTexture(int nWidth, int nHeight);

    // Texture helpers.
    static constexpr int BILLBOARD_PAGE_SIDE = 2048;
    static constexpr int BILLBOARD_PAGE_GUTTER = 4;
    // The texels kept round a billboard tile's drawn texels, which its linear filtering reaches.
    static constexpr int BILLBOARD_DRAWN_MARGIN = 1;
    // Drops the id's texture; a billboard page goes only with the last tile that names it.
    void ForgetTextureId(int nId);
    // The texture name a billboard tile is drawn from (its page, else its own texture); 0 when none.
    uint32_t BillboardTextureName(int nTile);
    // The part of a billboard tile its quad is drawn over, as fractions of the tile (x from the left, y from the
    // picture's top row): the whole tile unless its page was cut with transparent edges.
    const CFloatRect& BillboardDrawnPart(int nTile) const;
    uint32_t NewTextureName(CUIntMap& map, uint32_t nKey);
    void DeleteTextureName(uint32_t nName);
    void DeleteTexturesOf(const CUIntMap& map);
    void BuildMipmaps(const uint8_t* pPixels, int nWidth, int nHeight, bool bAlpha);
    bool CompressedUploadWorked();
    int GetTextureSideLimit() const;

    // The 3D pass (GLRenderer3D.cpp) and its 2D overlay (GLRendererOverlay.cpp).
    void ExtractFrustum(CPlane3f planes[6]) const;
    void SetLights(const C3DScene& scene, bool bBillboards);
    void SetFog(const C3DScene& scene);
    void DrawMeshObject(const CMeshObject& object);
    static void SetMeshMaterial(const CMaterial& material);
    void CountMeshDraw(int nTextureId);
    // Mesh objects drawn without display lists (GLRendererMeshBatches.cpp): each group of an opaque object is
    // queued (false: the object is not batched and is drawn on its own), and the queued groups are drawn by
    // texture and drawing state, their corners placed in the world on the CPU.
    bool QueueMeshObject(const CMeshObject& object);
    void DrawMeshBatches();
    void SetTextureParameters(int nMagFilter, int nMinFilter, int nWrap);
    // The visible billboards in batches (GLRendererBillboards.cpp): grouped by sort group, texture
    // page and drawing state, each group's quads placed on the CPU and drawn at once.
    void DrawBillboards(std::span<CBillboardInst* const> instances, float fHeading);
    void BatchBillboards(std::span<CBillboardInst* const> instances, float fHeading);
    void DrawBillboardBatch(const CBillboardInst& first, uint32_t nTexture, size_t nFirstVertex, size_t nVertexCount);
    void RenderOrthoInnerLoop(C3DScene& scene);
    void RenderObject(CDDRenderObject* pObject, const CDDDialog* pDialog);
    void DrawTextBlockDirect(CTextBlock* pBlock);
    void DrawLineObject(const CDDLine* pLine);
    void DrawRectObject(const CDDRectangle* pRect);
    void DrawPolygonObject(const CDDPolygon* pPolygon);
    void DrawSpriteQuad(CDDSprite* pSprite, const CDDDialog* pDialog, float fAngle, const CPt2i& origin);
    // The texture name of a sprite's picture, made on first use; 0 when the sprite has nothing to draw.
    uint32_t SpriteTexture(const CDDSprite& sprite, const CDDDialog* pDialog);
    // The sprite's two triangles as a strip of its four corners gives them, inside an open begin/end; the
    // corners less the offset, the texture coordinates those of the texture unit.
    void EmitSpriteTriangles(const CDDSprite& sprite, float fOffsetX, float fOffsetY, int nUnit = 0);
    // The draw of a run: two runs in turn share one where the context has a second texture unit.
    int SpriteRunDraw(int nRun) const;
    // Whether the gathering holds a sprite of an opaque texture drawn alike (the texture, the rectangle and the
    // picture cell) that no sprite gathered after it meets, so that drawing this one changes no pixel; else the
    // sprite (entry nEntry, on the cells given) is noted as the latest of its kind.
    bool SpriteRunHoldsTwin(const CDDSprite& sprite, uint32_t nName, int nEntry, int nLeft, int nTop, int nRight,
                            int nBottom);
    // Overlay sprites after one another, turned alike, are gathered (GLRendererSpriteRuns.cpp) and drawn in one
    // begin/end per texture; a sprite joins its texture's run ahead of sprites of other textures only where it
    // covers none of them, so that every pixel keeps the colour the list's order gives it. On a software
    // rasteriser a sprite larger than a few dots is drawn alone, never in a pair of runs.
    void AddSpriteToRun(CDDSprite* pSprite, float fAngle, const CPt2i& origin);
    void GatherSprite(CDDSprite* pSprite, float fAngle, const CPt2i& origin);
    void EndSpriteRun();
    // The cells of the occupancy grid a sprite's rectangle (and a pixel around it) touches.
    void SpriteCells(const CDDSprite& sprite, int& nLeft, int& nTop, int& nRight, int& nBottom) const;
    void RenderDialog(CDDDialog* pDialog);
    void DrawDialogBackground(CDDDialog* pDialog);
    // The mini-map's layer (GLRendererMiniMapLayer.cpp): the turned screen sprites that follow the mini-map's
    // picture in the list, inside the layer's area, drawn at their cells' size from textures whose texels are
    // wholly opaque or wholly clear, are copied into the layer up to the first other object drawn over the
    // area. Returns the picture's place in the list (-1: no layer this frame); m_miniMapLayered marks the copied.
    int FillMiniMapLayer(const C3DScrollScene& scene, float fAngle, const CPt2i& origin);
    bool CopyToMiniMapLayer(const CDDRenderObject& object);
    void DrawMiniMapLayer(float fAngle, const CPt2i& origin);
    // A texture's texels for the layer, read back once; null when they cannot be copied as drawn.
    struct SLayerPicture {
        int nWidth = 0;
        int nHeight = 0;
        bool bUsable = false;
        std::vector<uint32_t> texels;  // 0xAARRGGBB, rows from the top
    };
    const SLayerPicture* LayerPicture(uint32_t nName, const CMyImage& picture);

    std::unique_ptr<CPlatWindow> m_pWindow;
    std::string m_strTitle;
    bool m_bWindowAsked = false;
    bool m_bFullScreenAsked = false;
    int m_nDepth = 0;
    bool m_bHasS3TC = false;
    int m_nMaxTextureSide = 0;
    int m_nTextureUnits = 1;
    bool m_bAnisotropyAvailable = false;
    float m_fMaxAnisotropy = 1.0f;
    bool m_bSoftwareDriver = false;
    // A flush has the driver draw beside this thread (GLR_FlushDrawsAlongside): a frame is handed on in parts.
    bool m_bFlushDrawsAlongside = true;
    // Software drivers: the front buffer holds the 2D frame presented last, drawn there through the frame texture
    // (power-of-two sides, of the image buffer's pixels at the same places).
    bool m_bFrontHoldsFrame = false;
    // The context refused to draw into the front buffer: frames are swapped in.
    bool m_bFrontRefused = false;
    // Software drivers: the window shows the 2D frame presented last (drawn whole into the front buffer, then
    // changed in parts), so that the window system can take the next frame's changed parts straight from the
    // image buffer (CPlatWindow::PutFrameParts). Parts put there leave the front buffer behind.
    bool m_bWindowHoldsFrame = false;
    // OpenGL drew into the window since its last glFinish: the window system's pictures wait for it.
    bool m_bDrawnSinceFinish = false;
    std::vector<SPlatFramePart> m_windowParts;
    uint32_t m_nFrameTexture = 0;
    int m_nFrameTextureWidth = 0;
    int m_nFrameTextureHeight = 0;
    // A part of a 24-bit frame widened to 32-bit texels for its upload (kept so that frames allocate nothing).
    std::vector<uint32_t> m_frameTexels;
    // Dialog -> (image-set id -> texture name); dialog -> background texture name.
    std::map<const CDDDialog*, CUIntMap> m_dialogTextureMaps;
    std::map<const CDDDialog*, uint32_t> m_dialogBackgroundTextures;
    CUIntMap m_sceneTextureMap;
    CUIntMap m_displayLists;
    // The mesh revision each object's display list was compiled from: a rebuilt mesh compiles again.
    std::map<uint32_t, uint64_t> m_displayListRevisions;
    CUIntMap m_textureNames;
    // Billboard tile id -> its page's texture name, and per page name the tiles naming it.
    std::unordered_map<int, uint32_t> m_billboardPageOfTile;
    // Billboard tile id -> the part of the tile that holds its drawn texels (BillboardDrawnPart), for the tiles
    // with transparent edges.
    std::unordered_map<int, CFloatRect> m_billboardDrawnParts;
    std::unordered_map<uint32_t, int> m_billboardPageRefs;
    // The names of textures uploaded from pictures without a pixel of any transparency.
    std::unordered_set<uint32_t> m_opaqueTextureNames;
    uint32_t m_nBoundTexture = 0;
    int m_nDrawCalls = 0;
    int m_nBillboardDrawCalls = 0;
    // The gathered overlay sprites, reused frame after frame: each with its run (an index into the runs'
    // textures, in the order they began), and the occupancy grid: per cell, the gathering that last marked it
    // and the latest run drawn there.
    struct SSpriteRunEntry {
        const CDDSprite* pSprite;
        int nRun;
    };
    std::vector<SSpriteRunEntry> m_spriteRunEntries;
    std::vector<uint32_t> m_spriteRunTextures;
    std::vector<uint32_t> m_spriteCellStamps;
    std::vector<int> m_spriteCellRuns;
    // Per cell, the gathered sprite (its entry) that marked it last.
    std::vector<int> m_spriteCellEntries;
    int m_nSpriteGridColumns = 0;
    int m_nSpriteGridRows = 0;
    uint32_t m_nSpriteStamp = 1;
    // The sprites of opaque textures in the current gathering (SpriteRunHoldsTwin's table).
    struct SSpriteTwin {
        uint32_t nStamp = 0;
        int nEntry = 0;
        uint32_t key[7] = {};
    };
    std::array<SSpriteTwin, 4096> m_spriteTwins{};
    // The mini-map's layer: its screen area, its texels (0xAARRGGBB, rows from the top) and texture, the list
    // places copied into it this frame, and per texture name the texels copied from it.
    CRect m_miniMapLayerArea;
    std::vector<uint32_t> m_miniMapLayerTexels;
    uint32_t m_nMiniMapLayerTexture = 0;
    int m_nMiniMapLayerTextureWidth = 0;
    int m_nMiniMapLayerTextureHeight = 0;
    std::vector<uint8_t> m_miniMapLayered;
    // This frame's FillMiniMapLayer, made before the 3D pass draws.
    int m_nMiniMapLayerPicture = -1;
    std::unordered_map<uint32_t, SLayerPicture> m_layerPictures;
    bool m_bSpriteRunTurned = false;
    float m_fSpriteRunAngle = 0.0f;
    CPt2i m_spriteRunOrigin;

    // The billboards' batches, reused frame after frame.
    struct SBillboardEntry {
        int nGroup;
        uint32_t nTexture;  // the tile's page
        uint32_t nState;  // hash of the drawing state
        uint32_t nOrder;  // place in the scene's sort
        const CBillboardInst* pInstance;
        const CFloatRect* pDrawn;  // the part of its tile drawn (BillboardDrawnPart)
        uint32_t nKey;  // its (group, page, state) among the frame's m_billboardKeys
    };
    // A frame's distinct (group, page, state) of the billboards: how many instances have it and, once the keys
    // are ordered, where the first of them goes.
    struct SBillboardKey {
        int nGroup;
        uint32_t nTexture;
        uint32_t nState;
        uint32_t nCount;
        uint32_t nFirst;
    };
    // Orders m_billboardEntries by group, page and state, keeping the scene's order among equals.
    void OrderBillboardEntries();
    struct STexturedVertex {
        float u, v, nx, ny, nz, x, y, z;
    };
    struct SBillboardBatch {
        const CBillboardInst* pFirst;
        uint32_t nTexture;
        size_t nFirstVertex;
        size_t nVertexCount;
    };
    // The mesh groups queued for batches and the batches, reused frame after frame.
    struct SMeshBatchEntry {
        const CMeshObject* pObject;
        int nGroup;
        const CMaterial* pMaterial;  // the group's: texture, filters, wrap, colour factor
        const CMaterial* pLighting;  // the colours it is lit with
        uint32_t nTexture;  // 0: untextured
        bool bTexCoords;
        uint32_t nHash;  // of the drawing state
        uint32_t nOrder;  // place in the draw list
        float fDistance;  // squared, from the eye to the object
        bool SameState(const SMeshBatchEntry& other) const;
        uint32_t StateHash() const;
    };
    struct SMeshBatch {
        const SMeshBatchEntry* pFirst;
        size_t nFirstVertex;
        size_t nVertexCount;
    };
    size_t PlaceMeshBatchEntry(const SMeshBatchEntry& entry, STexturedVertex* pOut) const;
    std::vector<SMeshBatchEntry> m_meshBatchEntries;
    // The eye of the frame whose meshes are queued.
    CVec3f m_meshBatchEye;
    std::vector<SMeshBatch> m_meshBatches;
    std::vector<STexturedVertex> m_meshBatchVertices;
    std::vector<int> m_meshDrawTextureIds;
    std::vector<SBillboardEntry> m_billboardEntries;
    std::vector<SBillboardEntry> m_billboardOrdered;
    std::vector<SBillboardKey> m_billboardKeys;
    std::vector<uint32_t> m_billboardKeyRanks;
    // Open addressing from a key's hash to its place in m_billboardKeys plus one (0: free), a power of two long
    // and at least twice the frame's instances.
    std::vector<uint32_t> m_billboardKeySlots;
    std::vector<STexturedVertex> m_billboardVertices;
    std::vector<SBillboardBatch> m_billboardBatches;
    // The lighting colours the last batch of this frame's billboards set.
    CMaterial m_lastBillboardMaterial;
    bool m_bBillboardMaterialSet = false;
};
