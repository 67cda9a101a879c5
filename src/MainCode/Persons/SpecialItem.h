// CSpecialItem: a named treasure of the campaign that raises its holder's abilities.
#pragma once

#include <cstddef>

#include <cstdint>
#include <string>

#include "DataStructures/MyString.h"

class CCampaignData;
class CFile;
class CPerson;

class CSpecialItem {
public:
    static constexpr int RECORD_VERSION = 10;
    static constexpr size_t TEXT_SIZE = 1025;
    static constexpr size_t IMAGE_FILE_SIZE = 520;

    CSpecialItem();

    // Versions 1 to 10; fields a version lacks keep their values. Another version, a text longer than
    // its field or a record cut short is a failed read (logged, file marked): the caller discards the
    // item.
    bool Read(CFile& file);
    bool Write(CFile& file) const;

    const char* GetImageFileName();
    int GetValueClass() const;
    void MoveToCastle(int nCastleId);
    void ClearOwners();
    void GiveToNation(int nNationId);
    bool GiveToPerson(CPerson* pPerson, bool bPleased);
    void ApplyEffects(CPerson* pPerson, int nFlags) const;
    bool HasOwnerPerson() const { return m_nPersonId != -1; }
    bool IsUnowned() const { return m_nPersonId == -1 && m_nNationId == -1; }
    bool IsHeldByPersonOfNation(int nNationId) const;
    bool IsInTreasury(int nNationId) const;
    bool IsSetPiece() const { return m_nId == 54 || m_nId == 55 || m_nId == 56; }

    bool operator==(const CSpecialItem& other) const;

    int m_nEffectFlags = 0;
    int m_nItemSpare = 0;
    CCampaignData* m_pCampaign = nullptr;
    char m_szText[TEXT_SIZE] = {};
    char m_szImageFile[IMAGE_FILE_SIZE] = {};
    CMyString m_strTextKey;
    int m_nId = -1;
    int m_nKind = 0;
    int m_nCastleId = -1;
    int m_nNationId = -1;
    CMyString m_strName;
    int m_nPersonId = -1;
    int m_nValue = 0;
    uint8_t m_bAvailable = 0;
};
