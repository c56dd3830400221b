# Shared environment of the driver, the setup and the test wrapper.
# Sourced, never run.
ZONIMAX_CACHE="${ZONIMAX_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zonimax}"
ZONIMAX_DEPS="$ZONIMAX_CACHE/deps"
export ZONIMAX_CACHE ZONIMAX_DEPS

# One Wine prefix per machine, made once before any parallel test.
export WINEPREFIX="${ZONIMAX_WINEPREFIX:-$ZONIMAX_CACHE/wine}"
export WINEDEBUG="${WINEDEBUG:--all}"
# mscoree/mshtml: no Mono or Gecko install prompts (nothing could be fetched
# anyway).  winedbg off: a crashing program must fail, not exit 0 after the
# auto-debugger printed its backtrace.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=;winedbg.exe=d}"
export PATH="/usr/lib/wine:$PATH"
