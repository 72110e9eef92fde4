#!/usr/bin/env bash
# Fails when a file under src/ includes from a higher layer:
#   core < shared (the UI kit and its plumbing) < singletons < match, game, living
#   < screens < dev < app
# A lower layer that must reach a higher one exposes a sink, hook or signal instead.
# The local service (server/) stands beside them: nothing under src/ includes it, and it
# includes only its own files and src/core.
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

# Quoted includes of a file: "line:path" per include.
includes() {
  grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$1" \
    | sed -E 's/^([0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)".*/\1:\2/' || true
}

while IFS= read -r file; do
  while IFS=: read -r line inc; do
    [ -n "$inc" ] || continue
    if [[ "$inc" == server/* ]] || { [ -e "server/$inc" ] && [ ! -e "src/$inc" ]; }; then
      echo "layering: $file:$line includes \"$inc\" of the local service (server/)" >&2
      status=1
    fi
  done < <(includes "$file")
done < <(find src -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.h.in' \) | sort)

if [ -d server ]; then
  while IFS= read -r file; do
    here=$(dirname "$file")
    while IFS=: read -r line inc; do
      [ -n "$inc" ] || continue
      if [ -e "$here/$inc" ] || [ -e "server/$inc" ]; then
        continue
      fi
      if [[ "$inc" == core/* ]] && [ -e "src/$inc" ]; then
        continue
      fi
      echo "layering: $file:$line includes \"$inc\", outside server/ and src/core" >&2
      status=1
    done < <(includes "$file")
  done < <(find server -type f \( -name '*.h' -o -name '*.cpp' \) | sort)
fi

if [ "$status" -ne 0 ]; then
  echo "layering: core < shared < singletons < match/game/living < screens < dev < app; server/ beside them on src/core" >&2
fi
exit "$status"
