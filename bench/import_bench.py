#!/usr/bin/env python3
"""Prints what `gorvgorv --import-history` costs at each size: seconds, games a
second and the peak memory of the program, for traces of about 1,000, 10,000
and 100,000 games (or the sizes given), and for endless input without a line
end. Not a test: the figures are for reading.

Usage: import_bench.py BUILD [GAMES...]
"""
import os
import resource
import subprocess
import sys
import tempfile
import time


# Runs a command as the only child of a process of its own, which then says
# the command's peak resident size on its last line of standard error.
MEASURE = ('import resource, subprocess, sys\n'
           'done = subprocess.run(sys.argv[1:])\n'
           'print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss, file=sys.stderr)\n'
           'sys.exit(done.returncode)\n')


def run(command, stdin, env):
    """Seconds and the peak resident MiB of one run of `command`, and its result."""
    start = time.monotonic()
    done = subprocess.run([sys.executable, '-c', MEASURE, *command], stdin=stdin, env=env,
                          capture_output=True, text=True)
    seconds = time.monotonic() - start
    peak = int(done.stderr.strip().splitlines()[-1]) / 1024
    return seconds, peak, done


def main():
    build = sys.argv[1]
    sizes = [int(n) for n in sys.argv[2:]] or [1000, 10000, 100000]
    program = os.path.join(build, 'src/ui/gorvgorv')
    sim = os.path.join(build, 'src/sim/gorvsim')
    with tempfile.TemporaryDirectory() as work:
        env = dict(os.environ, HOME=work, XDG_CONFIG_HOME=work + '/config',
                   XDG_DATA_HOME=work + '/data', XDG_RUNTIME_DIR=work + '/run')
        for games in sizes:
            trace = os.path.join(work, 'trace-%d.jsonl' % games)
            # The simulator plays its games in each of its 15 rows (levels x lines).
            subprocess.run([sim, '--games', str(max(1, games // 15)), '--seed', '7', '--trace',
                            trace], check=True, capture_output=True)
            data = os.path.join(work, 'data')
            subprocess.run(['rm', '-rf', data])
            with open(trace, 'rb') as f:
                seconds, peak, done = run([program, '--import-history', '-'], f, env)
            added = done.stdout.strip()
            count = sum(1 for line in open(trace, 'rb') if b'"event":"start"' in line)
            print('%7d games (%5.1f MB of JSON Lines): %6.2f s, %6.0f games/s, peak %5.1f MiB (%s)'
                  % (count, os.path.getsize(trace) / 1e6, seconds, count / seconds, peak, added))
        with open('/dev/zero', 'rb') as zero:
            seconds, peak, done = run([program, '--import-history', '-'], zero, env)
        print('endless input without a line end: status %d in %.2f s, peak %.1f MiB'
              % (done.returncode, seconds, peak))
    return 0


if __name__ == '__main__':
    sys.exit(main())
