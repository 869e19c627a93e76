"""The program's computation for whole arrays at once, in numpy's float64.

What a user would write instead of the program: the same site triangles (the five cases of
the sine rule, Napier's analogy for the colatitude with its companion near the meridian,
the second of two triangles taken), the same radius from the two vertical planes through
the sun; in double precision with numpy's (the C library's) sines and arctangents, so its
figures agree with the program's to about 1e-13, not bit for bit. Angles in degrees
outside, radians inside.
"""
import numpy as np

HALF_PI = np.pi / 2


def _colatitude(p, z, a, t):
    """Napier's analogy; the companion where its divisor is below 2^-20. NaN: none."""
    with np.errstate(divide="ignore", invalid="ignore"):
        d = np.cos((a - t) / 2)
        m = np.tan((p + z) / 2) * np.cos((a + t) / 2)
        near = np.abs(d) < 2.0**-20
        if near.any():
            m = np.where(near, np.tan((p - z) / 2) * np.sin((a + t) / 2), m)
            d = np.where(near, np.sin((a - t) / 2), d)
        return 2 * np.arctan(m / d)


def _latitude(p, z, a, t):
    """The latitude of the triangle with hour angle t, NaN where the site would lie
    beyond the pole."""
    c = _colatitude(p, z, a, t)
    return np.where(c < 0, np.nan, HALF_PI - c)


def solve_sites(declination, azimuth, altitude):
    """Every site at once (radians): the case (1 to 5), the latitude and hour angle taken,
    and for case 3 the other triangle's (NaN where it is none). NaN latitude: no triangle."""
    p = HALF_PI - declination
    a = np.pi - azimuth
    z = HALF_PI - altitude
    sin_p, sin_z, sin_a = np.sin(p), np.sin(z), np.sin(a)
    product = sin_z * sin_a
    case = np.select(
        [sin_p > sin_z, sin_p == sin_z, product < sin_p, product == sin_p], [1, 2, 3, 4], 5
    )
    with np.errstate(divide="ignore", invalid="ignore"):
        x = sin_a * (sin_z / sin_p)
        valid = (case != 5) & (x >= -1) & (x <= 1)
        t0 = np.arcsin(np.where(valid, x, 0.0))
    t_one = np.where(t0 > a, -np.pi - t0, t0)
    t = np.select([case == 1, case == 2, case == 4], [t_one, a, HALF_PI], np.pi - t0)
    latitude = np.where(valid, _latitude(p, z, a, t), np.nan)
    two = valid & (case == 3)
    other_latitude = np.where(two, _latitude(p, z, a, t0), np.nan)
    # The second of two is taken unless it is none and the first is a solution.
    first_only = two & np.isnan(latitude) & ~np.isnan(other_latitude)
    latitude, other_latitude = (
        np.where(first_only, other_latitude, latitude),
        np.where(first_only, np.nan, other_latitude),
    )
    hour_angle = np.where(first_only, t0, t)
    other_hour_angle = np.where(first_only, t, t0)
    return case, latitude, hour_angle, other_latitude, other_hour_angle


def _plane_normal(latitude, hour_angle, azimuth):
    sin_t, cos_t = np.sin(hour_angle), np.cos(hour_angle)
    sin_phi, cos_phi = np.sin(latitude), np.cos(latitude)
    sin_a, cos_a = np.sin(azimuth), np.cos(azimuth)
    return (
        -sin_t * cos_a + sin_phi * cos_t * sin_a,
        cos_t * cos_a + sin_phi * sin_t * sin_a,
        -cos_phi * sin_a,
    )


def angle_between(latitude1, hour_angle1, azimuth1, altitude1, latitude2, hour_angle2, azimuth2,
                  altitude2):
    """The angle at the centre (radians): cos D = sin h1 sin h2 + cos h1 cos h2 H1 . H2."""
    h1 = _plane_normal(latitude1, hour_angle1, azimuth1)
    h2 = _plane_normal(latitude2, hour_angle2, azimuth2)
    q = h1[0] * h2[0] + h1[1] * h2[1] + h1[2] * h2[2]
    k = np.sin(altitude1) * np.sin(altitude2) + np.cos(altitude1) * np.cos(altitude2) * q
    same = (latitude1 == latitude2) & (hour_angle1 == hour_angle2)
    return np.where(same, 0.0, np.arccos(np.clip(k, -1.0, 1.0)))


def radius(azimuth1, altitude1, azimuth2, altitude2, distance, declination):
    """The radius (km) of every observation (degrees); NaN where there is none."""
    az1, h1, az2, h2, dec = map(np.radians, (azimuth1, altitude1, azimuth2, altitude2, declination))
    _, lat1, t1, _, _ = solve_sites(dec, az1, h1)
    _, lat2, t2, _, _ = solve_sites(dec, az2, h2)
    d = angle_between(lat1, t1, az1, h1, lat2, t2, az2, h2)
    with np.errstate(divide="ignore", invalid="ignore"):
        return np.where((distance > 0) & (d > 0), distance / d, np.nan)
