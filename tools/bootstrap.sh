#!/usr/bin/env bash
# Set-up, build, run and test on Debian 12, as root.
#   tools/bootstrap.sh run    install packages, build, start the client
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

case "${1:-}" in
  run)
    install_packages
    build
    shift
    exec "$BUILD_DIR/src/app/torva" "$@"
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
