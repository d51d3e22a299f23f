#!/bin/sh
# game_submits.sh PLIMBO PLIMBO_SERVER SCRIPT CONFIG
# The real game, headless, submits a new best from a world's panel to a real plimbo-server;
# the next getscore.aspx answer for that device holds the record with its own uid.
set -u
plimbo=$1 server_bin=$2 script=$3 server_config=$4
. "$(dirname "$0")/../support/server_up.sh"

play_script "$plimbo" "$script"

uid=$(cat "$dir/game/device-id")
answer=$(curl -sS --data-urlencode "gameid=1048" --data-urlencode "uid=$uid" \
  "http://127.0.0.1:$port/getscore.aspx") || fail "getscore.aspx did not answer"
# score (at least the 1234 coins the run started with), name, star, icon, own uid, no
# country, the date the game sent.
echo "$answer" | grep -Eq "^12[3-9][0-9]##Zoë E2E##3##6##$uid## ## ##12/25/2026 10:0[0-9]:[0-9]{2}\$" ||
  fail "the record is not in the board: $answer"
logged " savescore.aspx 200 " || fail "no savescore.aspx line in the access log"
grep -q "$uid" "$dir/access.log" && fail "the access log holds the raw uid"
exit 0
