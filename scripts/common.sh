# Shared by scripts/run and scripts/test: installs the missing Debian packages and times the phases.
# shellcheck shell=bash

QX_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

qx_phase_start() {
    QX_PHASE_NAME=$1
    QX_PHASE_T0=$(date +%s)
    echo "== $QX_PHASE_NAME"
}

qx_phase_end() {
    local t1
    t1=$(date +%s)
    echo "== $QX_PHASE_NAME took $((t1 - QX_PHASE_T0)) s"
}

qx_install_packages() {
    local wanted missing=() pkg
    wanted=$(sed -e 's/#.*//' -e 's/[[:space:]]//g' "$QX_ROOT/scripts/debian-packages" | grep -v '^$')
    for pkg in $wanted; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$pkg")
        fi
    done
    if [ ${#missing[@]} -eq 0 ]; then
        echo "All ${QX_PKG_COUNT:-$(echo "$wanted" | wc -l)} Debian packages are installed."
        return 0
    fi
    echo "Installing: ${missing[*]}"
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
    export DEBIAN_FRONTEND=noninteractive
    "${sudo[@]}" apt-get update -q </dev/null || return 1
    "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}" </dev/null || return 1
}

# The build puts ccache in front of the compilers when it is on PATH (CMakeLists.txt); make its cache keys relative
# to the checkout, so that a fresh clone elsewhere still hits the cache.
qx_setup_ccache() {
    export CCACHE_BASEDIR="$QX_ROOT" CCACHE_NOHASHDIR=true
}
