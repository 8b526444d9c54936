#!/usr/bin/env python3
"""Checks every #include under src/ against the layer order
  base < core < model < device, controls < support < panels < editors, live, admin < app < main.cpp
with platform (the widget half of the framework layer) on base only, below controls, and never included
by core, model or device.

What a file includes is the compiler's answer, not a reading of its text. Every source and header under
src is preprocessed by clang in one run, as a unity build would see them: -E -dI names each include as it
is written and the line it stands on, -H with -fshow-skipped-includes the file the compiler found for it,
even where that file was already included. So an include is judged whatever the spelling of its path or
of the header's name (no extension, .tpp, .H), through links, and exactly as the build finds it; and each
header is read once with the macros of the sources before it, as in a batch.

A file may include its own folder and the layers below it, never a layer above or beside it; a page
(src/editors/<page>/) never includes another page, as what two pages share lives in src/panels. A project
header is included by "layer/File.h" from src, never by <...> nor by a path that climbs with "..", so no
include slips past the order. Below support nothing shows a window or makes a sound: base, core, model
and device reach no widget header (QtWidgets, at any depth) and nothing of platform, and never name
EditorWindow, as what they ask of a window goes through an interface named for the requests; and nothing
below support beeps (a control reports a refused key, support makes the sound). A page or a live view
never includes the whole device (device/Brevant.h), nor a project header that leads to it at any depth:
it reaches the device through the narrow faces of panels/PageDevice.h. Nor does it name the whole window
(PageHost): what it makes holds the faces it uses. No folder inside a layer bears a
layer's name, as its headers would stand in for that layer's to the files beside it. An include the
compiler cannot find is refused, save a name without a folder, which the build generates (moc).

Each offending line is printed as file:line; the check then fails. Usage: check-layers.sh [tree]
"""
import collections
import os
import posixpath
import re
import shutil
import subprocess
import sys
import tempfile

# Layers of equal rank are siblings: neither includes the other.
RANK = {'base': 0, 'platform': 1, 'core': 1, 'model': 2, 'device': 3, 'controls': 3, 'support': 4,
        'panels': 5, 'editors': 6, 'live': 6, 'admin': 6, 'app': 7, 'main.cpp': 8}
# Pages and live views see the device through its faces only.
SEALED = {'editors': 'a page', 'live': 'a live view'}
DEVICE = 'device/Brevant.h'
QUIET = {'base', 'core', 'model', 'device'}
SILENT = QUIET | {'controls'}
WIDGET_MODULES = {'QtWidgets', 'QtWebEngineWidgets', 'QtOpenGLWidgets'}
BEEP = re.compile(r'QApplication::beep|[.>:][ \t]*Beep[ \t]*\(')
WHOLE_HOST = re.compile(r'\bPageHost(?:Pointer)?\b|\bhostLink\b')
INCLUDE_LINE = re.compile(r'^[ \t]*#[ \t]*include')
# What a build compiles, and what it may include by any name: all are read even when nothing includes
# them. A file of another name is read once something includes it.
UNIT = ('.cpp', '.cc', '.cxx', '.c++', '.C')
HEADER = ('.h', '.hh', '.hpp', '.hxx', '.h++', '.H', '.inl', '.ipp', '.tpp', '.txx')

MARKER = re.compile(rb'# (\d+) "((?:[^"\\]|\\.)*)"((?: \d)*)$')
DIRECTIVE = re.compile(rb'#\s*(?:include|include_next|import)\s*([<"])(.*)[>"] /\* clang -E -dI \*/$')
OPENED = re.compile(r'^(\.+) (.*)$', re.M)
NOT_FOUND = re.compile(r"fatal error: '.*' file not found")
ERROR = re.compile(r'^.*?:\d+:\d+: (?:fatal )?error: .*$', re.M)


def layer(name):
    """The layer of a path from src: its first folder, or the file itself straight in src."""
    return name.split('/', 1)[0]


def page(name):
    parts = name.split('/')
    return parts[1] if len(parts) > 2 else ''


def spelt(path):
    """An include's path as the compiler looks it up: "." folders and doubled slashes fall away, so
    that "device/./Brevant.h" and "device//Brevant.h" read as "device/Brevant.h"; ".." stays."""
    path = re.sub(r'/+', '/', path)
    while '/./' in path:
        path = path.replace('/./', '/')
    while path.startswith('./'):
        path = path[2:]
    if path.endswith('/.'):
        path = path[:-2]
    return path


