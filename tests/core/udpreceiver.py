#!/usr/bin/env python3
"""UDP receiver on 127.0.0.1: prints its port, writes each datagram as a hex line to the file
given as argument, and ends at the datagram b"__end__" (or after 60 s of silence)."""
import socket
import sys

SO_RCVBUFFORCE = 33

sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
try:
    sock.setsockopt(socket.SOL_SOCKET, SO_RCVBUFFORCE, 256 << 20)
except OSError:
    sock.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 64 << 20)
sock.bind(("127.0.0.1", 0))
sock.settimeout(60)
print(sock.getsockname()[1], flush=True)
with open(sys.argv[1], "w", encoding="ascii") as out:
    while True:
        try:
            data = sock.recv(70000)
        except socket.timeout:
            break
        if data == b"__end__":
            break
        out.write(data.hex() + "\n")
