// Tests of CTextBlock and the draw order of CDDRenderObject.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "Engine/TextBlock.h"

namespace {

// Text is null in a fresh block, not an empty string, while the length still reads 0, so a caller
// must test the pointer before building a string from it. Id and font start at -1, not at 0.
TEST(TextBlockTest, NewBlockIsAnEmptyTextObject)
{
    CTextBlock block;
    EXPECT_EQ(block.GetFlags(), RENDER_FLAG_TEXT);
    EXPECT_EQ(block.GetID(), -1);
    EXPECT_EQ(block.GetFont(), -1);
    EXPECT_EQ(block.GetAlignment(), TEXT_ALIGN_LEFT);
    EXPECT_EQ(block.GetText(), nullptr);
    EXPECT_EQ(block.GetTextLength(), 0);
    EXPECT_EQ(block.GetAlphaFactor(), 1.0f);
}

TEST(TextBlockTest, CopyFromTakesEverythingButTheAlphaFactor)
{
    // Text, font, alignment, flags and id get values that a fresh block does not have, so a field
    // skipped by CopyFrom shows up below.
    CTextBlock source;
    source.SetText(u"Caf\u00E9");
    source.SetTag(u"TAG");
    source.SetFont(3);
    source.SetAlignment(TEXT_ALIGN_CENTRE);
    source.AddFlags(RENDER_FLAG_HIDDEN);
    source.SetPosition(10, 20);
    source.SetWidth(200);
    source.SetHeight(40);
    source.SetID(7);
    source.SetLayer(-5);
    source.SetAlphaFactor(0.5f);

    CTextBlock copy;
    // The copy's own 0.25 and the source's 0.5 both differ from the 1.0 expected below: CopyFrom
    // resets the factor, neither taking the source's nor keeping the old one.
    copy.SetAlphaFactor(0.25f);
    copy.CopyFrom(source);
    EXPECT_EQ(std::u16string(copy.GetText()), u"Caf\u00E9");
    EXPECT_EQ(std::u16string(copy.GetTag()), u"TAG");
    EXPECT_EQ(copy.GetFont(), 3);
    EXPECT_EQ(copy.GetAlignment(), TEXT_ALIGN_CENTRE);
    EXPECT_EQ(copy.GetFlags(), RENDER_FLAG_TEXT | RENDER_FLAG_HIDDEN);
    // Right and bottom come from position plus size: 10 + 200 = 210 and 20 + 40 = 60.
    EXPECT_EQ(copy.GetRect(), CRect(10, 20, 210, 60));
    EXPECT_EQ(copy.GetID(), 7);
    EXPECT_EQ(copy.GetLayer(), -5);
    EXPECT_EQ(copy.GetAlphaFactor(), 1.0f);

    CTextBlock empty;
    // An empty source must clear the text and tag of a filled block back to null, not leave the
    // old strings in place.
    copy.CopyFrom(empty);
    EXPECT_EQ(copy.GetText(), nullptr);
    EXPECT_EQ(copy.GetTag(), nullptr);
}

TEST(TextBlockTest, NarrowTextIsWindows1252)
{
    CTextBlock block;
    // The space ends the hex escape, which would otherwise swallow the 5. Byte 0x80 is the euro
    // sign in Windows-1252 but a control character in Latin-1, so it tells the two apart.
    block.SetText("\x80 5");
    EXPECT_EQ(std::u16string(block.GetText()), u"\u20AC 5");
    EXPECT_EQ(block.GetTextLength(), 3);
}

TEST(DDRenderObjectTest, DrawOrderIsLayerThenYThenXThenId)
{
    struct SKeys {
        int nLayer, nY, nX, nID;
    };
    // Block 1 leads by layer -5 despite its large other keys, and block 5 ends by layer 1. Within
    // layer 0, block 3 wins by y 4, block 4 by x 1, and blocks 2 and 0 differ only in id, 2 before
    // 9.
    const SKeys keys[] = {{0, 5, 5, 9}, {-5, 100, 100, 100}, {0, 5, 5, 2}, {0, 4, 50, 0}, {0, 5, 1, 50}, {1, 0, 0, 0}};
    std::vector<CTextBlock> blocks(std::size(keys));
    std::vector<const CDDRenderObject*> order;
    for (size_t i = 0; i < blocks.size(); ++i) {
        blocks[i].SetLayer(keys[i].nLayer);
        blocks[i].SetPosition(keys[i].nX, keys[i].nY);
        blocks[i].SetID(keys[i].nID);
        order.push_back(&blocks[i]);
    }
    // qsort hands the comparison the addresses of the elements, here pointers to object pointers,
    // which is why the last check passes &order[0] and not order[0].
    std::qsort(order.data(), order.size(), sizeof(order[0]), CDDRenderObject::CompareDrawOrder);
    const std::vector<const CDDRenderObject*> expected = {&blocks[1], &blocks[3], &blocks[4],
                                                          &blocks[2], &blocks[0], &blocks[5]};
    EXPECT_EQ(order, expected);
    EXPECT_EQ(CDDRenderObject::CompareDrawOrder(&order[0], &order[0]), 0);
}

// The frame's sort by keys puts a long list with many equal keys (objects that tie) in the very order the sort
// through the objects gives, so no picture changes where two objects tie.
TEST(DDRenderObjectTest, TheSortByKeysOrdersAsTheSortThroughTheObjectsTiesIncluded)
{
    // The ranges below allow 4 x 3 x 3 x 5 = 180 different key sets, so 700 blocks are bound to
    // tie.
    std::vector<CTextBlock> blocks(700);
    std::vector<CDDRenderObject*> list;
    unsigned nSeed = 12345;
    const auto next = [&nSeed](unsigned nRange) {
        nSeed = nSeed * 1103515245u + 12345u;
        // The upper bits are used because the low bits of such a generator repeat after short
        // periods. The result is centred on zero: a range of 4 gives -2 to 1, a range of 5 gives
        // -2 to 2.
        return static_cast<int>((nSeed >> 16) % nRange) - static_cast<int>(nRange / 2);
    };
    for (CTextBlock& block : blocks) {
        block.SetLayer(next(4));
        block.SetPosition(next(3), next(3));
        block.SetID(next(5));
        list.push_back(&block);
    }
    std::vector<CDDRenderObject*> expected = list;
    // std::sort is not stable: where ties end up depends on the starting order, so both sorts must
    // begin from the same list.
    std::sort(expected.begin(), expected.end(), CDDRenderObject::DrawsBefore);
    std::vector<CDDRenderObject::SDrawKey> keys;
    CDDRenderObject::SortByDrawOrder(list, keys);
    EXPECT_EQ(list, expected);
}

// The frame sort starts from the last frame's order: through frames in which a few objects move, come and
// go, all move, or tie, each frame's list is in the very order the sort through the objects gives it.
TEST(DDRenderObjectTest, TheFrameSortOrdersEveryFrameAsTheSortThroughTheObjects)
{
    std::vector<CTextBlock> blocks(600);
    unsigned nSeed = 777;
    const auto next = [&nSeed](unsigned nRange) {
        nSeed = nSeed * 1103515245u + 12345u;
        return static_cast<int>((nSeed >> 16) % nRange);
    };
    for (size_t i = 0; i < blocks.size(); ++i) {
        blocks[i].SetLayer(next(50));
        blocks[i].SetPosition(next(1000), next(1000));
        blocks[i].SetID(static_cast<int>(i));
    }
    struct SFrame {
        const char* pszName;
        int nMoved;    // blocks moved a little
        int nAbsent;   // every nAbsent-th block left out of the list (0: none)
        bool bTie;     // blocks given the same keys as others
        bool bAllMoved;
        bool bReversed;   // the list made in the other order
    };
    const SFrame frames[] = {{"first", 0, 0, false, false, false},        {"at rest", 0, 0, false, false, false},
                             {"a few moved", 5, 0, false, false, false},  {"some left", 3, 7, false, false, false},
                             {"they came back", 3, 0, false, false, false}, {"ties", 2, 0, true, false, false},
                             {"ties listed the other way", 0, 0, true, false, true},
                             {"the ties undone", 2, 0, false, false, true}, {"all moved", 0, 0, false, true, false},
                             {"at rest again", 0, 5, false, false, false}, {"a third left", 1, 3, false, false, false},
                             {"they came back tied", 0, 0, true, false, false},
                             {"a third left again", 0, 3, false, false, false},
                             {"they all came back", 4, 0, false, false, false}};
    // One sorter serves all the frames, since it carries the last order along; made inside the
    // loop, it would see every frame as a first one.
    CDDRenderObject::CFrameSort sort;
    for (const SFrame& frame : frames) {
        for (int n = 0; n < frame.nMoved; ++n) {
            CTextBlock& block = blocks[static_cast<size_t>(next(600))];
            block.SetPosition(block.GetX() + next(9) - 4, block.GetY() + next(9) - 4);
            block.SetLayer(block.GetLayer() + next(3) - 1);
        }
        if (frame.bAllMoved)
            for (CTextBlock& block : blocks) block.SetLayer(next(50));
        // Ties: the odd blocks of 11 to 199 take one block's keys.
        for (size_t i = 11; i < 200; i += 2) {
            // Ids are made unique again in each frame before any tie is set. A frame without ties
            // thus separates the blocks by id, even where layer and position still equal those of
            // block 10.
            blocks[i].SetID(static_cast<int>(i));
            if (!frame.bTie) continue;
            blocks[i].SetLayer(blocks[10].GetLayer());
            blocks[i].SetPosition(blocks[10].GetX(), blocks[10].GetY());
            blocks[i].SetID(blocks[10].GetID());
        }
        std::vector<CDDRenderObject*> list;
        // A step of 3 drops blocks 0, 3, 6 and so on, 200 of the 600.
        for (size_t i = 0; i < blocks.size(); ++i)
            if (frame.nAbsent == 0 || i % static_cast<size_t>(frame.nAbsent) != 0) list.push_back(&blocks[i]);
        if (frame.bReversed) std::reverse(list.begin(), list.end());
        // Copied after the reversal and before Sort, which reorders the list in place, so that
        // both sorts get the same input.
        std::vector<CDDRenderObject*> expected = list;
        std::sort(expected.begin(), expected.end(), CDDRenderObject::DrawsBefore);
        sort.Sort(list);
        EXPECT_EQ(list, expected) << frame.pszName;
    }
}

} // namespace
