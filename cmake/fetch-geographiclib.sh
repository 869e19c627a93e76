#!/bin/sh
# Fetches GeographicLib's source package from Debian into DIR (once): for the builds
# whose target has no Debian package of the library (Windows, WebAssembly) or none that
# installs beside the build machine's (aarch64). apt-get's own lists stay untouched: the
# source list and its index live in DIR.
set -e
dir=$1
version=2.1.2
[ -f "$dir/GeographicLib-$version/src/Geodesic.cpp" ] && exit 0
mkdir -p "$dir/lists/partial"
codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
echo "deb-src http://deb.debian.org/debian $codename main" > "$dir/sources.list"
set -- -o Dir::Etc::SourceList="$dir/sources.list" -o Dir::Etc::SourceParts=/dev/null \
  -o Dir::State::Lists="$dir/lists" -o Dir::Cache::pkgcache= -o Dir::Cache::srcpkgcache= \
  -o APT::Sandbox::User=root
apt-get "$@" -qq update
(cd "$dir" && apt-get "$@" -qq source --download-only "geographiclib=$version-1")
tar -xzf "$dir/geographiclib_$version.orig.tar.gz" -C "$dir"
