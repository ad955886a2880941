# An install puts the program, a desktop entry and an icon where a desktop finds them.
source "$(dirname "$0")/lib.sh"

build_dir=$(dirname "$(dirname "$program")")
prefix="$work/prefix"
cmake --install "$build_dir" --prefix "$prefix" > "$work/install.log" || fail "install failed: $(cat "$work/install.log")"

[ -x "$prefix/bin/brevane" ] || fail "no program in bin/"
desktop="$prefix/share/applications/brevane.desktop"
[ -f "$desktop" ] || fail "no desktop entry"
grep -qx "Exec=brevane" "$desktop" || fail "desktop entry does not start brevane"
grep -qx "Icon=brevane" "$desktop" || fail "desktop entry names no icon"
[ -f "$prefix/share/icons/hicolor/scalable/apps/brevane.svg" ] || fail "no icon"

if command -v desktop-file-validate > /dev/null; then
    desktop-file-validate "$desktop" || fail "desktop entry is not valid"
fi

# A file manager opens a SysEx file with the hidden entry, never with a bare --file.
opener="$prefix/share/applications/brevane-open.desktop"
[ -f "$opener" ] || fail "no entry that opens a SysEx file"
grep -qx "Exec=brevane --file %f" "$opener" || fail "the file's entry does not pass the file with --file"
grep -qx "MimeType=audio/x-sysex;" "$opener" || fail "the file's entry takes no SysEx files"
grep -q '<glob pattern="\*.syx"/>' "$prefix/share/mime/packages/brevane.xml" || fail "no MIME type for .syx files"
[ -f "$prefix/share/metainfo/example.velmor.brevane.metainfo.xml" ] || fail "no AppStream metainfo"

"$prefix/bin/brevane" --version > /dev/null || fail "installed program does not run"
