"""The error margin of one observation as a user would sample it with numpy instead of
the program's --uncertainty.

sample.py [SAMPLES [DEG [PERCENT]]]: the default observation (7.2, 39.5, 39.1, 43.0,
2035 km, 1.13), every angle with a normal error of DEG degrees (0.1), the distance one of
PERCENT percent (1); SAMPLES samples (100000) drawn at once by numpy's generator, solved at
once by triangles.py; the median and the 68 % and 95 % intervals of the radii, the samples
without one and the input whose error alone moves the radius most, as the program reports
them.
"""
import sys

import numpy as np

import triangles

NAMES = ["azimuth 1", "altitude 1", "azimuth 2", "altitude 2", "distance", "declination"]
TYPED = np.array([7.2, 39.5, 39.1, 43.0, 2035.0, 1.13])


def main():
    samples = int(sys.argv[1]) if len(sys.argv) > 1 else 100000
    degrees = float(sys.argv[2]) if len(sys.argv) > 2 else 0.1
    percent = float(sys.argv[3]) if len(sys.argv) > 3 else 1.0
    sigma = np.full(6, degrees)
    sigma[4] = TYPED[4] * percent / 100
    deviates = np.random.default_rng(1).standard_normal((6, samples))
    values = TYPED[:, None] + sigma[:, None] * deviates
    radii = triangles.radius(*values)
    solved = radii[~np.isnan(radii)]
    q = np.quantile(solved, [0.025, 0.16, 0.5, 0.84, 0.975])
    print(" RE = %.1f km (median), 68 %%: %.1f .. %.1f km, 95 %%: %.1f .. %.1f km"
          % (q[2], q[1], q[3], q[0], q[4]))
    print(" samples without a radius: %d of %d" % (samples - solved.size, samples))
    moved = TYPED[:, None] + np.diag(sigma)[:, :, None] * np.array([1.0, -1.0])
    change = np.abs(np.subtract(*triangles.radius(*moved.transpose(1, 0, 2)).T)) / 2
    main_input = int(np.nanargmax(change))
    print(" most from the %s: %.1f km" % (NAMES[main_input], change[main_input]))


if __name__ == "__main__":
    main()
