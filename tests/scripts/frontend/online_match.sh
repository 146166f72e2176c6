#!/bin/sh
# Two instances of the game play an asynchronous match through our online
# service and our game server, all on free ports of 127.0.0.1: alice opens a
# game on the create page, bob finds and accepts it on the open-games page,
# both play its turns (online_match.cs) and must end on the same state hash
# with a result the server agreed, though the server is killed and
# restarted after the first turn. Then both ask for a quick match and open
# the one game the server paired them in, and alice watches the finished
# game from the replay browser to the same hash. No log may hold a key, a
# credential or a ticket.
# Usage: online_match.sh <vorsk-online> <vorsk-gameserver> <vorsk> <eula>
online=$1
gameserver=$2
vorsk=$3
eula=$4
. "$(dirname "$0")/online_servers.sh"
start_servers alice bob

play() {
  VORSK_LOG=1 "$vorsk" "tests/scripts/frontend/online_match_$2.cs" -noscaleform \
    OnlineService=loopback OnlinePort="$service_port" OnlineCredentials="$data/credentials/$1" \
    GameServer="127.0.0.1:$server_port" SaveGameDir="$dir/save-$1" >"$dir/$1.out" 2>"$dir/$1.log"
}
play alice creator &
alice=$!
play bob joiner &
bob=$!
# Once both have played turn 1 (and wait) the game server is killed and
# started again on its port: the match goes on from what it had committed.
for _ in $(seq 600); do
  grep -q '^client: turn 1 hash=' "$dir/alice.out" "$dir/bob.out" 2>/dev/null &&
    [ "$(grep -l '^client: turn 1 hash=' "$dir/alice.out" "$dir/bob.out" | wc -l)" = 2 ] && break
  sleep 0.05
done
kill -KILL "$server"
wait "$server" 2>/dev/null
start_gameserver "$server_port"
wait "$alice" || fail "alice's game exited $?"
wait "$bob" || fail "bob's game exited $?"

result() { sed -n 's/^mt-result //p' "$dir/$1.out"; }
[ -n "$(result alice)" ] || fail "alice printed no result"
[ "$(result alice)" = "$(result bob)" ] || fail "the two instances ended differently"
for user in alice bob; do
  grep -q '^client: result agreed$' "$dir/$user.out" || fail "$user's result was not agreed"
  grep -q '^client: logged in again$' "$dir/$user.out" || fail "$user did not log in again"
done
# The result changed both players' records, each the mirror of the other.
record() { sed -n 's/^client: record //p' "$dir/$1.out"; }
mirror() { echo "$1" | sed 's/^\([0-9]*\)-\([0-9]*\)-/\2-\1-/'; }
case "$(record alice)" in *" played 1") ;; *) fail "alice's record is $(record alice)" ;; esac
[ "$(mirror "$(record alice)")" = "$(record bob)" ] || fail "the records are not mirrored"
# Both saw every turn with the same hash.
turns() { sed -n 's/^client: \(turn [0-9]* hash=.*\)$/\1/p' "$dir/$1.out"; }
[ "$(turns alice)" = "$(turns bob)" ] || fail "the turns' hashes differ"
[ "$(turns alice | wc -l)" = 2 ] || fail "not every turn was played"

# The quick match paired them in one new game.
quick() { sed -n 's/^client: quick match //p' "$dir/$1.out"; }
[ -n "$(quick alice)" ] || fail "alice opened no quick match"
[ "$(quick alice)" = "$(quick bob)" ] || fail "the quick matches differ: $(quick alice) / $(quick bob)"

# The replay of the finished game ends where the game ended.
replay=$(sed -n 's/^client: replay hash=//p' "$dir/alice.out")
[ "hash=$replay" = "$(result alice | sed 's/.* //')" ] || fail "the replay ended on $replay"

check_logs alice bob
echo "online match: $(result alice)"
echo "online match: passed"
