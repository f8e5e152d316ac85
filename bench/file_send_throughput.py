#!/usr/bin/env python3
"""Sends a 16 MiB file of random bytes through a pseudo-terminal pair to a
peer that reads the master side, three ways: cat of the file into the pty,
lorvex-cli '--send [sendfile:]FILE' (raw writes) and lorvex-cli --send-file
FILE (packets of 20480 bytes as "Send File..." sends them). Checks that the
peer received the file byte-exact and prints MB/s and the ratio to cat.

Meanwhile the peer writes a short line every 20 ms; the program's loop shows
each one on standard output, and the script prints the longest time from a
line written to it shown (the loop must answer within 50 ms).

usage: bench/file_send_throughput.py [--cli build/bin/lorvex-cli] [--mib 16]
"""
import argparse
import os
import subprocess
import sys
import tempfile
import termios
import threading
import time
import tty

PING_MS = 20


def open_raw_pair():
    master, slave = os.openpty()
    tty.setraw(slave)
    attrs = termios.tcgetattr(slave)
    attrs[3] &= ~termios.ECHO
    termios.tcsetattr(slave, termios.TCSANOW, attrs)
    return master, slave, os.ttyname(slave)


class Peer:
    """Reads the master side until size bytes came; pings while asked to."""

    def __init__(self, master, size):
        self.master, self.size = master, size
        self.data = bytearray()
        self.done_at = None
        self.pings = []
        self.stop = threading.Event()
        self.reader = threading.Thread(target=self.read)
        self.reader.start()

    def read(self):
        while len(self.data) < self.size:
            chunk = os.read(self.master, 1 << 16)
            if not chunk:
                break
            self.data += chunk
        self.done_at = time.monotonic()

    def ping(self):
        while not self.stop.is_set() and self.done_at is None:
            self.pings.append(time.monotonic())
            os.write(self.master, b"P\n")
            time.sleep(PING_MS / 1000.0)

    def wait(self, timeout):
        self.reader.join(timeout)
        self.stop.set()


def run_cat(path, size):
    master, slave, name = open_raw_pair()
    peer = Peer(master, size)
    start = time.monotonic()
    with open(name, "wb") as port:
        subprocess.run(["cat", path], stdout=port, check=True)
    peer.wait(600)
    os.close(slave)
    os.close(master)
    return peer.done_at - start, bytes(peer.data), None


def run_cli(cli, args, size):
    master, slave, name = open_raw_pair()
    peer = Peer(master, size)
    proc = subprocess.Popen([cli, "--port", name, "--eol", "0a", "--idle-exit", "300"] + args,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                            stdin=subprocess.DEVNULL)
    opened = threading.Event()
    seen = []

    def read_err():
        for line in proc.stderr:
            if b"Port open OK" in line:
                opened.set()

    def read_out():
        for line in proc.stdout:
            if line.rstrip(b"\r\n").endswith(b"P[$0A]") and len(line) < 40:
                seen.append(time.monotonic())

    threads = [threading.Thread(target=read_err), threading.Thread(target=read_out)]
    for t in threads:
        t.start()
    if not opened.wait(30):
        sys.exit("lorvex-cli did not open the port")
    start = time.monotonic()
    pinger = threading.Thread(target=peer.ping)
    pinger.start()
    peer.wait(600)
    pinger.join()
    proc.wait(600)
    for t in threads:
        t.join()
    os.close(slave)
    os.close(master)
    # The i-th line shown answers the i-th ping.
    latencies = [s - p for p, s in zip(peer.pings, seen)]
    if proc.returncode != 0:
        print("lorvex-cli exit status %d" % proc.returncode)
    return peer.done_at - start, bytes(peer.data), (max(latencies) if latencies else None,
                                                     len(latencies), len(peer.pings))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--mib", type=int, default=16)
    parser.add_argument("--cli", default=os.path.join(os.path.dirname(__file__), "..", "build",
                                                      "bin", "lorvex-cli"))
    args = parser.parse_args()
    # "Send File..." takes files smaller than 16 MiB - 1.
    size = args.mib * 1024 * 1024 - 2
    payload = os.urandom(size)
    mib = size / 1048576.0
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "image.bin")
        with open(path, "wb") as f:
            f.write(payload)
        cat_s, cat_data, _ = run_cat(path, size)
        print("file               %.2f MiB of random bytes" % mib)
        print("cat                %.1f MiB/s, byte-exact: %s" % (mib / cat_s, cat_data == payload))
        for title, extra in (("[sendfile:] raw", ["--send", "[sendfile:]" + path]),
                             ("--send-file", ["--send-file", path])):
            secs, data, (worst, shown, pinged) = run_cli(args.cli, extra, size)
            print("lorvex-cli %-15s %.1f MiB/s, byte-exact: %s, ratio to cat %.2f"
                  % (title, mib / secs, data == payload, cat_s / secs))
            print("  loop answer      longest %.1f ms over %d of %d pings (limit 50 ms)"
                  % ((worst or 0) * 1000.0, shown, pinged))


if __name__ == "__main__":
    main()
