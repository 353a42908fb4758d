#!/bin/bash
# Builds the .deb from two builds in two directories and expects the same bytes, checks its control fields
# and file list, runs lintian, installs it with apt-get, plays `halvora` from an
# unrelated directory under Xvfb, removes a prefix install made beside it (which
# must leave the package intact), purges it and expects nothing of it left.
# Changes the machine's packages, so it needs root and leaves a halvora that
# was installed before it alone (exit 77: skipped).
# Usage: deb_e2e.sh BUILD_DIR SOURCE_DIR SHOT_DIR
. "$(dirname "$0")/../e2e/harness.sh"
. "$(dirname "$0")/played.sh"
build=$1
source=$2
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
if [ "$(id -u)" != 0 ]; then
    echo "SKIP: installing a package needs root"
    exit 77
fi
if dpkg-query -W -f='${Status}' halvora 2>/dev/null | grep -q installed; then
    echo "SKIP: a halvora package is already installed here"
    exit 77
fi
e2e_setup "$build/stage" "$3"
out=$(mktemp -d /tmp/halvora-deb.XXXXXX)
installed=
deb_cleanup()
{
    [ -z "$installed" ] || apt_get purge halvora >/dev/null 2>&1 || true
    e2e_cleanup
    rm -rf "$out"
}
trap deb_cleanup EXIT INT TERM

# apt and dpkg may be busy for a moment with another job on the machine.
apt_get()
{
    DEBIAN_FRONTEND=noninteractive apt-get -y -q --no-install-recommends -o DPkg::Lock::Timeout=120 "$@"
}

# Twice from the same commit, with its time as the files' time: from the build
# tree, and from a second build of the game in another directory
SOURCE_DATE_EPOCH=$(git -C "$source" log -1 --format=%ct)
export SOURCE_DATE_EPOCH
type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt")
{ cmake -S "$source" -B "$out/build" -DCMAKE_BUILD_TYPE="$type" -DHALVORA_TESTS=OFF &&
    cmake --build "$out/build" -j "$(nproc)" --target halvora stage packaging; } >"$E2E_WORK/build.log" 2>&1 ||
    e2e_fail "second build: $(tail -5 "$E2E_WORK/build.log")"
round=1
for tree in "$build" "$out/build"; do
    (cd "$tree" && cpack -B "$out/$round") >"$E2E_WORK/cpack.log" 2>&1 || e2e_fail "cpack: $(cat "$E2E_WORK/cpack.log")"
    round=$((round + 1))
done
deb=$out/1/halvora_${version}_amd64.deb
[ -f "$deb" ] || e2e_fail "no $deb: $(ls "$out/1")"
cmp "$deb" "$out/2/halvora_${version}_amd64.deb" || e2e_fail "two builds of the package differ"
echo "package: $(stat -c %s "$deb") bytes, the same twice"

# Control fields: field and the pattern its value must match
while IFS='|' read -r field pattern; do
    [ -n "$field" ] || continue
    value=$(dpkg-deb -f "$deb" "$field")
    echo "$field: $value"
    echo "$value" | grep -q -E -- "$pattern" || e2e_fail "$field '$value' does not match '$pattern'"
done <<FIELDS
Package|^halvora$
Version|^$version$
Architecture|^amd64$
Section|^games$
Priority|^optional$
Maintainer|^.+ <.+@.+>$
Depends|libc6 \(>= [0-9.]+\)
Depends|libx11-6
Depends|libspng0
Description|^small side-view platform game
Homepage|^https://[a-z.]+/$
FIELDS
[ "$(dpkg-deb -f "$deb" Description | wc -l)" -ge 4 ] || e2e_fail "the description has no long part"
dpkg-deb -f "$deb" Depends | grep -q -i -e raylib -e glfw && e2e_fail "the package depends on raylib or GLFW"

