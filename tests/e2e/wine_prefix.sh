#!/usr/bin/env bash
# Creates, reuses and serves the private Wine prefix of the end-to-end tests.
#
#   wine_prefix.sh setup <prefix> <favorites-dir> <startup-dir>
#       creates the prefix once (wineboot -i) and applies the test settings
#       whenever they differ from the ones it holds;
#   wine_prefix.sh start <prefix> <favorites-dir> <startup-dir>
#       does the same and then starts a wineserver that stays until stopped;
#   wine_prefix.sh stop <prefix>    shuts that wineserver down.
set -euo pipefail

usage() {
  echo "usage: $0 setup|start <prefix> <favorites-dir> <startup-dir> | stop <prefix>" >&2
  exit 2
}

# Z: maps the Unix root in every prefix.
windows_path() {
  local path=$1
  printf 'Z:%s' "${path//\//\\}"
}

[ $# -ge 2 ] || usage
command=$1
export WINEPREFIX
WINEPREFIX=$(realpath -m "$2")
# Code page 932 needs the glibc locale; without it Wine falls back to 1252.
export LC_ALL=ja_JP.UTF-8
export WINEDEBUG=-all
# Keeps wineboot from offering the Mono and Gecko installers.
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY

# Runs in a subshell, so that the lock is let go when it ends and no server
# started here inherits it.
setup() (
  local favorites startup settings stamp
  favorites=$(realpath -m "$1")
  startup=$(realpath -m "$2")
  mkdir -p "$favorites" "$startup" "$(dirname "$WINEPREFIX")"
  stamp="$WINEPREFIX/nuv-e2e-settings"
  settings="favorites=$favorites
startup=$startup"

  # Tests run in parallel may all ask for the prefix at once.
  exec 9>"$WINEPREFIX.lock"
  flock 9

  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "Creating the Wine prefix $WINEPREFIX" >&2
    wineboot -i
    wineserver -w
  fi
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$settings" ]; then
    return 0
  fi

  local folders='HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\User Shell Folders'
  # Without a display the null driver still creates real (invisible) message
  # boxes, which the test driver finds and closes.
  wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null
  # A crash ends the process with its exception code instead of waiting in
  # the debugger.
  wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Auto /d 1 /f >/dev/null
  wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' \
    /v Debugger /d 'nuv-e2e-no-debugger.exe' /f >/dev/null
  wine reg add "$folders" /v Favorites /t REG_EXPAND_SZ /d "$(windows_path "$favorites")" /f >/dev/null
  wine reg add "$folders" /v Startup /t REG_EXPAND_SZ /d "$(windows_path "$startup")" /f >/dev/null
  # The server writes the registry to disk when it exits.
  wineserver -w
  printf '%s' "$settings" >"$stamp"
)

case "$command" in
  setup)
    [ $# -eq 4 ] || usage
    setup "$3" "$4"
    ;;
  start)
    [ $# -eq 4 ] || usage
    setup "$3" "$4"
    # The server lives on in the background; it must not hold the caller's
    # output open, or CTest would wait for it. Starting fails when a server runs
    # already; the tests then use that one.
    wineserver -p </dev/null >/dev/null 2>&1 || true
    ;;
  stop)
    [ $# -eq 2 ] || usage
    wineserver -k 2>/dev/null || true
    wineserver -w
    ;;
  *)
    usage
    ;;
esac
