// Loads the demo pictures from the folder named by TORVASK_DEMO_DATA (written by makedemodata) with
// the scene and dialog factories, and composes a menu screen of them. Skipped without the variable.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "Common/DemoDataFolder.h"
#include "Engine/DDDialog.h"
#include "Engine/DDStaticScene.h"
#include "Engine/MemoryRenderer.h"
#include "Platform/PathResolver.h"

namespace {

using DemoDataPicturesTest = CDemoDataFolderTest<>;

// Every picture here goes through one scene, so the final frame shows that background, panel and
// menu items work together and not just that each file opens.
TEST_F(DemoDataPicturesTest, MenuScreenLoadsAndComposes)
{
    CDDStaticScene scene;
    ASSERT_NE(scene.NewBackground("images\\menu\\Menu_Bkgnd.bmp"), nullptr);
    EXPECT_EQ(scene.GetBackground()->GetWidth(), 1024);
    EXPECT_EQ(scene.GetBackground()->GetHeight(), 768);
    CDDImageSet* pItems = scene.NewImageSet("images\\menu\\Menu_btn_menuItem.bmp", 1, 1, 2, nullptr, true);
    CDDImageSet* pOk = scene.NewImageSet("images\\cmn\\cmn_btn_ok.bmp", 0, 1, 2, nullptr, true);
    CDDSprite* pPanel = scene.NewSprite3("images\\menu\\Menu_Main.bmp", 2, 5, 1, 1, 0, 12, -1, false);
    ASSERT_NE(pPanel, nullptr);
    // A picture that fails to load can still give an object 4 pixels wide, so a pointer that is
    // not null proves little; the size checks tell real art from that.
    EXPECT_GT(pPanel->GetWidth(), 4) << "not the blank stand-in";
    EXPECT_GT(pItems->GetCellWidth(), 4);
    EXPECT_TRUE(pItems->UsesColourKey());
    EXPECT_TRUE(pItems->PtIsTransparent(0, 0)) << "rounded corners in the key colour";
    EXPECT_GT(pOk->GetCellHeight(), 4);
    // The items stand 70 apart at y 112, 182, 252 and 322, and only item 1 is hovered. One layer
    // above the panel keeps them from being covered by it.
    for (int i = 0; i < 4; ++i) scene.NewCmb1(pItems, i, 112, 112 + 70 * i, pPanel->GetLayer() + 1)->SetHover(i == 1);

    CMemoryRenderer renderer;
    ASSERT_EQ(renderer.Init(nullptr, 1024, 768, false), S_OK);
    EXPECT_EQ(renderer.RenderScene(&scene), S_OK);
    const CMyImage* pFrame = renderer.GetImageBuffer();
    // Both points lie at offset (20, 28) in their cells: item 1 begins at y 182, item 0 at y 112.
    EXPECT_NE(pFrame->GetPixelColour(112 + 20, 182 + 28), pFrame->GetPixelColour(112 + 20, 112 + 28))
        << "the highlighted cell differs from the normal one";
}

TEST_F(DemoDataPicturesTest, JpegBackgroundsAndMifButtonsLoad)
{
    for (const char* pszPath :
         {"images\\crd\\crd_bkgnd.jpg", "images\\smenu\\smenu_bkgnd.jpg", "images\\cmpgnend\\cmpgnend_bkgnd.jpg",
          "images\\cmpgnend\\cmpgnend_bkgnd.bmp"}) {
        // A fresh scene for each path, so no background of an earlier turn can satisfy the checks.
        CDDStaticScene scene;
        CDDBkgnd* pBackground = scene.NewBackground(pszPath);
        ASSERT_NE(pBackground, nullptr) << pszPath;
        EXPECT_EQ(pBackground->GetWidth(), 1024) << pszPath;
    }
    CDDDialog dialog(CPt2i(0, 0), 1, false);
    for (const char* pszPath : {"images\\wrld\\wrld_btn_ok_small.BMP", "images\\wrld\\wrld_btn_cancel_small.BMP"}) {
        CDDImageSet* pSet = dialog.NewImageSet(pszPath, 2, 1, 2, true);
        ASSERT_NE(pSet, nullptr);
        EXPECT_EQ(pSet->GetImage()->GetFormat(), IMAGE_FORMAT_BGRA32) << pszPath << " (the MIF behind the name)";
        EXPECT_TRUE(pSet->UsesAlpha());
        EXPECT_GT(pSet->GetCellWidth(), 4);
        // The corner must be see-through and the middle solid, so a picture whose alpha is the
        // same everywhere fails one of the two.
        EXPECT_TRUE(pSet->PtIsTransparent(0, 0));
        EXPECT_FALSE(pSet->PtIsTransparent(pSet->GetCellWidth() / 2, pSet->GetCellHeight() / 2));
    }
}

} // namespace
