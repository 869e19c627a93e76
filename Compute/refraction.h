// A measured altitude of the sun as the computation needs it: the air's refraction taken
// out, the sun's parallax put in.
//
// The ephemeris gives the sun's geocentric place; a reading gives the apparent
// topocentric altitude, lifted by the air and lowered by the observer's distance from the
// centre. TrueAltitude undoes both: Bennett's refraction for an apparent altitude h
// (degrees), R = cot(h + 7.31 / (h + 4.4)) arcminutes, within 0.07' of the almanac's
// table from 0 to 90 degrees at 1010 hPa and 10 C, scaled for other air by
// (P / 1010) (283 / (273 + T)) (the almanac's rule; it holds to a few per cent of R above
// a few degrees of altitude, where the air's layers matter less); then the parallax in
// altitude, 8.794 arcsec cos h (the sun's mean horizontal parallax). The altitude moves
// by R - p: 34' at the horizon, 1' at 45 degrees, 0 at the zenith. Below -1 degree (where
// the formula leaves its range: no reading of the sun has such an altitude) and above 90
// the altitude is left as it is.
#pragma once

// The air at the site: pressure in hPa, temperature in degrees Celsius.
struct Air {
  double Pressure;
  double Temperature;
};

// The air of the almanac's refraction table, which the campaign takes by default.
inline constexpr Air kStandardAir{1010.0, 10.0};

// The geocentric altitude, degrees, of the sun whose apparent altitude (degrees) is given.
double TrueAltitude(double apparent, const Air &air);
