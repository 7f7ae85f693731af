// Reads each LaTeX file named on the command line with KaTeX (display maths, errors thrown) and prints one line per
// file: "ok <file>" where KaTeX sets every sign of the formula with a glyph of its own fonts, or "error <file>
// <message>" where it refuses the formula, meets a character it does not know or has no glyph for one (it would
// draw that character in whatever face the browser finds, or not at all). The module path of katex is the first
// argument.
const path = require('path');
const fs = require('fs');
const katex = require(path.join(process.argv[2], 'katex'));
let complaints = [];
console.warn = (...parts) => complaints.push(parts.join(' '));
for (const file of process.argv.slice(3)) {
    const text = fs.readFileSync(file, 'utf8');
    complaints = [];
    try {
        katex.renderToString(text, {
            displayMode: true,
            throwOnError: true,
            strict: (code, message) => {
                complaints.push(code + ': ' + message);
                return 'ignore';
            },
        });
        console.log(complaints.length === 0 ? 'ok ' + file
                                            : 'error ' + file + ' ' + complaints.join('; ').replace(/\n/g, ' '));
    } catch (e) {
        console.log('error ' + file + ' ' + String(e.message || e).replace(/\n/g, ' '));
    }
}
