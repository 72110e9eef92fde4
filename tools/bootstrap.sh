#!/usr/bin/env bash
# Set-up, build, run and test on Debian 12, as root.
#   tools/bootstrap.sh run    install packages, build, start the local service (unless the
#                             environment names another backend) and the client
#   tools/bootstrap.sh test   install packages, build, lint the QML, run every test through ctest
#   tools/bootstrap.sh build  install packages and build only
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR=${TORVA_BUILD_DIR:-build}
BUILD_TYPE=${TORVA_BUILD_TYPE:-Debug}

install_packages() {
  local wanted missing=()
  wanted=$(grep -hv '^\s*#' tools/debian-packages.txt | tr -s ' \n' '\n' | sed '/^$/d' | sort -u)
  for p in $wanted; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update
    apt-get install -y "${missing[@]}"
  fi
}

build() {
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="$BUILD_TYPE"
  cmake --build "$BUILD_DIR" -j"$(nproc)"
}

# qmllint over every QML module (Qt's all_qmllint target); any warning fails the run.
lint_qml() {
  cmake --build "$BUILD_DIR" --target all_qmllint
}

SERVICE_PID=
stop_service() {
  if [ -n "$SERVICE_PID" ] && kill -0 "$SERVICE_PID" 2>/dev/null; then
    kill "$SERVICE_PID" 2>/dev/null || true
    wait "$SERVICE_PID" 2>/dev/null || true
  fi
  SERVICE_PID=
}

# The local service on 127.0.0.1:5810 (backend) and :5820 (game server), in the
# background, its output in $BUILD_DIR/torva_local_service.log; returns once it has
# printed its ready line, or ends the run with its message.
start_service() {
  local log="$BUILD_DIR/torva_local_service.log"
  : >"$log"
  "$BUILD_DIR/server/torva_local_service" >"$log" 2>&1 &
  SERVICE_PID=$!
  trap stop_service EXIT
  trap 'stop_service; exit 130' INT TERM
  for _ in $(seq 1 300); do
    if grep -q 'torva_local_service ready:' "$log"; then
      grep 'torva_local_service ready:' "$log"
      return 0
    fi
    if ! kill -0 "$SERVICE_PID" 2>/dev/null; then
      cat "$log" >&2
      echo "The local service did not start. If one already runs, start the client with" \
           "TORVA_BACKEND_URL=http://127.0.0.1:5810 $0 run" >&2
      SERVICE_PID=
      exit 1
    fi
    sleep 0.1
  done
  echo "The local service printed no ready line in 30 s (see $log)." >&2
  exit 1
}

case "${1:-}" in
  run)
    install_packages
    build
    shift
    # Another backend named by the environment is used as it is.
    if [ -z "${TORVA_BACKEND_URL:-}" ] && [ "${TORVA_ENV:-}" != "prod" ] && [ "${TORVA_ENV:-}" != "dev" ]; then
      start_service
      export TORVA_ENV=local
    fi
    status=0
    "$BUILD_DIR/src/app/torva" "$@" || status=$?
    stop_service
    exit "$status"
    ;;
  test)
    install_packages
    build
    lint_qml
    cd "$BUILD_DIR"
    ctest --output-on-failure -j"$(nproc)" --timeout 600
    ;;
  build)
    install_packages
    build
    ;;
  *)
    echo "usage: $0 run|test|build" >&2
    exit 2
    ;;
esac
