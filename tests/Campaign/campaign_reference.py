#!/usr/bin/python3
# Campaigns of schools at real places, each reading the sun as astropy sees it there: the
# apparent topocentric place (ERFA: the sun's place and distance, the site's WGS84
# position and vertical, the earth's rotation, the air's refraction at the school's
# pressure and temperature). For campaign_test.cc, offline:
#   /usr/bin/python3 tests/Campaign/campaign_reference.py tests/Campaign/reference doc
# writes exact_N.csv (readings to a millionth, every form of reading) and class_N.csv
# (read as a class reads: bearings to the degree, azimuths to half a degree, altitudes to
# a tenth, shadows of a 1 m stick to the millimetre, the instants on the minute) with
# three planted mistakes each, listed in class_N.planted ("school,mistake" lines, the
# words of the program's schools table); and doc/campaign.csv, the guide's campaign: 40
# towns of Europe, Africa and South America on 2027-03-20, most at local noon, read as a
# class reads, with three planted mistakes (doc/campaign.planted).
import math
import os
import random
import sys
import warnings

import astropy
import erfa
from astropy.utils import iers

iers.conf.auto_download = False
iers.conf.iers_degraded_accuracy = "ignore"
warnings.simplefilter("ignore")

import astropy.units as u  # noqa: E402
import numpy as np  # noqa: E402
from astropy.coordinates import TETE, AltAz, EarthLocation, get_sun  # noqa: E402
from astropy.time import Time  # noqa: E402

# Real towns: name, latitude, longitude (degrees, east positive).
TOWNS = [
    ("Oslo", 59.9139, 10.7522), ("Stockholm", 59.3293, 18.0686), ("Helsinki", 60.1699, 24.9384),
    ("Edinburgh", 55.9533, -3.1883), ("Dublin", 53.3498, -6.2603), ("London", 51.5074, -0.1278),
    ("Paris", 48.8566, 2.3522), ("Brussels", 50.8503, 4.3517), ("Berlin", 52.52, 13.405),
    ("Warsaw", 52.2297, 21.0122), ("Prague", 50.0755, 14.4378), ("Vienna", 48.2082, 16.3738),
    ("Munich", 48.1351, 11.582), ("Zürich", 47.3769, 8.5417), ("Lyon", 45.764, 4.8357),
    ("Milan", 45.4642, 9.19), ("Rome", 41.9028, 12.4964), ("Naples", 40.8518, 14.2681),
    ("Madrid", 40.4168, -3.7038), ("Lisbon", 38.7223, -9.1393), ("Seville", 37.3891, -5.9845),
    ("Athens", 37.9838, 23.7275), ("Istanbul", 41.0082, 28.9784), ("Bucharest", 44.4268, 26.1025),
    ("Reykjavík", 64.1466, -21.9426), ("Tromsø", 69.6492, 18.9553), ("Valletta", 35.8989, 14.5146),
    ("Rabat", 34.0209, -6.8416), ("Dakar", 14.7167, -17.4677), ("Lagos", 6.5244, 3.3792),
    ("Nairobi", -1.2921, 36.8219), ("Cairo", 30.0444, 31.2357), ("Cape Town", -33.9249, 18.4241),
    ("Bogotá", 4.711, -74.0721), ("Quito", -0.1807, -78.4678), ("Lima", -12.0464, -77.0428),
    ("La Paz", -16.4897, -68.1193), ("Santiago", -33.4489, -70.6693),
    ("Buenos Aires", -34.6037, -58.3816), ("Montevideo", -34.9011, -56.1645),
    ("São Paulo", -23.5505, -46.6333), ("Rio de Janeiro", -22.9068, -43.1729),
    ("Brasília", -15.7975, -47.8919), ("Recife", -8.0476, -34.877), ("Manaus", -3.119, -60.0217),
    ("Caracas", 10.4806, -66.9036), ("Asunción", -25.2637, -57.5759), ("Córdoba", -31.4201, -64.1888),
    ("Mendoza", -32.8895, -68.8458), ("Punta Arenas", -53.1638, -70.9171),
    ("Mexico City", 19.4326, -99.1332), ("Havana", 23.1136, -82.3666),
    ("New York", 40.7128, -74.006), ("Montreal", 45.5017, -73.5673),
]

