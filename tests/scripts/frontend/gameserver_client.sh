#!/bin/sh
# The online service, our game server and one instance of the game on free
# ports of 127.0.0.1: the instance runs its front end headless and
# gameserver_client.cs drives it. Its "client:" lines must be these, and no
# log may hold a key, a credential or a ticket.
# Usage: gameserver_client.sh <vorsk-online> <vorsk-gameserver> <vorsk> <script> <eula>
online=$1
gameserver=$2
vorsk=$3
script=$4
eula=$5
. "$(dirname "$0")/online_servers.sh"
start_servers ana

VORSK_LOG=1 "$vorsk" "$script" -noscaleform OnlineService=loopback OnlinePort="$service_port" \
  OnlineCredentials="$data/credentials/ana" GameServer="127.0.0.1:$server_port" \
  SaveGameDir="$dir/save" >"$dir/ana.out" 2>"$dir/ana.log"
code=$?
[ "$code" = 0 ] || fail "the game exited $code"

want="the EULA was shown and accepted
logged in, the menu offers its items
the active games arrived: 0
done"
lines=$(sed -n 's/^client: //p' "$dir/ana.out")
[ "$lines" = "$want" ] || fail "the client printed other lines"

check_logs ana
echo "client: passed"
