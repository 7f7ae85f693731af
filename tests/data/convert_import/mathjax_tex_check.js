// Reads each LaTeX file named on the command line with MathJax 3's TeX input (every package a page loads by
// default or on demand, none that draws an unknown command as red text) and prints one line per file: "ok <file>",
// or "error <file> <message>" where MathJax reports an error in the formula. The module path of mathjax-full is
// the first argument.
const path = require('path');
const fs = require('fs');
const root = process.argv[2];
const {mathjax} = require(path.join(root, 'mathjax-full/js/mathjax.js'));
const {TeX} = require(path.join(root, 'mathjax-full/js/input/tex.js'));
const {AllPackages} = require(path.join(root, 'mathjax-full/js/input/tex/AllPackages.js'));
const {SVG} = require(path.join(root, 'mathjax-full/js/output/svg.js'));
const {liteAdaptor} = require(path.join(root, 'mathjax-full/js/adaptors/liteAdaptor.js'));
const {RegisterHTMLHandler} = require(path.join(root, 'mathjax-full/js/handlers/html.js'));

const adaptor = liteAdaptor();
RegisterHTMLHandler(adaptor);
const packages = AllPackages.filter((name) => name !== 'noundefined' && name !== 'noerrors');
const html = mathjax.document('', {InputJax: new TeX({packages}), OutputJax: new SVG({fontCache: 'none'})});
for (const file of process.argv.slice(3)) {
    const text = fs.readFileSync(file, 'utf8');
    try {
        const out = adaptor.outerHTML(html.convert(text, {display: true}));
        const m = out.match(/data-mjx-error="([^"]*)"/) || (out.includes('merror') ? ['', 'merror'] : null);
        console.log(m ? 'error ' + file + ' ' + m[1] : 'ok ' + file);
    } catch (e) {
        console.log('error ' + file + ' ' + String(e.message || e).replace(/\n/g, ' '));
    }
}
