#!/usr/bin/env python3
"""Sender of the socket benchmarks on 127.0.0.1.

  socket_sender.py tcp <bytes> [line]   listens, prints its port, sends <bytes> to the first
                                         client (100-byte lines with "line"), then closes
  socket_sender.py udp <port> <seconds>  sends 64-byte datagrams to <port> for <seconds>, then
                                         prints how many it sent
"""
import socket
import sys
import time


def tcp(size, lines):
    server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    server.bind(("127.0.0.1", 0))
    server.listen(1)
    print(server.getsockname()[1], flush=True)
    conn, _ = server.accept()
    chunk = (b"x" * 99 + b"\n") * 10486 if lines else b"x" * (1 << 20)
    left = size
    while left > 0:
        part = chunk[:left]
        conn.sendall(part)
        left -= len(part)
    conn.close()


def udp(port, seconds):
    sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    payload = b"d" * 64
    target = ("127.0.0.1", port)
    sent = 0
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        for _ in range(1000):
            try:
                sock.sendto(payload, target)
                sent += 1
            except OSError:
                pass
    print(sent, flush=True)


if __name__ == "__main__":
    if sys.argv[1] == "tcp":
        tcp(int(sys.argv[2]), len(sys.argv) > 3 and sys.argv[3] == "line")
    else:
        udp(int(sys.argv[2]), float(sys.argv[3]))
