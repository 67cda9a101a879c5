// Buying soldiers for a list of persons at the prices of a castle kind.
#pragma once

class CPersonList;

// Spends the money on soldiers at the prices of the kind: each person whose unit type the kind fields
// buys at most the cap percent of his type's maximum (at least 1), never beyond the maximum, first up to
// an equal share of the money each, then with what is left, person by person. Persons of no unit type,
// or of one the kind does not field, buy nothing and take no share.
void CASTLE_BuySoldiersForPersons(const CPersonList& persons, int& nMoney, int nCapPercent, int nPriceKind);
