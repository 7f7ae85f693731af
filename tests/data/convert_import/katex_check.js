// Reads each LaTeX file named on the command line with KaTeX (display maths, errors thrown, no strict warnings)
// and prints one line per file: "ok <file>", or "error <file> <message>" where KaTeX refuses the formula.
// The module path of katex is the first argument.
const path = require('path');
const fs = require('fs');
const katex = require(path.join(process.argv[2], 'katex'));
for (const file of process.argv.slice(3)) {
    const text = fs.readFileSync(file, 'utf8');
    try {
        katex.renderToString(text, {displayMode: true, throwOnError: true, strict: 'ignore'});
        console.log('ok ' + file);
    } catch (e) {
        console.log('error ' + file + ' ' + String(e.message || e).replace(/\n/g, ' '));
    }
}
