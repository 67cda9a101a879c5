// CDDCmb: a hover button, a sprite whose cell column shows its state (0 normal, 1 highlighted).
#pragma once

#include <memory>

#include "Engine/DDSprite.h"

constexpr int BUTTON_COLUMN_NORMAL = 0;
constexpr int BUTTON_COLUMN_HIGHLIGHTED = 1;
constexpr int BUTTON_COLUMN_PRESSED = 2;

class CDDCmb : public CDDSprite {
public:
    CDDCmb(int nID, int x, int y, int nLayer, CDDImageSet* pImageSet);
    ~CDDCmb() override;

    // Column 1 and the highlighted label, or column 0 and the normal label.
    void SetHover(bool bOn);
    // Hover buttons: SetHover; push buttons show their pressed column.
    virtual void SetPressed(bool bOn);
    bool IsPushButton() const { return m_bPush; }

    // The labels the button shows; a null highlighted label shows the normal one in both states.
    void SetLabels(std::unique_ptr<CTextBlock> pNormal, std::unique_ptr<CTextBlock> pHighlighted);
    CTextBlock* GetNormalLabel() const { return m_pNormalLabel.get(); }
    CTextBlock* GetHighlightedLabel() const
    {
        return m_pHighlightedLabel ? m_pHighlightedLabel.get() : m_pNormalLabel.get();
    }

protected:
    void SetPushButton() { m_bPush = true; }
    void ShowState(int nColumn, bool bHighlighted);

private:
    std::unique_ptr<CTextBlock> m_pHighlightedLabel;
    std::unique_ptr<CTextBlock> m_pNormalLabel;
    bool m_bPush = false;
};
