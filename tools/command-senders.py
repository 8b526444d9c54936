#!/usr/bin/env python3
"""Lists every place in the program's sources that gives the device a command: each call of the command
interface (the command functions of DeviceCommands and the helpers of DeviceCommand) made outside the
interface's own code, found by the compiler's front end (clang-query), so that no way of writing a call
hides it. Prints one line a call: the function that makes it, as written ("TriggerPropertiesPanel::Release"),
a tab, and the call's file and line. The table of command senders in tests/ui compares its rows with
this list.

  tools/command-senders.py BUILD_DIR     BUILD_DIR holds the compile_commands.json of a build (build/test)
"""
import concurrent.futures
import json
import os
import re
import shlex
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
COMMANDS = ("SendKelscript", "TestKelscript", "RequestSetStationColor")
HELPER = "DeviceCommand"
# Only these can name an interface function: a source that holds none of them makes no call.
MENTION = re.compile(r"\b(?:%s|%s)\b" % ("|".join(COMMANDS), HELPER))
DECLARING = {"src/device/DeviceCommands.h", "src/panels/DeviceCommand.h", "src/device/Brevant.h"}

NAMES = ", ".join('"%s"' % n for n in COMMANDS)
INTERFACE = (
    'cxxMethodDecl(anyOf(allOf(hasAnyName(%s), ofClass(isSameOrDerivedFrom("::DeviceCommands"))),'
    ' ofClass(hasName("::%s"))))' % (NAMES, HELPER)
)
# A call made inside the interface's own functions hands on a command given elsewhere.
FORWARDING = 'cxxMethodDecl(anyOf(ofClass(hasName("::%s")), hasAnyName(%s)))' % (HELPER, NAMES)
MATCHER = (
    "callExpr(callee(%s), unless(hasAncestor(%s)),"
    " optionally(hasAncestor(functionDecl(unless(cxxMethodDecl(ofClass(isLambda())))).bind(\"fn\")))"
    ").bind(\"call\")" % (INTERFACE, FORWARDING)
)
BINDING = re.compile(r'^(.*):(\d+):(\d+): note: "(call|fn)" binds here$')


def compile_flags(build):
    """The definitions and include paths of every library of the program, for every source."""
    with open(os.path.join(build, "compile_commands.json")) as f:
        entries = json.load(f)
    flags = []
    for entry in entries:
        if " -o src/" not in entry["command"]:
            continue
        args = shlex.split(entry["command"])[1:]
        for i, arg in enumerate(args):
            if arg.startswith(("-D", "-I", "-std=")):
                pair = [arg]
            elif arg == "-isystem" and i + 1 < len(args) and args[i + 1] != "/usr/include":
                # The system's own folder must stay last, behind the compiler's, or its C headers hide.
                pair = [arg, args[i + 1]]
            else:
                continue
            if " ".join(pair) not in {" ".join(flags[j:j + len(pair)]) for j in range(len(flags))}:
                flags += pair
    return flags + ["-w"]


def candidate_sources():
    sources, headers = [], []
    for folder, _, files in os.walk(os.path.join(ROOT, "src")):
        for name in files:
            path = os.path.relpath(os.path.join(folder, name), ROOT)
            if not name.endswith((".cpp", ".h")) or path in DECLARING:
                continue
            with open(os.path.join(ROOT, path), encoding="utf-8", errors="replace") as f:
                text = f.read()
            if MENTION.search(text):
                (headers if name.endswith(".h") else sources).append(path)
    # A call in a header is seen through the sources that include it.
    for header in headers:
        include = re.compile(r'#\s*include\s+"%s"' % re.escape(os.path.relpath(header, "src")))
        for folder, _, files in os.walk(os.path.join(ROOT, "src")):
            for name in files:
                path = os.path.relpath(os.path.join(folder, name), ROOT)
                if name.endswith(".cpp") and path not in sources:
                    with open(os.path.join(ROOT, path), encoding="utf-8", errors="replace") as f:
                        if include.search(f.read()):
                            sources.append(path)
    return sorted(set(sources))


def function_name(path, line, column):
    """The name a function definition is written with, from where the compiler says it begins: the
    words joined by "::" just before its first parenthesis outside angle brackets."""
    with open(path, encoding="utf-8", errors="replace") as f:
        lines = f.read().split("\n")
    text = "\n".join(lines[line - 1:line + 20])[column - 1:]
    depth = 0
    for i, c in enumerate(text):
        if c == "<":
            depth += 1
        elif c == ">":
            depth = max(depth - 1, 0)
        elif c == "(" and depth == 0:
            found = re.search(r"((?:[A-Za-z_~]\w*\s*::\s*)*[A-Za-z_~]\w*)\s*$", text[:i])
            if found:
                return re.sub(r"\s+", "", found.group(1))
            break
    raise RuntimeError("%s:%d: no function name found where the definition begins" % (path, line))


def precompiled(flags, folder):
    """The framework headers the widget layers precompile, read once for every source: without them
    most of each source's parse goes on Qt, the same for all. Its templates are instantiated there too.
    Only framework headers: a call written in a header of the program is still parsed in each source."""
    pch = os.path.join(folder, "scan.pch")
    run = subprocess.run(
        ["clang++", "-x", "c++-header", os.path.join(ROOT, "src/platform/Precompiled.h"),
         "-fpch-instantiate-templates", "-o", pch] + flags, capture_output=True, text=True, cwd=ROOT)
    if run.returncode != 0:
        raise RuntimeError("clang++ could not precompile the framework headers:\n%s" % run.stderr[-2000:])
    return ["-include-pch", pch]


def scan(source, flags):
    # One source at a time, each parsed whole, as the compiler reads it.
    run = subprocess.run(
        ["clang-query", "-c", "set bind-root false", "-c", "set output diag", "-c", "match " + MATCHER,
         os.path.join(ROOT, source), "--"] + flags,
        capture_output=True, text=True, cwd=ROOT)
    errors = [l for l in (run.stdout + run.stderr).split("\n") if ": error: " in l or l.startswith("error:")]
    if run.returncode != 0 or errors:
        raise RuntimeError("clang-query could not read %s:\n%s" % (source, "\n".join(errors[:10]) or run.stderr))
    found, call = [], None
    for line in run.stdout.split("\n"):
        if line.startswith("Match #"):
            if call:
                found.append((call, None))
            call = None
            continue
        m = BINDING.match(line)
        if not m:
            continue
        where = (m.group(1), int(m.group(2)), int(m.group(3)))
        if m.group(4) == "call":
            call = where
        elif call:
            found.append((call, where))
            call = None
    if call:
        found.append((call, None))
    sites = set()
    for (path, line, _), fn in found:
        where = "%s:%d" % (os.path.relpath(path, ROOT), line)
        if fn is None:
            raise RuntimeError("%s: a command given outside any function" % where)
        sites.add((function_name(*fn), where))
    return sites


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    flags = compile_flags(sys.argv[1])
    jobs = int(os.environ.get("BREVANT_JOBS", "3"))
    sites = set()
    with tempfile.TemporaryDirectory(prefix="command-senders-") as folder:
        flags += precompiled(flags, folder)
        with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
            for found in pool.map(lambda s: scan(s, flags), candidate_sources()):
                sites |= found
    for name, where in sorted(sites):
        print("%s\t%s" % (name, where))


if __name__ == "__main__":
    try:
        main()
    except FileNotFoundError as error:
        sys.exit("command-senders: %s (clang-query comes with clang-tools; tools/setup.sh installs it)" % error)
    except RuntimeError as error:
        sys.exit("command-senders: %s" % error)
