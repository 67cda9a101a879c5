// COrientation: a compass heading in degrees clockwise from north (north is -y).
#pragma once

#include <cstdint>
#include <cstring>

class CFile;
class CPt2i;

class COrientation {
public:
    COrientation() = default;
    COrientation(const COrientation& other);
    COrientation& operator=(const COrientation& other) = default;
    // n points of a compass of 4, 8, 16 or 360 sectors; another sector count gives 0.
    COrientation(int nSectors, int n);

    // Normalises into [0, 360).
    void SetAngle(float fDegrees);
    float GetAngle() const { return m_fAngle; }
    void SetCompass8(int m);
    // The heading of the vector (y south): (0, -1) is 0, (1, 0) is 90.
    void SetFromVector(const CPt2i& d);
    void SetFromPoints(const CPt2i& from, const CPt2i& to);

    // Nearest compass point; a heading halfway between two goes to the clockwise one.
    int GetCompass4() const;
    int GetCompass8() const;
    int GetCompass16() const;

    // Within 11.25 degrees of each other.
    bool IsSameDirection(const COrientation& other) const;
    // Sectors of 16 between the two, either way round: 0..8.
    int GetSector16Distance(const COrientation& other) const;
    // Sectors of 16 to turn clockwise from this to other: 0..15.
    int GetSector16Difference(const COrientation& other) const;
    int GetSector8Difference(const COrientation& other) const;
    // Units 8 and 16 as above; any other unit gives whole degrees clockwise from this to other.
    int GetDifference(const COrientation& other, int nUnit) const;
    // Counter-clockwise from east, in degrees within [0, 360).
    double GetMathAngle() const;
    COrientation GetOpposite() const;

    COrientation operator+(const COrientation& other) const;
    COrientation operator-(const COrientation& other) const;
    bool operator==(const COrientation& other) const { return m_fAngle == other.m_fAngle; }

    // Written as version 2 (the float angle); version 1 (a 16-point sector) is still read.
    bool Write(CFile& file) const;
    // False (and unchanged) on another version, a record cut short or an angle that is no number.
    bool Read(CFile& file);
    // The same from the record's RECORD_BYTES already read (version, then the sector or the angle);
    // the path names the file in the log line of a bad record.
    bool SetFromRecord(const unsigned char* pRecord, const char* pszPath)
    {
        // Formation files hold many headings, nearly all stored angles in [0, 360): those are taken
        // here (adding zero turns a negative zero into zero); every other record goes the long way.
        int32_t nVersion = 0;
        float fAngle = 0.0f;
        std::memcpy(&nVersion, pRecord, sizeof nVersion);
        std::memcpy(&fAngle, pRecord + 4, sizeof fAngle);
        if (nVersion != 2 || !(fAngle >= 0.0f && fAngle < 360.0f)) return SetFromOtherRecord(pRecord, pszPath);
        m_fAngle = fAngle + 0.0f;
        return true;
    }

    // Both versions take a 4-byte version and a 4-byte value.
    static constexpr unsigned RECORD_BYTES = 8;

private:
    // Version 1, a version-2 angle outside [0, 360) or no number, or a broken record.
    bool SetFromOtherRecord(const unsigned char* pRecord, const char* pszPath);

    float m_fAngle = 0.0f;
};

// The constant heading of 16-point sector n (n taken modulo 16).
const COrientation& ORIENT_GetSector16(int n);

COrientation MATH_GetOrientation(const CPt2i& from, const CPt2i& to);
