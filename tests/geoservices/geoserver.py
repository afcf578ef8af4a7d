#!/usr/bin/env python3
"""Local geocoding and routing service for the geo tests.

Prints one line "http=<port> closed=<port>" (closed: a port nothing listens on) and serves on
127.0.0.1 until stdin closes.
Usage: geoserver.py --log <file>

Every service request is logged as one JSON line to the log file:
  {"path", "query": [[name, value], ...] decoded, "rawQuery": [[name, value], ...] as sent,
   "headers": {name: value}}

Service paths, each answered from a JSON fixture of data/ unless a control request chose the
next answer:
  .../GeocodeServer/findAddressCandidates   candidates.json
  .../GeocodeServer/reverseGeocode          reverse.json
  .../Route_World/solve                     route.json

POST /control with a JSON object queues the answer of the next service request (any path):
  "fixture": file of data/      "body": text in place of a fixture
  "status": HTTP status (200)    "contentType": ("application/json")
  "headers": {name: value}       "delay": ms before answering
  "silent": true                 accepts the request and never answers
  "size": n                      a JSON body of n bytes (white space and "{}")
  "chunked": true                sends the body chunked, without Content-Length
  "trickle": ms                  sends the body one byte at a time, `ms` apart
"""
import json
import os
import socket
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qsl

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "data")
DEFAULTS = {
    "findAddressCandidates": "candidates.json",
    "reverseGeocode": "reverse.json",
    "solve": "route.json",
}
LOCK = threading.Lock()
ANSWERS = []
LOG = None
STOP = threading.Event()


def raw_pairs(query):
    pairs = []
    for item in query.split("&") if query else []:
        name, _, value = item.partition("=")
        pairs.append([name, value])
    return pairs


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def send_body(self, status, data, answer):
        self.send_response(status)
        self.send_header("Content-Type", answer.get("contentType", "application/json"))
        for name, value in answer.get("headers", {}).items():
            self.send_header(name, value)
        if answer.get("chunked"):
            self.send_header("Transfer-Encoding", "chunked")
            self.end_headers()
            step = 1 << 20
            for start in range(0, len(data), step):
                piece = data[start:start + step]
                self.wfile.write(b"%x\r\n" % len(piece) + piece + b"\r\n")
            self.wfile.write(b"0\r\n\r\n")
        else:
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            if answer.get("trickle"):
                for start in range(len(data)):
                    self.wfile.write(data[start:start + 1])
                    self.wfile.flush()
                    time.sleep(answer["trickle"] / 1000.0)
            else:
                self.wfile.write(data)

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        answer = json.loads(self.rfile.read(length) or b"{}")
        with LOCK:
            ANSWERS.append(answer)
        self.send_body(200, b"{}", {})

    def do_GET(self):
        path, _, query = self.path.partition("?")
        kind = path.rsplit("/", 1)[-1]
        if kind not in DEFAULTS:
            self.send_body(404, b"no such service", {"contentType": "text/plain"})
            return
        entry = {"path": path, "query": parse_qsl(query, keep_blank_values=True),
                 "rawQuery": raw_pairs(query), "headers": dict(self.headers.items())}
        with LOCK:
            LOG.write(json.dumps(entry) + "\n")
            LOG.flush()
            answer = ANSWERS.pop(0) if ANSWERS else {}
        try:
            self.answer(kind, answer)
        except OSError:
            # The client went away (an aborted or timed-out request).
            self.close_connection = True

    def answer(self, kind, answer):
        if answer.get("silent"):
            # Held until the client gives up or the server stops.
            self.connection.settimeout(0.2)
            while not STOP.is_set():
                try:
                    if not self.connection.recv(1):
                        break
                except socket.timeout:
                    continue
            self.close_connection = True
            return
        if answer.get("delay"):
            time.sleep(answer["delay"] / 1000.0)
        if "size" in answer:
            data = b" " * (answer["size"] - 2) + b"{}"
        elif "body" in answer:
            data = answer["body"].encode("utf-8")
        else:
            with open(os.path.join(DATA, answer.get("fixture", DEFAULTS[kind])), "rb") as f:
                data = f.read()
        self.send_body(answer.get("status", 200), data, answer)


def main():
    global LOG
    args = sys.argv[1:]
    if len(args) != 2 or args[0] != "--log":
        sys.exit("usage: geoserver.py --log <file>")
    LOG = open(args[1], "a", encoding="utf-8")
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    probe = socket.socket()
    probe.bind(("127.0.0.1", 0))
    closed = probe.getsockname()[1]
    probe.close()
    sys.stdout.write("http=%d closed=%d\n" % (server.server_address[1], closed))
    sys.stdout.flush()
    sys.stdin.read()
    STOP.set()
    server.shutdown()


if __name__ == "__main__":
    main()
