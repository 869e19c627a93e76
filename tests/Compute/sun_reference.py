#!/usr/bin/python3
# The reference tables of sun_test.cc and sites_test.cc, from astropy (ERFA: the IAU
# 2006/2000A precession-nutation, aberration and light deflection) and geographiclib:
#   /usr/bin/python3 tests/Compute/sun_reference.py
# (Debian: apt-get install python3-astropy python3-geographiclib) writes, next to itself,
#
# sun_reference.txt: the sun's apparent geocentric place at instants from 1900 to 2100.
#   Each line: the instant (UTC, ISO 8601), the declination (true equator and equinox of
#   date) and the Greenwich hour angle (the apparent sidereal time less the apparent right
#   ascension, west positive, -180 to 180), degrees.
#
# instants_reference.txt: pairs of real towns, each observing the sun at an instant of its
#   own. Each line: per site its name, latitude, longitude (east positive, degrees on the
#   WGS84 ellipsoid), instant and the sun's apparent topocentric azimuth (from the south,
#   positive toward the west, as the program counts it) and altitude, degrees, without
#   refraction; then the geodesic distance between the two on the ellipsoid, km.
#
# Nothing is downloaded: astropy takes the IERS-B table it ships (UT1 - UTC from 1962
# until the table ends, held at its first and last values outside, so before 1962 UT1 is
# UTC, as the program takes it always) and its own leap-second table.
import datetime
import os
import warnings

import astropy
import erfa
import geographiclib
from astropy.utils import iers

iers.conf.auto_download = False
iers.conf.auto_max_age = None
iers.conf.iers_degraded_accuracy = "ignore"
warnings.simplefilter("ignore")

import astropy.units as u  # noqa: E402
from astropy.coordinates import TETE, AltAz, EarthLocation, get_sun  # noqa: E402
from astropy.time import Time  # noqa: E402
from geographiclib.geodesic import Geodesic  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = (f"astropy {astropy.__version__}, pyerfa {erfa.__version__}, "
          f"geographiclib {geographiclib.__version__}")


def sun_table():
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
    sun = get_sun(times).transform_to(TETE(obstime=times))
    sidereal = times.sidereal_time("apparent", "greenwich").deg
    hour_angle = (sidereal - sun.ra.deg + 180.0) % 360.0 - 180.0
    with open(os.path.join(HERE, "sun_reference.txt"), "w") as out:
        out.write(f"# {SOURCE}: get_sun(t).transform_to(TETE(obstime=t)): dec, "
                  "t.sidereal_time('apparent', 'greenwich') - ra\n")
        for instant, dec, gha in zip(instants, sun.dec.deg, hour_angle):
            out.write(f"{instant}Z {dec:.6f} {gha:.6f}\n")


