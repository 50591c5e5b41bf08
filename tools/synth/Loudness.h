#pragma once
// Loudness matching of finished sounds. Loudness here is the RMS over the active part: the
// 10 ms blocks that come within 20 dB of the loudest block, so silence and faint tails don't
// count. A look-ahead limiter then keeps every peak under the ceiling without a click.
#include <cstdint>
#include <span>
#include <vector>

#include "tools/synth/Samples.h"

namespace df::synth {

double ActiveRms(std::span<const float> samples);  // linear; 0 for silence
double ToDb(double linear);

// Brings the active RMS to `targetDb` (dBFS) with no peak above `ceilingDb`. A looping sound is
// limited as a ring, so the gain runs on smoothly across its seam.
void MatchLoudness(Samples& samples, double targetDb, double ceilingDb, bool looping);

std::vector<std::int16_t> ToPcm16(std::span<const float> samples);

}  // namespace df::synth
