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
dir=$(mktemp -d)
service=
server=
cleanup() {
  [ -n "$service" ] && kill "$service" 2>/dev/null
  [ -n "$server" ] && kill "$server" 2>/dev/null
  rm -rf "$dir"
}
trap cleanup EXIT
fail() {
  echo "client: $*"
  for f in "$dir"/*.out "$dir"/*.log; do echo "--- $f"; tail -n 40 "$f"; done
  exit 1
}
# The port a server printed as "listening 127.0.0.1:N".
port_of() {
  for _ in $(seq 200); do
    port=$(sed -n 's/^listening 127\.0\.0\.1:\([0-9][0-9]*\)$/\1/p' "$1")
    [ -n "$port" ] && { echo "$port"; return; }
    sleep 0.05
  done
}

data=$dir/online
"$online" adduser ana --persona Ana --data "$data" >/dev/null || fail "adduser failed"
VORSK_LOG=1 "$online" serve --port 0 --data "$data" >"$dir/service.out" 2>"$dir/service.log" &
service=$!
service_port=$(port_of "$dir/service.out")
[ -n "$service_port" ] || fail "the online service did not start"
"$gameserver" serve --port 0 --data "$dir/gameserver" --ticket-key "$data/ticket.key" \
  --eula "$eula" >"$dir/gameserver.out" 2>"$dir/gameserver.log" &
server=$!
server_port=$(port_of "$dir/gameserver.out")
[ -n "$server_port" ] || fail "the game server did not start"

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

# No secret reaches a log.
hex() { od -An -v -tx1 "$1" | tr -d ' \n'; }
for secret in "$(hex "$data/master.key")" "$(hex "$data/ticket.key")" \
    "$(sed -n 's/^secret //p' "$data/credentials/ana")"; do
  [ ${#secret} -ge 64 ] || fail "a secret could not be read"
  for log in "$dir"/*.log "$dir"/*.out; do
    grep -qi "$secret" "$log" && fail "a secret is in $log"
  done
done
for log in "$dir"/*.log "$dir"/*.out; do
  grep -q 'VT1\.' "$log" && fail "a ticket is in $log"
done
echo "client: passed"
