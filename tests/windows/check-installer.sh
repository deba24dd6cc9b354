#!/usr/bin/env bash
# Installs the Windows installer silently into a fresh Wine prefix, checks what it
# registered, and checks that its uninstaller takes all of it away again.
#   check-installer.sh WINE_RUN SETUP.EXE SCRATCH_DIR
set -euo pipefail
wine="$1"
setup="$(cd "$(dirname "$2")" && pwd)/$(basename "$2")"
export VANTOREL_WINEPREFIX="$3/wineprefix"
rm -rf "$3"
mkdir -p "$3"
"$wine" wineboot --init >/dev/null 2>&1
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# A registry value as `reg query` prints it: the text after the value's type.
value() {
  local which=(/ve)
  [ $# -gt 1 ] && which=(/v "$2")
  "$wine" reg query "$1" "${which[@]}" 2>/dev/null | tr -d '\r' | sed -n 's/.*REG_[A-Z_]*[[:space:]]*//p' | head -n 1
}
# Waits until the prefix's Windows programs have all ended.
settle() { WINEPREFIX="$VANTOREL_WINEPREFIX" /usr/lib/wine/wineserver -w 2>/dev/null || true; }

"$wine" "$setup" /S
settle
appdata=$("$wine" cmd /c 'echo %LOCALAPPDATA%' | tr -d '\r')
installed_windows="$appdata\\Programs\\Vantorel"
installed=$("$wine" winepath -u "$installed_windows" 2>/dev/null | tr -d '\r')
start_menu=$("$wine" winepath -u "$("$wine" cmd /c 'echo %APPDATA%' | tr -d '\r')\\Microsoft\\Windows\\Start Menu\\Programs" | tr -d '\r')

for f in vantorel.exe vantorel-batch.exe vantorel-batch-qt.exe Qt6Core.dll platforms/qwindows.dll \
         fonts/LiberationSans-Regular.ttf qt.conf uninstall.exe; do
  [ -f "$installed/$f" ] || fail "not installed: $f"
done
[ -f "$start_menu/Vantorel.lnk" ] || fail "no Start menu entry"
classes='HKCU\Software\Classes'
[ "$(value "$classes\\.vantorel")" = "Vantorel.Assessment" ] || fail ".vantorel is not Vantorel.Assessment"
command=$(value "$classes\\Vantorel.Assessment\\shell\\open\\command")
[ "$command" = "\"$installed_windows\\vantorel.exe\" \"%1\"" ] || fail "open command is '$command'"
icon=$(value "$classes\\Vantorel.Assessment\\DefaultIcon")
[ "$icon" = "\"$installed_windows\\vantorel.exe\",0" ] || fail "icon is '$icon'"
uninstall='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Vantorel'
[ "$(value "$uninstall" Publisher)" = "Calden Software Ltd" ] || fail "publisher is '$(value "$uninstall" Publisher)'"
[ -n "$(value "$uninstall" DisplayVersion)" ] || fail "no version in Apps & features"
echo "installed in $installed_windows: .vantorel opens with $command"

# The batch tool as installed, from another folder.
(cd "$3" && printf 'id,shape,dim1,dim2,dim3,dim4,list,entry,A,B,C,D,E\r\nCottage,0,20,10,5,,uk,0.6,1,4,1,3,1\r\n' > one.csv \
  && "$wine" "$installed/vantorel-batch.exe" one.csv | tr -d '\r' | grep -q '^"\?Cottage"\?,578.54,') || fail "the installed vantorel-batch did not assess a row"

"$wine" "$installed/uninstall.exe" /S
settle
# The uninstaller copies itself away to run; give it a moment to finish.
for _ in 1 2 3 4 5 6 7 8 9 10; do [ -e "$installed" ] || break; sleep 1; done
[ ! -e "$installed" ] || fail "left behind: $(cd "$installed" && find . | head -5 | tr '\n' ' ')"
[ ! -f "$start_menu/Vantorel.lnk" ] || fail "the Start menu entry is left"
for key in "$classes\\.vantorel" "$classes\\Vantorel.Assessment" "$uninstall"; do
  if "$wine" reg query "$key" >/dev/null 2>&1; then fail "the registry key $key is left"; fi
done
[ "$failures" -eq 0 ] && echo "installer: installed, registered and uninstalled cleanly"
exit $((failures > 0))
