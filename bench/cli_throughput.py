#!/usr/bin/env python3
"""Pushes N MB through a pseudo-terminal pair into lorvex-cli (HEX, time
prefix, output to a file) and into cat on the same feed, and prints MB/s,
lines/s, the program's processor time, its exit status (3 and "lost N bytes" when bytes were
lost) and the ratio of the two rates.

usage: bench/cli_throughput.py [--mb N] [--cli build/bin/lorvex-cli]
"""
import argparse
import os
import resource
import subprocess
import sys
import tempfile
import termios
import threading
import time
import tty


def open_raw_pair():
    master, slave = os.openpty()
    tty.setraw(slave)
    attrs = termios.tcgetattr(slave)
    attrs[3] &= ~termios.ECHO
    termios.tcsetattr(slave, termios.TCSANOW, attrs)
    return master, slave, os.ttyname(slave)


def feed(master, payload):
    view = memoryview(payload)
    while view:
        written = os.write(master, view[:65536])
        view = view[written:]


def make_payload(size):
    block = bytes(range(256)) * 256
    return (block * (size // len(block) + 1))[:size]


def run(command_for, payload, out_path, done):
    master, slave, path = open_raw_pair()
    with open(out_path, "wb") as out:
        proc = subprocess.Popen(command_for(path), stdout=out, stderr=subprocess.PIPE,
                                stdin=subprocess.DEVNULL)
        if command_for.__name__ == "cli_command":
            # Bytes written before the open are drained away: wait for it.
            line = proc.stderr.readline()
            if b"Port open OK" not in line:
                sys.exit("lorvex-cli did not open the port: %r" % line)
        else:
            time.sleep(0.3)
        os.close(slave)
        start = time.monotonic()
        writer = threading.Thread(target=feed, args=(master, payload))
        writer.start()
        elapsed = done(proc, out_path, start)
        writer.join()
        proc.kill()
        proc.wait()
    os.close(master)
    return elapsed


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--mb", type=int, default=64)
    parser.add_argument("--cli", default=os.path.join(os.path.dirname(__file__), "..", "build",
                                                      "bin", "lorvex-cli"))
    args = parser.parse_args()
    size = args.mb * 1024 * 1024
    payload = make_payload(size)
    idle_ms = 300

    def cli_command(path):
        return [args.cli, "--port", path, "--read-mode", "hex", "--time",
                "--idle-exit", str(idle_ms)]

    def cat_command(path):
        return ["cat", path]

    cli_end = {}

    def cli_done(proc, out_path, start):
        proc.wait()
        cli_end["status"] = proc.returncode
        cli_end["stderr"] = proc.stderr.read().decode(errors="replace")
        return time.monotonic() - start - idle_ms / 1000.0

    def cat_done(proc, out_path, start):
        while os.path.getsize(out_path) < size:
            time.sleep(0.002)
        return time.monotonic() - start

    with tempfile.TemporaryDirectory() as tmp:
        cli_out = os.path.join(tmp, "cli.txt")
        cat_out = os.path.join(tmp, "cat.bin")
        before = resource.getrusage(resource.RUSAGE_CHILDREN)
        cli_s = run(cli_command, payload, cli_out, cli_done)
        after = resource.getrusage(resource.RUSAGE_CHILDREN)
        cli_cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
        cat_s = run(cat_command, payload, cat_out, cat_done)
        with open(cli_out, "rb") as f:
            lines = sum(1 for _ in f)
        cli_hex_bytes = os.path.getsize(cli_out)

    cli_rate = args.mb / cli_s
    cat_rate = args.mb / cat_s
    print("payload            %d MB" % args.mb)
    print("lorvex-cli         %.1f MB/s, %d lines, %.0f lines/s, %.1f MB of text"
          % (cli_rate, lines, lines / cli_s, cli_hex_bytes / 1048576.0))
    # Processor time does not depend on what else the machine runs.
    print("lorvex-cli CPU     %.2f s, %.1f MB per CPU second" % (cli_cpu, args.mb / cli_cpu))
    lost = [l for l in cli_end["stderr"].splitlines() if "lost" in l]
    print("lorvex-cli exit    %d%s" % (cli_end["status"], " (" + lost[0] + ")" if lost else ""))
    print("cat                %.1f MB/s" % cat_rate)
    print("ratio cli/cat      %.2f" % (cli_rate / cat_rate))


if __name__ == "__main__":
    main()
