// Typesets each argument with MathJax 3 (SVG out) and prints one line per argument: the width MathJax gives the
// formula (its height after a first argument "--height"), in ex, as its SVG states it. An argument "tex:..." is
// TeX (read with every package a page has); any other names a file of MathML. The module path of mathjax-full is
// the first argument (after the option where it is given).
const path = require('path');
const fs = require('fs');
const height = process.argv[2] === '--height';
const first = height ? 3 : 2;
const root = process.argv[first];
const {mathjax} = require(path.join(root, 'mathjax-full/js/mathjax.js'));
const {MathML} = require(path.join(root, 'mathjax-full/js/input/mathml.js'));
const {TeX} = require(path.join(root, 'mathjax-full/js/input/tex.js'));
const {AllPackages} = require(path.join(root, 'mathjax-full/js/input/tex/AllPackages.js'));
const {SVG} = require(path.join(root, 'mathjax-full/js/output/svg.js'));
const {liteAdaptor} = require(path.join(root, 'mathjax-full/js/adaptors/liteAdaptor.js'));
const {RegisterHTMLHandler} = require(path.join(root, 'mathjax-full/js/handlers/html.js'));

const adaptor = liteAdaptor();
RegisterHTMLHandler(adaptor);
const packages = AllPackages.filter((name) => name !== 'noundefined' && name !== 'noerrors');
const fromMathML = mathjax.document('', {InputJax: new MathML(), OutputJax: new SVG({fontCache: 'none'})});
const fromTeX = mathjax.document('', {InputJax: new TeX({packages}), OutputJax: new SVG({fontCache: 'none'})});
for (const arg of process.argv.slice(first + 1)) {
    const node = arg.startsWith('tex:') ? fromTeX.convert(arg.slice(4), {display: false})
                                        : fromMathML.convert(fs.readFileSync(arg, 'utf8'), {display: false});
    const out = adaptor.outerHTML(node);
    const m = out.match(height ? /<svg[^>]* height="([-0-9.]+)ex"/ : /<svg[^>]* width="([-0-9.]+)ex"/);
    console.log(m ? m[1] : 'none');
}
