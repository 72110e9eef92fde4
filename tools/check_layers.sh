#!/usr/bin/env bash
# Fails when a file under src/ includes from a higher layer:
#   core < shared (the UI kit and its plumbing) < singletons < match, game, living
#   < screens < dev < app
# A lower layer that must reach a higher one exposes a sink, hook or signal instead.
set -euo pipefail
cd "$(dirname "$0")/.."

rank() {
  case "$1" in
    core/*) echo 0 ;;
    shared/*) echo 1 ;;
    singletons/*) echo 2 ;;
    match/* | game/* | living/*) echo 3 ;;
    screens/*) echo 4 ;;
    dev/*) echo 5 ;;
    app/*) echo 6 ;;
    *) echo -1 ;;
  esac
}

status=0
while IFS= read -r file; do
  own=$(rank "${file#src/}")
  [ "$own" -ge 0 ] || continue
  while IFS=: read -r line text; do
    inc=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)".*/\1/' <<<"$text")
    target=$(rank "$inc")
    if [ "$target" -gt "$own" ]; then
      echo "layering: $file:$line includes \"$inc\", which is a higher layer" >&2
      status=1
    fi
  done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" || true)
done < <(find src -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.h.in' \) | sort)

if [ "$status" -ne 0 ]; then
  echo "layering: core < shared < singletons < match/game/living < screens < dev < app" >&2
fi
exit "$status"
