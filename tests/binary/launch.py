#!/usr/bin/python3
"""Starts the real game binary from a terminal without a display: the options
that answer without a window, --shortest among them, and the message when
there is no display.

Usage: launch.py SCENARIO PATH_TO_TORVELO
"""

import os
import re
import subprocess
import sys
import unicodedata

# The locale variables a terminal may carry; each scenario sets its own.
LOCALE = ("LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE")


def run(binary, args, **env):
    clean = {k: v for k, v in os.environ.items()
             if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM") + LOCALE}
    clean.update(env)
    return subprocess.run([binary] + args, env=clean, capture_output=True, text=True,
                          timeout=10)


def expect(result, status, stdout=None, stderr_has=(), stderr_lines=None):
    problems = []
    if result.returncode != status:
        problems.append(f"status {result.returncode}, not {status}")
    if stdout is not None and not stdout(result.stdout):
        problems.append(f"standard output {result.stdout!r}")
    for text in stderr_has:
        if text not in result.stderr:
            problems.append(f"standard error lacks {text!r}: {result.stderr!r}")
    if stderr_lines is not None and len(result.stderr.splitlines()) != stderr_lines:
        problems.append(f"standard error is not {stderr_lines} line(s): {result.stderr!r}")
    return problems


def columns(text):
    """Terminal columns: a full-width character takes two."""
    return sum(2 if unicodedata.east_asian_width(c) in "WF" else 1 for c in text)


def help_layout(out):
    """The usage fits an 80-column terminal, and every description of a key or
    an option, continued lines included, starts in the same column."""
    problems, starts = [], set()
    for line in out.splitlines():
        if columns(line) > 80:
            problems.append(f"wider than 80 columns: {line!r}")
        entry = re.match(r"  (\S.*?)  +\S", line)
        if entry:
            starts.add(columns(line[:entry.end() - 1]))
        elif line.startswith("   "):
            starts.add(len(line) - len(line.lstrip(" ")))
    if len(starts) != 1:
        problems.append(f"descriptions start in columns {sorted(starts)}")
    return problems


# --shortest ROW: the arguments, the locale, then the status with standard
# output, or the status with what the one line on standard error says.
SHORTEST = [
    ("a solvable row", ["321576498"], "C", 0, "432124\n"),
    ("the ordered row", ["123456789"], "C", 0, "\n"),
    ("blanks between digits", ["3 2 1 5 7 6 4 9 8"], "C", 0, "432124\n"),
    ("tabs and a line break between digits", ["3\t2\t1\n576498"], "C", 0, "432124\n"),
    ("typed with a Japanese input method", ["３　２　１５７６４９８"], "ja_JP.UTF-8", 0,
     "432124\n"),
    ("an odd row", ["213456789"], "C", 2, "no sequence of operations"),
    ("a repeated digit", ["112345678"], "C", 2, "each of the digits 1 to 9 once"),
    ("eight digits", ["12345678"], "C", 2, "give the row as nine digits"),
    ("ten digits", ["1234567890"], "C", 2, "give the row as nine digits"),
    ("a letter", ["12a456789"], "C", 2, "in digits and blanks only"),
    ("no row", [], "C", 2, "give --shortest a row"),
    ("an odd row, in Japanese", ["213456789"], "ja_JP.UTF-8", 2, "どんな手順でもそろいません"),
]


def shortest(binary):
    problems = []
    for name, args, locale, status, said in SHORTEST:
        result = run(binary, ["--shortest"] + args, LANG=locale)
        if status == 0:
            found = expect(result, 0, stdout=lambda out: out == said, stderr_lines=0)
        else:
            found = expect(result, status, stdout=lambda out: out == "", stderr_has=(said,),
                           stderr_lines=1)
            if locale == "C" and not result.stderr.isascii():
                found.append(f"standard error is not ASCII: {result.stderr!r}")
        problems += [f"{name}: {problem}" for problem in found]
    return problems


def main():
    scenario, binary = sys.argv[1], os.path.abspath(sys.argv[2])
    japanese = lambda text: any(ord(c) >= 0x3000 for c in text)
    if scenario == "help":
        # Answered before any display is looked for, together with what is
        # ignored; LC_ALL decides over LANG, so English.
        problems = expect(run(binary, ["--bogus", "--help", "--version"], LC_ALL="C",
                              LANG="ja_JP.UTF-8"), 0,
                          stdout=lambda out: out.startswith("Usage: torvelo")
                          and "--version" in out and "--shortest ROW" in out
                          and not japanese(out), stderr_lines=0)
        problems += help_layout(run(binary, ["--help"], LANG="C").stdout)
    elif scenario == "help-ja":
        # A variable set but empty counts as unset, as the C library reads
        # them: LANG decides.
        problems = expect(run(binary, ["--help"], LC_ALL="", LC_MESSAGES="",
                              LANG="ja_JP.UTF-8"), 0,
                          stdout=lambda out: out.startswith("使用法: torvelo")
                          and "--version" in out and "--shortest 並び" in out
                          and "Usage" not in out, stderr_lines=0)
        problems += help_layout(run(binary, ["--help"], LANG="ja_JP.UTF-8").stdout)
    elif scenario == "version":
        problems = expect(run(binary, ["--version"], LANG="ja_JP.UTF-8"), 0,
                          stdout=lambda out: out == "torvelo 1.0.0\n", stderr_lines=0)
    elif scenario == "no-display":
        problems = expect(run(binary, [], LANG="C.UTF-8"), 1, stdout=lambda out: out == "",
                          stderr_has=("cannot open display", "DISPLAY is not set"),
                          stderr_lines=1)
    elif scenario == "dead-display":
        problems = expect(run(binary, [], DISPLAY=":4242", LC_MESSAGES="ja_JP.UTF-8",
                              LANG="C"), 1,
                          stderr_has=("ディスプレイ :4242 を開けません",), stderr_lines=1)
    elif scenario == "shortest":
        problems = shortest(binary)
    else:
        problems = [f"no scenario {scenario}"]
    if problems:
        print(f"FAIL {scenario}: " + "; ".join(problems), file=sys.stderr)
        return 1
    print(f"PASS {scenario}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
