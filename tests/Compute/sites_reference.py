#!/usr/bin/python3
# Pairs of sites on the earth that see the sun low, below its declination, at one of them
# at least (where the sine rule gives two triangles): the sun's azimuth and altitude at
# each from astropy (ERFA: the sun's apparent place, the site's WGS84 vertical, the
# earth's rotation; no refraction). The sun is taken infinitely far, as the program
# takes it: without its parallax, the same direction from both sites. For radius_test.cc:
#   /usr/bin/python3 tests/Compute/sites_reference.py > tests/Compute/sites_reference.txt
# Each line: the instant (UTC), each site's geodetic latitude and longitude, the sun's
# azimuth (degrees from the south, positive toward the west) and altitude at site 1 and
# at site 2, its apparent geocentric declination, and the distance on a sphere of
# 6371 km between the sites' verticals, taken as the radii of a sphere.
import math
import random
import warnings

import astropy
import erfa
from astropy.utils import iers

iers.conf.auto_download = False
iers.conf.iers_degraded_accuracy = "ignore"
warnings.simplefilter("ignore")

import astropy.units as u  # noqa: E402
from astropy.coordinates import GCRS, TETE, AltAz, EarthLocation, SkyCoord, get_sun  # noqa: E402
from astropy.time import Time  # noqa: E402


def vertical(latitude, longitude):
    phi, lam = math.radians(latitude), math.radians(longitude)
    return (math.cos(phi) * math.cos(lam), math.cos(phi) * math.sin(lam), math.sin(phi))


random.seed(20270621)
rows = []
while len(rows) < 80:
    year = random.choice((2000, 2012, 2024))
    day = random.choice(("05-20", "06-21", "07-15", "11-20", "12-21", "01-20"))
    hour = random.randrange(24)
    minute = random.randrange(60)
    when = f"{year}-{day}T{hour:02}:{minute:02}:00"
    time = Time(when, scale="utc")
    placed = get_sun(time)
    sun = SkyCoord(placed.ra, placed.dec, frame=GCRS(obstime=time))  # a direction, no distance
    declination = sun.transform_to(TETE(obstime=time)).dec.deg
    sites = []
    for _ in range(2):
        latitude = random.uniform(-75.0, 75.0)
        longitude = random.uniform(-180.0, 180.0)
        seen = sun.transform_to(AltAz(obstime=time, location=EarthLocation.from_geodetic(
            longitude * u.deg, latitude * u.deg, 0.0 * u.m)))
        azimuth = (seen.az.deg - 180.0 + 180.0) % 360.0 - 180.0
        sites.append((latitude, longitude, azimuth, seen.alt.deg))
    (phi1, lam1, az1, h1), (phi2, lam2, az2, h2) = sites
    if min(h1, h2) < 5.0 or max(h1, h2) > 80.0:
        continue
    if not (h1 < abs(declination) - 1.0 or h2 < abs(declination) - 1.0):
        continue
    v1, v2 = vertical(phi1, lam1), vertical(phi2, lam2)
    angle = math.acos(max(-1.0, min(1.0, sum(a * b for a, b in zip(v1, v2)))))
    if angle < 0.02:
        continue
    rows.append(f"{when}Z {phi1:.6f} {lam1:.6f} {phi2:.6f} {lam2:.6f} {az1:.6f} {h1:.6f} "
                f"{az2:.6f} {h2:.6f} {declination:.6f} {6371.0 * angle:.4f}")

print(f"# astropy {astropy.__version__}, pyerfa {erfa.__version__}: get_sun(t) in AltAz "
      "as a direction (WGS84, no refraction) and TETE(obstime=t).dec")
for row in rows:
    print(row)
