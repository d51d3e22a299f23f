# Sourced by test scripts with $server_bin (the plimbo-server binary) and $server_config set:
#   server_bin=... server_config=...; . tests/support/server_up.sh
# starts the real plimbo-server on a free port of 127.0.0.1 with that config and a database in a
# fresh folder, and sets
#   $dir   the folder (server.sqlite, access.log, server.err), removed on exit
#   $port  where it listens
# fail MESSAGE prints the message and the server's errors and exits 1; the server is stopped on
# exit either way. logged TEXT waits up to 5 s for a line of the access log holding TEXT: the
# server logs a request once its answer is out, so a client may have its answer first.
# play_script PLIMBO SCRIPT runs the game headless against the server, its data in $dir/game,
# and fails with the game's errors when the script does.
dir=$(mktemp -d)
pid=
cleanup() {
  [ -n "$pid" ] && kill -TERM "$pid" 2>/dev/null && wait "$pid"
  rm -rf "$dir"
}
trap cleanup EXIT
fail() { echo "$*"; echo "--- server:"; cat "$dir/server.err"; exit 1; }
play_script() {
  mkdir -p "$dir/game"
  "$1" --headless --data-dir "$dir/game" --script "$2" \
    --server "http://127.0.0.1:$port/" >/dev/null 2>"$dir/game.err" ||
    fail "the game's script failed: $(cat "$dir/game.err")"
}
logged() {
  for _ in $(seq 1 100); do
    grep -q "$1" "$dir/access.log" && return 0
    sleep 0.05
  done
  return 1
}

"$server_bin" --listen 127.0.0.1:0 --db "sqlite:$dir/server.sqlite" --config "$server_config" \
  >"$dir/access.log" 2>"$dir/server.err" &
pid=$!
port=
for _ in $(seq 1 300); do
  port=$(sed -n 's|.*listening on http://127.0.0.1:\([0-9]*\)/.*|\1|p' "$dir/server.err")
  [ -n "$port" ] && break
  sleep 0.02
done
[ -n "$port" ] || fail "plimbo-server did not start"
