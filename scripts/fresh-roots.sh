#!/bin/sh
# A new user's first steps on each Debian release: makes a fresh root of it with
# debootstrap (minbase, then only g++, CMake, git, make and CA certificates, with
# this machine's apt settings and its own CA certificates), clones this repository
# into it, and runs there the README's play command twice (the second must install
# nothing; without a display the game ends with "cannot open a window") and then
# .ci/run. Prints, for each release, the packages each step installed, its time
# and the test summary; the root is WORK_DIR/RELEASE and its logs WORK_DIR/RELEASE-*.log.
# Needs root (debootstrap, chroot) and a few GiB of disk a release; each run starts
# from a new root.
# Usage: scripts/fresh-roots.sh WORK_DIR [RELEASE...]   (default: bookworm trixie)
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
WORK=$(mkdir -p "$1" && cd "$1" && pwd)
shift
releases=${*:-bookworm trixie}
# shellcheck source=scripts/apt.sh
. "$ROOT/scripts/apt.sh"
install_packages fresh-roots debootstrap
url=$(mirror)

mounted=
unmount()
{
    for target in $mounted; do umount -R "$target" 2>/dev/null || true; done
    mounted=
}
trap unmount EXIT INT TERM

# Runs a command in the root as root, with its output in LOG: in_root LOG COMMAND
in_root()
{
    log=$1
    shift
    start=$(date +%s)
    before=$(chroot "$target" dpkg-query -W -f='.\n' | wc -l)
    status=0
    # A clean environment, as a new user's; Node trusts the root's certificates too
    chroot "$target" env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        NODE_EXTRA_CA_CERTS=/etc/ssl/certs/ca-certificates.crt CI=true \
        sh -c "cd /root/halvora && $*" </dev/null >"$log" 2>&1 || status=$?
    after=$(chroot "$target" dpkg-query -W -f='.\n' | wc -l)
    echo "$release: $* exited $status in $(($(date +%s) - start)) s, $((after - before)) packages installed"
}

for release in $releases; do
    target=$WORK/$release
    rm -rf "$target"
    debootstrap --variant=minbase --include=g++,cmake,git,make,ca-certificates \
        "$release" "$target" "$url" >"$WORK/$release-debootstrap.log" 2>&1
    # This machine's own apt settings (proxies, retries; not the packages' files,
    # which each release brings) and the certificates it trusts
    for conf in /etc/apt/apt.conf.d/*; do
        dpkg -S "$conf" >/dev/null 2>&1 || cp "$conf" "$target/etc/apt/apt.conf.d/"
    done
    cp -r /usr/local/share/ca-certificates/. "$target/usr/local/share/ca-certificates/" 2>/dev/null || true
    cp /etc/resolv.conf "$target/etc/resolv.conf"
    chroot "$target" update-ca-certificates >/dev/null
    for fs in proc sys dev; do
        mount --rbind "/$fs" "$target/$fs"
        mounted="$target/$fs $mounted"
    done
    git clone -q "$ROOT" "$target/root/halvora"
    echo "$release: $(chroot "$target" g++ --version | head -n 1), $(chroot "$target" cmake --version | head -n 1)"
    in_root "$WORK/$release-play-1.log" scripts/run.sh
    in_root "$WORK/$release-play-2.log" scripts/run.sh
    echo "$release: the game said: $(tail -n 1 "$WORK/$release-play-2.log")"
    grep -h ': installing' "$WORK/$release-play-2.log" || echo "$release: the second play command installed nothing"
    in_root "$WORK/$release-ci.log" .ci/run
    grep -E '^[0-9]+% tests passed|^\s+[0-9]+ - ' "$WORK/$release-ci.log" | sed "s/^/$release: /"
    unmount
done
