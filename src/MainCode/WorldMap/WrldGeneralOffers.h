// The general events that offer or give the player's clan something: special items, a castle's resources, plunder.
#pragma once

class CDDModeWrld;
class CNation;

// The merchant's offer, a citizen's gift and a married daughter's gift, in that order, by the month's draw.
void WRLD_CheckItemOffers(CDDModeWrld& mode, CNation& player, int nDraw);
// Offers to raise a castle's stock of a resource, for each holder of an item with such a power.
void WRLD_CheckResourceOffers(CDDModeWrld& mode, CNation& player, int nDraw);
// The question about the first of the player's armies without supplies whose leader would let it plunder.
void WRLD_CheckPlunderingArmy(CDDModeWrld& mode, CNation& player);
