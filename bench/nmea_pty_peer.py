#!/usr/bin/env python3
"""Peers of the NMEA pty benchmark.

    nmea_pty_peer.py write <count> [nolf]   makes a pty, prints the slave's path, waits for a line
                                            on stdin, then writes <count> GGA sentences (or <count>
                                            pieces of 2047 bytes without a line feed)
    nmea_pty_peer.py read <path> <count>    reads the slave, splits the lines and tests each
                                            checksum; prints "ready" once open, the count at the end
"""
import os
import sys
import tty

GGA = b"$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n"


def write(count, nolf):
    master, slave = os.openpty()
    tty.setraw(slave)
    print(os.ttyname(slave), flush=True)
    sys.stdin.readline()
    unit = b"x" * 2047 if nolf else GGA
    block = unit * 1000
    view = memoryview(block)
    for _ in range(count // 1000):
        done = 0
        while done < len(block):
            done += os.write(master, view[done:])
    sys.stdin.readline()
    os.close(master)
    os.close(slave)


def read(path, count):
    fd = os.open(path, os.O_RDONLY | os.O_NOCTTY)
    tty.setraw(fd)
    print("ready", flush=True)
    seen = valid = 0
    rest = b""
    while seen < count:
        chunk = os.read(fd, 65536)
        if not chunk:
            break
        lines = (rest + chunk).split(b"\n")
        rest = lines.pop()
        for line in lines:
            star = line.find(b"*")
            if not line.startswith(b"$") or star < 0:
                continue
            x = 0
            for b in line[1:star]:
                x ^= b
            try:
                valid += x == int(line[star + 1:star + 3], 16)
            except ValueError:
                pass
            seen += 1
    print(seen, valid, flush=True)


if __name__ == "__main__":
    if sys.argv[1] == "write":
        write(int(sys.argv[2]), len(sys.argv) > 3)
    else:
        read(sys.argv[2], int(sys.argv[3]))
