// Writes asciimath_mathjax.tsv again: for each AsciiMath text of its first column, the MathML that MathJax 3.2.2's
// AsciiMath input makes of it (the math and mstyle wrappers left out), tab-separated, one text a line.
//   npm install --prefix /tmp/mj mathjax-full@3.2.2
//   cut -f1 asciimath_mathjax.tsv | node asciimath_mathjax.js /tmp/mj/node_modules > new.tsv
const path = require('path');
const fs = require('fs');
const root = process.argv[2];
const {mathjax} = require(path.join(root, 'mathjax-full/js/mathjax.js'));
const {STATE} = require(path.join(root, 'mathjax-full/js/core/MathItem.js'));
const {AsciiMath} = require(path.join(root, 'mathjax-full/js/input/asciimath.js'));
const {liteAdaptor} = require(path.join(root, 'mathjax-full/js/adaptors/liteAdaptor.js'));
const {RegisterHTMLHandler} = require(path.join(root, 'mathjax-full/js/handlers/html.js'));
const {SerializedMmlVisitor} = require(path.join(root, 'mathjax-full/js/core/MmlTree/SerializedMmlVisitor.js'));

RegisterHTMLHandler(liteAdaptor());
const doc = mathjax.document('', {InputJax: new AsciiMath()});
const visitor = new SerializedMmlVisitor();
for (const text of fs.readFileSync(0, 'utf8').split('\n').filter((line) => line.length > 0)) {
    const node = doc.convert(text, {display: false, end: STATE.CONVERT});
    const mathml = visitor.visitTree(node).replace(/\s*\n\s*/g, '')
        .replace(/^<math[^>]*><mstyle displaystyle="true">/, '').replace(/<\/mstyle><\/math>$/, '');
    console.log(text + '\t' + mathml);
}
