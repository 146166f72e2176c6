# Shared by the online end-to-end checks (sourced): our online service and
# our game server on free ports of 127.0.0.1 in a temporary folder, stopped
# and removed at the exit, and the search of every log for secrets.
# The caller sets online, gameserver and eula, then calls start_servers with
# the user names to add; $data is the service's folder, $dir the run's.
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
# The game server on the port ($1, 0 for a free one), appending to its logs.
start_gameserver() {
  "$gameserver" serve --port "$1" --data "$dir/gameserver" --ticket-key "$data/ticket.key" \
    --eula "$eula" >>"$dir/gameserver.out" 2>>"$dir/gameserver.log" &
  server=$!
}
start_servers() {
  data=$dir/online
  for user in "$@"; do
    "$online" adduser "$user" --persona "$user" --data "$data" >/dev/null || fail "adduser failed"
  done
  VORSK_LOG=1 "$online" serve --port 0 --data "$data" >"$dir/service.out" 2>"$dir/service.log" &
  service=$!
  service_port=$(port_of "$dir/service.out")
  [ -n "$service_port" ] || fail "the online service did not start"
  start_gameserver 0
  server_port=$(port_of "$dir/gameserver.out")
  [ -n "$server_port" ] || fail "the game server did not start"
}
# No key, credential or ticket of the users reaches a log.
check_logs() {
  hex() { od -An -v -tx1 "$1" | tr -d ' \n'; }
  for secret in "$(hex "$data/master.key")" "$(hex "$data/ticket.key")"; do
    [ ${#secret} -ge 64 ] || fail "a key could not be read"
    for log in "$dir"/*.log "$dir"/*.out; do
      grep -qi "$secret" "$log" && fail "a key is in $log"
    done
  done
  for user in "$@"; do
    secret=$(sed -n 's/^secret //p' "$data/credentials/$user")
    [ ${#secret} -ge 64 ] || fail "a credential could not be read"
    for log in "$dir"/*.log "$dir"/*.out; do
      grep -qi "$secret" "$log" && fail "a credential is in $log"
    done
  done
  for log in "$dir"/*.log "$dir"/*.out; do
    grep -q 'VT1\.' "$log" && fail "a ticket is in $log"
  done
}
