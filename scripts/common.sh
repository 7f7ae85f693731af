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

# The packages of scripts/debian-packages, one a line. A line "?command package" wants the package only where the
# command is not on PATH (a machine's own Node.js carries npm, and its package conflicts with Debian's npm).
qx_wanted_packages() {
    local command package
    sed -e 's/#.*//' "$QX_ROOT/scripts/debian-packages" | while read -r command package; do
        case $command in
            '') ;;
            '?'*) command -v "${command#\?}" >/dev/null 2>&1 || echo "$package" ;;
            *) echo "$command" ;;
        esac
    done
}

# The wanted packages (the list $1, or scripts/debian-packages) that are not installed, one a line, in the list's
# order. dpkg is asked once for all of them; a package it does not know is missing too (it names that one on stderr
# and exits 1, listing the others).
qx_missing_packages() {
    local wanted=${1:-$(qx_wanted_packages)} installed
    # shellcheck disable=SC2086  # one argument per package
    installed=$(dpkg-query -W -f='${Package} ${Status}\n' $wanted 2>/dev/null |
                    awk '($2 == "install" || $2 == "hold") && $3 == "ok" && $4 == "installed" { print $1 }') || true
    awk 'NR == FNR { have[$1]; next } !($1 in have)' <(printf '%s\n' "$installed") <(printf '%s\n' "$wanted")
}