# Real towns (latitude, longitude east), and when each looked at the sun (UTC): a clear
# sky at each, hours or days apart, the sun above both the horizon and its declination.
TOWNS = {
    "Hamburg": (53.5503, 9.9930), "Munich": (48.1372, 11.5755),
    "Alexandria": (31.2001, 29.9187), "Aswan": (24.0889, 32.8998),
    "Lisbon": (38.7223, -9.1393), "Athens": (37.9838, 23.7275),
    "Oslo": (59.9139, 10.7522), "Rome": (41.9028, 12.4964),
    "CapeTown": (-33.9249, 18.4241), "Johannesburg": (-26.2041, 28.0473),
    "Sydney": (-33.8688, 151.2093), "Melbourne": (-37.8136, 144.9631),
    "NewYork": (40.7128, -74.0060), "Chicago": (41.8781, -87.6298),
    "Tromso": (69.6492, 18.9553), "Trondheim": (63.4305, 10.3951),
    "BuenosAires": (-34.6037, -58.3816), "Santiago": (-33.4489, -70.6693),
    "Madrid": (40.4168, -3.7038), "Moscow": (55.7558, 37.6173),
    "Paris": (48.8566, 2.3522), "Berlin": (52.5200, 13.4050),
    "Vienna": (48.2082, 16.3738), "Zurich": (47.3769, 8.5417),
    "Auckland": (-36.8485, 174.7633), "Wellington": (-41.2866, 174.7756),
    "Tokyo": (35.6762, 139.6503), "Osaka": (34.6937, 135.5023),
}
PAIRS = [
    ("Hamburg", "2024-03-20T10:15:00", "Munich", "2024-03-20T13:40:00"),
    ("Alexandria", "2024-06-21T08:30:00", "Aswan", "2024-06-21T11:05:00"),
    ("Lisbon", "2025-09-23T14:00:00", "Athens", "2025-09-23T09:30:00"),
    ("Oslo", "2026-05-15T10:00:00", "Rome", "2026-05-16T11:30:00"),
    ("CapeTown", "2023-12-21T09:00:00", "Johannesburg", "2023-12-21T12:30:00"),
    ("Sydney", "2025-01-15T01:00:00", "Melbourne", "2025-01-15T03:30:00"),
    ("NewYork", "2024-04-10T15:00:00", "Chicago", "2024-04-10T19:20:00"),
    ("Tromso", "2025-06-10T10:00:00", "Trondheim", "2025-06-10T12:00:00"),
    ("BuenosAires", "2024-11-05T14:00:00", "Santiago", "2024-11-05T18:30:00"),
    ("Madrid", "2027-07-01T11:00:00", "Moscow", "2027-07-01T09:30:00"),
    ("Paris", "2027-05-04T11:00:00", "Berlin", "2027-05-04T11:00:00"),
    ("Vienna", "1955-08-12T09:40:00", "Zurich", "1955-08-13T12:10:00"),
    ("Auckland", "2088-02-02T22:30:00", "Wellington", "2088-02-03T01:00:00"),
    ("Tokyo", "2031-10-20T02:10:00", "Osaka", "2031-10-20T03:50:00"),
    # The worked examples of doc/guide.md: hours apart, each at its local noon, and a low
    # evening sun with two triangles.
    ("Hamburg", "2026-04-22T10:30:00", "Rome", "2026-04-22T12:45:00"),
    ("Hamburg", "2026-04-22T11:18:32", "Rome", "2026-04-22T11:08:31"),
    ("Hamburg", "2026-06-21T18:00:00", "Rome", "2026-06-21T09:00:00"),
]


def instants_table():
    rows = []
    for town1, when1, town2, when2 in PAIRS:
        row = []
        for town, when in ((town1, when1), (town2, when2)):
            latitude, longitude = TOWNS[town]
            site = EarthLocation.from_geodetic(longitude * u.deg, latitude * u.deg, 0.0 * u.m)
            t = Time(when, scale="utc")
            seen = get_sun(t).transform_to(AltAz(obstime=t, location=site, pressure=0.0))
            azimuth = (seen.az.deg - 180.0 + 180.0) % 360.0 - 180.0
            row.append(f"{town} {latitude:.4f} {longitude:.4f} {when}Z "
                       f"{azimuth:.6f} {seen.alt.deg:.6f}")
        lat1, lon1 = TOWNS[town1]
        lat2, lon2 = TOWNS[town2]
        distance = Geodesic.WGS84.Inverse(lat1, lon1, lat2, lon2)["s12"] / 1000.0
        rows.append(" ".join(row) + f" {distance:.3f}")
    with open(os.path.join(HERE, "instants_reference.txt"), "w") as out:
        out.write(f"# {SOURCE}: get_sun(t).transform_to(AltAz(obstime=t, location=site, "
                  "pressure=0)), Geodesic.WGS84.Inverse\n")
        out.write("# town latitude longitude instant azimuth altitude (site 1, site 2) "
                  "distance\n")
        for row in rows:
            out.write(row + "\n")


sun_table()
instants_table()
