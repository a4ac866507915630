#!/usr/bin/env python3
"""Counts hand-built error texts: statements that raise, log or hand back an error (throw ...(, Log::Error/
Warning(, error = / message = ..., Fail/fail/Raise(, ReportField(, LogFallBack(, problems.push_back() whose
text is glued from pieces with + (a string literal or std::to_string on either side of a +), over the
sources outside tests/, bench/ and fuzz/. Statements spanning lines count once. Such texts belong in
engine/reflect/ContentReport.h's forms instead.
Usage: scripts/count_error_texts.py [ROOT] [-v]   (ROOT: a git checkout, default "."; -v lists them)"""
import os, re, subprocess, sys
root = next((a for a in sys.argv[1:] if a != "-v"), ".")
verbose = '-v' in sys.argv
files = subprocess.run(['git', '-C', root, 'ls-files', '*.cpp', '*.h'], capture_output=True, text=True).stdout.split()
files = [f for f in files if not re.match(r'(tests|bench|fuzz)/', f)]
TRIGGER = re.compile(r'throw [A-Za-z:_]+\(|Log::(?:Error|Warning)\(|\b(?:error|message|m_error|result\.error|shown)\s*=(?!=)|'
                     r'\b(?:Fail|fail|Raise|ReportField|LogFallBack)\(|problems\.push_back\(|return \{std::nullopt,')
GLUE = re.compile(r'"\s*\+(?!\+)|(?<!\+)\+\s*"|\+\s*std::to_string\(|std::to_string\([^;]*\)\s*\+|std::string\("[^"]*"\)\s*\+')
def statement(src, i):
    depth = 0
    while i < len(src):
        c = src[i]
        if c == '"' or c == "'":
            q = c; i += 1
            while i < len(src) and src[i] != q:
                if src[i] == '\\': i += 1
                i += 1
        elif c in '({[': depth += 1
        elif c in ')}]':
            depth -= 1
            if depth < 0: return i
        elif c == ';' and depth <= 0: return i
        i += 1
    return i
total = 0
for f in files:
    src = open(os.path.join(root, f), errors='replace').read()
    # drop comments
    src_nc = re.sub(r'//[^\n]*', lambda m: ' ' * len(m.group(0)), src)
    seen_end = -1
    for m in TRIGGER.finditer(src_nc):
        if m.start() < seen_end: continue
        end = statement(src_nc, m.end())
        text = src_nc[m.start():end]
        if GLUE.search(text):
            total += 1
            seen_end = end
            if verbose: print(f'{f}:{src_nc.count(chr(10), 0, m.start()) + 1}: {" ".join(text.split())[:140]}')
print(total)
