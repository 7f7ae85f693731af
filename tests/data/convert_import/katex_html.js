// Typesets each LaTeX file named on the command line with KaTeX (inline maths, HTML out) and prints one line per
// file: "html <file> <the HTML>", or "error <file> <message>" where KaTeX refuses the formula. The module path of
// katex is the first argument.
const path = require('path');
const fs = require('fs');
const katex = require(path.join(process.argv[2], 'katex'));
for (const file of process.argv.slice(3)) {
    const text = fs.readFileSync(file, 'utf8');
    try {
        const html = katex.renderToString(text, {output: 'html', throwOnError: true, strict: 'ignore'});
        console.log('html ' + file + ' ' + html.replace(/\n/g, ' '));
    } catch (e) {
        console.log('error ' + file + ' ' + String(e.message || e).replace(/\n/g, ' '));
    }
}
