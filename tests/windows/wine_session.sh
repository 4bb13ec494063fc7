#!/bin/sh
# Starts or stops the one wine server that the Windows tests share, in a prefix of their own:
#   wine_session.sh start|stop PREFIX
# The server and the processes wine starts with the prefix run detached from the caller's
# output, so no test waits for them to close it.
set -eu
action=$1
export WINEPREFIX="$2" WINEDEBUG=-all

case $action in
  start)
    mkdir -p "$WINEPREFIX"
    wineserver -k </dev/null >/dev/null 2>&1 || true
    wineserver -p </dev/null >/dev/null 2>&1
    # The first start sets the prefix up (a minute at most); later ones find it ready.
    wineboot -i </dev/null >/dev/null 2>&1
    # A test program that crashes on purpose ends without a crash dialog, which nobody could
    # close on wine's null display below.
    wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
      </dev/null >/dev/null 2>&1
    # Windows made without a display: the consoles that the console API tests open for the
    # program are windows of wine's null display driver, whatever DISPLAY says. The desktop
    # that wineboot started keeps the driver it found, so the server starts again after the
    # first setting.
    drivers='HKCU\Software\Wine\Drivers'
    if ! wine reg query "$drivers" /v Graphics </dev/null 2>/dev/null | grep -q null; then
      wine reg add "$drivers" /v Graphics /d null /f </dev/null >/dev/null 2>&1
      wineserver -k </dev/null >/dev/null 2>&1 || true
      wineserver -w </dev/null >/dev/null 2>&1 || true
      wineserver -p </dev/null >/dev/null 2>&1
    fi
    # A drive letter that the tests count on being free.
    rm -f "$WINEPREFIX/dosdevices/q:"
    test "$(wine cmd /c echo ready </dev/null 2>/dev/null | tr -d '\r')" = ready
    echo "wine server of $WINEPREFIX is up"
    ;;
  stop)
    wineserver -k </dev/null >/dev/null 2>&1 || true
    echo "wine server of $WINEPREFIX is down"
    ;;
  *)
    echo "usage: $0 start|stop PREFIX" >&2
    exit 2
    ;;
esac
