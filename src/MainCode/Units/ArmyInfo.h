// CArmyInfo: one side of a battle before it is fought: clan, lord, formation, place, generals and player.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "MainCode/Campaign/Player.h"
#include "MainCode/Persons/PersonList.h"
#include "Math/Orientation.h"
#include "Math/Pt2i.h"

class CFile;
class CPerson;

class CArmyInfo {
public:
    static constexpr int GENERAL_COUNT = 25;
    static constexpr int VERSION = 5;

    CArmyInfo();
    virtual ~CArmyInfo() = default;
    CArmyInfo(const CArmyInfo&) = default;
    CArmyInfo& operator=(const CArmyInfo&) = default;

    // An index outside 0 to 24 changes nothing.
    void SetGeneralId(int nIndex, int nPersonId);
    // Every field but the version; the persons are the same persons.
    void SetEqualTo(const CArmyInfo& other);
    // Puts the persons of the ids read with versions 4 and 5 into the person list; an id the map
    // lacks gives no person.
    void ResolvePersonIds(const std::map<int, CPerson*>& persons);
    const std::vector<int>& GetPendingPersonIds() const { return m_PendingPersonIds; }

    // Version 5, the persons as ids.
    bool Write(CFile& file);
    // Versions 1 to 5; with bFromPeer only version 5, so that a peer's bytes never make persons.
    // Another version sets the version to 0 and fails.
    bool Read(CFile& file, bool bFromPeer = false);

    int m_nMorale = 50;
    int m_nNationID = -1;
    int mm_nNationFlagID = 0;
    int m_nLordID = -1;
    int m_eCivilization = 0;
    int m_nArmyFormationID = -1;
    COrientation m_Facing;
    CPt2i m_ptPosition;
    // The side's generals; not owned (but see m_OwnedPersons).
    CPersonList m_Persons;
    CPlayer m_Player;
    int m_nNationColor = 0;
    bool m_bShouldUseDefaultArmyFormList = true;
    // The army numbers the formations it builds from its divisions' positions from here on.
    int m_nFormationIdBase = -1;
    int m_nGeneralIDs[GENERAL_COUNT];
    int m_nVersion = 0;

private:
    bool ReadPersons(CFile& file, int nVersion);

    std::vector<int> m_PendingPersonIds;
    // Persons made from the whole records of versions 1 to 3, freed with the last record holding them.
    std::vector<std::shared_ptr<CPerson>> m_OwnedPersons;
};
