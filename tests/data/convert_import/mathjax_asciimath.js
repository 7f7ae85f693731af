// Reads AsciiMath with MathJax 3's AsciiMath input and compares what it makes of it with a MathML text: the
// tokens in order (their texts and alphabets) and the layout elements that hold them. The conventions in which two
// MathML texts of one formula may differ are set aside: rows, spaces and invisible operators (a space standing as
// an argument of its own is that argument empty); fenced groups
// written as mfenced or as operators; primes as scripts or after their base; an accent's spacing or combining
// character; limits of an operator under and over it or as its scripts; a fraction without a line as a column;
// a script on a closing fence as a script on the fenced group.
// Arguments: the module path of mathjax-full, then pairs of files: a file holding the AsciiMath (or a MathML text
// in a file ending in .xml, compared as it stands), a file holding the MathML; texts one after the other count as one. Prints one line per pair: "same", or "differ" with both readings.
'use strict';
const path = require('path');
const fs = require('fs');
const root = process.argv[2];
const {mathjax} = require(path.join(root, 'mathjax-full/js/mathjax.js'));
const {AsciiMath} = require(path.join(root, 'mathjax-full/js/input/asciimath.js'));
const {liteAdaptor} = require(path.join(root, 'mathjax-full/js/adaptors/liteAdaptor.js'));
const {RegisterHTMLHandler} = require(path.join(root, 'mathjax-full/js/handlers/html.js'));
const {SerializedMmlVisitor} = require(path.join(root, 'mathjax-full/js/core/MmlTree/SerializedMmlVisitor.js'));
const adaptor = liteAdaptor();
RegisterHTMLHandler(adaptor);
const html = mathjax.document('', {InputJax: new AsciiMath()});
const visitor = new SerializedMmlVisitor();
function am2mml(text) {
  const node = html.convert(text, {display: true, end: 'MathItem'});
  return visitor.visitTree(node);
}
function decode(s) {
  return s.replace(/&#x([0-9a-fA-F]+);/g, (m, h) => String.fromCodePoint(parseInt(h, 16)))
          .replace(/&#([0-9]+);/g, (m, d) => String.fromCodePoint(parseInt(d, 10)))
          .replace(/&lt;/g, '<').replace(/&gt;/g, '>').replace(/&quot;/g, '"').replace(/&amp;/g, '&');
}
function parse(xml) {
  const re = /<(\/?)([a-zA-Z:-]+)((?:\s+[a-zA-Z:-]+="[^"]*")*)\s*(\/?)>|([^<]+)/g;
  const rootNode = {name: '#root', attrs: {}, children: []};
  const stack = [rootNode];
  let m;
  while ((m = re.exec(xml))) {
    if (m[5] !== undefined) {
      stack[stack.length - 1].children.push({name: '#text', text: decode(m[5])});
    } else if (m[1]) {
      stack.pop();
    } else {
      const attrs = {};
      (m[3] || '').replace(/([a-zA-Z:-]+)="([^"]*)"/g, (x, k, v) => { attrs[k] = decode(v); });
      const n = {name: m[2].replace(/^m:/, ''), attrs, children: []};
      stack[stack.length - 1].children.push(n);
      if (!m[4]) stack.push(n);
    }
  }
  return rootNode;
}
const TOKENS = new Set(['mi', 'mn', 'mo', 'mtext', 'ms']);
const FLAT = new Set(['#root', 'math', 'mstyle', 'mrow', 'semantics', 'mpadded', 'mstyle', 'merror']);
const DROP = new Set(['annotation', 'annotation-xml', 'mspace', 'none', 'maligngroup', 'malignmark']);
const VARIANTS = {bold: 'B', 'double-struck': 'D', script: 'S', 'bold-script': 'BS', fraktur: 'F', 'bold-fraktur': 'BF',
  'sans-serif': 'SS', monospace: 'T', 'bold-italic': 'B', 'bold-sans-serif': 'BSS'};
const FOLD = {'\u2212': '-', '\u2013': '-', '\u00B7': '\u22C5', '\u2223': '|', '\u2032': "'", '\u2033': "''",
  '\u2034': "'''", '\u2016': '\u2225', '\u27E8': '\u2329', '\u27E9': '\u232A', '\u3008': '\u2329', '\u3009': '\u232A',
  '\u00A0': ' ', '\u2215': '/', '\u2236': ':', '\u22EF': '\u22EF', '\u03D5': '\u03D5', '\u2217': '\u2217'};
FOLD['\u2026'] = '...';
FOLD['*'] = '\u2217';
// Letters of the mathematical alphabets as the variant and the plain letter.
const ALPHA = {};
{
  const styles = ['B', '', 'B', 'S', 'BS', 'F', 'D', 'BF', 'SS', 'BSS', 'SS', 'BSS', 'T'];
  for (let s = 0; s < styles.length; ++s)
    for (let i = 0; i < 52; ++i)
      ALPHA[String.fromCodePoint(0x1D400 + s * 52 + i)] = [styles[s], String.fromCharCode(i < 26 ? 65 + i : 97 + i - 26)];
  const extra = {'\u212C': 'S:B', '\u2130': 'S:E', '\u2131': 'S:F', '\u210B': 'S:H', '\u2110': 'S:I', '\u2112': 'S:L',
    '\u2133': 'S:M', '\u211B': 'S:R', '\u212F': 'S:e', '\u210A': 'S:g', '\u2134': 'S:o', '\u212D': 'F:C', '\u210C': 'F:H',
    '\u2111': 'F:I', '\u211C': 'F:R', '\u2128': 'F:Z', '\u2102': 'D:C', '\u210D': 'D:H', '\u2115': 'D:N', '\u2119': 'D:P',
    '\u211A': 'D:Q', '\u211D': 'D:R', '\u2124': 'D:Z', '\u210E': ':h'};
  for (const k in extra) ALPHA[k] = extra[k].split(':');
}
const ACCENTS = {'\u0302': '^', '\u02C6': '^', '\u005E': '^', '\u0304': '\u00AF', '\u0305': '\u00AF', '\u203E': '\u00AF', '\u02C9': '\u00AF',
  '_': '\u00AF', '\u0303': '~', '\u02DC': '~', '\u223C': '~', '\u0307': '.', '\u02D9': '.', '\u0308': '..', '\u00A8': '..',
  '\u20D7': '\u2192', '\u20D6': '\u2190', '\u0332': '\u00AF', '\u2500': '\u00AF', '\uFE35': '\u23DC', '\uFE36': '\u23DD',
  '\uFE37': '\u23DE', '\uFE38': '\u23DF', '\u02CB': '`', '\u0300': '`', '\u02CA': '\u00B4', '\u0301': '\u00B4'};
function fold(t) { return Array.from(t).map(c => FOLD[c] !== undefined ? FOLD[c] : c).join('').trim(); }
function textOf(n) { return n.children.filter(c => c.name === '#text').map(c => c.text).join(''); }
// Normalised list of items: tokens {t, v} and layouts {l, kids: [list, ...]}
function norm(n, variant) {
  const out = [];
  for (const c of n.children) {
    if (c.name === '#text') continue;
    const v = c.attrs.mathvariant !== undefined ? (VARIANTS[c.attrs.mathvariant] || '') : variant;
    if (DROP.has(c.name)) continue;
    if (FLAT.has(c.name)) {
      for (const item of norm(c, v)) {
        const last = out[out.length - 1];
        if (item.text && last && last.text) last.t += item.t; else out.push(item);
      }
      continue;
    }
    if (c.name === 'mphantom') continue;
    if (TOKENS.has(c.name)) {
      const t = fold(textOf(c));
      if (t === '' || t === '\u2061' || t === '\u2062' || t === '\u2063' || t === '\u2064') continue;
      const chars = Array.from(t);
      if (chars.length === 1 && ALPHA[t]) { out.push({t: ALPHA[t][1], v: ALPHA[t][0]}); continue; }
      const last = out[out.length - 1];
      if (/^'+$/.test(t) && last && last.t !== undefined && /^'+$/.test(last.t)) { last.t += t; continue; }
      // Texts one after the other are one text (a text written in pieces).
      if (c.name === 'mtext' && last && last.text) { last.t += t; continue; }
      out.push({t, v: /^[0-9.,;:()\[\]{}|=+\-<>!\/]+$/.test(t) ? '' : v, text: c.name === 'mtext'});
      continue;
    }
    if (c.name === 'mfenced') {
      const open = c.attrs.open !== undefined ? c.attrs.open : '(';
      const close = c.attrs.close !== undefined ? c.attrs.close : ')';
      if (open) out.push({t: fold(open), v: ''});
      const kids = c.children.filter(k => k.name !== '#text');
      const seps = (c.attrs.separators !== undefined ? c.attrs.separators : ',').replace(/\s/g, '');
      kids.forEach((k, i) => {
        if (i > 0 && seps) out.push({t: seps[Math.min(i - 1, seps.length - 1)], v: ''});
        out.push(...norm({children: [k]}, v));
      });
      if (close) out.push({t: fold(close), v: ''});
      continue;
    }
    if (c.name === 'mmultiscripts') {
      const kids = c.children.filter(k => k.name !== '#text');
      const pre = kids.findIndex(k => k.name === 'mprescripts');
      const post = pre < 0 ? kids.slice(1) : kids.slice(1, pre);
      const prel = pre < 0 ? [] : kids.slice(pre + 1);
      const script = (base, sc) => {
        let items = base;
        for (let i = 0; i + 1 < sc.length || i < sc.length; i += 2) {
          const sub = sc[i] && sc[i].name !== 'none' ? norm({children: [sc[i]]}, v) : null;
          const sup = sc[i + 1] && sc[i + 1].name !== 'none' ? norm({children: [sc[i + 1]]}, v) : null;
          if (sub && sup) items = [{l: 'msubsup', kids: [items, sub, sup]}];
          else if (sub) items = [{l: 'msub', kids: [items, sub]}];
          else if (sup) items = [{l: 'msup', kids: [items, sup]}];
        }
        return items;
      };
      if (prel.length) out.push(...script([], prel));
      out.push(...script(norm({children: [kids[0]]}, v), post));
      continue;
    }
    let name = c.name;
    // A space that stands as an argument of its own is that argument empty (the program writes an empty box so).
    const kids = c.children.filter(k => k.name !== '#text' && (k.name === 'mspace' || !DROP.has(k.name)))
                           .map(k => k.name === 'mspace' ? [] : norm({children: [k]}, v));
    if (name === 'mtable' || name === 'mtr' || name === 'mlabeledtr') {
      out.push({l: name === 'mtable' ? 'mtable' : 'mtr', kids});
      continue;
    }
    if (name === 'mtd') { out.push({l: 'mtd', kids: [kids.flat()]}); continue; }
    // A script made of primes is a prime after the base.
    if (name === 'msup' && kids.length === 2 && kids[1].length >= 1 && kids[1].every(k => k.t !== undefined && /^'+$/.test(k.t))) {
      out.push(...kids[0], ...kids[1]);
      continue;
    }
    // Limits written over and under an operator or a function name are its scripts.
    const base = kids[0];
    const opBase = base && base.length === 1 && base[0].t !== undefined &&
        (/^[\u2200-\u22FF\u2A00-\u2AFF]$/.test(base[0].t) || /^(lim|max|min|sup|inf|det|gcd|Pr|liminf|limsup|lim inf|lim sup)$/.test(base[0].t));
    if (opBase) name = {munder: 'msub', mover: 'msup', munderover: 'msubsup'}[name] || name;
    // An accent's mark over or under a base, an operator name's too (lim under its bar), as one character.
    if ((c.name === 'mover' || c.name === 'munder') && kids.length === 2 && kids[1].length === 1 && kids[1][0].t !== undefined &&
        ACCENTS[kids[1][0].t] !== undefined) kids[1][0].t = ACCENTS[kids[1][0].t];
    // A fraction without a line is the column of its two parts (a binomial).
    if (name === 'mfrac' && /^0(\.0*)?([a-z]+)?$/.test(c.attrs.linethickness || '')) {
      out.push({l: 'mtable', kids: [[{l: 'mtr', kids: [[{l: 'mtd', kids: [kids[0]]}]]}], [{l: 'mtr', kids: [[{l: 'mtd', kids: [kids[1]]}]]}]]});
      continue;
    }
    // Scripts under and over one base, one inside the other, are the base's under-over scripts.
    if ((name === 'munder' || name === 'mover') && kids[0].length === 1 && kids[0][0].l &&
        kids[0][0].l === (name === 'munder' ? 'mover' : 'munder')) {
      const inner = kids[0][0];
      out.push({l: 'munderover', kids: name === 'munder' ? [inner.kids[0], kids[1], inner.kids[1]]
                                                         : [inner.kids[0], inner.kids[1], kids[1]]});
      continue;
    }
    out.push({l: name, kids});
  }
  // A script on a closing fence: the whole fenced group is its base.
  const OPEN = {')': '(', ']': '[', '}': '{', '|': '|', '\u232A': '\u2329', '\u2225': '\u2225'};
  for (let i = 0; i < out.length; ++i) {
    const it = out[i];
    if (it.l && /^(msub|msup|msubsup)$/.test(it.l) && it.kids[0].length === 1 && it.kids[0][0].t !== undefined &&
        OPEN[it.kids[0][0].t] !== undefined) {
      const close = it.kids[0][0].t;
      let depth = 0;
      for (let j = i - 1; j >= 0; --j) {
        const t = out[j].t;
        if (t === close && close !== OPEN[close]) ++depth;
        else if (t === OPEN[close]) {
          if (depth === 0) {
            const group = out.slice(j, i).concat(it.kids[0]);
            it.kids[0] = group;
            out.splice(j, i - j);
            i = j;
            break;
          }
          --depth;
        }
      }
    }
  }
  return out;
}
function show(list) {
  return list.map(it => it.t !== undefined ? (it.v ? it.v + ':' : '') + it.t
                                           : it.l + '{' + it.kids.map(show).join(' | ') + '}').join(' ');
}
const args = process.argv.slice(3);
for (let i = 0; i + 1 < args.length; i += 2) {
  const ascii = fs.readFileSync(args[i], 'utf8');
  const want = show(norm(parse(fs.readFileSync(args[i + 1], 'utf8')), ''));
  let got;
  try {
    // A first file that is MathML (ending in .xml) is compared as it stands: another reader's reading.
    got = show(norm(parse(args[i].endsWith('.xml') ? ascii : am2mml(ascii)), ''));
  } catch (e) {
    got = 'error ' + String(e.message || e).replace(/\n/g, ' ');
  }
  console.log(got === want ? 'same' : 'differ ' + ascii + ' | MathML: ' + want + ' | MathJax: ' + got);
}
