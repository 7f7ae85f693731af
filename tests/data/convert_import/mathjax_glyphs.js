// Typesets each argument with MathJax 3 (SVG out) and prints one line per argument: the code points of the glyphs
// MathJax draws, in order. An argument "tex:..." is TeX, "am:..." AsciiMath; any other names a file of MathML. The
// module path of mathjax-full is the first argument.
const path = require('path');
const fs = require('fs');
const root = process.argv[2];
const {mathjax} = require(path.join(root, 'mathjax-full/js/mathjax.js'));
const {MathML} = require(path.join(root, 'mathjax-full/js/input/mathml.js'));
const {TeX} = require(path.join(root, 'mathjax-full/js/input/tex.js'));
const {AsciiMath} = require(path.join(root, 'mathjax-full/js/input/asciimath.js'));
require(path.join(root, 'mathjax-full/js/input/tex/AllPackages.js'));
const {SVG} = require(path.join(root, 'mathjax-full/js/output/svg.js'));
const {liteAdaptor} = require(path.join(root, 'mathjax-full/js/adaptors/liteAdaptor.js'));
const {RegisterHTMLHandler} = require(path.join(root, 'mathjax-full/js/handlers/html.js'));

const adaptor = liteAdaptor();
RegisterHTMLHandler(adaptor);
const fromMathML = mathjax.document('', {InputJax: new MathML(), OutputJax: new SVG({fontCache: 'none'})});
const fromTeX = mathjax.document('', {InputJax: new TeX({packages: ['base', 'ams']}),
                                      OutputJax: new SVG({fontCache: 'none'})});
const fromAsciiMath = mathjax.document('', {InputJax: new AsciiMath(), OutputJax: new SVG({fontCache: 'none'})});
for (const arg of process.argv.slice(3)) {
    const node = arg.startsWith('tex:') ? fromTeX.convert(arg.slice(4), {display: true})
                 : arg.startsWith('am:') ? fromAsciiMath.convert(arg.slice(3), {display: true})
                                         : fromMathML.convert(fs.readFileSync(arg, 'utf8'), {display: true});
    const out = adaptor.outerHTML(node);
    console.log([...out.matchAll(/data-c="([0-9A-F]+)"/g)].map(m => m[1]).join(' '));
}
