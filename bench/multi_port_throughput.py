#!/usr/bin/env python3
"""Feeds N pseudo-terminals at once with the same bulk data: the main port
and the additional ports A1 and A2 of one lorvex-cli run (each port's lines
in HEX for the main port, in its set's display mode for A1/A2), then N cat
processes on the same feeds, and prints both aggregate rates, the program's
processor time and their ratio (target: at least half of cat's with 3 ports).

usage: bench/multi_port_throughput.py [--ports 1|2|3] [--mb N] [--cli build/bin/lorvex-cli]
"""
import argparse
import os
import resource
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cli_throughput import feed, make_payload, open_raw_pair  # noqa: E402


def run_cli(cli, paths, payload, out_path, idle_ms):
    args = [cli, "--port", paths[0], "--read-mode", "hex", "--time", "--idle-exit", str(idle_ms)]
    for i, path in enumerate(paths[1:]):
        args += ["--a%d" % (i + 1), path]
    return args


def feed_all(masters, payload):
    writers = [threading.Thread(target=feed, args=(m, payload)) for m in masters]
    for w in writers:
        w.start()
    return writers


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--ports", type=int, default=3, choices=[1, 2, 3])
    parser.add_argument("--mb", type=int, default=32)
    parser.add_argument("--cli", default=os.path.join(os.path.dirname(__file__), "..", "build",
                                                      "bin", "lorvex-cli"))
    args = parser.parse_args()
    size = args.mb * 1024 * 1024
    payload = make_payload(size)
    idle_ms = 300
    total_mb = args.mb * args.ports

    with tempfile.TemporaryDirectory() as tmp:
        # lorvex-cli with all ports in one run.
        pairs = [open_raw_pair() for _ in range(args.ports)]
        out_path = os.path.join(tmp, "cli.txt")
        before = resource.getrusage(resource.RUSAGE_CHILDREN)
        with open(out_path, "wb") as out:
            proc = subprocess.Popen(run_cli(args.cli, [p[2] for p in pairs], payload, out_path,
                                            idle_ms),
                                    stdout=out, stderr=subprocess.PIPE, stdin=subprocess.DEVNULL)
            opened = 0
            while opened < args.ports:
                line = proc.stderr.readline()
                if not line:
                    sys.exit("lorvex-cli ended before its ports were open")
                if b"open OK" in line:
                    opened += 1
            for _, slave, _ in pairs:
                os.close(slave)
            start = time.monotonic()
            writers = feed_all([p[0] for p in pairs], payload)
            proc.wait()
            cli_s = time.monotonic() - start - idle_ms / 1000.0
            for w in writers:
                w.join()
            stderr = proc.stderr.read().decode(errors="replace")
        after = resource.getrusage(resource.RUSAGE_CHILDREN)
        cli_cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
        for master, _, _ in pairs:
            os.close(master)
        with open(out_path, "rb") as f:
            lines = sum(1 for _ in f)

        # cat, one per feed, at the same time.
        pairs = [open_raw_pair() for _ in range(args.ports)]
        outs = [os.path.join(tmp, "cat%d.bin" % i) for i in range(args.ports)]
        cats = []
        for (_, _, path), out_name in zip(pairs, outs):
            with open(out_name, "wb") as out:
                cats.append(subprocess.Popen(["cat", path], stdout=out, stdin=subprocess.DEVNULL))
        time.sleep(0.3)
        for _, slave, _ in pairs:
            os.close(slave)
        start = time.monotonic()
        writers = feed_all([p[0] for p in pairs], payload)
        while any(os.path.getsize(o) < size for o in outs):
            time.sleep(0.002)
        cat_s = time.monotonic() - start
        for w in writers:
            w.join()
        for c in cats:
            c.kill()
            c.wait()
        for master, _, _ in pairs:
            os.close(master)

    cli_rate = total_mb / cli_s
    cat_rate = total_mb / cat_s
    lost = [l for l in stderr.splitlines() if "lost" in l]
    print("ports              %d, %d MB each" % (args.ports, args.mb))
    print("lorvex-cli         %.1f MB/s aggregate, %d lines" % (cli_rate, lines))
    print("lorvex-cli CPU     %.2f s, %.1f MB per CPU second" % (cli_cpu, total_mb / cli_cpu))
    print("lorvex-cli exit    %d%s" % (proc.returncode, " (" + lost[0] + ")" if lost else ""))
    print("cat                %.1f MB/s aggregate" % cat_rate)
    print("ratio cli/cat      %.2f" % (cli_rate / cat_rate))


if __name__ == "__main__":
    main()
