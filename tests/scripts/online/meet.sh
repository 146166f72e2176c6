#!/bin/sh
# Two instances of the game meet through our online service on a free port
# of 127.0.0.1, each signed in as its own user, and run meet.cs. Their
# "meet:" lines must be the host's and the guest's, and no log of the three
# programs may hold a key, a credential or a ticket.
# Usage: meet.sh <vorsk-online> <vorsk> <meet.cs>
tool=$1
vorsk=$2
script=$3
dir=$(mktemp -d)
server=
cleanup() {
  [ -n "$server" ] && kill "$server" 2>/dev/null
  rm -rf "$dir"
}
trap cleanup EXIT
fail() {
  echo "meet: $*"
  for f in "$dir"/*.out "$dir"/*.log; do echo "--- $f"; tail -n 40 "$f"; done
  exit 1
}

data=$dir/data
"$tool" adduser ana --persona Ana --data "$data" >/dev/null || fail "adduser failed"
"$tool" adduser bo --persona "Bo B" --data "$data" >/dev/null || fail "adduser failed"
"$tool" friends ana bo --data "$data" >/dev/null || fail "friends failed"
VORSK_LOG=1 "$tool" serve --port 0 --data "$data" >"$dir/serve.out" 2>"$dir/serve.log" &
server=$!
port=
for _ in $(seq 200); do
  port=$(sed -n 's/^listening 127\.0\.0\.1:\([0-9][0-9]*\)$/\1/p' "$dir/serve.out")
  [ -n "$port" ] && break
  sleep 0.05
done
[ -n "$port" ] || fail "the service did not start"

run() {
  mkdir -p "$dir/$1"
  (cd "$dir/$1" && VORSK_LOG=1 "$vorsk" "$script" OnlineService=loopback OnlinePort="$port" \
    OnlineCredentials="$data/credentials/$1" P2PMode=3 P2PPort=0 P2PBind=127.0.0.1 \
    >"$dir/$1.out" 2>"$dir/$1.log")
  echo $? >"$dir/$1.code"
}
run ana &
first=$!
run bo &
second=$!
wait $first
wait $second
for user in ana bo; do
  [ "$(cat "$dir/$user.code")" = 0 ] || fail "$user exited $(cat "$dir/$user.code")"
done

host="host
friend FRIEND online playing
lobby created
member entered
heard: hello from guest
member data 7
still in the lobby
member left
pings heard over the peer link
done"
guest="guest
friend FRIEND online playing
listed Meet
joined
heard: hello from host
kicked by the owner
pings heard over the peer link
done"
roles=
for user in ana bo; do
  if [ "$user" = ana ]; then friend="Bo B"; else friend=Ana; fi
  lines=$(sed -n 's/^meet: //p' "$dir/$user.out" | sort)
  role=$(sed -n 's/^meet: \(host\|guest\)$/\1/p' "$dir/$user.out")
  if [ "$role" = host ]; then want=$host; else want=$guest; fi
  want=$(printf '%s\n' "$want" | sed "s/FRIEND/$friend/" | sort)
  [ "$lines" = "$want" ] || fail "$user ($role) printed other lines"
  roles="$roles$role "
done
[ "$roles" = "host guest " ] || [ "$roles" = "guest host " ] || fail "roles: $roles"

# No secret reaches a log.
hex() { od -An -v -tx1 "$1" | tr -d ' \n'; }
for secret in "$(hex "$data/master.key")" "$(hex "$data/ticket.key")" \
    "$(sed -n 's/^secret //p' "$data/credentials/ana")" \
    "$(sed -n 's/^secret //p' "$data/credentials/bo")"; do
  [ ${#secret} -ge 64 ] || fail "a secret could not be read"
  for log in "$dir"/*.log "$dir"/*.out; do
    grep -qi "$secret" "$log" && fail "a secret is in $log"
  done
done
for log in "$dir"/*.log "$dir"/*.out; do
  grep -q 'VT1\.' "$log" && fail "a ticket is in $log"
done
echo "meet: passed"
