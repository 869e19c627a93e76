"""The batch table as a user would compute it with pandas and numpy instead of the program.

batch.py < TABLE > RESULTS: a table of the six columns azimuth1, altitude1, azimuth2,
altitude2, distance, declination (comma or tab separated with decimal points, or semicolon
separated with decimal commas, as bench/table.c writes them), read by pandas' C reader;
every row solved at once by triangles.py; the output each input line followed by case1,
latitude1, hourangle1, case2, latitude2, hourangle2, angle, radius and note, the numbers in
their shortest form (numpy's, through pandas' C writer), the notes of two triangles, of no
triangle and of the other choices' radii as the program words them. Nothing is computed or
formatted number by number in Python.
"""
import io
import itertools
import operator
import sys

import numpy as np
import pandas as pd

import triangles

NAMES = ["azimuth1", "altitude1", "azimuth2", "altitude2", "distance", "declination"]


def shortest(values):
    """Each double as the shortest text that reads back the same; '' for NaN."""
    text = values.astype(str)
    return np.where(np.isnan(values), "", text).astype(object)


def degrees_text(radians):
    return shortest(np.degrees(radians))


def site_columns(case, latitude, hour_angle, examined):
    """The case (none where the site was not examined), latitude and hour angle in degrees
    (NaN, written empty, where there is no triangle): pandas' writer formats them."""
    solved = examined & ~np.isnan(latitude)
    return (pd.Series(case, dtype="Int8").mask(~examined),
            np.where(solved, np.degrees(latitude), np.nan),
            np.where(solved, np.degrees(hour_angle), np.nan))


def site_note(site, case, latitude, other_latitude, other_hour_angle, examined, sun_east):
    """The site's part of the note: two solutions, or why there is no triangle."""
    prefix = "site %d: " % site
    note = np.full(case.shape, "", dtype=object)
    two = examined & ~np.isnan(latitude) & ~np.isnan(other_latitude)
    note[two] = (prefix + "two solutions, the other at hour angle "
                 + degrees_text(other_hour_angle[two]) + " and latitude "
                 + degrees_text(other_latitude[two]))
    none = examined & np.isnan(latitude)
    reason = np.where(case == 5, "no triangle for this altitude and declination",
                      np.where(sun_east, "the sun east of the meridian, no triangle",
                               "no triangle this side of the pole"))
    note[none] = prefix + reason[none].astype(object)
    return note


def join_notes(*parts):
    note = parts[0]
    for part in parts[1:]:
        both = (note != "") & (part != "")
        note = np.where(both, note + "; " + part, note + part)
    return note


def main():
    data = sys.stdin.buffer.read()
    first = data[: data.index(b"\n") + 1]
    line_end = b"\r\n" if first.endswith(b"\r\n") else b"\n"
    separator = ";" if b";" in first else "\t" if b"\t" in first else ","
    decimal = "," if separator == ";" else "."
    table = pd.read_csv(io.BytesIO(data), sep=separator, decimal=decimal, engine="c",
                        dtype=np.float64)
    az1, h1, az2, h2, dec = (np.radians(table[n].to_numpy()) for n in
                             ("azimuth1", "altitude1", "azimuth2", "altitude2", "declination"))
    distance = table["distance"].to_numpy()

    case1, lat1, t1, other_lat1, other_t1 = triangles.solve_sites(dec, az1, h1)
    examined2 = ~np.isnan(lat1)
    case2, lat2, t2, other_lat2, other_t2 = triangles.solve_sites(dec, az2, h2)
    lat2 = np.where(examined2, lat2, np.nan)
    both = examined2 & ~np.isnan(lat2)
    d = triangles.angle_between(lat1, t1, az1, h1, lat2, t2, az2, h2)
    d = np.where(both, d, np.nan)
    with np.errstate(divide="ignore", invalid="ignore"):
        re = np.where((distance > 0) & (d > 0), distance / d, np.nan)

    # The other choices' radii where a site has two triangles: site 1's first, then site 2's.
    two1, two2 = both & ~np.isnan(other_lat1), both & ~np.isnan(other_lat2)
    choices = []
    if (two1 | two2).any():
        for first1, first2 in ((True, True), (True, False), (False, True), (False, False)):
            # The taken triangle is the second of two; the other one the first.
            wanted = (two1 if first1 else True) & (two2 if first2 else True) & (two1 | two2)
            if not first1 and not first2:
                continue
            la1 = np.where(first1, other_lat1, lat1)
            ha1 = np.where(first1, other_t1, t1)
            la2 = np.where(first2, other_lat2, lat2)
            ha2 = np.where(first2, other_t2, t2)
            with np.errstate(divide="ignore", invalid="ignore"):
                r = distance / triangles.angle_between(la1, ha1, az1, h1, la2, ha2, az2, h2)
            wanted &= np.isfinite(r)
            label = np.where(two1, "site 1 " + ("first" if first1 else "second"), "").astype(object)
            label = np.where(two1 & two2, label + " and ", label)
            label = np.where(two2, label + ("site 2 " + ("first" if first2 else "second")), label)
            note = np.full(r.shape, "", dtype=object)
            note[wanted] = ("radius with " + label[wanted].astype(object) + ": "
                            + shortest(r[wanted]) + " km")
            choices.append(note)

    with np.errstate(invalid="ignore"):
        sun_east1 = np.abs(np.sin(np.pi - az1) * np.cos(h1) / np.cos(dec)) > 1
        sun_east2 = np.abs(np.sin(np.pi - az2) * np.cos(h2) / np.cos(dec)) > 1
    note = join_notes(site_note(1, case1, lat1, other_lat1, other_t1, np.full(lat1.shape, True),
                                sun_east1),
                      site_note(2, case2, lat2, other_lat2, other_t2, examined2, sun_east2),
                      *choices)
    c1, la1, ha1 = site_columns(case1, lat1, t1, np.full(lat1.shape, True))
    c2, la2, ha2 = site_columns(case2, lat2, t2, examined2)
    results = pd.DataFrame({"case1": c1, "latitude1": la1, "hourangle1": ha1, "case2": c2,
                            "latitude2": la2, "hourangle2": ha2,
                            "angle": np.degrees(d), "radius": re, "note": note})
    text = results.to_csv(sep=separator, header=False, index=False, na_rep="",
                          lineterminator=line_end.decode())
    if decimal == ",":
        text = text.replace(".", ",")
    lines = data.split(line_end)
    if lines and lines[-1] == b"":
        lines.pop()
    header = lines[0] + separator.join([""] + list(results.columns)).encode()
    rows = map(operator.add, map(operator.add, lines[1:], itertools.repeat(separator.encode())),
               text.encode().split(line_end))
    out = sys.stdout.buffer
    out.write(header + line_end)
    out.write(line_end.join(rows))
    out.write(line_end)


if __name__ == "__main__":
    main()
