#!/usr/bin/env python3
"""Feeds N pseudo-terminals at once with the same bulk data: the main port
and, beside it, the additional ports A1 and A2 (N <= 3) or the hub ports
B1..B(N-1) (N > 3) of one lorvex-cli run (the main port's lines in HEX, the
others' in their default display mode), then N cat processes on the same
feeds, and prints both aggregate rates, the program's processor time and
their ratio (targets: half of cat's with 3 ports, a third with 17).

--rate MBPS --seconds S instead feeds every port but the main one at that
rate for that long, never blocking the writer (bytes a full pty does not take
count as the device's loss), and prints what was lost and the program's
share of one core. --idle S opens all ports and measures the share of one
core over S silent seconds.

usage: bench/multi_port_throughput.py [--ports 1..17] [--mb N] [--rate MBPS --seconds S]
                                      [--idle S] [--cli build/bin/lorvex-cli]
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
    args = [cli, "--port", paths[0], "--read-mode", "hex", "--time"]
    if idle_ms is not None:
        args += ["--idle-exit", str(idle_ms)]
    for i, path in enumerate(paths[1:]):
        if len(paths) <= 3:
            args += ["--a%d" % (i + 1), path]
        else:
            args += ["--hub", "%d=%s" % (i + 1, path)]
    return args


def start_cli(cli, pairs, out, idle_ms):
    proc = subprocess.Popen(run_cli(cli, [p[2] for p in pairs], None, None, idle_ms),
                            stdout=out, stderr=subprocess.PIPE, stdin=subprocess.DEVNULL)
    opened = 0
    while opened < len(pairs):
        line = proc.stderr.readline()
        if not line:
            sys.exit("lorvex-cli ended before its ports were open")
        if b"open OK" in line:
            opened += 1
    return proc


def cpu_seconds(pid):
    fields = open("/proc/%d/stat" % pid).read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def feed_paced(master, rate, seconds, lost):
    """Writes rate bytes a second in 2 ms steps without ever blocking (a pty
    takes only a few kilobytes ahead of its reader)."""
    os.set_blocking(master, False)
    step = max(1, rate // 500)
    chunk = make_payload(step)
    start = time.monotonic()
    for k in range(int(seconds * 500)):
        try:
            written = os.write(master, chunk)
        except BlockingIOError:
            written = 0
        lost[0] += step - written
        delay = start + (k + 1) / 500.0 - time.monotonic()
        if delay > 0:
            time.sleep(delay)


def paced(args):
    pairs = [open_raw_pair() for _ in range(args.ports)]
    rate = int(args.rate * 1000 * 1000)
    with open(os.devnull, "wb") as out:
        proc = start_cli(args.cli, pairs, out, None)
        for _, slave, _ in pairs:
            os.close(slave)
        cpu0 = cpu_seconds(proc.pid)
        t0 = time.monotonic()
        losses = [[0] for _ in pairs[1:]]
        writers = [threading.Thread(target=feed_paced, args=(p[0], rate, args.seconds, l))
                   for p, l in zip(pairs[1:], losses)]
        for w in writers:
            w.start()
        for w in writers:
            w.join()
        time.sleep(0.5)
        cpu = cpu_seconds(proc.pid) - cpu0
        elapsed = time.monotonic() - t0
        proc.terminate()
        _, err = proc.communicate()
    for master, _, _ in pairs:
        os.close(master)
    lost_lines = [l for l in err.decode(errors="replace").splitlines() if "lost" in l]
    print("ports              %d (main silent, %d fed)" % (args.ports, args.ports - 1))
    print("feed               %.1f MB/s each for %d s" % (args.rate, args.seconds))
    print("device loss        %d bytes (the writer found the pty full)" % sum(l[0] for l in losses))
    print("lorvex-cli loss    %s" % (lost_lines[0] if lost_lines else "none reported"))
    print("lorvex-cli CPU     %.1f %% of one core" % (100.0 * cpu / elapsed))


def idle(args):
    pairs = [open_raw_pair() for _ in range(args.ports)]
    with open(os.devnull, "wb") as out:
        proc = start_cli(args.cli, pairs, out, None)
        time.sleep(1)
        cpu0 = cpu_seconds(proc.pid)
        t0 = time.monotonic()
        time.sleep(args.idle)
        cpu = cpu_seconds(proc.pid) - cpu0
        elapsed = time.monotonic() - t0
        proc.terminate()
        proc.communicate()
    for master, slave, _ in pairs:
        os.close(master)
        os.close(slave)
    print("ports              %d open, silent" % args.ports)
    print("lorvex-cli CPU     %.2f %% of one core" % (100.0 * cpu / elapsed))


def feed_all(masters, payload):
    writers = [threading.Thread(target=feed, args=(m, payload)) for m in masters]
    for w in writers:
        w.start()
    return writers


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--ports", type=int, default=3, choices=range(1, 18))
    parser.add_argument("--mb", type=int, default=32)
    parser.add_argument("--rate", type=float, help="MB/s per fed port (paced mode)")
    parser.add_argument("--seconds", type=int, default=10)
    parser.add_argument("--idle", type=float, help="seconds of silence to measure")
    parser.add_argument("--cli", default=os.path.join(os.path.dirname(__file__), "..", "build",
                                                      "bin", "lorvex-cli"))
    args = parser.parse_args()
    if args.rate:
        return paced(args)
    if args.idle:
        return idle(args)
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
            proc = start_cli(args.cli, pairs, out, idle_ms)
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
