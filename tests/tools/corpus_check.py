#!/usr/bin/env python3
"""Reads what corpus_roundtrip wrote for one text kind, has another program read the copies, and prints the figures.

Usage: corpus_check.py <formula-file> <kind> <output-folder> <mathjax-node_modules> <tests-data-folder>

The other program: plaintex - pdftex (plain format); latex - pdflatex with a bare article and the packages the copy
names; amslatex - pdflatex with the packages the copy names; mediawiki - pdflatex with amsmath and amssymb (what
MediaWiki's TeX has at hand); asciimath - MathJax 3's AsciiMath input compared with the window's MathML export;
mathml - MathJax 3's MathML input (an error element or a thrown error counts). The TeX programs run one batch a
package set, each formula in a group on a page of its own after a marker, so an error is laid to the formula it
follows; a batch that stops early is run again from the formula after the one it stopped in.
Writes failures.txt (each formula that failed a check, with its copy) into the output folder.
"""
import collections
import os
import re
import subprocess
import sys


def read(path):
    with open(path, encoding='utf-8', errors='replace') as f:
        return f.read()


def latex_parts(copy):
    """The packages a LaTeX copy names and the mathematics it holds (a document's body, or the text itself)."""
    text = copy.replace('\r\n', '\n').replace('\r', '\n')
    packages = []
    for m in re.finditer(r'\\usepackage(?:\[[^\]]*\])?\{([^}]*)\}', text):
        packages += [p.strip() for p in m.group(1).split(',') if p.strip()]
    # A notice in a comment: "% ... package(s) amsmath, amssymb ..." names packages too.
    for m in re.finditer(r'^%.*?\bpackages?\b[: ]+([A-Za-z0-9, ]+)', text, re.M):
        packages += [p.strip() for p in m.group(1).split(',') if re.fullmatch(r'[a-z0-9]+', p.strip())]
    body = text
    wiki = re.fullmatch(r'\s*<math>(.*)</math>\s*', text, re.S)
    if wiki:  # MediaWiki's math element holds math-mode TeX
        return sorted(set(packages)), '', '$' + wiki.group(1) + '$'
    begin = text.find('\\begin{document}')
    end = text.rfind('\\end{document}')
    # The lines of a whole document's preamble besides its class and packages (definitions the body needs) go with
    # the body into the preamble it is set with, as the document was written.
    definitions = ''
    if begin >= 0 and end > begin:
        body = text[begin + len('\\begin{document}'):end]
        for line in text[:begin].split('\n'):
            if line.strip() and not re.match(r'\s*(%|\\documentclass|\\usepackage)', line):
                definitions += line + '\n'
    return sorted(set(packages)), definitions, body


def tex_errors(program, preamble, items, ending, workdir, name):
    """Runs the TeX program over (number, text) items in batches; returns {number: [error, ...]} for the items in
    which it reported an error."""
    errors = collections.defaultdict(list)
    start = 0
    run = 0
    while start < len(items):
        run += 1
        batch = items[start:]
        src = [preamble]
        for n, text in batch:
            src.append('\\message{QXEQ-%d}\n{%s\n}\n\\par\\penalty-10000\n' % (n, text))
        src.append(ending)
        base = '%s-%d' % (name, run)
        with open(os.path.join(workdir, base + '.tex'), 'w', encoding='utf-8') as f:
            f.write('\n'.join(src))
        # A font TeX lacks is reported, not made (making it would take seconds a formula).
        env = dict(os.environ, MKTEXTFM='0', MKTEXPK='0', MKTEXMF='0')
        subprocess.run([program, '-interaction=nonstopmode', '-output-directory=' + workdir, base + '.tex'],
                       cwd=workdir, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=1800)
        log = read(os.path.join(workdir, base + '.log')) if os.path.exists(os.path.join(workdir, base + '.log')) else ''
        current = None
        seen = []
        lines = log.split('\n')
        for i, line in enumerate(lines):
            for m in re.finditer(r'QXEQ-(\d+)', line):
                current = int(m.group(1))
                seen.append(current)
            if line.startswith('! ') and current is not None:
                message = line[2:]
                # The place: the "l.N ..." line after it.
                for follow in lines[i + 1:i + 8]:
                    if follow.startswith('l.'):
                        message += ' | ' + follow
                        break
                errors[current].append(message)
        numbers = [n for n, _ in batch]
        if seen and seen[-1] == numbers[-1] and '(see the transcript file' not in log[-400:] and \
                ('Output written' in log or 'No pages of output' in log):
            break
        # Stopped early: the formula it stopped in failed; go on after it.
        last = seen[-1] if seen else numbers[0]
        if not errors[last]:
            errors[last].append('the run stopped in this formula')
        start = start + numbers.index(last) + 1
    return errors