qx_install_packages() {
    local wanted missing=()
    wanted=$(qx_wanted_packages)
    mapfile -t missing < <(qx_missing_packages "$wanted")
    if [ ${#missing[@]} -eq 0 ]; then
        echo "All $(wc -l <<<"$wanted") Debian packages are installed."
        return 0
    fi
    echo "Installing: ${missing[*]}"
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
    export DEBIAN_FRONTEND=noninteractive
    "${sudo[@]}" apt-get update -q </dev/null || return 1
    "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}" </dev/null || return 1
}

# The compiler tools a configure of this shell would choose, one a line: the C and C++ compilers (CC and CXX, or cc
# and c++), ccache and ld.lld, each as found on PATH and the file it resolves to ("-" for a tool not found).
qx_compiler_tools() {
    local tool found
    for tool in "${CC:-cc}" "${CXX:-c++}" ccache ld.lld; do
        if found=$(command -v "$tool" 2>/dev/null); then
            printf '%s %s %s\n' "$tool" "$found" "$(readlink -f "$found" 2>/dev/null || echo "$found")"
        else
            printf '%s -\n' "$tool"
        fi
    done
}

# Configures the build tree $1 with Ninja and the cmake arguments after it, unless the tree was configured before
# with the same source folder, arguments and compiler tools (qx_compiler_tools): its build.ninja then re-runs cmake
# by itself whenever a CMakeLists.txt or another input of the configure step changes. A configure that failed or was
# cut short runs again. When the tools differ (ccache or lld installed or removed since), the tree is configured
# again and looks for ccache and lld anew; another compiler starts the tree's cache afresh, as cmake keeps the
# compiler it found first.
qx_configure_tree() {
    local build=$1
    shift
    local stamp="$build/qx-configure-command" tools="$build/qx-compiler-tools" command current
    command=$(printf '%s\n' "$QX_ROOT" "$@")
    current=$(qx_compiler_tools)
    if [ -f "$build/build.ninja" ] && [ -f "$build/CMakeCache.txt" ] && [ -f "$stamp" ] && [ -f "$tools" ] &&
        [ "$(cat "$stamp")" = "$command" ] && [ "$(cat "$tools")" = "$current" ]; then
        return 0
    fi
    if [ -f "$tools" ] && [ "$(head -n 2 "$tools")" != "$(head -n 2 <<<"$current")" ]; then
        rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
    fi
    rm -f "$stamp" "$tools"
    cmake -S "$QX_ROOT" -B "$build" -G Ninja -UQX_CCACHE -UQX_LLD_PROGRAM "$@" || return 1
    printf '%s\n' "$command" >"$stamp"
    printf '%s\n' "$current" >"$tools"
}

# The build puts ccache in front of the compilers when it is on PATH (CMakeLists.txt); make its cache keys relative
# to the checkout, so that a fresh clone elsewhere still hits the cache.
qx_setup_ccache() {
    export CCACHE_BASEDIR="$QX_ROOT" CCACHE_NOHASHDIR=true
    # The precompiled headers (CMakeLists.txt) are cached only with these.
    export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"
}

# The test tree of scripts/test and scripts/fuzz: clang (libFuzzer needs it), sanitizers, tests, benchmarks and
# the fuzz targets. A tree configured before with another compiler is configured anew.
QX_TEST_BUILD=build/test
qx_configure_test_tree() {
    local cache="$QX_ROOT/$QX_TEST_BUILD/CMakeCache.txt"
    if [ -f "$cache" ] && ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++' "$cache"; then
        echo "$QX_TEST_BUILD was configured with another compiler: configuring it anew."
        rm -rf "$cache" "$QX_ROOT/$QX_TEST_BUILD/CMakeFiles"
    fi
    cmake -S "$QX_ROOT" -B "$QX_ROOT/$QX_TEST_BUILD" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
          -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQX_SANITIZE=ON -DQX_FUZZ=ON -DQX_BUILD_TESTS=ON -DQX_BUILD_BENCH=ON
}

# The fuzz targets of fuzz/targets.tsv, one a line: name, dictionary ("-" for none) and smoke runs, tab-separated.
qx_fuzz_targets() {
    grep -v -e '^#' -e '^[[:space:]]*$' "$QX_ROOT/fuzz/targets.tsv" | cut -f1-3
}

# Runs fuzz target $2 of build tree $1 with the libFuzzer arguments after them, under the project's LeakSanitizer
# suppressions. A crash's reproducer lands in <build>/fuzz/<target>/artifacts/. The output goes to
# <build>/fuzz/<target>/run.log; the last lines are shown when the run fails. Returns the program's status.
qx_fuzz_exec() {
    local build=$1 target=$2
    shift 2
    local work="$build/fuzz/$target"
    mkdir -p "$work/artifacts"
    local rc=0
    LSAN_OPTIONS="suppressions=$QX_ROOT/tests/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}" \
        UBSAN_OPTIONS="print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}" \
        "$build/bin/fuzz_$target" -rss_limit_mb=2048 -timeout=60 -artifact_prefix="$work/artifacts/" "$@" \
        >"$work/run.log" 2>&1 || rc=$?
    if [ $rc -ne 0 ]; then
        echo "fuzz_$target failed (status $rc); the end of $work/run.log:"
        tail -n 60 "$work/run.log"
        echo "Reproducers: $(ls "$work/artifacts" 2>/dev/null | tr '\n' ' ')"
    fi
    return $rc
}

# Fuzzes target $2 of build tree $1 on its seed corpus (and stored crash inputs), with its dictionary and the
# libFuzzer arguments after them. New inputs go into the working corpus <build>/fuzz/<target>/corpus/, never into
# the source tree.
qx_fuzz_run() {
    local build=$1 target=$2
    shift 2
    local dict
    dict=$(qx_fuzz_targets | awk -F'\t' -v t="$target" '$1 == t { print $2 }')
    local args=("$@")
    if [ -n "$dict" ] && [ "$dict" != "-" ]; then
        args+=(-dict="$QX_ROOT/fuzz/$dict")
    fi
    local corpora=("$build/fuzz/$target/corpus" "$QX_ROOT/tests/data/fuzz/$target")
    if [ -d "$QX_ROOT/tests/data/fuzz/regressions/$target" ]; then
        corpora+=("$QX_ROOT/tests/data/fuzz/regressions/$target")
    fi
    mkdir -p "${corpora[0]}"
    qx_fuzz_exec "$build" "$target" "${args[@]}" "${corpora[@]}"
}
