#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. With no display it runs offscreen for a
# few seconds and writes out/screenshot.png. Extra arguments go to the game (--frames N, --size WxH, ...;
# --help lists them); relative paths in them are taken from the folder the command was started in.
# The last frame goes to out/screenshot.png unless --screenshot names another file.
# Where no server is configured (UNKAI_API_URL unset), the local development server is started on
# 127.0.0.1:${UNKAI_DEV_SERVER_PORT:-8620} (0: any free port) with the development content, and stopped
# when the game ends. When it cannot listen there (another program holds the port), nothing is started.
set -euo pipefail
caller=$(pwd)
cd "$(dirname "$0")/.."
root=$(pwd)

usage() {
  cat <<'EOF'
usage: bash scripts/play.sh [GAME OPTIONS...]
Installs what is missing, builds the game and starts it; the options go to the game.
The last frame is written to out/screenshot.png unless --screenshot names another file.
Environment:
  UNKAI_API_URL          the game's server; unset: the local development server is started
  UNKAI_DEV_SERVER_PORT  port of the development server (default 8620; 0: any free port)
EOF
}

for a in "$@"; do
  case "$a" in
    --help | -h)
      # Only the text: nothing is installed, built or started for it.
      usage
      if [ -x build/unkai_run ]; then
        echo
        echo "Game options (build/unkai_run --help):"
        build/unkai_run --help
      else
        echo "The game's own options are listed by build/unkai_run --help once it is built."
      fi
      exit 0
      ;;
  esac
done

bash scripts/install-deps.sh
# Configure once; later runs let the build itself notice changed CMake files, so a run with nothing
# changed builds nothing.
if [ ! -f build/build.ninja ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build build -j "$(nproc)" --target unkai_run unkai_dev_server
mkdir -p out
shot=(--screenshot "$root/out/screenshot.png")
for a in "$@"; do
  case "$a" in --screenshot) shot=() ;; esac
done
if [ -z "${UNKAI_API_URL:-}" ]; then
  port="${UNKAI_DEV_SERVER_PORT:-8620}"
  server_log="$root/out/dev_server.log"
  : >"$server_log"  # there before the server writes to it, for the wait below
  build/tools/unkai_dev_server --port "$port" --content "$root/build/devcontent" --db "$root/out/dev_server.sqlite" \
    >>"$server_log" 2>&1 &
  server=$!
  trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true' EXIT
  # The game is started only once the server says where it listens: a server that could not bind the
  # port would leave the game talking to whatever holds it.
  base=""
  for _ in $(seq 600); do
    base=$(sed -n 's|^unkai_dev_server listening on \(http://.*/\)$|\1|p' "$server_log")
    [ -n "$base" ] && break
    if ! kill -0 "$server" 2>/dev/null; then
      base=$(sed -n 's|^unkai_dev_server listening on \(http://.*/\)$|\1|p' "$server_log")
      break
    fi
    sleep 0.1
  done
  if [ -z "$base" ]; then
    echo "play.sh: the development server did not start on 127.0.0.1:$port:" >&2
    sed 's/^/  /' "$server_log" >&2
    echo "play.sh: if another program holds the port, stop it or set UNKAI_DEV_SERVER_PORT (0: any free port)" >&2
    exit 1
  fi
  base=${base%/}
  port=${base##*:}
  echo "play.sh: development server on $base/ (its log: out/dev_server.log)"
  export UNKAI_DEV_SERVER_PORT="$port" UNKAI_RESOURCE_URL="$base/resource/" \
    UNKAI_MASTERDATA_URL="$base/master/" UNKAI_BANNER_URL="$base/banner/"
fi
cd "$caller"
"$root/build/unkai_run" "${shot[@]}" "$@"
