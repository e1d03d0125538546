#!/usr/bin/env bash
# The run command: packages, a release build, the demo Mac (built when there is none), a keeper for its
# Dock (unless one keeps it already), then Quorvane with the given arguments.
#   scripts/run.sh                 the program against the simulated Mac, in its menu-bar item
#   scripts/run.sh --abrir-editor  the same, with the editor window open (--bienvenida: the walkthrough,
#                                  --vitrina-menu: the showcase of the menu panel)
#   scripts/run.sh --probar-motor  the engine self-test; exits with its status
# Quitting (the panel's "Salir", Ctrl-C, SIGTERM) returns the simulated Dock to the Default when a mode
# is active.
# The Mac is $QUORVANE_MAC_ROOT, by default quorvane/mac in ${XDG_DATA_HOME:-$HOME/.local/share}. The keeper
# stays after the program ends, as the system's Dock service would; stop it with:
#   kill "$(cat "${QUORVANE_MAC_ROOT:-${XDG_DATA_HOME:-$HOME/.local/share}/quorvane/mac}/.sim/keeper.pid")"
set -euo pipefail
cd "$(dirname "$0")/.."

# Every window and the menu-bar item need a display; only the self-test runs without one. Said before
# anything is built or started, as nothing would show.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  self_test=false
  for arg in "$@"; do
    [ "$arg" = --probar-motor ] && self_test=true
  done
  if [ "$self_test" = true ]; then
    export QT_QPA_PLATFORM=offscreen
  else
    echo "Quorvane necesita una pantalla: no hay DISPLAY ni WAYLAND_DISPLAY. Ábrelo desde una sesión gráfica." >&2
    exit 1
  fi
fi

scripts/deps.sh run
cmake --preset release >/dev/null
# Only what this command runs: the program and the simulated Mac, no tests or benchmarks.
cmake --build --preset release -j "$(nproc)" --target quorvane quorvane_sim_tools
build=build/release

export QUORVANE_MAC_ROOT="${QUORVANE_MAC_ROOT:-${XDG_DATA_HOME:-$HOME/.local/share}/quorvane/mac}"
root="$QUORVANE_MAC_ROOT"

# Builds the Mac when there is none; on an existing one it only puts the freshly built Dock and killall
# in place, leaving its applications, preferences and the program's state alone.
"$build/sim/quorvane-demo-mac" "$root"

# The keeper holds this lock for as long as it runs, and writes its pid once it has it.
lock="$root/.sim/keeper.lock"
pidfile="$root/.sim/keeper.pid"
if flock -n "$lock" true; then
  rm -f "$pidfile" # left by a keeper that was killed outright
  setsid -f "$build/sim/quorvane-dock-keeper" "$root" >>"$root/.sim/keeper.log" 2>&1 </dev/null
  for _ in $(seq 50); do
    [ -s "$pidfile" ] && break
    sleep 0.1
  done
  if [ ! -s "$pidfile" ]; then
    echo "No pude iniciar el keeper del Dock; mira $root/.sim/keeper.log" >&2
    exit 1
  fi
  echo "Keeper del Dock iniciado (pid $(cat "$pidfile"))."
else
  echo "Ya hay un keeper que cuida el Dock de $root."
fi

exec "$build/app/quorvane" "$@"
