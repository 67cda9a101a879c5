// CDDScene: the render list, hit test, removals and dialog of a scene.
#include "Engine/DDScene.h"

#include <algorithm>
#include <atomic>

#include "Engine/DDDialog.h"
#include "Math/IntList.h"
#include "Platform/Cursor.h"
#include "System/Log.h"

namespace {

// Whether the id lies in one of the inclusive (low, high) pairs; a trailing odd element is ignored.
bool IsExcluded(int nID, const CIntList* pExcluded)
{
    // No list means that nothing is excluded.
    if (!pExcluded) return false;
    auto it = pExcluded->begin();
    // Halving the size counts whole pairs only: {10, 20, 35} gives one pair, so ids 10 to 20 are
    // excluded and 35 is never read.
    for (size_t nPairs = pExcluded->size() / 2; nPairs > 0; --nPairs) {
        const int nLow = *it++;
        const int nHigh = *it++;
        if (nID >= nLow && nID <= nHigh) return true;
    }
    return false;
}

} // namespace

CDDScene::CDDScene(int nSceneType) : m_nSceneType(nSceneType)
{
    // Relaxed order is enough, because the counter only has to give out distinct numbers and
    // guards no other data.
    static std::atomic<uint64_t> s_nNextSerial{1};
    m_nSerial = s_nNextSerial.fetch_add(1, std::memory_order_relaxed);
}

// Sprites are cleared before the image sets because they are built on plain pointers to those
// sets. The button list does not own its entries, so it is emptied only after the loop that reads
// them. The shapes go afterwards, with the members themselves.
CDDScene::~CDDScene()
{
    m_pDialog.reset();
    m_pTooltip = nullptr;
    for (CDDCmb* pButton : m_buttons) m_sprites.Remove(pButton);
    m_buttons.Clear();
    m_sprites.Clear();
    m_imageSets.Clear();
    m_textBlocks.Clear();
}

void CDDScene::PrepareForRendering()
{
    BuildRenderList();
}

bool CDDScene::ShouldList(const CDDRenderObject& object) const
{
    return !object.IsHidden();
}

void CDDScene::BuildRenderList()
{
    m_renderList.clear();
    const std::vector<CDDSprite*>& shown = m_sprites.ShownInOrder();
    for (size_t i = 0; i < shown.size(); ++i) {
        // The bound keeps the look-ahead inside the vector: with 20 sprites, only indices 0 to 3
        // prefetch (16 to 19).
        if (i + RENDER_PREFETCH_AHEAD < shown.size()) __builtin_prefetch(shown[i + RENDER_PREFETCH_AHEAD]);
        AddToRenderList(shown[i]);
    }
    // A tooltip from MakeTooltip belongs to its sprite and is not in m_sprites, so it is added
    // separately; ShouldList still drops it while it is hidden.
    if (m_pTooltip) AddToRenderList(m_pTooltip);
    for (const auto& [nID, pBlock] : m_textBlocks) AddToRenderList(pBlock.get());
    for (const auto& pLine : m_lines) AddToRenderList(pLine.get());
    for (const auto& pRect : m_rectangles) AddToRenderList(pRect.get());
    for (const auto& pPolygon : m_polygons) AddToRenderList(pPolygon.get());
    // The order of the calls above does not settle what is drawn on top; this sort does.
    SortRenderList();
}

void CDDScene::SortRenderList()
{
    m_drawOrder.Sort(m_renderList);
}

CDDSprite* CDDScene::GetSpriteAtPoint(const CPt2i& pt, bool bIgnoreTransparency, const CIntList* pExcluded)
{
    LOG_Write(LOG_LEVEL_TRACE, "CDDStaticScene::GetSpriteAtPoint(%d, %d, %s)\n", pt.x, pt.y,
              bIgnoreTransparency ? "true" : "false");
    // The same point serves field and other sprites here, so the field flag makes no difference to
    // this test.
    return HitTest(pt, pt, bIgnoreTransparency, pExcluded);
}