class Include:
    def __init__(self, file, line, text, angled):
        self.file, self.line, self.text, self.angled = file, line, text, angled
        self.target = None  # the file the compiler found for it
        self.opened = False  # whether it was read here, not already included before


class Check:
    def __init__(self, root):
        self.root = root
        self.real_root = os.path.realpath(root)
        self.stubs = tempfile.mkdtemp(prefix='check-layers-')
        # Stand-ins for what the compiler cannot find lie deep enough that a name climbing with ".."
        # still lands inside.
        self.stub_dir = os.path.join(self.stubs, *'abcdefgh')
        os.makedirs(self.stub_dir)
        qt = subprocess.run(['pkg-config', '--cflags-only-I', 'Qt6Widgets', 'Qt6Network', 'Qt6Xml',
                             'Qt6WebEngineWidgets'], capture_output=True, text=True, check=True).stdout.split()
        self.command = ['clang++', '-std=c++20', '-x', 'c++', '-E', '-dI', '-H', '-fshow-skipped-includes',
                        '-w', '-Isrc'] + ['-isystem' + flag[2:] for flag in qt if flag.startswith('-I')]
        self.command += ['-idirafter', self.stub_dir, '-']
        self.names_of = {}
        self.real_of = {}
        self.messages = set()

    def names(self, path):
        """The names from src that a file the compiler read goes by: the path it was found by and, for
        a link, the file it leads to. Empty for a file outside src."""
        if path not in self.names_of:
            found = []
            full = os.path.normpath(os.path.join(self.root, path))
            opened = os.path.relpath(full, self.root)
            if opened.startswith('src/'):
                found.append(opened[4:])
            real = os.path.relpath(self.real(path), self.real_root)
            if real.startswith('src/') and real[4:] not in found:
                found.append(real[4:])
            self.names_of[path] = tuple(found)
        return self.names_of[path]

    def shown(self, path):
        return 'src/' + self.names(path)[0]

    def real(self, path):
        if path not in self.real_of:
            self.real_of[path] = os.path.realpath(os.path.join(self.root, path))
        return self.real_of[path]

    def is_stub(self, path):
        return path.startswith(self.stubs + os.sep)

    def stub(self, text):
        path = os.path.normpath(os.path.join(self.stub_dir, text))
        if os.path.isabs(text) or not path.startswith(self.stubs + os.sep):
            return
        # The compiler walks the name as written: each folder it climbs out of must be there.
        folder = self.stub_dir
        for part in text.split('/')[:-1]:
            folder = os.path.join(folder, part)
            if part not in ('', '.', '..'):
                os.makedirs(folder, exist_ok=True)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        open(path, 'a').close()

    def files(self):
        found = []
        for folder, _, names in os.walk(os.path.join(self.root, 'src')):
            for name in names:
                if name.endswith(UNIT + HEADER):
                    found.append(os.path.relpath(os.path.join(folder, name), self.root))
        # Sources first, as a build reads them, then whatever header none of them includes.
        return sorted(found, key=lambda path: (not path.endswith(UNIT), path))

    def read(self):
        """All of src in one run. The compiler stops its record at the first include it cannot find,
        though it reads on: those get empty stand-ins, and the tree is read again."""
        source = ''.join(f'#include "{path}"\n' for path in self.files()).encode()
        for attempt in range(2):
            done = subprocess.run(self.command, cwd=self.root, input=source, capture_output=True)
            errors = done.stderr.decode(errors='replace')
            includes = self.parse(done.stdout)
            if not NOT_FOUND.search(errors):
                break
            for include in includes:
                if not include.opened:
                    self.stub(include.text)
        opened = [(len(m[1]), m[2]) for m in OPENED.finditer(errors)]
        failures = ERROR.findall(errors)
        if failures:
            for failure in failures:
                self.messages.add(('', 0, 'check-layers: the compiler stops: ' + failure))
            return []
        if len(opened) != len(includes):
            raise SystemExit(f'check-layers: the compiler names {len(opened)} files for {len(includes)} includes')
        for include, (_, path) in zip(includes, opened):
            if include.opened and include.target != path:
                raise SystemExit(f'check-layers: the compiler read {include.target} for {include.text} '
                                 f'at {include.file}:{include.line}, yet names {path}')
            include.target = path
        return includes

    def parse(self, output):
        includes = []
        stack = []  # [file, line of the next output line, that output line]
        pending = None
        row, pos = 0, 0
        for match in re.finditer(rb'^#[^\n]*', output, re.M):
            row += output.count(b'\n', pos, match.start())
            pos = match.start()
            text = match.group()
            marker = MARKER.match(text)
            if marker:
                line = int(marker[1])
                path = re.sub(rb'\\(.)', rb'\1', marker[2]).decode(errors='replace')
                flags = marker[3].split()
                if b'1' in flags:
                    if pending is not None and stack and pending.file == stack[-1][0]:
                        pending.target, pending.opened = path, True
                    pending = None
                    stack.append([path, line, row])
                elif b'2' in flags:
                    pending = None
                    if len(stack) > 1:
                        stack.pop()
                    stack[-1][0:3] = [path, line, row]
                elif stack:
                    # Right after an include the compiler names the line it stands on.
                    if pending is not None and pending.file == path:
                        pending.line = line
                    stack[-1][0:3] = [path, line, row]
                else:
                    stack.append([path, line, row])
                continue
            directive = DIRECTIVE.match(text)
            if directive and stack:
                file, line, at = stack[-1]
                pending = Include(file, line + row - at - 1, directive[2].decode(errors='replace'),
                                  directive[1] == b'<')
                includes.append(pending)
        return includes

    def run(self):
        try:
            includes = self.read()
        finally:
            shutil.rmtree(self.stubs, ignore_errors=True)
        self.graph = {}
        paths = {}
        for include in includes:
            self.graph.setdefault(self.real(include.file), []).append(include)
            for path in (include.file, include.target):
                if not path.startswith('<') and self.names(path) and not self.is_stub(path):
                    paths.setdefault(self.real(path), set()).add(path)
        # A file found by several paths (a link among them) answers to the rules of every name it has.
        self.aliases = {real: sorted({n for p in found for n in self.names(p)}) for real, found in paths.items()}
        self.widget_reach = {}
        self.device_reach = {}
        for real, found in sorted(paths.items()):
            self.judge_file(min(found, key=lambda p: (p != posixpath.normpath(p), p)), self.aliases[real])
        for include in includes:
            if not include.file.startswith('<') and self.names(include.file):
                self.judge_include(include)
        return self.messages

    def say(self, file, line, text):
        self.messages.add((file, line, text))

    def judge_file(self, path, names):
        shown = self.shown(path)
        real = os.path.relpath(self.real(path), self.real_root)
        for name in names:
            told = f'src/{name}' if 'src/' + name == real else f'src/{name} (a link to {real})'
            if layer(name) not in RANK:
                self.say(f'src/{name}', 0, f'{told}: lies in no layer (add its folder to tools/check-layers.py)')
                continue
            for folder in name.split('/')[1:-1]:
                if folder in RANK:
                    self.say(f'src/{name}', 0, f'{told}: lies in a folder named {folder} inside {layer(name)}: it would '
                                       f'stand in for the layer {folder} to the files beside it; rename the folder')
                    break
        quiet = [layer(n) for n in names if layer(n) in QUIET]
        silent = [layer(n) for n in names if layer(n) in SILENT]
        sealed = [SEALED[layer(n)] for n in names if layer(n) in SEALED]
        if not quiet and not silent and not sealed:
            return
        with open(os.path.join(self.root, path), encoding='utf-8', errors='replace') as text:
            for number, line in enumerate(text, 1):
                # A page holds the faces of its window it uses, never the whole window.
                if sealed and not INCLUDE_LINE.match(line) and WHOLE_HOST.search(line):
                    self.say(shown, number, f'{sealed[0]} names the whole window ({WHOLE_HOST.search(line).group(0)}); '
                                            'hold the faces it uses (HostFace, or the panel\'s own)')
                # The lowest layers report and leave showing and sounding to the layers above.
                if quiet and 'EditorWindow' in line:
                    self.say(shown, number, f'{quiet[0]} names EditorWindow; name the interface for the requests it makes instead')
                # A refused key or entry is reported (controls/RefusedKey.h); the beep itself is made in support.
                if silent and BEEP.search(line):
                    self.say(shown, number, f'{silent[0]} beeps: below support nothing makes a sound')

    def judge_include(self, include):
        file, line = self.shown(include.file), include.line
        text = spelt(include.text)
        target = include.target
        missing = target is None or self.is_stub(target)
        project = not missing and bool(self.names(target))
        if include.angled:
            # Project headers go by quotes: one reached by <...> would dodge the order.
            if '..' in text:
                self.say(file, line, f'includes <{text}>, a path that climbs with ".."')
                return
            if ('/' in text and layer(text) in RANK) or project:
                self.say(file, line, f'includes the project header <{text}>; write "{text}"')
                return
        elif '..' in text:
            self.say(file, line, f'includes {text}, a path that climbs with ".."; write it from src')
            return
        if missing:
            if include.angled or '/' in text:
                self.say(file, line, f'includes {text}, which the compiler cannot find')
            return  # a name without a folder is generated beside the file (moc)
        names = self.aliases.get(self.real(include.file), self.names(include.file))
        if not project:
            quiet = sorted({layer(n) for n in names if layer(n) in QUIET})
            widget = self.reaches_widgets(target) if quiet else None
            for here in quiet if widget else ():
                reach = '' if self.real(widget) == self.real(target) else f', which reaches {"/".join(widget.split("/")[-2:])}'
                self.say(file, line, f'{here} includes {text}{reach}: below support nothing shows a window or makes a sound')
            return
        targets = self.names(target)
        first = targets[0]
        for name in names:
            for included in targets:
                shown = included if included == first else f'{first} (a link to {included})'
                self.judge_edge(file, line, name, included, shown, target)

    def judge_edge(self, file, line, name, included, shown, target):
        here, there = layer(name), layer(included)
        if here not in RANK:
            return  # told once, as the file's own fault
        if here in QUIET and there == 'platform':
            if included == 'platform/Ui.h':
                self.say(file, line, f'{here} includes {shown}: below support nothing shows a window or makes a sound')
            else:
                self.say(file, line, f'{here} includes {shown}, of the widget half; what it needs lies in base')
        if here in SEALED:
            if included == DEVICE:
                self.say(file, line, f'{SEALED[here]} includes {shown}; it reaches the device through panels/PageDevice.h')
                return
            chain = self.reaches_device(target)
            if chain and len(chain) > 1:
                self.say(file, line, f'{SEALED[here]} reaches {DEVICE} through {" -> ".join(chain)}; '
                                     'it reaches the device through panels/PageDevice.h')
        if there == here:
            if here == 'editors' and page(name) != page(included):
                self.say(file, line, f'page {page(name)} includes {shown} of page {page(included)}; '
                                     'what two pages share lives in src/panels')
        elif there not in RANK:
            self.say(file, line, f'includes {shown}, which lies in no layer')
        elif RANK[there] >= RANK[here]:
            side = 'beside' if RANK[there] == RANK[here] else 'above'
            self.say(file, line, f'{here} includes {shown}, a layer {side} it')

    def walk(self, start, found, project):
        """The first file found (by found(path)) among those start leads to, through files of the
        tree only when project is set, with the chain to it."""
        seen = {self.real(start)}
        queue = collections.deque([(start, [start])])
        while queue:
            path, chain = queue.popleft()
            if found(path):
                return chain
            for include in self.graph.get(self.real(path), ()):
                target = include.target
                if target is None or self.is_stub(target) or self.real(target) in seen:
                    continue
                if project and not self.names(target):
                    continue
                seen.add(self.real(target))
                queue.append((target, chain + [target]))
        return None

    def reaches_widgets(self, path):
        real = self.real(path)
        if real not in self.widget_reach:
            chain = self.walk(path, lambda p: bool(WIDGET_MODULES.intersection(p.split('/'))) and not self.names(p), False)
            self.widget_reach[real] = chain[-1] if chain else None
        return self.widget_reach[real]

    def reaches_device(self, path):
        """The chain by which a project header leads to the whole device at any depth; None if it does
        not."""
        real = self.real(path)
        if real not in self.device_reach:
            chain = self.walk(path, lambda p: DEVICE in self.aliases.get(self.real(p), self.names(p)), True)
            self.device_reach[real] = [self.names(p)[0] if self.names(p) else p for p in chain[:-1]] + [DEVICE] \
                if chain else None
        return self.device_reach[real]


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')
    root = os.path.abspath(root)
    if not os.path.isdir(os.path.join(root, 'src')):
        print(f'check-layers: no src folder in {root}', file=sys.stderr)
        return 2
    messages = Check(root).run()
    for file, line, text in sorted(messages, key=lambda m: (m[0], m[1], m[2])):
        if not file:
            print(text)
        elif line:
            print(f'{file}:{line}: {text}')
        else:
            print(text if text.startswith(file) else f'{file}: {text}')
    if messages:
        print('check-layers: includes against the layer order (see above)', file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
