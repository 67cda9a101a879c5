// Test helpers for persons: record bytes, a small campaign of clans, castles and persons.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/CampaignServices.h"
#include "MainCode/Campaign/Castle.h"
#include "Common/CheckedRead.h"
#include "DataStructures/RecordBytes.h"
#include "DataStructures/StrUtil.h"
#include "Math/RandStream.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Persons/Person.h"
#include "System/File.h"

// Writes a record whose writer is not const.
template <typename T>
Bytes WriteToBytes(T& record)
{
    CFile file;
    file.OpenMemoryWrite();
    record.Write(file);
    EXPECT_TRUE(file.Ok());
    return file.GetMemory();
}

// Reads a record from bytes; the position after the read is returned through pPosition.
template <typename T>
bool ReadFromBytes(T& record, const Bytes& bytes, unsigned* pPosition = nullptr)
{
    return TEST_CheckedRead(bytes, [&record](CFile& file) { return record.Read(file); }, pPosition);
}

inline void SetText(char* pszField, size_t nSize, const std::string& text)
{
    ASSERT_TRUE(STR_CopyToBuffer(pszField, nSize, text));
}

// A campaign with the clans, castles and persons a test adds; the main stream is reseeded so the
// draws of a test do not depend on the tests that ran before it.
class CSmallCampaign {
public:
    explicit CSmallCampaign(int nYear = 1550)
    {
        MATH_SeedRandom(RAND_STREAM_MAIN, 12345);
        m_Data.m_CampaignMonth = CDate(nYear, 0);
    }

    CNation* AddNation(int nId, const char* pszName = "Clan")
    {
        auto* pNation = new CNation();
        pNation->m_nId = nId;
        pNation->m_strName = pszName;
        pNation->m_pCampaign = &m_Data;
        m_Data.m_NationList.Add(pNation);
        return pNation;
    }

    CCastle* AddCastle(int nId, CNation* pNation, CPt2i position = CPt2i(), bool bCapital = false)
    {
        auto* pCastle = new CCastle();
        pCastle->m_nId = nId;
        pCastle->m_sName = ("Castle" + std::to_string(nId)).c_str();
        pCastle->m_Position = position;
        pCastle->m_pCampaign = &m_Data;
        pCastle->m_pNation = pNation;
        pCastle->m_nNationId = pNation ? pNation->m_nId : -1;
        if (pNation) {
            pNation->m_Castles.Add(pCastle);
            if (bCapital) pNation->m_nCapitalId = nId;
        }
        m_Data.m_CastleList.Add(pCastle);
        return pCastle;
    }

    // A person of full defaults living in the castle (a resident; a general of job 1 joins the
    // castle's general list), of the castle's clan.
    CPerson* AddPerson(int nId, CCastle* pCastle, int nJob = JOB_GENERAL, int nAge = 30, bool bMale = true)
    {
        CPerson* pPerson = m_Data.CreateNewPerson(nId);
        pPerson->m_nJob = nJob;
        pPerson->m_bMale = bMale ? 1 : 0;
        pPerson->m_nBirthYear = m_Data.GetYear() - nAge;
        std::snprintf(pPerson->m_szFullName, sizeof pPerson->m_szFullName, "Person %d", nId);
        if (pCastle) {
            pPerson->m_nNationId = pCastle->GetNationID();
            pPerson->m_nBaseCastleId = pCastle->m_nId;
            pPerson->m_pCastle = pCastle;
            pCastle->m_Residents.Add(pPerson);
            if (nJob == JOB_GENERAL) pCastle->m_Generals.Add(pPerson);
        }
        return pPerson;
    }

    CPerson* AddRuler(int nId, CNation* pNation, int nAge = 40)
    {
        CPerson* pRuler = AddPerson(nId, pNation->GetCapital(), JOB_RULER, nAge);
        pNation->m_pRuler = pRuler;
        return pRuler;
    }

    CCampaignData m_Data;
};
