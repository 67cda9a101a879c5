// CTextBlock: a render object holding a UTF-16 text with its font, alignment and local-text tag.
#pragma once

#include <optional>
#include <string>

#include "Engine/DDRenderObject.h"

constexpr int TEXT_ALIGN_LEFT = 0;
constexpr int TEXT_ALIGN_CENTRE = 1;
constexpr int TEXT_ALIGN_RIGHT = 2;

// The width is the wrap width (0: no wrapping); "\n" starts a new line.
class CTextBlock : public CDDRenderObject {
public:
    CTextBlock();
    ~CTextBlock() override = default;

    // Base reset, the text flag set, alignment left, font -1, no text and no tag.
    void Reset();

    // A copy of the text; null removes it.
    void SetText(const char16_t* pszText);
    // An 8-bit (Windows-1252) text, converted.
    void SetText(const char* pszText);
    void SetTag(const char16_t* pszTag);
    // Null when the block has no text (or tag).
    const char16_t* GetText() const { return m_text ? m_text->c_str() : nullptr; }
    const char16_t* GetTag() const { return m_tag ? m_tag->c_str() : nullptr; }
    int GetTextLength() const { return m_text ? static_cast<int>(m_text->size()) : 0; }

    int GetFont() const { return m_nFont; }
    void SetFont(int nFont) { m_nFont = nFont; }
    int GetAlignment() const { return m_nAlignment; }
    void SetAlignment(int nAlignment) { m_nAlignment = nAlignment; }

    // Reset, then alignment, font, tag, text, flags, size, id, position and layer of the other
    // block; the alpha factor stays 1.
    void CopyFrom(const CTextBlock& other);

private:
    int m_nFont = -1;
    int m_nAlignment = TEXT_ALIGN_LEFT;
    std::optional<std::u16string> m_text;
    std::optional<std::u16string> m_tag;
};
