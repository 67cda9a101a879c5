// UNITS_ factors of the troop kinds that the campaign model and the battle units share.
#pragma once

// Weight of one soldier of a troop kind: 1 for kinds 0 and 4, 1.5 for 1, 4 for 2, 5 for 3, 60 for 6,
// 200 for 8, 1 for any other kind.
float UNITS_GetTypeWeight(int nTroopKind);
// The matchup factor of a troop kind against a castle type (1 to 9): 2 for (1, 1), (2, 3) and
// (4, 5); 3 for kinds 2 and 3 against type 7; 1 otherwise.
float UNITS_GetMatchupFactor(int nTroopKind, int nCastleType);
// The person factor of a unit without a leader: a middling ability of 50, as 50 / 100 + 0.5.
float UNITS_GetDefaultPersonFactor();
