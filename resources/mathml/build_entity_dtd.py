#!/usr/bin/env python3
"""Writes the flat MathML entity DTD that the MathML reader loads (MATHML.DTD).

It reads the public MathML 2.0 DTD (mathml2.dtd of the folder XX-MathML2-20031104 that Debian's w3c-sgml-lib
installs), follows its character entity sets in the order the DTD includes them and writes one file of general
entity declarations: the first declaration of a name wins, "%plane1D;" is expanded and no parameter entity is
left, because the reader's XML layer takes no parameter entity inside a declaration. Each --extra entity set
(the XHTML sets, which XHTML documents with MathML inside use) follows the MathML sets; MathML's declarations win.

    build_entity_dtd.py --source <folder of mathml2.dtd> [--extra <entity set>]... --out <file>
"""

import argparse
import os
import re
import sys

ENTITY_SET = re.compile(r'<!ENTITY\s+%\s+(ent-[\w.-]+)\s+PUBLIC\s+"[^"]*"\s+"([^"]+)"\s*>')
SET_REFERENCE = re.compile(r'%(ent-[\w.-]+);')
PARAMETER = re.compile(r'<!ENTITY\s+%\s+([\w.-]+)\s+"([^"]*)"\s*>')
GENERAL = re.compile(r'<!ENTITY\s+([A-Za-z_][\w.-]*)\s+"([^"]*)"\s*>')
COMMENT = re.compile(r'<!--(.*?)-->', re.S)
PARAMETER_REFERENCE = re.compile(r'%([\w.-]+);')


def strip_comments(text):
    return COMMENT.sub('', text)


def licence_notices(dtd_text, set_texts):
    """The copyright paragraph of the DTD and every distinct copyright notice of the entity sets."""
    notices = []
    head = COMMENT.search(dtd_text[dtd_text.find('<!-- MathML 2.0 DTD\n'):])
    if head:
        block = head.group(1)
        start = block.find('Copyright')
        end = block.find('Revision:')
        if start >= 0:
            paragraph = block[start:end if end > start else len(block)].strip()
            notices.append('\n'.join(line.strip() for line in paragraph.splitlines()))
    for text in set_texts:
        for comment in COMMENT.findall(text):
            start = comment.find('(C)')
            if start < 0:
                continue
            notice = '\n'.join(line.strip() for line in comment[start:].strip().splitlines())
            if notice not in notices:
                notices.append(notice)
    return notices


def parameter_value(literal):
    """The replacement text of a parameter entity literal: its character references expanded once."""
    def expand(match):
        body = match.group(1)
        return chr(int(body[1:], 16)) if body[0] in 'xX' else chr(int(body))
    return re.sub(r'&#(x[0-9A-Fa-f]+|[0-9]+);', expand, literal)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--source', required=True)
    parser.add_argument('--extra', action='append', default=[])
    parser.add_argument('--out', required=True)
    args = parser.parse_args()

    dtd_path = os.path.join(args.source, 'mathml2.dtd')
    with open(dtd_path, encoding='utf-8') as f:
        dtd_text = f.read()
    body = strip_comments(dtd_text)

    declared = {m.group(1): m.group(2) for m in ENTITY_SET.finditer(body)}
    order = [m.group(1) for m in SET_REFERENCE.finditer(body) if m.group(1) in declared]
    if not order:
        sys.exit('%s: no entity sets found' % dtd_path)

    names = {}
    lines = []
    set_texts = []
    paths = [os.path.join(args.source, declared[set_name]) for set_name in order] + args.extra
    for path in paths:
        with open(path, encoding='utf-8') as f:
            text = f.read()
        set_texts.append(text)
        text = strip_comments(text)
        parameters = {m.group(1): parameter_value(m.group(2)) for m in PARAMETER.finditer(text)}
        lines.append('')
        lines.append('<!-- %s -->' % os.path.basename(path))
        for m in GENERAL.finditer(text):
            name, value = m.group(1), m.group(2)
            if name in names:
                continue

            def expand(ref):
                if ref.group(1) not in parameters:
                    sys.exit('%s: unknown parameter entity %%%s;' % (path, ref.group(1)))
                return parameters[ref.group(1)]
            value = PARAMETER_REFERENCE.sub(expand, value)
            if '%' in value or '"' in value:
                sys.exit('%s: entity %s cannot be written flat' % (path, name))
            names[name] = value
            lines.append('<!ENTITY %-16s "%s" >' % (name, value))

    out = ['<!-- MATHML.DTD: the character entities of MathML 2.0 as flat general entity declarations.',
           '',
           '     Generated from the MathML 2.0 DTD (mathml2.dtd, XX-MathML2-20031104) and the %d entity' % len(order),
           '     sets it includes, in their order, then %d XHTML entity sets; the first declaration of'
           % len(args.extra),
           '     a name wins. %d names.' % len(names),
           '',
           '     Notices of the sources:',
           '']
    for notice in licence_notices(dtd_text, set_texts):
        out.extend('     ' + line if line else '' for line in notice.replace('--', '- -').splitlines())
        out.append('')
    out.append('-->')
    out.extend(lines)
    out.append('')

    temp = args.out + '.tmp'
    with open(temp, 'w', encoding='utf-8', newline='\n') as f:
        f.write('\n'.join(out))
    os.replace(temp, args.out)


if __name__ == '__main__':
    main()
