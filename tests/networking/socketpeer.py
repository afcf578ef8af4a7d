#!/usr/bin/env python3
"""Peer of the networking tests on 127.0.0.1.

Prints "tcp=<port> udp=<port> closed=<port>" and serves until stdin closes. "closed" is a port
that nothing listens on.

TCP, one command line per request:
  BURST         three lines in one write
  CRLF          "a\\r\\nb\\rc\\n"
  SPLIT         one line in two writes, 200 ms apart
  UTF8, LATIN1  "grüße €" / "grüße" in that encoding, then a line feed
  NUL           "ab\\0cd\\n"
  BIN           the bytes 00 01 ff 0d 0a 80
  LONG n        n bytes of "x", a line feed, then "next\\n"
  EUROS n       n bytes of "€" (UTF-8), after 300 ms a line feed, then "next\\n"
  FLOOD n       n bytes of "x" without a line end, then the connection closes
  CLOSE         closes the connection
  DUMP n        reads the next n bytes and answers their hex and a line feed

UDP, one datagram per request:
  !BURST            three datagrams: one, two, three
  !FLOOD n          n datagrams "0" .. "n-1", in small paced bursts
  !SEND hex         one datagram of those bytes
  !GROUP group port "group hello" to the group through the loopback interface
  anything else     answered with "hex:" and the hex of the datagram
"""
import socket
import socketserver
import sys
import threading
import time


class TcpHandler(socketserver.StreamRequestHandler):
    def handle(self):
        conn = self.request
        while True:
            line = self.rfile.readline()
            if not line:
                return
            words = line.strip().split()
            if not words:
                continue
            command, args = words[0].decode(), words[1:]
            if command == "BURST":
                conn.sendall(b"one\ntwo\nthree\n")
            elif command == "CRLF":
                conn.sendall(b"a\r\nb\rc\n")
            elif command == "SPLIT":
                conn.sendall(b"par")
                time.sleep(0.2)
                conn.sendall(b"tial\n")
            elif command == "UTF8":
                conn.sendall("grüße €\n".encode("utf-8"))
            elif command == "LATIN1":
                conn.sendall("grüße\n".encode("latin-1"))
            elif command == "NUL":
                conn.sendall(b"ab\0cd\n")
            elif command == "BIN":
                conn.sendall(bytes([0x00, 0x01, 0xFF, 0x0D, 0x0A, 0x80]))
            elif command == "LONG":
                conn.sendall(b"x" * int(args[0]) + b"\nnext\n")
            elif command == "EUROS":
                conn.sendall("€".encode("utf-8") * (int(args[0]) // 3))
                time.sleep(0.3)
                conn.sendall(b"\nnext\n")
            elif command == "FLOOD":
                left = int(args[0])
                chunk = b"x" * (1 << 20)
                while left > 0:
                    part = chunk[:left]
                    conn.sendall(part)
                    left -= len(part)
                return
            elif command == "CLOSE":
                return
            elif command == "DUMP":
                data = self.rfile.read(int(args[0]))
                conn.sendall(data.hex().encode() + b"\n")


class TcpServer(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True


def serve_udp(sock):
    while True:
        data, sender = sock.recvfrom(65536)
        words = data.split()
        if data.startswith(b"!BURST"):
            for payload in (b"one", b"two", b"three"):
                sock.sendto(payload, sender)
        elif data.startswith(b"!FLOOD"):
            for i in range(int(words[1])):
                sock.sendto(str(i).encode(), sender)
                if i % 50 == 49:
                    time.sleep(0.005)
        elif data.startswith(b"!SEND"):
            sock.sendto(bytes.fromhex(words[1].decode()) if len(words) > 1 else b"", sender)
        elif data.startswith(b"!GROUP"):
            group, port = words[1].decode(), int(words[2])
            out = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
            out.setsockopt(socket.IPPROTO_IP, socket.IP_MULTICAST_IF, socket.inet_aton("127.0.0.1"))
            out.setsockopt(socket.IPPROTO_IP, socket.IP_MULTICAST_LOOP, 1)
            out.setsockopt(socket.IPPROTO_IP, socket.IP_MULTICAST_TTL, 1)
            out.sendto(b"group hello", (group, port))
            out.close()
        else:
            sock.sendto(b"hex:" + data.hex().encode(), sender)


def main():
    tcp = TcpServer(("127.0.0.1", 0), TcpHandler)
    udp = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    udp.bind(("127.0.0.1", 0))
    closed = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    closed.bind(("127.0.0.1", 0))
    closed_port = closed.getsockname()[1]
    closed.close()
    threading.Thread(target=tcp.serve_forever, daemon=True).start()
    threading.Thread(target=serve_udp, args=(udp,), daemon=True).start()
    print("tcp=%d udp=%d closed=%d" % (tcp.server_address[1], udp.getsockname()[1], closed_port), flush=True)
    sys.stdin.read()


if __name__ == "__main__":
    main()