CDDSprite* CDDScene::HitTest(const CPt2i& pt, const CPt2i& fieldPt, bool bIgnoreTransparency,
                             const CIntList* pExcluded) const
{
    CDDSprite* pResult = nullptr;
    const std::vector<CDDSprite*>& shown = m_sprites.ShownInOrder();
    for (size_t i = 0; i < shown.size(); ++i) {
        if (i + RENDER_PREFETCH_AHEAD < shown.size()) __builtin_prefetch(shown[i + RENDER_PREFETCH_AHEAD]);
        CDDSprite* pSprite = shown[i];
        // Skipping an excluded sprite lets the hit fall through to one beneath it.
        if (pSprite->IsHidden() || IsExcluded(pSprite->GetID(), pExcluded)) continue;
        const CPt2i& tested = pSprite->HasFlags(RENDER_FLAG_FIELD) ? fieldPt : pt;
        if (!pSprite->ContainsPoint(tested, bIgnoreTransparency)) continue;
        // The sprite drawn last wins: of two hits on layers 5 and 9, the one on 9 is kept. On a
        // full tie the one found first stays.
        if (!pResult || CDDRenderObject::DrawsBefore(pResult, pSprite)) pResult = pSprite;
    }
    return pResult;
}

// Must run while the sprite is still alive, since its flags and tooltip are read. The cast relies
// on the button flag being set only on CDDCmb objects.
void CDDScene::ForgetSprite(const CDDSprite* pSprite)
{
    if (m_pTooltip && (m_pTooltip == pSprite || m_pTooltip == pSprite->GetTooltip())) m_pTooltip = nullptr;
    if (pSprite->HasFlags(RENDER_FLAG_BUTTON)) m_buttons.Remove(static_cast<const CDDCmb*>(pSprite));
}

std::unique_ptr<CDDSprite> CDDScene::DeleteSprite(int nID, bool bDestroy)
{
    LOG_Write(LOG_LEVEL_TRACE, "CDDScene::DeleteSprite\n");
    std::unique_ptr<CDDSprite> pSprite = m_sprites.RemoveByID(nID);
    if (!pSprite) return nullptr;
    ForgetSprite(pSprite.get());
    // The loop walks a copy, so it does not depend on the parent's own list while the recursive
    // calls destroy its members.
    const std::vector<CDDSprite*> children(pSprite->GetChildren().begin(), pSprite->GetChildren().end());
    // Deletion goes by id, so the map must hold this very child under it; otherwise another sprite
    // with the same id would be deleted.
    for (CDDSprite* pChild : children)
        if (m_sprites.Find(pChild->GetID()) == pChild) DeleteSprite(pChild->GetID(), true);
    if (bDestroy) return nullptr;
    return pSprite;
}

std::unique_ptr<CTextBlock> CDDScene::DeleteText(int nID, bool bDestroy)
{
    std::unique_ptr<CTextBlock> pBlock = m_textBlocks.Remove(nID);
    // With bDestroy set the result is null whether or not the id was found.
    if (bDestroy) return nullptr;
    return pBlock;
}

std::unique_ptr<CDDImageSet> CDDScene::DeleteImageSet(int nID, bool bDestroy)
{
    std::unique_ptr<CDDImageSet> pSet = m_imageSets.RemoveByID(nID);
    if (bDestroy) return nullptr;
    return pSet;
}

std::unique_ptr<CDDLine> CDDScene::DeleteLine(int nID, bool bDestroy)
{
    // Ids are not checked for duplicates when lines are added; only the first match is removed.
    auto it = std::find_if(m_lines.begin(), m_lines.end(), [nID](const auto& p) { return p->GetID() == nID; });
    if (it == m_lines.end()) return nullptr;
    // Ownership is taken before the erase, which would otherwise destroy the line.
    std::unique_ptr<CDDLine> pLine = std::move(*it);
    m_lines.erase(it);
    if (bDestroy) return nullptr;
    return pLine;
}

void CDDScene::SetDialog(std::unique_ptr<CDDDialog> pDialog)
{
    if (m_pDialog) LOG_Write(LOG_LEVEL_WARNING, "CDDScene::SetDialog - a dialog is open already; it is closed\n");
    // The assignment destroys a dialog that is still open; passing null just closes it.
    m_pDialog = std::move(pDialog);
}

std::unique_ptr<CDDDialog> CDDScene::ClearDialog()
{
    // The move leaves the member null, so GetDialog reports no dialog from here on.
    return std::move(m_pDialog);
}

void CDDScene::ShowCursor(bool bShow)
{
    // If each call moves the count by one, as with ShowCursor on Windows, showing from -3 takes
    // three calls (-2, -1, 0) and hiding from 1 takes two (0, -1). At least one call is made
    // either way.
    if (bShow) {
        while (PLAT_ShowCursor(true) < 0) {
        }
    } else {
        while (PLAT_ShowCursor(false) >= 0) {
        }
    }
}
