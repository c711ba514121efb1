#!/usr/bin/env python3
"""Every Japanese text of the windows and the command line goes through the
translator, and the English file translates every one of them.

Usage: texts_check.py LUPDATE TS_FILE SOURCE...

1. Each string literal holding Japanese must be the text of Say::tr(...) or
   QT_TRANSLATE_NOOP("GorvGorv", ...) (adjacent literals count as one). The
   font family names and the digit conversion are data, not texts.
2. lupdate run over the sources into a copy of the .ts file finds no text the
   file lacks, none it holds in vain, and none left unfinished.
3. A count of games, calls, analyses or points takes Qt's plural forms (%n):
   no English "1 games".
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

JAPANESE = re.compile('[\u3000-\u30ff\u3400-\u9fff\uff00-\uffef]')
# Files whose Japanese literals are data: font names and the full-width digits.
DATA = {'Look.cpp', 'Look.h', 'Language.cpp'}
TOKEN = re.compile(r'//[^\n]*|/\*.*?\*/|(?:u8|u|U|L)?"(?:[^"\\\n]|\\.)*"|'
                   r"(?:u8|u|U|L)?'(?:[^'\\\n]|\\.)*'", re.S)
OPENERS = re.compile(r'(?:Say::tr|QT_TRANSLATE_N?_?NOOP)\s*\(\s*(?:"GorvGorv"\s*,\s*)?$')


def untranslated_literals(path):
    text = open(path, encoding='utf-8').read()
    found = []
    literals = []  # (start, end, value) of the code's literals, in order
    for m in TOKEN.finditer(text):
        if m.group(0).startswith('/'):
            continue
        literals.append((m.start(), m.end(), m.group(0)))
    for i, (start, end, value) in enumerate(literals):
        if not JAPANESE.search(value):
            continue
        # Back over the literals this one is joined to, then to what opens them.
        first = i
        while first > 0 and text[literals[first - 1][1]:literals[first][0]].strip() == '':
            first -= 1
        before = text[:literals[first][0]]
        if not OPENERS.search(before[-80:]):
            line = text.count('\n', 0, start) + 1
            found.append('%s:%d: %s' % (path, line, value))
    return found


def main():
    lupdate, ts, sources = sys.argv[1], sys.argv[2], sys.argv[3:]
    problems = []
    for path in sources:
        if os.path.basename(path) not in DATA:
            problems += ['not translatable: ' + p for p in untranslated_literals(path)]
    with tempfile.TemporaryDirectory() as work:
        copy = os.path.join(work, os.path.basename(ts))
        shutil.copy(ts, copy)
        out = subprocess.run([lupdate, '-locations', 'none', '-no-obsolete', *sources,
                              '-ts', copy], capture_output=True, text=True)
        if out.returncode != 0:
            problems.append('lupdate failed: ' + out.stderr)
        kept = open(ts, encoding='utf-8').read()
        fresh = open(copy, encoding='utf-8').read()
        source = re.compile(r'<source>(.*?)</source>', re.S)
        missing = sorted(set(source.findall(fresh)) - set(source.findall(kept)))
        stale = sorted(set(source.findall(kept)) - set(source.findall(fresh)))
        problems += ['not in %s: %s' % (os.path.basename(ts), s) for s in missing]
        problems += ['no longer in the sources: ' + s for s in stale]
        unfinished = r'<source>((?:[^<]|<byte value="xd"/>)*)</source>\s*<translation type="unfinished"'
        for m in re.finditer(unfinished, fresh):
            problems.append('untranslated: ' + m.group(1))
        single = re.compile(r'<message>\s*<source>(.*?)</source>\s*<translation>(.*?)</translation>',
                            re.S)
        counted = re.compile(r'%\d+ (games?|calls?|analys[ie]s|points?)\b')
        for m in single.finditer(kept):
            if counted.search(m.group(2)):
                problems.append('a count without plural forms: ' + m.group(2))
    for p in problems:
        print(p)
    print('%d problem(s) in %d files' % (len(problems), len(sources)))
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
