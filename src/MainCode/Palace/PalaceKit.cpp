// Small helpers of the palace's pages.
#include "MainCode/Palace/PalaceKit.h"

#include <filesystem>

#include "Engine/DDDialog.h"
#include "Engine/DDScene.h"
#include "Engine/DDSprite.h"
#include "Engine/TextBlock.h"
#include "MainCode/Dialogs/DialogKit.h"
#include "MainCode/Shell/FrontEnd.h"
#include "Math/Pt2i.h"
#include "Platform/PathResolver.h"

void PALACE_AttachKeyLabel(CDDSprite& sprite, const char* pszKey, int nLabelId, int nFont, int nDy)
{
    const CTextBlock* pTemplate = FRONTEND_GetTextBlock(pszKey);
    if (!pTemplate) return;
    auto pLabel = CDDScene::MakeTextBlock(nLabelId, pTemplate, CPt2i(5, nDy));
    if (!pLabel) return;
    if (nFont >= 0) pLabel->SetFont(nFont);
    pLabel->SetLayer(sprite.GetLayer() + 1);
    sprite.SetLabel(std::move(pLabel));
}

void PALACE_AttachTooltip(CDDDialog& dialog, CDDSprite& sprite, const char* pszKey)
{
    if (const CTextBlock* pTemplate = FRONTEND_GetTextBlock(pszKey)) dialog.NewTooltip(&sprite, pTemplate);
}

void PALACE_ShowText(CTextBlock* pText, bool bShown)
{
    if (!pText) return;
    if (bShown)
        pText->RemoveFlags(RENDER_FLAG_HIDDEN);
    else
        pText->AddFlags(RENDER_FLAG_HIDDEN);
}

CTextBlock* PALACE_NewIndexText(CDDDialog& dialog, int nID, int nTextIndex, int nFont, const CPt2i& pos)
{
    CTextBlock* pText = dialog.NewText(nID, DLG_GetTextBlock(nTextIndex), pos);
    if (pText) pText->SetFont(nFont);
    return pText;
}

std::string PALACE_PictureOr(const std::string& path, const char* pszStandIn)
{
    std::error_code error;
    return std::filesystem::exists(PLAT_ResolvePath(path.c_str()), error) ? path : std::string(pszStandIn);
}
