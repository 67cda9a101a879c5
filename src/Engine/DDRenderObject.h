// CDDRenderObject: the base of everything a 2D scene or dialog draws (kind, state, draw-order keys).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Math/Rect.h"

class CDDSpriteMap;

// Kind and state bits of a render object.
constexpr uint32_t RENDER_FLAG_HIDDEN = 0x1;          // not drawn, never hit
constexpr uint32_t RENDER_FLAG_FIELD = 0x2;           // field object of a scrolling scene
constexpr uint32_t RENDER_FLAG_BUTTON = 0x4;
constexpr uint32_t RENDER_FLAG_MIRRORED = 0x8;
constexpr uint32_t RENDER_FLAG_SCREEN = 0x10;         // screen object of a scrolling scene
constexpr uint32_t RENDER_FLAG_TEXT = 0x20;
constexpr uint32_t RENDER_FLAG_LINE = 0x40;
constexpr uint32_t RENDER_FLAG_POLYGON = 0x80;
constexpr uint32_t RENDER_FLAG_RECTANGLE = 0x100;
constexpr uint32_t RENDER_FLAG_DISABLED = 0x200;
constexpr uint32_t RENDER_FLAG_TURNS_WITH_VIEW = 0x800;
// An object with none of these bits is a sprite.
constexpr uint32_t RENDER_FLAG_KIND_MASK =
    RENDER_FLAG_TEXT | RENDER_FLAG_LINE | RENDER_FLAG_POLYGON | RENDER_FLAG_RECTANGLE;

// Render objects lie apart in memory: a pass over a list of them asks this many places ahead for the object
// it will read, so the wait for it overlaps the work on those before it.
constexpr std::size_t RENDER_PREFETCH_AHEAD = 16;

class CDDRenderObject {
public:
    CDDRenderObject() = default;
    virtual ~CDDRenderObject() = default;

    CDDRenderObject(const CDDRenderObject&) = delete;
    CDDRenderObject& operator=(const CDDRenderObject&) = delete;

    // Flags 0, layer 0, position (0, 0), id -1, size 0, alpha factor 1.
    void Reset();

    uint32_t GetFlags() const { return m_nFlags; }
    void SetFlags(uint32_t nFlags)
    {
        const uint32_t nOld = m_nFlags;
        if (nOld == nFlags) return;
        m_nFlags = nFlags;
        NoteLookChange();
        if (m_pListOwner && ((nOld ^ nFlags) & (RENDER_FLAG_HIDDEN | RENDER_FLAG_BUTTON))) NoteListChange(nOld);
    }
    void AddFlags(uint32_t nFlags) { SetFlags(m_nFlags | nFlags); }
    void RemoveFlags(uint32_t nFlags) { SetFlags(m_nFlags & ~nFlags); }
    bool HasFlags(uint32_t nFlags) const { return (m_nFlags & nFlags) != 0; }

