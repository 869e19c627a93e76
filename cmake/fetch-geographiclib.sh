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
# The mirror this machine's apt takes the release's binary packages from, in either form
# of its source lists.
mirror=$(cat /etc/apt/sources.list.d/*.sources 2>/dev/null | awk -v release="$codename" '
  /^$/ { uri = "" }
  /^URIs:/ { uri = $2 }
  /^Suites:/ { for (i = 2; i <= NF; i++) if ($i == release && uri != "") { print uri; exit } }')
[ -n "$mirror" ] || mirror=$(cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
  awk -v release="$codename" '$1 == "deb" {
    sub(/\[[^]]*\] */, ""); if ($3 == release) { print $2; exit } }')
[ -n "$mirror" ] || { echo "no Debian mirror for $codename in apt's source lists" >&2; exit 1; }
echo "deb-src $mirror $codename main" > "$dir/sources.list"
set -- -o Dir::Etc::SourceList="$dir/sources.list" -o Dir::Etc::SourceParts=/dev/null \
  -o Dir::State::Lists="$dir/lists" -o Dir::Cache::pkgcache= -o Dir::Cache::srcpkgcache= \
  -o APT::Sandbox::User=root
apt-get "$@" -qq update
(cd "$dir" && apt-get "$@" -qq source --download-only "geographiclib=$version-1")
tar -xzf "$dir/geographiclib_$version.orig.tar.gz" -C "$dir"
