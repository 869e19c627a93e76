#!/usr/bin/python3
# The sun's apparent geocentric declination (true equator and equinox of date) at
# instants from 1900 to 2100, from astropy's get_sun (ERFA: the IAU 2006/2000A
# precession-nutation, aberration and light deflection), for sun_test.cc:
#   /usr/bin/python3 tests/Compute/sun_reference.py > tests/Compute/sun_reference.txt
# Each line: the instant (UTC, ISO 8601) and the declination in degrees.
import datetime
import warnings

import astropy
import erfa
from astropy.utils import iers

iers.conf.auto_download = False
iers.conf.iers_degraded_accuracy = "ignore"
warnings.simplefilter("ignore")

from astropy.coordinates import TETE, get_sun  # noqa: E402
from astropy.time import Time  # noqa: E402

instants = []
# The equinoxes and solstices (the days they fall on) across the two centuries.
for year in (1900, 1901, 1925, 1950, 1975, 1999, 2000, 2024, 2027, 2050, 2075, 2099, 2100):
    for day in ("03-20T12:00", "03-21T06:00", "06-21T12:00", "09-22T18:00",
                "09-23T12:00", "12-21T12:00", "12-22T00:00"):
        instants.append(f"{year}-{day}:00")
# Hours apart on one day, when the declination changes fastest.
instants += [f"2027-03-20T{hour:02}:00:00" for hour in range(0, 24, 2)]
instants += ["1900-01-01T00:00:00", "2100-12-31T23:59:59"]
# Every 37 days at a changing hour, from the first day to the last.
day = datetime.datetime(1900, 1, 1)
k = 0
while day < datetime.datetime(2101, 1, 1):
    instants.append((day + datetime.timedelta(hours=(k * 7) % 24, minutes=(k * 13) % 60))
                    .strftime("%Y-%m-%dT%H:%M:%S"))
    day += datetime.timedelta(days=37)
    k += 1

times = Time(instants, scale="utc")
declination = get_sun(times).transform_to(TETE(obstime=times)).dec.deg
print(f"# astropy {astropy.__version__}, pyerfa {erfa.__version__}: "
      "get_sun(t).transform_to(TETE(obstime=t)).dec")
for instant, value in zip(instants, declination):
    print(f"{instant}Z {value:.6f}")
