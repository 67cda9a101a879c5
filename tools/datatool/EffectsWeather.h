// datatool effects weather: the battle weather alone, run for a number of frames and printed as one line.
#pragma once

// argv[0] is "weather", then SEED and FRAMES; returns the exit code.
int DATATOOL_EffectsWeather(int argc, char** argv);
