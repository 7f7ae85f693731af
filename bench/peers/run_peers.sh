#!/usr/bin/env bash
# Compares the program's LaTeX -> MathML and LaTeX -> SVG document with KaTeX (MathML output) and MathJax 3 (SVG
# output) on one formula file, by size class of the formula text (<= 50, 51-200, 201-1000, > 1000 bytes), in
# alternating rounds on one core, and prints each round's times and the peers' time over the program's (above 1:
# the program is faster). Not part of CI.
#   bench/peers/run_peers.sh [build tree (build/rel)] [formula file (bench/peers/formulas.txt)] [rounds (3)] [core (5)]
# The build tree is a Release tree with the benchmarks (cmake -S . -B build/rel -G Ninja -DCMAKE_BUILD_TYPE=Release
# -DQX_BUILD_BENCH=ON -DQX_BUILD_TESTS=OFF; cmake --build build/rel --target bench_peers). The npm packages katex
# and mathjax-full@3 are installed into <build tree>/peers, never into the source tree.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "${1:-$root/build/rel}" && pwd)
formulas=$(realpath "${2:-$here/formulas.txt}")
rounds=${3:-3}
core=${4:-5}

driver="$build/bin/bench_peers"
if [ ! -x "$driver" ]; then
    echo "No $driver: build the target bench_peers in a Release tree first." >&2
    exit 1
fi
for tool in node npm python3; do
    command -v "$tool" >/dev/null || { echo "$tool is needed." >&2; exit 1; }
done

peers="$build/peers"
if [ ! -d "$peers/node_modules/katex" ] || [ ! -d "$peers/node_modules/mathjax-full" ]; then
    mkdir -p "$peers"
    echo "Installing katex and mathjax-full@3 into $peers"
    npm install --prefix "$peers" --no-audit --no-fund --silent katex 'mathjax-full@3' >/dev/null
fi

results="$build/peers/results"
mkdir -p "$results"
for ((r = 1; r <= rounds; ++r)); do
    QX_PEERS_FORMULAS="$formulas" taskset -c "$core" "$driver" --benchmark_min_time=1 \
        --benchmark_format=json --benchmark_out="$results/ours_$r.json" --benchmark_out_format=json >/dev/null
    NODE_PATH="$peers/node_modules" taskset -c "$core" node "$here/peers.js" "$formulas" 1 >"$results/peers_$r.json"
done

python3 - "$results" "$rounds" <<'PY'
import json, sys
results, rounds = sys.argv[1], int(sys.argv[2])
names = ["<= 50 B", "51-200 B", "201-1000 B", "> 1000 B"]
pairs = [("LaTeX -> MathML", "BM_PeersLatexToMathML", "katex_mathml", "KaTeX"),
         ("LaTeX -> SVG document", "BM_PeersLatexToSvg", "mathjax_svg", "MathJax 3")]
for title, ours_name, peer_name, peer_label in pairs:
    print(f"{title}: microseconds per formula, program / {peer_label}, and {peer_label}'s time over the program's")
    for c, label in enumerate(names):
        row = []
        for r in range(1, rounds + 1):
            with open(f"{results}/ours_{r}.json") as f:
                ours = {b["name"]: b for b in json.load(f)["benchmarks"]}
            with open(f"{results}/peers_{r}.json") as f:
                peer = json.load(f)
            b = ours.get(f"{ours_name}/{c}")
            p = peer.get(peer_name, {}).get(str(c))
            if b is None or p is None or "us_per_formula" not in b:
                continue
            row.append((b["us_per_formula"], p))
        if not row:
            continue
        ratios = [p / o for o, p in row]
        cells = "  ".join(f"{o:8.1f} / {p:8.1f}" for o, p in row)
        print(f"  {label:>11}: {cells}   ratio {min(ratios):.2f}-{max(ratios):.2f}")
PY
