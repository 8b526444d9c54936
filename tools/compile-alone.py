"""The compiler launcher of tools/check-units.sh, which configures its build in batches as every flavour
is built. For a batch it compiles each unit but the first on its own, for its syntax and meaning only:
the first sees nothing of another file in any build, which compiles it alone already, and so does every
file that builds outside a batch. Precompiled headers are built as they are. The batch's object file is
then a stamp, and its dependency file names what the units read, so Ninja checks the batch again only
when one of them changes.
  python3 compile-alone.py <compiler> <arguments...>
"""
import os
import re
import subprocess
import sys
import tempfile

# What moc would have generated for a unit that includes it.
NOT_FOUND = re.compile(r"fatal error: '(moc_[^'/]*\.cpp|[^'/]*\.moc)' file not found")


def option(args, name):
    return args[args.index(name) + 1] if name in args else None


def prerequisites(text):
    """The files a make-style dependency file names after its target."""
    text = text.replace('\\\n', ' ')
    body = text.split(': ', 1)[1] if ': ' in text else ''
    return [name.replace('\\ ', ' ') for name in re.findall(r'(?:\\ |[^\s])+', body)]


def alone(command, unit, stubs):
    """Compiles one unit on its own; the files it read, or None after printing why it failed. What moc
    would generate for it gets an empty stand-in: moc does not run in this build."""
    while True:
        with tempfile.NamedTemporaryFile(suffix='.d') as deps:
            done = subprocess.run(command + ['-fsyntax-only', '-MD', '-MF', deps.name, '-MT', 'unit',
                                             '-idirafter', stubs, unit], capture_output=True, text=True)
            missing = NOT_FOUND.findall(done.stderr)
            if done.returncode == 0:
                return prerequisites(open(deps.name).read())
        if not missing or os.path.exists(os.path.join(stubs, missing[0])):
            sys.stderr.write(f'{unit}: does not compile on its own\n{done.stderr}')
            return None
        os.makedirs(stubs, exist_ok=True)
        open(os.path.join(stubs, missing[0]), 'w').close()


def main(args):
    output = option(args, '-o')
    source = args[-1]
    if output is None or output.endswith(('.pch', '.gch')) or '-c' not in args:
        os.execvp(args[0], args)
    depfile = option(args, '-MF')
    # The batch's own command, less what names its source, object and dependency file.
    skip = {'-o', '-MF', '-MT'}
    command, drop = [], False
    for arg in args[:-1]:
        if drop:
            drop = False
        elif arg in skip:
            drop = True
        elif arg not in ('-c', '-MD', '-MMD'):
            command.append(arg)
    read = {source}
    failed = False
    if re.search(r'/Unity/unity_\d+_cxx\.cxx$', source):
        units = re.findall(r'^#include "(.*)"$', open(source).read(), re.M)
        stubs = os.path.join(os.getcwd(), 'moc-stubs')
        for unit in units[1:]:
            files = alone(command, unit, stubs)
            if files is None:
                failed = True
            else:
                read.update(files)
    if failed:
        return 1
    os.makedirs(os.path.dirname(output) or '.', exist_ok=True)
    open(output, 'w').close()
    if depfile:
        with open(depfile, 'w') as out:
            out.write(output.replace(' ', '\\ ') + ': ' + ' \\\n  '.join(sorted(p.replace(' ', '\\ ') for p in read)) + '\n')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
