// TEventFnMapHolder: the event functions of one kind (actions or preconditions): names, ids and info records.
#pragma once

#include <cstdint>

#include "DataStructures/LongToStrMap.h"
#include "DataStructures/StrToLongMap.h"
#include "DataStructures/StringList.h"
#include "MainCode/Campaign/RecordCheck.h"
#include "System/File.h"

// TInfoMap is CLongToActionFnInfoMap or CLongToPrecondFnInfoMap.
template <typename TInfoMap>
class TEventFnMapHolder {
public:
    static constexpr int32_t VERSION = 1;

    void Clear(bool bDelete)
    {
        m_NamesToIds.Clear();
        m_IdsToNames.Clear();
        m_Names.Clear();
        m_Infos.Clear(bDelete);
        m_nNextId = -1;
    }

    bool Write(CFile& file) const
    {
        file.WriteValue(VERSION);
        file.WriteValue(m_nNextId);
        m_NamesToIds.Write(file);
        m_IdsToNames.Write(file);
        m_Names.Write(file);
        m_Infos.Write(file);
        return file.Ok();
    }

    // Replaces the holder by the stored one. An unknown version or any part that fails to read is a
    // failed read (logged, file marked) that leaves the holder empty.
    bool Read(CFile& file, const char* pszHolder)
    {
        Clear(true);
        const unsigned nStart = file.GetPosition();
        int32_t nVersion = 0;
        if (!file.ReadValue(nVersion)) return RECORD_Fail(file, pszHolder, nStart, "cut short");
        if (nVersion != VERSION) return RECORD_FailVersion(file, pszHolder, nStart, nVersion);
        const bool bOk = file.ReadValue(m_nNextId) && m_NamesToIds.Read(file) && m_IdsToNames.Read(file) &&
                         m_Names.Read(file) && m_Infos.Read(file) >= 0;
        if (bOk) return true;
        Clear(true);
        return RECORD_Fail(file, pszHolder, nStart, "cut short or broken");
    }

    CStrToLongMap m_NamesToIds;
    CLongToStrMap m_IdsToNames;
    CStringList m_Names;
    TInfoMap m_Infos;
    int32_t m_nNextId = -1;
};