# The file list: everything under /usr, the launcher in /usr/games, and these files
dpkg-deb -c "$deb" | sed 's/ -> .*//' | awk '{ print $NF }' | sed 's|^\./|/|' >"$E2E_WORK/files"
dpkg-deb -c "$deb" | awk '/^-/ { print $NF }' | sed 's|^\./|/|' >"$E2E_WORK/regular"
grep -v -E '^/usr/' "$E2E_WORK/files" | grep -v -x / && e2e_fail "files outside /usr"
grep -E '^/usr/(bin|local)/' "$E2E_WORK/files" && e2e_fail "files in /usr/bin or /usr/local"
for file in /usr/games/halvora /usr/libexec/halvora/halvora \
    /usr/share/halvora/fondid/{MAIAN,CHILLER,BRITANIC,GLECB}.TTF /usr/share/halvora/pilt/taust.png \
    /usr/share/halvora/muusika/esialgne.mp3 /usr/share/halvora/sfx/ding.mp3 \
    /usr/share/applications/halvora.desktop /usr/share/metainfo/internal.halvora.halvora.metainfo.xml \
    /usr/share/icons/hicolor/{48x48,64x64,128x128,256x256}/apps/halvora.png /usr/share/man/man6/halvora.6.gz \
    /usr/share/doc/halvora/copyright /usr/share/doc/halvora/changelog.gz; do
    grep -q -x -F "$file" "$E2E_WORK/files" || e2e_fail "the package lacks $file"
done

# lintian: no errors, no warnings
lintian --fail-on error,warning "$deb" >"$E2E_WORK/lintian.log" 2>&1 || e2e_fail "lintian: $(cat "$E2E_WORK/lintian.log")"
grep -v 'root privileges' "$E2E_WORK/lintian.log" || true
echo "lintian: no errors, no warnings"

# A prefix install beside the package: its uninstaller must take its own files
# and leave every file of the package
prefix=$out/prefix
cmake --install "$build" --prefix "$prefix" >"$E2E_WORK/install.log" 2>&1 || e2e_fail "install: $(cat "$E2E_WORK/install.log")"

installed=yes
apt_get install "$deb" >"$E2E_WORK/apt.log" 2>&1 || e2e_fail "apt-get install: $(tail -5 "$E2E_WORK/apt.log")"
dpkg-query -W -f='${Status}\n' halvora | grep -q 'install ok installed' || e2e_fail "halvora is not installed"
grep -q -x 'Exec=/usr/games/halvora' /usr/share/applications/halvora.desktop ||
    e2e_fail "the desktop entry does not start /usr/games/halvora: $(grep Exec /usr/share/applications/halvora.desktop)"

# The fonts are Debian's font packages' own files, and the package depends on each
for font in /usr/share/halvora/fondid/*.TTF; do
    [ -L "$font" ] || e2e_fail "$font is a copy, not a link to a font package's file"
    owner=$(dpkg -S "$(readlink -e "$font")" 2>/dev/null | cut -d: -f1) || e2e_fail "$font leads to no package's file"
    dpkg-deb -f "$deb" Depends | grep -q -E "(^|, )$owner(,|\$)" || e2e_fail "the package does not depend on $owner, which has $font"
done
[ -e /usr/share/doc/halvora/fonts ] && e2e_fail "the package carries copies of the font packages' copyright files"

# A player's PATH on Debian, which has the games in it
INSTALL_WM_CLASS=$(install_wm_class /usr/share/applications/halvora.desktop)
PATH=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games install_play_like_stage deb halvora

"$prefix/libexec/halvora/uninstall" >"$E2E_WORK/uninstall.log" 2>&1 || e2e_fail "uninstall: $(cat "$E2E_WORK/uninstall.log")"
[ -z "$(ls -A "$prefix" 2>/dev/null)" ] || e2e_fail "the prefix install left: $(cd "$prefix" && find . -mindepth 1)"
changed=$(dpkg -V halvora 2>&1) || e2e_fail "dpkg -V halvora: $changed"
[ -z "$changed" ] || e2e_fail "the prefix's uninstaller changed the package's files: $changed"
echo "the prefix install is gone, the package's files are intact"

apt_get purge halvora >"$E2E_WORK/apt.log" 2>&1 || e2e_fail "apt-get purge: $(tail -5 "$E2E_WORK/apt.log")"
installed=
dpkg-query -W -f='${Status}' halvora 2>/dev/null | grep -q installed && e2e_fail "halvora is still installed"
left=$(while read -r file; do if [ -e "$file" ]; then echo "$file"; fi; done <"$E2E_WORK/regular")
[ -z "$left" ] || e2e_fail "left behind after the purge: $left"
for dir in /usr/share/halvora /usr/libexec/halvora /usr/share/doc/halvora; do
    [ ! -e "$dir" ] || e2e_fail "$dir is left behind after the purge"
done
echo "purged: nothing of it left"
