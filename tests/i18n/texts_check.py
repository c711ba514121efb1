#!/usr/bin/env python3
"""Every Japanese text of the windows and the command line goes through the
translator, and the English file translates every one of them.

Usage: texts_check.py LUPDATE TS_FOLDER DESKTOP METAINFO SOURCE...

1. Each string literal holding Japanese must be the text of a window's
   context's tr (MainText::tr(...), ReviewText::tr(...), ...) or
   QT_TRANSLATE_NOOP("<context>", ...) (adjacent literals count as one). The
   font family names and the digit conversion are data, not texts.
2. lupdate run over the sources into a copy of each .ts file finds no text
   (in its context) the file lacks, none it holds in vain, and none left
   unfinished.
3. A count of games, calls, analyses or points takes Qt's plural forms (%n):
   no English "1 games".
4. The desktop entry and the AppStream metadata list every language.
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
OPENERS = re.compile(r'(?:\b[A-Z]\w*Text::tr|QT_TRANSLATE_N?_?NOOP)\s*\(\s*(?:"\w+"\s*,\s*)?$')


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


CONTEXT = re.compile(r'<context>\s*<name>(.*?)</name>(.*?)</context>', re.S)
SOURCE = re.compile(r'<source>(.*?)</source>', re.S)


def texts(ts_text):
    """The (context, source) pairs of a .ts file."""
    return {(name, source) for name, body in CONTEXT.findall(ts_text)
            for source in SOURCE.findall(body)}


def ts_problems(lupdate, ts, sources):
    problems = []
    name = os.path.basename(ts)
    with tempfile.TemporaryDirectory() as work:
        copy = os.path.join(work, name)
        shutil.copy(ts, copy)
        out = subprocess.run([lupdate, '-locations', 'none', '-no-obsolete', *sources,
                              '-ts', copy], capture_output=True, text=True)
        if out.returncode != 0:
            problems.append('lupdate failed: ' + out.stderr)
        kept = open(ts, encoding='utf-8').read()
        fresh = open(copy, encoding='utf-8').read()
    problems += ['not in %s: %s / %s' % (name, c, s) for c, s in sorted(texts(fresh) - texts(kept))]
    problems += ['%s: no longer in the sources: %s / %s' % (name, c, s)
                 for c, s in sorted(texts(kept) - texts(fresh))]
    unfinished = r'<source>((?:[^<]|<byte value="xd"/>)*)</source>(?:\s*<(?:extra)?comment>.*?</(?:extra)?comment>)*\s*<translation type="unfinished"'
    for m in re.finditer(unfinished, fresh, re.S):
        problems.append('%s: untranslated: %s' % (name, m.group(1)))
    single = re.compile(r'<message>\s*<source>(.*?)</source>(?:\s*<(?:extra)?comment>.*?</(?:extra)?comment>)*\s*<translation>(.*?)</translation>',
                        re.S)
    counted = re.compile(r'%\d+ (games?|calls?|analys[ie]s|points?)\b')
    for m in single.finditer(kept):
        if counted.search(m.group(2)):
            problems.append('%s: a count without plural forms: %s' % (name, m.group(2)))
    return problems


def listing_problems(codes, desktop, metainfo):
    """Each language the program speaks is listed by the desktop entry and the
    AppStream metadata, whose words are translated by hand (English is their
    untranslated form)."""
    problems = []
    entry = open(desktop, encoding='utf-8').read()
    meta = open(metainfo, encoding='utf-8').read()
    for code in sorted(set(codes) - {'en'}):
        for key in ('GenericName', 'Comment', 'Keywords'):
            if not re.search(r'^%s\[%s\]=.+' % (key, re.escape(code)), entry, re.M):
                problems.append('%s: no %s[%s]' % (os.path.basename(desktop), key, code))
        for tag in ('summary', 'p'):
            if '<%s xml:lang="%s">' % (tag, code) not in meta:
                problems.append('%s: no <%s xml:lang="%s">' % (os.path.basename(metainfo), tag, code))
    return problems


def main():
    lupdate, ts_dir, desktop, metainfo, sources = (sys.argv[1], sys.argv[2], sys.argv[3],
                                                   sys.argv[4], sys.argv[5:])
    problems = []
    for path in sources:
        if os.path.basename(path) not in DATA:
            problems += ['not translatable: ' + p for p in untranslated_literals(path)]
    files = sorted(f for f in os.listdir(ts_dir) if re.match(r'gorvgorv_.+\.ts$', f))
    if not files:
        problems.append('no translation in ' + ts_dir)
    for f in files:
        problems += ts_problems(lupdate, os.path.join(ts_dir, f), sources)
    codes = ['ja'] + [re.match(r'gorvgorv_(.+)\.ts$', f).group(1) for f in files]
    problems += listing_problems(codes, desktop, metainfo)
    for p in problems:
        print(p)
    print('%d problem(s) in %d files, %d languages' % (len(problems), len(sources), len(codes)))
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
