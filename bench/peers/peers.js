// The peers' side of run_peers.sh: every formula of the file (one a line) converted by KaTeX to MathML and by
// MathJax 3 to an SVG document, by the same size classes as bench_peers. Prints one JSON object:
// {"katex_mathml": {"0": us_per_formula, ...}, "mathjax_svg": {...}}. Arguments: the formula file and the
// minimum seconds to time each class. The packages come from NODE_PATH (the script installs them in the build
// tree).
'use strict';
const fs = require('fs');
const katex = require('katex');
const {mathjax} = require('mathjax-full/js/mathjax.js');
const {TeX} = require('mathjax-full/js/input/tex.js');
const {SVG} = require('mathjax-full/js/output/svg.js');
const {liteAdaptor} = require('mathjax-full/js/adaptors/liteAdaptor.js');
const {RegisterHTMLHandler} = require('mathjax-full/js/handlers/html.js');
const {AllPackages} = require('mathjax-full/js/input/tex/AllPackages.js');

const [file, minSecondsText] = process.argv.slice(2);
const minSeconds = Number(minSecondsText || '1');
const limits = [50, 200, 1000];
const sizeClass = (n) => {
    let c = 0;
    while (c < limits.length && n > limits[c]) ++c;
    return c;
};
const classes = [[], [], [], []];
for (const line of fs.readFileSync(file, 'utf8').split('\n')) {
    const f = line.replace(/\r$/, '');
    if (f.length > 0) classes[sizeClass(Buffer.byteLength(f))].push(f);
}

const adaptor = liteAdaptor();
RegisterHTMLHandler(adaptor);
const doc = mathjax.document('', {
    InputJax: new TeX({packages: AllPackages}),
    OutputJax: new SVG({fontCache: 'local'}),
});

const tools = {
    katex_mathml: (f) => katex.renderToString(f, {output: 'mathml', throwOnError: false}),
    mathjax_svg: (f) => adaptor.outerHTML(doc.convert(f, {display: false})),
};

// Mean microseconds of one formula of the class: passes over the class until minSeconds have gone by.
function time(convert, formulas) {
    for (const f of formulas) convert(f);  // warm
    let passes = 0;
    const start = process.hrtime.bigint();
    let elapsed = 0;
    do {
        for (const f of formulas) convert(f);
        ++passes;
        elapsed = Number(process.hrtime.bigint() - start) / 1e9;
    } while (elapsed < minSeconds);
    return (elapsed * 1e6) / (passes * formulas.length);
}

const result = {};
for (const [name, convert] of Object.entries(tools)) {
    result[name] = {};
    classes.forEach((formulas, c) => {
        if (formulas.length > 0) result[name][String(c)] = time(convert, formulas);
    });
}
process.stdout.write(JSON.stringify(result) + '\n');