    int GetLayer() const { return m_nLayer; }
    void SetLayer(int nLayer) { m_nLayer = nLayer; }
    int GetX() const { return m_nX; }
    int GetY() const { return m_nY; }
    void SetPosition(int nX, int nY)
    {
        if (nX == m_nX && nY == m_nY) return;
        m_nX = nX;
        m_nY = nY;
        NoteLookChange();
    }
    int GetID() const { return m_nID; }
    void SetID(int nID) { m_nID = nID; }
    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }
    void SetWidth(int nWidth)
    {
        if (nWidth == m_nWidth) return;
        m_nWidth = nWidth;
        NoteLookChange();
    }
    void SetHeight(int nHeight)
    {
        if (nHeight == m_nHeight) return;
        m_nHeight = nHeight;
        NoteLookChange();
    }

    // (x, y, x + width, y + height), the far edges kept inside the int range.
    CRect GetRect() const;
    void GetRect(CRect& rect) const { rect = GetRect(); }

    // Used only while the disabled flag is set.
    void SetAlphaFactor(float fFactor)
    {
        if (fFactor == m_fAlphaFactor) return;
        m_fAlphaFactor = fFactor;
        NoteLookChange();
    }
    float GetAlphaFactor() const { return m_fAlphaFactor; }

    // Draw order for the standard quicksort over an array of render-object pointers: layer, then y,
    // then x, then id, all signed; negative when *a comes first.
    static int CompareDrawOrder(const void* a, const void* b);
    // The same order as a predicate for std::sort: true when a is drawn before b.
    static bool DrawsBefore(const CDDRenderObject* a, const CDDRenderObject* b);
    // A list's draw-order keys, side by side: the sort compares them without reaching into the objects.
    struct SDrawKey {
        int nLayer, nY, nX, nID;
        CDDRenderObject* pObject;
        // The object's draw rank when the key was read (CFrameSort writes only the ranks that changed).
        int nRank = -1;
    };
    // Sorts the list by DrawsBefore into exactly the order std::sort with DrawsBefore gives (the same
    // comparisons on the same sequence); the keys' vector is the caller's, kept so a frame allocates nothing.
    static void SortByDrawOrder(std::vector<CDDRenderObject*>& list, std::vector<SDrawKey>& keys);
    // Sorts a scene's render list frame after frame into the order SortByDrawOrder gives. A frame starts
    // from the order its objects were sorted into the frame before and moves only those that moved (an
    // insertion sort: a map at rest, its clouds drifting, moves few), then merges in those new to the list,
    // sorted apart; a list in which two objects tie, or in which much changed, is sorted by SortByDrawOrder.
    // Its vectors are kept, so a frame allocates nothing.
    class CFrameSort {
    public:
        void Sort(std::vector<CDDRenderObject*>& list);

    private:
        // False, the list untouched, when the list is better or only rightly sorted by SortByDrawOrder.
        bool SortFromLastOrder(std::vector<CDDRenderObject*>& list);

        std::vector<SDrawKey> m_keys;
        // The list's keys in its order, each object read once.
        std::vector<SDrawKey> m_listKeys;
        // The list as sorted the frame before; only compared with, never read through.
        std::vector<CDDRenderObject*> m_last;
        std::vector<int> m_slots;
        std::vector<std::size_t> m_fresh;
        std::vector<SDrawKey> m_freshKeys;
    };

    bool IsHidden() const { return HasFlags(RENDER_FLAG_HIDDEN); }
    bool IsSprite() const { return !HasFlags(RENDER_FLAG_KIND_MASK); }

    // The object's place among the items a renderer's composition measured last; a hint, checked against
    // that list (set by the renderer alone).
    int GetComposedAt() const { return m_nComposedAt; }
    void SetComposedAt(int nAt) { m_nComposedAt = nAt; }
    // Changes with every change of what the object's own drawing reads (its flags, place, size and alpha
    // factor, and a sprite's cell, crop, zoom, image set and label): equal stamps of one object mean it
    // draws as it did, given the same image set and picture. Stamps come from one counter for all objects, so
    // a new object does not take the stamp an earlier one had at the same address.
    uint32_t GetLook() const { return m_nLook; }

protected:
    // Copies the base fields except the alpha factor (text blocks copy from templates).
    void CopyBaseFrom(const CDDRenderObject& other);
    void NoteLookChange() { m_nLook = NextLook(); }

private:
    // The sprite map that holds the object keeps its lists of the shown sprites and of the buttons by these.
    friend class CDDSpriteMap;
    void NoteListChange(uint32_t nOldFlags);
    static uint32_t NextLook();

    uint32_t m_nFlags = 0;
    int m_nLayer = 0;
    int m_nX = 0;
    int m_nY = 0;
    int m_nID = -1;
    int m_nHeight = 0;
    int m_nWidth = 0;
    float m_fAlphaFactor = 1.0f;
    // The object's place in the render list a CFrameSort sorted last; a hint, checked against that list.
    int m_nDrawRank = -1;
    int m_nComposedAt = -1;
    // The sprite map holding the object and the id it is held under (set by the map alone).
    CDDSpriteMap* m_pListOwner = nullptr;
    int m_nListKey = 0;
    uint32_t m_nLook = NextLook();
};
