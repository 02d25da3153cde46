#!/usr/bin/env bash
# scripts/lib/apt.sh against a stand-in apt-get: waits while a lock is held and goes on, gives up
# after the wait with apt's message, and fails at once on any other failure.
#   apt_waits_for_lock.sh REPO
set -euo pipefail
repo=$1
stubs=$(mktemp -d)
trap 'rm -rf "$stubs"' EXIT

# The stand-in apt-get fails for as many calls as $stubs/locked says, then does what
# $stubs/then says: "ok" or "broken".
cat >"$stubs/apt-get" <<'STUB'
#!/usr/bin/env bash
dir=$(dirname "$0")
echo "$*" >>"$dir/calls"
locked=$(cat "$dir/locked")
if [ "$locked" -gt 0 ]; then
    echo $((locked - 1)) >"$dir/locked"
    echo "E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 4242 (apt-get)" >&2
    echo "E: Unable to acquire the dpkg frontend lock (/var/lib/dpkg/lock-frontend), is another process using it?" >&2
    exit 100
fi
if [ "$(cat "$dir/then")" = broken ]; then
    echo "E: Unable to locate package nosuchpackage" >&2
    exit 100
fi
echo "installed"
STUB
printf '#!/bin/sh\nexec "$@"\n' >"$stubs/sudo"
chmod +x "$stubs/apt-get" "$stubs/sudo"
export PATH="$stubs:$PATH" NIMBREL_APT_RETRY=0.1
. "$repo/scripts/lib/apt.sh"

failures=0
expect() {
    local what=$1 status=$2 want_status=$3 calls=$4 want_calls=$5 err=$6 want_err=$7
    local said
    said=$(grep -c "waiting up to" <<<"$err" || true)
    if [ "$want_calls" = many ] && [ "$calls" -gt 1 ]; then
        want_calls=$calls
    fi
    if [ "$status" != "$want_status" ] || [ "$calls" != "$want_calls" ] || [ "$said" -gt 1 ] ||
        ! grep -q -- "$want_err" <<<"$err"; then
        echo "FAILED: $what: status $status (want $want_status), $calls calls (want" \
            "$want_calls), stderr:" >&2
        echo "$err" >&2
        failures=$((failures + 1))
    else
        echo "ok: $what"
    fi
}

run_case() {
    local what=$1 locked=$2 then=$3 wait=$4 want_status=$5 want_calls=$6 want_err=$7
    echo "$locked" >"$stubs/locked"
    echo "$then" >"$stubs/then"
    rm -f "$stubs/calls"
    local status=0 err
    err=$(NIMBREL_APT_LOCK_WAIT=$wait apt_get install -y something 2>&1 >/dev/null) || status=$?
    expect "$what" "$status" "$want_status" "$(wc -l <"$stubs/calls")" "$want_calls" "$err" \
        "$want_err"
}

run_case "lock held for two tries, then free" 2 ok 30 0 3 \
    "holds its lock /var/lib/dpkg/lock-frontend. It is held by process 4242 (apt-get); waiting up to 30 s"
run_case "said once, naming the script" 3 ok 30 0 4 "^apt_waits_for_lock.sh: another"
# The wait is counted in whole seconds, so 1 s may end before the second try: 3 s leaves room.
run_case "lock never freed: apt's own message after the wait" 1000000 ok 3 100 many \
    "Could not get lock /var/lib/dpkg/lock-frontend"
run_case "another failure: at once" 0 broken 30 100 1 "Unable to locate package nosuchpackage"
run_case "free: at once, silent" 0 ok 30 0 1 "^$"

[ "$failures" -eq 0 ]