def main():
    formulas_path, kind, out, modules, data = sys.argv[1:6]
    formulas = [line.rstrip('\r\n') for line in open(formulas_path, encoding='utf-8')]
    formulas = [f for f in formulas if f]
    rows = [line.rstrip('\n').split('\t') for line in open(os.path.join(out, 'results.tsv'), encoding='utf-8')][1:]
    copies = {}
    for r in rows:
        if r[1] == 'ok' and r[2] != 'failed':
            copies[int(r[0])] = read(os.path.join(out, 'copy', r[0] + '.txt'))
    workdir = os.path.join(out, 'check')
    os.makedirs(workdir, exist_ok=True)

    other = {}  # number -> reason the other program gave
    if kind == 'plaintex':
        items = [(n, c.replace('\r\n', '\n').replace('\r', '\n')) for n, c in sorted(copies.items())]
        for n, errs in tex_errors('pdftex', '\\nopagenumbers\n', items, '\\bye\n', workdir, 'plain').items():
            other[n] = errs
    elif kind in ('latex', 'amslatex', 'mediawiki'):
        groups = collections.defaultdict(list)
        for n, c in sorted(copies.items()):
            packages, definitions, body = latex_parts(c)
            if kind == 'mediawiki':
                packages = sorted(set(packages) | {'amsmath', 'amssymb'})
            groups[(tuple(packages), definitions)].append((n, body))
        for g, ((packages, definitions), items) in enumerate(sorted(groups.items())):
            preamble = '\\documentclass{article}\n'
            if packages:
                preamble += '\\usepackage{%s}\n' % ','.join(packages)
            preamble += definitions
            preamble += '\\begin{document}\n'
            for n, errs in tex_errors('pdflatex', preamble, items, '\\end{document}\n', workdir,
                                      'latex%d' % g).items():
                other[n] = errs
    elif kind in ('asciimath', 'mathml'):
        numbers = sorted(copies)
        args = ['node']
        if kind == 'asciimath':
            args += [os.path.join(data, 'convert_import', 'mathjax_asciimath.js'), modules]
            for n in numbers:
                args += [os.path.join(out, 'copy', '%d.txt' % n), os.path.join(out, 'mathml', '%d.xml' % n)]
        else:
            # The copy is a page holding the math element: xmllint reads the page, MathJax the element.
            args += [os.path.join(data, 'convert_import', 'mathjax_render.js'), modules]
            for n in numbers:
                page = os.path.join(out, 'copy', '%d.txt' % n)
                lint = subprocess.run(['xmllint', '--noout', '--nonet', page], capture_output=True, text=True)
                if lint.returncode != 0:
                    other[n] = ['xmllint: ' + lint.stderr.strip().replace('\n', ' ')[:300]]
                m = re.search(r'<math[ >].*</math>', copies[n], re.S)
                math = os.path.join(workdir, '%d.xml' % n)
                with open(math, 'w', encoding='utf-8') as f:
                    f.write(m.group(0) if m else copies[n])
                args.append(math)
        result = subprocess.run(args, capture_output=True, text=True)
        lines = result.stdout.rstrip('\n').split('\n') if result.stdout.strip() else []
        if result.returncode != 0 or len(lines) != len(numbers):
            sys.exit('the MathJax check failed: ' + result.stderr[-2000:])
        for n, line in zip(numbers, lines):
            if not (line == 'same' or line.startswith('ok ')):
                other.setdefault(n, []).append(line)

    total = len(rows)
    refused = sum(1 for r in rows if r[1] == 'refused')
    copied = [r for r in rows if r[1] == 'ok']
    failed = sum(1 for r in copied if r[2] == 'failed')
    warned = sum(1 for r in copied if r[2] == 'warned')
    pasted = len(copied)
    exact = sum(1 for r in copied if r[3] == '1')
    structure = sum(1 for r in copied if r[4] == '1')
    tokens = sum(1 for r in copied if r[5] == '1')
    unknown_only = {n for n, errs in other.items()
                    if kind == 'plaintex' and all(e.startswith('Undefined control sequence') for e in errs)}

    def pct(a, b):
        return '%.1f%%' % (100.0 * a / b) if b else '-'

    print('kind                   %s' % kind)
    print('formulas               %d' % total)
    print('pastes refused         %d' % refused)
    print('copies failed          %d' % failed)
    print('copies with a warning  %d (%s of the copies)' % (warned, pct(warned, pasted - failed)))
    print('exact paste-backs      %d (%s of the pasted)' % (exact, pct(exact, pasted)))
    print('loose paste-backs      %d (%s) same MathML structure; %d (%s) same MathML tokens'
          % (structure, pct(structure, pasted), tokens, pct(tokens, pasted)))
    readers = collections.Counter(r[6] for r in copied if len(r) > 6 and r[6] != '-' and r[2] != 'failed')
    if readers:
        print('copies read back as    ' + ', '.join('%s %d' % k for k in sorted(readers.items())))
    print('other-program errors   %d (%s of the copies)' % (len(other), pct(len(other), len(copies))))
    if kind == 'plaintex':
        words = collections.Counter()
        for n, errs in other.items():
            for e in errs:
                m = re.search(r'(\\[A-Za-z@]+|\\.)\s*$', e)
                if e.startswith('Undefined control sequence') and m:
                    words[m.group(1)] += 1
        print('  of them only words TeX does not know: %d; other errors %d (%s)'
              % (len(unknown_only), len(other) - len(unknown_only), pct(len(other) - len(unknown_only), len(copies))))
        if words:
            print('  unknown words: ' + ', '.join('%s %d' % w for w in words.most_common(12)))
    kinds = collections.Counter()
    for errs in other.values():
        first = errs[0]
        if first.startswith('differ '):
            first = 'MathJax reads other tokens or structure'
        elif first.startswith('merror '):
            first = 'MathJax error: ' + ' '.join(first.split(' ')[2:])
        kinds[re.sub(r' \|.*', '', first)[:60]] += 1
    if kinds:
        print('  most frequent: ' + '; '.join('%s (%d)' % k for k in kinds.most_common(6)))

    with open(os.path.join(out, 'failures.txt'), 'w', encoding='utf-8') as f:
        for r in rows:
            n = int(r[0])
            reasons = []
            if r[1] == 'refused':
                reasons.append('paste refused')
            elif r[2] == 'failed':
                reasons.append('copy failed')
            else:
                if r[3] != '1':
                    reasons.append('paste-back: ' + ('same tokens, other structure' if r[5] == '1' and r[4] != '1'
                                                      else 'same structure, other document' if r[4] == '1'
                                                      else 'other tokens'))
                if n in other:
                    reasons.append('other program: ' + ' || '.join(other[n][:3]))
            if not reasons:
                continue
            if len(r) > 6 and r[6] != '-':
                reasons.append('read as ' + r[6])
            f.write('=== %d: %s\n' % (n, '; '.join(reasons)))
            f.write('formula: %s\n' % (formulas[n - 1] if n - 1 < len(formulas) else '?'))
            if n in copies:
                f.write('copy:\n%s\n' % copies[n].replace('\r\n', '\n').replace('\r', '\n').rstrip('\n'))
            for label in ('first', 'back'):
                doc = os.path.join(out, label, '%d.qxf' % n)
                if os.path.exists(doc):
                    content = read(doc)
                    content = content[content.find('\\CONTENT'):] if '\\CONTENT' in content else content
                    f.write('%s paste: %s\n' % (label, re.sub(r'[\r\n]+', '', content)[:1500]))
            warn = os.path.join(out, 'warn', '%d.txt' % n)
            if os.path.exists(warn) and read(warn).strip():
                f.write('warnings: %s\n' % read(warn).strip().replace('\n', ' / '))
            f.write('\n')
    print('failures written to    %s' % os.path.join(out, 'failures.txt'))


if __name__ == '__main__':
    main()