# The days of the campaigns, UTC: the readings fall within the day's hours of sun.
DAYS = ["2027-03-20", "2027-06-21", "2027-09-23", "2026-05-05", "2026-10-15", "2027-02-01"]
STICK = 1000.0  # mm


def horizontal(time, town, pressure, temperature):
    """The sun's apparent azimuth from the north and altitude at a town."""
    location = EarthLocation.from_geodetic(town[2] * u.deg, town[1] * u.deg, 0.0 * u.m)
    frame = AltAz(obstime=time, location=location, pressure=pressure * u.hPa,
                  temperature=temperature * u.deg_C, relative_humidity=0.0, obswl=0.55 * u.um)
    seen = get_sun(time).transform_to(frame)
    return seen.az.deg, seen.alt.deg


def noon(day, town):
    """The instant of the sun's transit at the town (its apparent hour angle 0)."""
    time = Time(f"{day}T12:00:00", scale="utc") - (town[2] / 360.0) * u.day
    for _ in range(4):
        ra = get_sun(time).transform_to(TETE(obstime=time)).ra.deg
        hour_angle = (time.sidereal_time("apparent", longitude=town[2] * u.deg).deg - ra + 180.0) % 360.0 - 180.0
        time = time - (hour_angle / 360.0) * 0.99727 * u.day
    return time


FORMS = ["azimuth", "bearing", "shadow_bearing", "stick", "noon", "noon_stick"]


def reading(rng, day, town, exact, forms=FORMS):
    """One school's row: its form of reading and the values astropy gives for it."""
    pressure = round(rng.uniform(990.0, 1030.0), 0)
    temperature = round(rng.uniform(0.0, 30.0), 0)
    form = rng.choice(forms)
    row = {"school": town[0], "latitude": town[1], "longitude": town[2],
           "pressure": pressure, "temperature": temperature}
    if form.startswith("noon"):
        time = noon(day, town)
        if not exact:
            time = Time(round(time.unix / 60.0) * 60.0, format="unix", scale="utc")
    else:
        for _ in range(50):
            solar = rng.uniform(-4.0, 4.0)  # hours from local noon
            time = Time(f"{day}T12:00:00", scale="utc") + (solar - town[2] / 15.0) * u.hour
            time = Time(round(time.unix / 60.0) * 60.0, format="unix", scale="utc")
            if horizontal(time, town, pressure, temperature)[1] > 15.0:
                break
        else:
            return None
    north, altitude = horizontal(time, town, pressure, temperature)
    if altitude < 15.0 or altitude > 85.0:
        return None
    south = (north - 180.0 + 180.0) % 360.0 - 180.0
    row["time"] = time.utc.isot[:19] + "Z" if exact else time.utc.isot[:16] + "Z"
    row["form"] = form
    row["sun_north"], row["sun_altitude"] = north, altitude
    if form == "azimuth":
        row["azimuth"] = south if exact else round(south * 2.0) / 2.0
    elif form == "bearing":
        row["bearing"] = north if exact else round(north)
    elif form in ("shadow_bearing", "stick"):
        row["shadow_bearing"] = south if exact else round(south)
    if form in ("stick", "noon_stick"):
        shadow = STICK / math.tan(math.radians(altitude))
        row["stick"], row["shadow"] = STICK, shadow if exact else round(shadow)
    else:
        row["altitude"] = altitude if exact else round(altitude, 1)
    return row


