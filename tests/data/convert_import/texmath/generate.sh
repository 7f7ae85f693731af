#!/bin/sh
# Writes mathml.txt: the MathML that pandoc writes for each formula of formulas.tex, one math element a line, in
# the order of the formulas. All formulas go through one pandoc call, each as a display formula of its own.
set -eu
cd "$(dirname "$0")"
awk 'BEGIN { print "\\["; } /^%%$/ { print "\\]\n\n\\["; next } /^%/ { next } { print } END { print "\\]" }' \
    formulas.tex | pandoc -f latex -t html --mathml |
    tr '\n' ' ' | sed -e 's/<math/\n<math/g' -e 's/<\/math>[^\n]*/<\/math>/g' | grep '^<math' > mathml.txt
