// CAltitudeMap: how high the ground is at a point of the battlefield; the base is a flat world.
#pragma once

#include "Math/Pt2i.h"

class CFile;

class CAltitudeMap {
public:
    CAltitudeMap() = default;
    virtual ~CAltitudeMap() = default;

    CAltitudeMap(const CAltitudeMap&) = delete;
    CAltitudeMap& operator=(const CAltitudeMap&) = delete;

    virtual void Clear();
    // The base has nothing to load: it only marks itself loaded.
    virtual bool LoadData(const char* pszPath);
    // The altitude at a world point (bWorld) or at a pixel of the height picture.
    virtual float GetAltitude(const CPt2i& pt, bool bWorld) const;
    // World units per cell of the map.
    virtual double GetScale() const;

    // Version-1 record: version, loaded byte. Another version is a failed read that leaves the map
    // as it was.
    virtual bool Read(CFile& file);
    virtual bool Write(CFile& file) const;

    bool IsLoaded() const { return m_bLoaded; }

protected:
    void SetLoaded(bool bLoaded) { m_bLoaded = bLoaded; }

private:
    bool m_bLoaded = false;
};
