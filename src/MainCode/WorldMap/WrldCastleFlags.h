// CWrldCastleFlags: the sprites that show a castle's owner on the world map (flag, flag background, city
// dot, harbour), the city icons by population with the siege markers, and the key that hides the flags.
#pragma once

#include <functional>

class CCastle;
class CCastleList;
class CDDScene;
class CDDScrollScene;
class CDDSprite;
class CNation;
class CNationList;

class CWrldCastleFlags {
public:
    // Sprite ids are the castle's id plus these bases; image sets are numbered likewise.
    static constexpr int ICON_BASE = 2;
    static constexpr int FLAG_BASE = 78;
    static constexpr int FLAG_BACK_BASE = 116;
    static constexpr int DOT_BASE = 80196;
    static constexpr int SIEGE_UPPER_BASE = 1532350;
    static constexpr int SIEGE_LOWER_BASE = 1532388;
    static constexpr int FLAG_SET_BASE = 2426;        // + the clan's id
    static constexpr int FLAG_BACK_SET_BASE = 2407;   // + the clan's colour
    static constexpr int DOT_SET_BASE = 2804;         // + the clan's colour
    static constexpr int SIEGE_UPPER_SET = 152984;
    static constexpr int SIEGE_LOWER_SET = 152985;
    static constexpr int FLAG_LAYER = 18474;          // + the castle's y
    static constexpr int FLAG_BACK_LAYER = 18473;

    // Loads the flag image sets of the clan again (the image sets' loader).
    using ReloadFlagsFn = std::function<void(const CNation&)>;

    // Gives the flag and its background the owner clan's image sets and places them beside the
    // castle, the flag just above its background. A missing flag set is reloaded once. False (nothing
    // changed) when a sprite, the owner or a set is missing.
    static bool PlaceCastleFlags(CDDScene& scene, const CCastle& castle, const CNationList& clans,
                                 const ReloadFlagsFn& reloadFlags);
    // PlaceCastleFlags, the city dot in the owner's colour and, when the castle has a harbour, the
    // harbour's sprite at the colour's cell (colour index + 1). pHarbourSprite: null without one.
    static bool UpdateCastleSprites(CDDScene& scene, const CCastle& castle, const CNationList& clans,
                                    CDDSprite* pHarbourSprite, const ReloadFlagsFn& reloadFlags);
    // The month's end: every city icon shows the cell of its population, and a castle under siege
    // gets the two halves of its marker around the icon (the others lose theirs).
    static void UpdateCityIcons(CDDScrollScene& scene, const CCastleList& castles);
    // Every castle's flag and background that is hidden is shown, and every one shown is hidden.
    static void ToggleCityFlags(CDDScene& scene, const CCastleList& castles);
};
