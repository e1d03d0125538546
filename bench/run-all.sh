#!/usr/bin/env bash
# The program's costs on screen, as one table: idle CPU of each editor screen and of the menu panel, with
# and without reduced motion, and the paint rate of the views that redraw there; CPU and resident memory
# per switch; the longest main-thread stall while the library scrolls through many large icons.
#   bench/run-all.sh              builds what it needs in the release preset and measures
#   BENCH_BUILD=dir bench/run-all.sh   measures the programs already built in dir, building nothing
# Each figure is the median of BENCH_REPEAT runs (default 3). Without a DISPLAY it starts Xvfb on
# BENCH_DISPLAY (default :99). Everything it makes lives under one temporary folder, removed at the end;
# CPU is the process's own time, so other load on the machine changes it little.
set -euo pipefail
cd "$(dirname "$0")/.."

repeat="${BENCH_REPEAT:-3}"
if [ -n "${BENCH_BUILD:-}" ]; then
  build="$(cd "$BENCH_BUILD" && pwd)"
else
  export CMAKE_CXX_COMPILER_LAUNCHER="${CMAKE_CXX_COMPILER_LAUNCHER:-ccache}"
  cmake --preset release >/dev/null
  cmake --build --preset release -j "$(nproc)" --target bench_ui_costs quorvane-demo-mac \
    quorvane-dock-keeper quorvane-dock quorvane-killall >/dev/null
  build="$PWD/build/release"
fi
bench="$build/bench/bench_ui_costs"

work="$(mktemp -d -t quorvane-bench.XXXXXX)"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for root in "$work"/mac-*; do
    [ -s "$root/.sim/keeper.pid" ] && kill "$(cat "$root/.sim/keeper.pid")" 2>/dev/null || true
  done
  sleep 0.5
  rm -rf "$work"
}
trap cleanup EXIT

if [ -z "${DISPLAY:-}" ]; then
  export DISPLAY="${BENCH_DISPLAY:-:99}"
  Xvfb "$DISPLAY" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
  pids+=($!)
  sleep 1
fi
export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/config"
mkdir -p "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME"
chmod 700 "$XDG_RUNTIME_DIR"

# A demo Mac with its Dock kept running, at `$work/mac-$1`.
mac() {
  local root="$work/mac-$1"
  "$build/sim/quorvane-demo-mac" "$root" >/dev/null
  setsid -f "$build/sim/quorvane-dock-keeper" "$root" >>"$work/keeper-$1.log" 2>&1 </dev/null
  for _ in $(seq 50); do
    [ -s "$root/.sim/keeper.pid" ] && break
    sleep 0.1
  done
  echo "$root"
}

# The median of the numbers on standard input.
median() { sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print "-"; else print v[int((NR + 1) / 2)] }'; }

# Runs the bench `repeat` times with the given environment and arguments; keeps every output.
runs() {
  local name="$1"
  shift
  for i in $(seq "$repeat"); do
    env "$@" >"$work/$name.$i" 2>>"$work/$name.err" || echo "failed: $name (run $i)" >&2
  done
}
figure() { cat "$work/$1".* 2>/dev/null | awk -v k="$2" '$1 == k { print $2 }' | median; }
paints() { cat "$work/$1".* 2>/dev/null | awk -v c="$2" '$1 == "paints_per_s" && $2 == c { print $3 }' | median; }
frames() { cat "$work/$1".* 2>/dev/null | awk -v c="$2" '$1 == "frames_per_s" && $2 == c { print $3 }' | median; }

root="$(mac idle)"
screens=(home modes default tweaks settings panel)
for screen in "${screens[@]}"; do
  runs "idle-$screen" QUORVANE_MAC_ROOT="$root" QUORVANE_REDUCE_MOTION=0 "$bench" idle "$screen"
  runs "idle-$screen-rm" QUORVANE_MAC_ROOT="$root" QUORVANE_REDUCE_MOTION=1 "$bench" idle "$screen"
done
runs switches QUORVANE_MAC_ROOT="$root" QUORVANE_REDUCE_MOTION=0 "$bench" switches 20
runs switches-rm QUORVANE_MAC_ROOT="$root" QUORVANE_REDUCE_MOTION=1 "$bench" switches 20

big="$(mac library)"
QUORVANE_MAC_ROOT="$big" "$bench" make-apps 300 1024
runs scroll QUORVANE_MAC_ROOT="$big" QUORVANE_REDUCE_MOTION=0 "$bench" scroll

# The views that redraw by themselves, and the page they stand on.
watched=(all HomeAurora FloatingAppIcon StatusPill BrandLockup LivingOla NowCard)
printf '\n%-34s %12s %14s\n' "idle over 10 s" "CPU % motion" "CPU % reduced"
for screen in "${screens[@]}"; do
  printf '%-34s %12s %14s\n' "$screen" "$(figure "idle-$screen" cpu_percent)" \
    "$(figure "idle-$screen-rm" cpu_percent)"
  for view in "${watched[@]}"; do
    a="$(paints "idle-$screen" "$view")"
    b="$(paints "idle-$screen-rm" "$view")"
    [ "$a$b" = "--" ] && continue
    printf '%-34s %12s %14s\n' "  $view paints/s" "$a" "$b"
  done
  # A paint event of these may only copy their picture: how often they draw it anew.
  for view in HomeAurora FloatingAppIcon; do
    a="$(frames "idle-$screen" "$view")"
    b="$(frames "idle-$screen-rm" "$view")"
    [ "$a$b" = "--" ] && continue
    printf '%-34s %12s %14s\n' "  $view frames drawn/s" "$a" "$b"
  done
done
printf '\n%-34s %12s %14s\n' "20 switches" "motion" "reduced"
for key in switch_cpu_ms_median switch_cpu_ms_max rss_before_mb rss_after_1_mb rss_after_mb; do
  printf '%-34s %12s %14s\n' "$key" "$(figure switches "$key")" "$(figure switches-rm "$key")"
done
printf '\n%-34s %12s\n' "library, 300 apps, 1024-px icons" ""
for key in apps scroll_cpu_s scroll_longest_stall_ms; do
  printf '%-34s %12s\n' "$key" "$(figure scroll "$key")"
done
