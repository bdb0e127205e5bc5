#!/usr/bin/env bash
# Builds trivane_VERSION_ARCH.deb with dpkg-deb from a native build's two programs, laid out as a
# Debian game: the programs in /usr/lib/trivane beside their assets (they find them beside
# themselves) and started from /usr/games, manual pages in section 6, the changelog and copyright
# file, a desktop entry, AppStream data and hicolor icons.
# Usage: scripts/build-deb.sh NATIVE_BUILD_DIR OUTPUT_DIR   (prints the .deb's path)
# The Maintainer field is the latest changelog entry's signer.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "$1")
out=$(realpath "$2")
linux=packaging/linux
version=$(sed -n 's/^project(Trivane VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
changelog_version=$(dpkg-parsechangelog -l "$linux/changelog" -S Version)
if [[ "$changelog_version" != "$version" ]]; then
  echo "build-deb.sh: $linux/changelog's latest entry is $changelog_version, the project is $version" >&2
  exit 1
fi
maintainer=$(dpkg-parsechangelog -l "$linux/changelog" -S Maintainer)
arch=$(dpkg --print-architecture)

work=$(mktemp -d "${TMPDIR:-/tmp}/trivane-deb.XXXXXX")
trap 'rm -rf "$work"' EXIT
root=$work/root
umask 022

lib=$root/usr/lib/trivane
install -d "$lib" "$root/usr/games" "$root/usr/share/man/man6" "$root/usr/share/doc/trivane"
for program in trivane trivane-report; do
  strip --strip-unneeded --remove-section=.comment --remove-section=.note \
    -o "$lib/$program" "$build/$program"
  chmod 0755 "$lib/$program"
  ln -s "../lib/trivane/$program" "$root/usr/games/$program"
  gzip -9n -c "$linux/$program.6" >"$root/usr/share/man/man6/$program.6.gz"
done
cp -r assets "$lib/assets"
install -m 0644 RESEARCH_BASIS.md "$lib/RESEARCH_BASIS.md"
install -m 0644 "$linux/copyright" "$root/usr/share/doc/trivane/copyright"
gzip -9n -c "$linux/changelog" >"$root/usr/share/doc/trivane/changelog.gz"
install -D -m 0644 "$linux/trivane.desktop" "$root/usr/share/applications/trivane.desktop"
component=$(sed -n 's:.*<id>\(.*\)</id>.*:\1:p' "$linux/trivane.metainfo.xml")
install -D -m 0644 "$linux/trivane.metainfo.xml" "$root/usr/share/metainfo/$component.metainfo.xml"
for icon in "$linux"/icons/*.png; do
  install -D -m 0644 "$icon" "$root/usr/share/icons/hicolor/$(basename "$icon" .png)/apps/trivane.png"
done
install -D -m 0644 packaging/trivane.svg "$root/usr/share/icons/hicolor/scalable/apps/trivane.svg"
find "$root" -type d -exec chmod 0755 {} +

# dpkg-shlibdeps names the Debian packages of the shared libraries the programs link; it reads
# the package's name from a debian/control of its own and finds the package's root by DEBIAN/.
install -d "$root/DEBIAN" "$work/debian"
printf 'Source: trivane\n\nPackage: trivane\nArchitecture: any\n' >"$work/debian/control"
depends=$(cd "$work" && dpkg-shlibdeps -O "$lib/trivane" "$lib/trivane-report" | sed -n 's/^shlibs:Depends=//p')

cat >"$root/DEBIAN/control" <<EOF
Package: trivane
Version: $version
Architecture: $arch
Maintainer: $maintainer
Installed-Size: $(du -sk --apparent-size "$root/usr" | cut -f1)
Depends: $depends
Recommends: fonts-noto-cjk
Section: games
Priority: optional
Description: rule-switching card game for older adults, in Korean
 A card described by a colour, a shape and a count is put on one of four
 piles. The hidden rule (colour, shape or count) is found from the
 right/wrong messages alone, and it changes without warning. There are 20
 levels and 237 trials, with no time limit. All texts are Korean.
 .
 Every session and every answer is kept in CSV files in the user's data
 folder; trivane-report turns them into a results page.
EOF
(cd "$root" && find usr -type f -print0 | sort -z | xargs -0 md5sum) >"$root/DEBIAN/md5sums"
chmod 0644 "$root/DEBIAN/control" "$root/DEBIAN/md5sums"

deb=$out/trivane_${version}_$arch.deb
dpkg-deb --root-owner-group -Zxz --build "$root" "$deb" >/dev/null
echo "$deb"
