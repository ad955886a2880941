#!/usr/bin/env bash
# Builds the Debian package, installs it the way a user would, checks what it
# installed, then purges it and checks that nothing of it is left. Needs root.
set -euo pipefail
cd "$(dirname "$0")/.."

make package
deb=$(ls -t build-release/brevane_*.deb | head -n 1)
echo "package: $deb ($(du -k "$deb" | cut -f1) KiB)"
dpkg-deb --info "$deb" | sed -n '/Package:/,$p'

fail() { echo "package check: $*" >&2; exit 1; }

# Debian's own judge of a package: no error and no warning, pedantic tags shown.
# The info tags that remain are explained in docs/packaging.md.
echo "lintian:"
lintian --pedantic --display-info --fail-on error,warning "$deb" || fail "lintian found errors or warnings"

# The libraries JUCE opens itself while it runs are named in the program as
# sonames; each one's package must be in Depends, as must a package of fonts.
depends=$(dpkg-deb --field "$deb" Depends)
echo "Depends: $depends"
depended() { tr ',|' '\n\n' <<< "$depends" | sed 's/^ *//; s/[( ].*//'; }
depends_on() { depended | grep -qx "$1"; }
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
extract=$(mktemp -d)
xdg=$(mktemp -d)
# A check that fails leaves no package behind on the machine either.
cleanup() {
    rm -rf "$extract" "$xdg"
    if dpkg-query -W brevane > /dev/null 2>&1 && [ -z "${purged:-}" ]; then
        apt-get purge -y -qq brevane > /dev/null 2>&1 || true
    fi
}
trap cleanup EXIT
dpkg-deb --extract "$deb" "$extract"
opened=$(strings "$extract/usr/bin/brevane" | grep -E '^lib[A-Za-z0-9_+-]+\.so\.[0-9]+$' | sort -u)
[ -n "$opened" ] || fail "found no library the program opens at run time"
for soname in $opened; do
    package=$(dpkg -S "*/$multiarch/$soname" 2>/dev/null | head -n 1 | cut -d: -f1 || true)
    [ -n "$package" ] || fail "no installed package holds $soname, which the program opens"
    depends_on "$package" || fail "the program opens $soname, but Depends lacks $package"
    echo "run-time library $soname: $package"
done
fonts=""
for package in $(depended); do
    if dpkg -L "$package" 2>/dev/null | grep -qE '\.(ttf|otf)$'; then fonts=$package; fi
done
[ -n "$fonts" ] || fail "Depends names no package of fonts: the window would show no text"
echo "fonts: $fonts"

export DEBIAN_FRONTEND=noninteractive
apt-get install -y -qq "./$deb"
files=$(dpkg -L brevane)

[ "$(command -v brevane)" = /usr/bin/brevane ] || fail "brevane is not on the PATH as /usr/bin/brevane"
brevane --version
brevane --check
man -w brevane | grep -q '^/usr/share/man/man1/brevane.1.gz$' || fail "man -w brevane does not find the manual page"
for entry in brevane.desktop brevane-open.desktop; do
    desktop-file-validate /usr/share/applications/$entry || fail "$entry is not valid"
done
[ -f /usr/share/icons/hicolor/scalable/apps/brevane.svg ] || fail "the icon is missing"
[ -f /usr/share/doc/brevane/copyright ] || fail "the copyright file is missing"
zcat /usr/share/doc/brevane/changelog.gz | head -n 1 | grep -q "^brevane ($(dpkg-query -W -f='${Version}' brevane))" \
    || fail "the changelog does not start with this version"

# What software centres list.
metainfo=$(grep '^/usr/share/metainfo/.*\.metainfo\.xml$' <<< "$files")
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli does not pass $metainfo"

# A SysEx file opens in Brevane: its type from shared-mime-info's database (as
# GLib and so file managers find it), the entry that takes that type with --file.
mkdir -p "$xdg/data/mime/packages" "$xdg/data/applications" "$xdg/config"
cp /usr/share/mime/packages/brevane.xml "$xdg/data/mime/packages/"
cp /usr/share/applications/brevane*.desktop "$xdg/data/applications/"
export XDG_DATA_HOME="$xdg/data" XDG_DATA_DIRS="$xdg/data:/usr/share" XDG_CONFIG_HOME="$xdg/config" XDG_CONFIG_DIRS="$xdg/config"
update-mime-database "$xdg/data/mime"
update-desktop-database "$xdg/data/applications"
printf '\xf0\x7d\x01\xf7' > "$xdg/update.syx"
type=$(XDG_CURRENT_DESKTOP=GNOME xdg-mime query filetype "$xdg/update.syx")
[ "$type" = audio/x-sysex ] || fail "a .syx file has the type \"$type\", not audio/x-sysex"
handler=$(xdg-mime query default "$type")
[ "$handler" = brevane-open.desktop ] || fail "a .syx file opens with \"$handler\", not brevane-open.desktop"
grep -qx 'Exec=brevane --file %f' "$xdg/data/applications/$handler" || fail "$handler does not pass the file with --file"
unset XDG_DATA_HOME XDG_DATA_DIRS XDG_CONFIG_HOME XDG_CONFIG_DIRS
echo "a .syx file is $type and opens with $handler"

apt-get purge -y -qq brevane
purged=yes
! dpkg-query -W brevane > /dev/null 2>&1 || fail "dpkg still knows brevane after the purge"
left=0
while read -r path; do
    # Folders it shares with other packages (/usr/bin, ...) stay; its files go.
    if [ -e "$path" ] && [ ! -d "$path" ]; then
        echo "left after the purge: $path" >&2
        left=1
    fi
done <<< "$files"
[ ! -e /usr/share/doc/brevane ] || { echo "left after the purge: /usr/share/doc/brevane" >&2; left=1; }
[ "$left" -eq 0 ] || fail "files were left behind"
hash -r
! command -v brevane > /dev/null || fail "brevane is still on the PATH"
echo "the package installs, runs and purges cleanly"
