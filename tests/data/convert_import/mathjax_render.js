// Typesets each MathML file named on the command line with MathJax 3 (MathML in, SVG out) and prints one line per
// file: "ok <file>", or "merror <file> <message>" when MathJax reports an error in the MathML.
// The module path of mathjax-full is the first argument.
const path = require('path');
const fs = require('fs');
const root = process.argv[2];
const {mathjax} = require(path.join(root, 'mathjax-full/js/mathjax.js'));
const {MathML} = require(path.join(root, 'mathjax-full/js/input/mathml.js'));
const {SVG} = require(path.join(root, 'mathjax-full/js/output/svg.js'));
const {liteAdaptor} = require(path.join(root, 'mathjax-full/js/adaptors/liteAdaptor.js'));
const {RegisterHTMLHandler} = require(path.join(root, 'mathjax-full/js/handlers/html.js'));

const adaptor = liteAdaptor();
RegisterHTMLHandler(adaptor);
const errors = [];
const mml = new MathML({
    verify: {checkArity: true, checkAttributes: true, fullErrors: true},
});
const html = mathjax.document('', {InputJax: mml, OutputJax: new SVG({fontCache: 'none'})});
for (const file of process.argv.slice(3)) {
    const text = fs.readFileSync(file, 'utf8');
    try {
        const node = html.convert(text, {display: true});
        const out = adaptor.outerHTML(node);
        const m = out.match(/data-mml-node="merror"[^>]*data-mjx-error="([^"]*)"/) ||
                  out.match(/data-mjx-error="([^"]*)"/) || (out.includes('merror') ? ['', 'merror'] : null);
        console.log(m ? 'merror ' + file + ' ' + m[1] : 'ok ' + file);
    } catch (e) {
        console.log('merror ' + file + ' ' + String(e.message || e).replace(/\n/g, ' '));
    }
}
