// CTextBlock: a render object holding a UTF-16 text with its font, alignment and local-text tag.
#include "Engine/TextBlock.h"

#include "DataStructures/StrUtil.h"

// Manages the text, tag and layout settings of a drawable block. Null removes a text or tag, while
// an empty string is stored as one. Construction and CopyFrom both start from Reset.
CTextBlock::CTextBlock()
{
    Reset();
}

void CTextBlock::Reset()
{
    CDDRenderObject::Reset();
    AddFlags(RENDER_FLAG_TEXT);
    m_nAlignment = TEXT_ALIGN_LEFT;
    m_nFont = -1;
    m_text.reset();
    m_tag.reset();
}

void CTextBlock::SetText(const char16_t* pszText)
{
    if (pszText) m_text = pszText;
    else m_text.reset();
}

void CTextBlock::SetText(const char* pszText)
{
    if (pszText) m_text = STR_ToWideString(pszText);
    else m_text.reset();
}

void CTextBlock::SetTag(const char16_t* pszTag)
{
    if (pszTag) m_tag = pszTag;
    else m_tag.reset();
}

void CTextBlock::CopyFrom(const CTextBlock& other)
{
    // Without this test, Reset would wipe the very text about to be copied.
    if (&other == this) return;
    Reset();
    m_nAlignment = other.m_nAlignment;
    m_nFont = other.m_nFont;
    m_tag = other.m_tag;
    m_text = other.m_text;
    CopyBaseFrom(other);
}
