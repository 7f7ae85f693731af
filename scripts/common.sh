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

qx_launcher_args() {
    if command -v ccache >/dev/null 2>&1; then
        echo "-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache"
    fi
}
