// Registers the network screens (connect and create-game) with the mode factory.
#pragma once

void MULTI_RegisterModes();
