// CLocalTextManager: the texts shown in the user's language, read from the UTF-16 local text file.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "DataStructures/StrToIntMap.h"
#include "DataStructures/WideStrToIntMap.h"
#include "Platform/Status.h"
#include "Engine/TextBlock.h"

class CLocalTextManager {
public:
    // Limits of the local text file: longer key lines and texts are cut, further blocks ignored.
    static constexpr size_t MAX_KEY_LINE_LENGTH = 1023;
    static constexpr size_t MAX_TEXT_LENGTH = 4095;
    static constexpr int MAX_FILE_BLOCKS = 100000;

    // A fixed number of empty blocks (the game uses 4313).
    explicit CLocalTextManager(int nBlockCount);

    CLocalTextManager(const CLocalTextManager&) = delete;
    CLocalTextManager& operator=(const CLocalTextManager&) = delete;

    // Reads the local text file and stores its blocks from nFirstIndex up to the block count at
    // their position in the file. A file that cannot be opened or read changes nothing.
    HRESULT Read(const char* pszPath, int nFirstIndex);
    // The same over the file's bytes; pszName names them in log lines.
    void ReadBytes(const uint8_t* pData, size_t nSize, int nFirstIndex, const char* pszName);

    // The text-key map (not owned) that GetTextIndex searches.
    void SetTagMap(const CStrToIntMap* pTagMap) { m_pTagMap = pTagMap; }
    // The block index of a text key: 0 without a map or for an unknown key (logged).
    int GetTextIndex(const char* pszKey) const;
    // The key names a block (nothing logged).
    bool HasTextKey(const char* pszKey) const;
    // The block at the index; an index outside the blocks is logged and gives block 0 (null only
    // for a manager without blocks).
    CTextBlock* GetTextBlock(int nIndex);
    CTextBlock* GetTextBlockByTag(const char* pszKey) { return GetTextBlock(GetTextIndex(pszKey)); }
    int GetBlockCount() const { return m_nBlockCount; }

    // Font name -> font id, for the font field of key lines; filled by the shell before Read.
    CWideStrToIntMap& GetFontNames() { return m_fontNames; }

private:
    struct SFileBlock {
        std::u16string header;
        std::u16string text;
        bool bHasText = false;
    };
    static std::vector<SFileBlock> SplitBlocks(const std::u16string& text, const char* pszName);
    void StoreBlock(int nIndex, const SFileBlock& block, const char* pszName);

    int m_nBlockCount = 0;
    std::unique_ptr<CTextBlock[]> m_blocks;
    CWideStrToIntMap m_fontNames;
    const CStrToIntMap* m_pTagMap = nullptr;
};
