#!/usr/bin/env bash
# scripts/run started three times in a copy of the checkout's scripts, with stand-ins for dpkg-query, apt-get, sudo
# and cmake that write down how they are called. The first run installs the two missing packages (one dpkg knows
# as removed, one it does not know at all), configures the tree, builds and starts the program; the second asks
# dpkg once for every package, configures nothing and starts the program after the build step; a configure that
# was cut short (no build.ninja) runs again on the third. Then ccache appears on PATH: the next run configures the
# tree again (looking for ccache and lld anew) and the one after it does not; another C++ compiler configures the
# tree from a fresh cache.
set -euo pipefail

source_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root=$work/checkout
bin=$work/bin
log=$work/calls
installed=$work/installed
mkdir -p "$root/scripts" "$bin"
cp "$source_root/scripts/run" "$source_root/scripts/common.sh" "$root/scripts/"
printf '%s\n' '# what the editor needs' 'g++' 'cmake   # the build' '' 'libgone-dev' 'libnew-dev' \
    >"$root/scripts/debian-packages"
printf '%s\n' g++ cmake >"$installed"

# dpkg-query -W -f=FORMAT PACKAGE...: the format filled in for each package dpkg knows, as dpkg does (\n and the
# ${Package} and ${Status} fields); a package it does not know is named on stderr and makes the status 1.
cat >"$bin/dpkg-query" <<EOF
#!/usr/bin/env bash
echo "dpkg-query \$*" >>"$log"
format='\${Package} \${Status}\n'
rc=0
for arg in "\$@"; do
    case \$arg in
    -W) ;;
    -f=*) format=\${arg#-f=} ;;
    -*) echo "dpkg-query: unexpected option \$arg" >&2; exit 2 ;;
    *)
        if grep -qx -- "\$arg" "$installed"; then status='install ok installed'
        elif [ "\$arg" = libgone-dev ]; then status='deinstall ok config-files'
        else echo "dpkg-query: no packages found matching \$arg" >&2; rc=1; continue
        fi
        out=\${format//'\${Package}'/\$arg}
        printf '%b' "\${out//'\${Status}'/\$status}"
        ;;
    esac
done
exit \$rc
EOF
cat >"$bin/apt-get" <<EOF
#!/usr/bin/env bash
echo "apt-get \$*" >>"$log"
if [ "\$1" = install ]; then
    for arg in "\$@"; do
        case \$arg in install|-*) ;; *) echo "\$arg" >>"$installed" ;; esac
    done
fi
EOF
cat >"$bin/sudo" <<EOF
#!/usr/bin/env bash
exec "\$@"
EOF
# cmake -S SRC -B TREE ... writes the tree's build.ninja and cache; cmake --build TREE ... makes the program, which
# writes down its arguments.
cat >"$bin/cmake" <<EOF
#!/usr/bin/env bash
echo "cmake \$*" >>"$log"
if [ "\$1" = --build ]; then
    mkdir -p "\$2/bin"
    printf '#!/bin/sh\necho "quintalex \$*" >>"%s"\n' "$log" >"\$2/bin/quintalex"
    chmod +x "\$2/bin/quintalex"
    exit 0
fi
while [ \$# -gt 0 ]; do
    if [ "\$1" = -B ]; then
        if [ ! -f "\$2/CMakeCache.txt" ]; then echo "fresh cache" >>"$log"; fi
        mkdir -p "\$2" && touch "\$2/build.ninja" "\$2/CMakeCache.txt"
    fi
    shift
done
EOF
chmod +x "$bin"/*

failures=0
fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}
calls() { grep -c "^$1" "$log" || true; }
start() {
    : >"$log"
    if ! PATH="$bin:$PATH" bash "$root/scripts/run" "$@" >"$work/out" 2>&1; then
        fail "scripts/run $* failed:"
        cat "$work/out"
    fi
}
configures() { grep '^cmake ' "$log" | grep -vc -- '--build' || true; }

start a.qxf
[ "$(calls dpkg-query)" = 1 ] || fail "first run: dpkg was asked $(calls dpkg-query) times"
grep -qx 'apt-get install -y -q --no-install-recommends libgone-dev libnew-dev' "$log" ||
    fail "first run: the missing packages were not installed: $(grep apt-get "$log" | tr '\n' ';')"
[ "$(configures)" = 1 ] || fail "first run: configured $(configures) times"
grep -q -- "-B build/run .*-DCMAKE_BUILD_TYPE=Release" "$log" || fail "first run: not the Release tree"
tail -n 1 "$log" | grep -qx 'quintalex a.qxf' || fail "first run: the program did not start last"

start b.qxf
[ "$(calls dpkg-query)" = 1 ] || fail "second run: dpkg was asked $(calls dpkg-query) times"
[ "$(calls apt-get)" = 0 ] || fail "second run: apt-get ran although every package is installed"
grep -q 'All 4 Debian packages are installed' "$work/out" || fail "second run: $(head -n 3 "$work/out")"
[ "$(configures)" = 0 ] || fail "second run: the configured tree was configured again"
[ "$(calls 'cmake --build build/run')" = 1 ] || fail "second run: no build step"
tail -n 1 "$log" | grep -qx 'quintalex b.qxf' || fail "second run: the program did not start last"

rm "$root/build/run/build.ninja"
start
[ "$(configures)" = 1 ] || fail "a tree without build.ninja was not configured again"

# A compiler tool installed after the tree was configured: here a ccache earlier on PATH than any other.
printf '#!/bin/sh\nexec "$@"\n' >"$bin/ccache"
chmod +x "$bin/ccache"
start
[ "$(configures)" = 1 ] || fail "ccache installed: configured $(configures) times"
grep -q -- "-UQX_CCACHE" "$log" || fail "ccache installed: the configure did not look for ccache anew"
[ "$(calls 'fresh cache')" = 0 ] || fail "ccache installed: the tree's cache was thrown away"
start
[ "$(configures)" = 0 ] || fail "after ccache: the tree was configured again with the same tools"
printf '#!/bin/sh\nexit 0\n' >"$bin/c++"
chmod +x "$bin/c++"
start
[ "$(configures)" = 1 ] || fail "another compiler: configured $(configures) times"
[ "$(calls 'fresh cache')" = 1 ] || fail "another compiler: the tree kept the cache of the old one"
start
[ "$(configures)" = 0 ] || fail "after the compiler: the tree was configured again with the same tools"

if [ $failures -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "scripts/run: every check passed"
