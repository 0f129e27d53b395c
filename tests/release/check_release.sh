#!/bin/sh
# Builds the release zip with cpack in the windows build folder and checks it:
# exactly the three programs, README.md and the sample nuvconfs/, each program
# a GUI program with its version resource, importing no DLL beyond Windows's
# own (a mingw runtime DLL would be missing on the user's machine).
#
# Usage: check_release.sh SOURCE_DIR WINDOWS_BUILD_DIR
# The build folder is configured with the mingw toolchain when it is new.
set -u

source_dir=$1
build_dir=$2
objdump=x86_64-w64-mingw32-objdump
windres=x86_64-w64-mingw32-windres
tools="nuvprep nuvmarks nuvlink"
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# Lower-case DLL names that every supported Windows has in its system folder.
system_dll() {
  case $1 in
    kernel32.dll | user32.dll | gdi32.dll | shell32.dll | ole32.dll | oleaut32.dll | \
      advapi32.dll | comctl32.dll | comdlg32.dll | shlwapi.dll | version.dll | \
      msvcrt.dll | ucrtbase.dll | api-ms-win-crt-*.dll)
      return 0 ;;
  esac
  return 1
}

version=$(sed -n 's/^project([^ ]* VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")
[ -n "$version" ] || { echo "no project version in $source_dir/CMakeLists.txt" >&2; exit 1; }
package=nuv-tools-$version-win64.zip

if [ ! -f "$build_dir/CMakeCache.txt" ]; then
  cmake -S "$source_dir" -B "$build_dir" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=MinSizeRel || exit 1
fi
cmake --build "$build_dir" || exit 1
rm -f "$build_dir/$package"
(cd "$build_dir" && cpack -G ZIP --config CPackConfig.cmake) || exit 1
[ -f "$build_dir/$package" ] || { echo "cpack made no $package" >&2; exit 1; }

unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
(cd "$unpacked" && cmake -E tar xf "$build_dir/$package") || exit 1

# Contents: nothing missing, nothing more.
want=$(printf '%s\n' README.md nuvconfs nuvcheck.exe nuvmarks.exe nuvlink.exe nuvprep.exe)
have=$(ls -A "$unpacked" | LC_ALL=C sort)
[ "$have" = "$(printf '%s\n' "$want" | LC_ALL=C sort)" ] ||
  fail "top level of $package is [$(echo $have)], want [$(echo $want)]"
cmp -s "$source_dir/README.md" "$unpacked/README.md" || fail "README.md differs from the source's"
diff -r "$source_dir/examples/nuvconfs" "$unpacked/nuvconfs" >&2 ||
  fail "nuvconfs/ differs from examples/nuvconfs"
for source in accel menu toolbar addressbar; do
  [ -f "$unpacked/nuvconfs/$source.user" ] || fail "nuvconfs/$source.user is missing"
done

for tool in $tools; do
  exe=$unpacked/$tool.exe
  [ -f "$exe" ] || continue
  headers=$("$objdump" -p "$exe") || { fail "$tool.exe is no PE file"; continue; }
  printf '%s\n' "$headers" | grep -q '^Subsystem.*(Windows GUI)' ||
    fail "$tool.exe is not a Windows GUI program"
  dlls=$(printf '%s\n' "$headers" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z')
  [ -n "$dlls" ] || fail "$tool.exe lists no imported DLL"
  for dll in $dlls; do
    system_dll "$dll" || fail "$tool.exe imports $dll, which is not a system DLL"
  done
  resources=$("$windres" -i "$exe" -O rc) || { fail "$tool.exe has no readable resources"; continue; }
  for line in "\"FileDescription\", \"$tool\"" "\"FileVersion\", \"$version\"" \
      "\"ProductVersion\", \"$version\"" "FILEVERSION $(echo "$version" | sed 's/\./, /g'), 0" \
      "level=\"\"asInvoker\"\""; do
    printf '%s\n' "$resources" | grep -qF "$line" || fail "$tool.exe's resources lack $line"
  done
done

[ "$failures" -eq 0 ] || exit 1
echo "$package: $(echo $want), system DLLs only"
