// The sizes of the errors a spread sampled, as the details and the picture say them.
#pragma once

#include <string>

#include "Compute/measuring.h"
#include "Compute/uncertainty.h"
#include "Words/reasons.h"

// One for every angle and the distance's percent ("angles +-0.5 deg, distance +-1 %"),
// or by name as the pass took them: the azimuth, the altitude or the shadow, the
// declination (the ephemeris' with instants, which the details say), the instants' time,
// the distance. Medium::Details writes "+-" and " deg", Medium::Picture "\xB1" and
// "\xB0" (Latin-1); Medium::Note is the details'.
std::string SizesText(const RadiusSpread &spread, const UncertaintyOptions &options,
                      const Measuring &how, Medium medium);
// The spread's name of a sampled input: "the azimuth at site 1", "the shadow at site 2",
// "the declination", "the instant at site 1", as the pass measured it.
std::string SampledName(SampledInput input, const Measuring &how);
