#!/usr/bin/env bash
# Round trip of a file of LaTeX formulas (one a line) through one text kind the window copies, and the copies read
# by another program. Prints: formulas, pastes refused, copies with a warning, exact and loose paste-backs, other-
# program errors; writes the failing formulas with their copies to <output-folder>/failures.txt.
#   tests/tools/corpus_check.sh <build-tree> <formula-file> <kind> [output-folder] [--with-annotation]
#   kind: latex, amslatex, mediawiki, plaintex, asciimath, mathml
# Needs the build tree's corpus_roundtrip (cmake --build <build-tree> --target corpus_roundtrip), python3, and for
# the kinds: pdftex, pdflatex, or node with mathjax-full 3.2.2 (installed into $QX_MATHJAX_PREFIX, by default
# <build-tree>/mathjax as for the tests, when missing).
set -euo pipefail

if [ $# -lt 3 ]; then
    sed -n '2,9p' "$0"
    exit 2
fi
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=$(cd "$1" && pwd)
formulas=$(readlink -f "$2")
kind=$3
out=${4:-/tmp/corpus_check/$(basename "$formulas" .txt)-$kind}
annotation=${5:-}
prefix=${QX_MATHJAX_PREFIX:-$build/mathjax}

if [ "$kind" = asciimath ] || [ "$kind" = mathml ]; then
    if [ ! -f "$prefix/node_modules/mathjax-full/js/mathjax.js" ]; then
        npm install --prefix "$prefix" --no-audit --no-fund --silent mathjax-full@3.2.2 >&2
    fi
fi

rm -rf "$out"
mkdir -p "$out"
# The window's settings and user-data folder go to a home of the run's own, never to the user's.
home="$out/home"
mkdir -p "$home"
HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share XDG_CACHE_HOME=$home/.cache \
    XDG_DOCUMENTS_DIR=$home/Documents \
    LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$here/../lsan.supp} QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} \
    "$build/bin/corpus_roundtrip" "$formulas" "$kind" "$out" $annotation
python3 "$here/corpus_check.py" "$formulas" "$kind" "$out" "$prefix/node_modules" "$here/../data"
