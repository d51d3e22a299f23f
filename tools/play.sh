#!/bin/sh
# play.sh BUILD_DIR [GAME OPTIONS...]
# Runs the game. When nothing answers healthz at the game's maker's server (the --server
# option, else the "server" line of the game's config file, else http://127.0.0.1:8077/) and
# that server is on this machine, a local plimbo-server runs for as long as the game does, with
# its data in $XDG_DATA_HOME/plimbo-server/. So scores and the leaderboard work on one machine.
set -u
build=$1
shift
root=$(cd "$(dirname "$0")/.." && pwd)

url=http://127.0.0.1:8077/
conf=${XDG_CONFIG_HOME:-$HOME/.config}/plimbo/plimbo.conf
if [ -f "$conf" ]; then
  line=$(sed -n 's/^[[:space:]]*server[[:space:]]*=[[:space:]]*\([^[:space:]]*\).*/\1/p' "$conf" | tail -n 1)
  [ -n "$line" ] && url=$line
fi
prev=
for a in "$@"; do
  [ "$prev" = --server ] && url=$a
  case "$a" in --server=*) url=${a#--server=} ;; esac
  prev=$a
done
case "$url" in */) ;; *) url="$url/" ;; esac

healthy() { curl -fsS --max-time 1 "${url}healthz" >/dev/null 2>&1; }

pid=
hostport=$(printf '%s' "$url" | sed -n 's|^http://\([^/]*\)/.*|\1|p')
case "$hostport" in
  127.0.0.1:*|localhost:*) local=yes ;;
  127.0.0.1|localhost) hostport="$hostport:80"; local=yes ;;
  *) local=no ;;
esac
if ! healthy; then
  if [ "$local" = yes ]; then
    data=${XDG_DATA_HOME:-$HOME/.local/share}/plimbo-server
    mkdir -p "$data"
    "$root/$build/plimbo-server" --listen "$hostport" --config "$root/server/plimbo-server.json" \
      >>"$data/access.log" 2>>"$data/server.log" &
    pid=$!
    for _ in $(seq 1 100); do
      healthy && break
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.05
    done
    if healthy; then
      echo "play: a local plimbo-server answers at $url (log: $data/server.log)"
    else
      echo "play: the local plimbo-server did not start (see $data/server.log); playing offline"
      kill "$pid" 2>/dev/null
      pid=
    fi
  else
    echo "play: nothing answers at $url; online scores will fail until it does"
  fi
fi

"$root/$build/plimbo" "$@"
status=$?
if [ -n "$pid" ]; then
  kill -TERM "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
fi
exit $status
