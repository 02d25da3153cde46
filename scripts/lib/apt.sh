# shellcheck shell=bash
# Sourced by the set-up scripts: apt-get that waits while another package-manager run holds
# apt's or dpkg's locks (an unattended upgrade, a second set-up), instead of failing at once.

# apt_get ARGUMENTS...: apt-get ARGUMENTS, through sudo when not root. While a lock is held, says
# so once and tries again every NIMBREL_APT_RETRY seconds (2), for up to NIMBREL_APT_LOCK_WAIT
# seconds (300); then fails with apt's own message. Any other failure fails at once.
apt_get() {
    local wait=${NIMBREL_APT_LOCK_WAIT:-300} retry=${NIMBREL_APT_RETRY:-2}
    local sudo="" errors status said=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    errors=$(mktemp)
    local deadline=$((SECONDS + wait))
    while :; do
        status=0
        $sudo apt-get "$@" 2>"$errors" || status=$?
        if [ "$status" -eq 0 ] ||
            ! grep -q -e 'Could not get lock' -e 'Unable to lock' -e 'Unable to acquire the dpkg' \
                "$errors" ||
            [ "$SECONDS" -ge "$deadline" ]; then
            cat "$errors" >&2
            rm -f "$errors"
            return "$status"
        fi
        if [ -z "$said" ]; then
            local holder
            holder=$(grep -o -m 1 'lock [^ ]*\. It is held by process [0-9]*[^.]*' "$errors" ||
                grep -o -m 1 'lock [^ ]*' "$errors" || true)
            echo "$(basename "$0"): another package-manager run holds its ${holder:-lock};" \
                "waiting up to ${wait} s for it to finish" >&2
            said=1
        fi
        sleep "$retry"
    done
}
