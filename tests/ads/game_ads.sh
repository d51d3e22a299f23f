#!/bin/sh
# game_ads.sh PLIMBO PLIMBO_SERVER SCRIPT CONFIG
# The real game, headless, against a real plimbo-server with CONFIG: the script checks what
# the game shows; the server's access log shows the fills, the impressions and the analytics.
set -u
plimbo=$1 server_bin=$2 script=$3 server_config=$4
. "$(dirname "$0")/../support/server_up.sh"

play_script "$plimbo" "$script"
for line in " adfill.aspx 200 " " adevent.aspx 200 " " events 200 "; do
  logged "$line" || fail "no$line line in the access log"
done
grep " 4[0-9][0-9] " "$dir/access.log" && fail "the server refused some of the game's requests"
exit 0