def plant(rng, rows):
    """Three mistakes of different kinds in three schools; the words the program names."""
    planted = []
    kinds = ["hour", "reversed", "swapped", "magnetic"]
    rng.shuffle(kinds)
    for kind in kinds:
        if len(planted) == 3:
            break
        fits = {
            "hour": lambda r: r["form"] in ("azimuth", "bearing", "shadow_bearing", "stick"),
            "reversed": lambda r: r["form"] in ("azimuth", "bearing"),
            "swapped": lambda r: r["form"] in ("stick", "noon_stick") and abs(r["sun_altitude"] - 45.0) > 12.0,
            "magnetic": lambda r: r["form"] == "bearing",
        }[kind]
        taken = {name for name, _ in planted}
        candidates = [r for r in rows if fits(r) and r["school"] not in taken]
        if not candidates:
            continue
        r = rng.choice(candidates)
        if kind == "hour":
            t = Time(r["time"][:-1], scale="utc") + 1.0 * u.hour
            r["time"] = t.utc.isot[:16] + "Z"
            words = "a whole hour in the time: the clock an hour ahead (a time zone's or summer time's hour)"
        elif kind == "reversed":
            key = "azimuth" if "azimuth" in r else "bearing"
            r[key] = (r[key] + 180.0) % 360.0 if key == "bearing" else r[key] + (180.0 if r[key] < 0.0 else -180.0)
            words = ("180 degrees in the direction (a bearing typed as an azimuth, or the shadow's "
                     "direction for the sun's)")
        elif kind == "swapped":
            r["stick"], r["shadow"] = r["shadow"], r["stick"]
            words = "the stick's height and the shadow's length swapped"
        else:
            r["bearing"] = (r["bearing"] - 9.0) % 360.0
            words = "the magnetic declination not applied"
        planted.append((r["school"], words))
    return planted


COLUMNS = ["school", "latitude", "longitude", "time", "azimuth", "bearing", "shadow_bearing",
           "altitude", "stick", "shadow", "pressure", "temperature"]


def field(value):
    if isinstance(value, float):
        return f"{value:.6f}".rstrip("0").rstrip(".")
    text = str(value)
    return f'"{text}"' if "," in text else text


def write(path, rows):
    with open(path, "w", encoding="utf-8", newline="\n") as out:
        out.write(",".join(COLUMNS) + "\n")
        for r in rows:
            out.write(",".join(field(r[c]) if c in r else "" for c in COLUMNS) + "\n")


def campaign(rng, day, count, exact, towns=TOWNS, forms=FORMS):
    towns = rng.sample(towns, count)
    rows = []
    for town in towns:
        r = reading(rng, day, town, exact, forms)
        if r is not None:
            rows.append(r)
    return rows


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    rng = random.Random(20270320)
    for n, day in enumerate(DAYS[:3], 1):
        write(os.path.join(folder, f"exact_{n}.csv"), campaign(rng, day, 16, True))
    for n, day in enumerate(DAYS, 1):
        rows = campaign(rng, day, 24, False)
        planted = plant(rng, rows)
        write(os.path.join(folder, f"class_{n}.csv"), rows)
        with open(os.path.join(folder, f"class_{n}.planted"), "w", encoding="utf-8") as out:
            out.write(f"# astropy {astropy.__version__}, pyerfa {erfa.__version__}\n")
            for school, words in planted:
                out.write(f"{school},{words}\n")
    # The guide's: no towns of North America, noon readings most.
    southern_and_old = [t for t in TOWNS if t[0] not in ("Mexico City", "Havana", "New York", "Montreal")]
    forms = ["noon"] * 4 + ["noon_stick"] * 2 + ["bearing", "bearing", "stick", "azimuth"]
    rows = campaign(random.Random(2027), "2027-03-20", 42, False, southern_and_old, forms)[:40]
    planted = plant(random.Random(7), rows)
    write(os.path.join(sys.argv[2], "campaign.csv"), rows)
    with open(os.path.join(sys.argv[2], "campaign.planted"), "w", encoding="utf-8") as out:
        out.write(f"# astropy {astropy.__version__}, pyerfa {erfa.__version__}\n")
        for school, words in planted:
            out.write(f"{school},{words}\n")


main()
