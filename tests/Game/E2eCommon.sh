# Shared start of the end-to-end scripts: sourced with "$0" "$@" of the script.
# Re-runs the script under Xvfb (no window manager: the keyboard focus follows the pointer), sets the
# sanitizer suppressions, makes the work folder $work and the cleanup that ends the game ($pid) and
# removes $work (TORVASK_E2E_KEEP=1 keeps it, with its screenshots, for a look), and defines fail.

if [ -z "${TORVASK_E2E_INNER:-}" ]; then
  for tool in xvfb-run xdotool; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
  done
  export TORVASK_E2E_INNER=1
  exec xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" "$@"
fi

# In the sanitizer build: what system libraries keep is not ours.
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$(cd "$(dirname "$1")/.." && pwd)/sanitizer-suppressions.txt}
work=$(mktemp -d)
pid=
cleanup() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
    kill "$pid"
    for _ in $(seq 30); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
  fi
  if [ -n "${TORVASK_E2E_KEEP:-}" ]; then echo "kept $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT INT TERM
fail() {
  echo "FAIL: $*"
  [ -f "$work/game/result.txt" ] && sed 's/^/  log: /' "$work/game/result.txt"
  [ -f "$work/stderr.txt" ] && sed 's/^/  stderr: /' "$work/stderr.txt"
  exit 1
}
