// DD_AttachPortraitLabel: the name label that scenes and dialogs put on a portrait sprite.
#include "Engine/PortraitLabel.h"

#include <memory>
#include <utility>

#include "Engine/DDSprite.h"
#include "Engine/TextBlock.h"

void DD_AttachPortraitLabel(CDDSprite& sprite, const char16_t* pszLabel, int nFont, const CPt2i& labelOffset)
{
    auto pLabel = std::make_unique<CTextBlock>();
    pLabel->SetText(pszLabel);
    pLabel->SetFont(nFont);
    pLabel->SetLayer(sprite.GetLayer() + 1);
    pLabel->SetPosition(labelOffset.x, labelOffset.y);
    sprite.SetLabel(std::move(pLabel));
}
