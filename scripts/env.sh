# Sourced by the other scripts. Tests, benchmarks and the self-test draw offscreen, so they run
# on machines without a display; the run command sources it with "on-screen" and keeps the
# platform's own default, so the client shows its window.
if [ "${1:-}" != "on-screen" ]; then
  export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
fi
if [ -z "${XDG_RUNTIME_DIR:-}" ] || [ ! -d "${XDG_RUNTIME_DIR}" ]; then
  export XDG_RUNTIME_DIR="/tmp/ormsvale-runtime-$(id -u)"
  mkdir -p "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
fi
