#!/usr/bin/env python3
"""Local tile server for the geo tests.

Prints one line "http=<port>" and serves on 127.0.0.1 until stdin closes.
Usage: tileserver.py [--log <file>]

Every request is logged as one JSON line {"method", "target", "userAgent"} ("target" is the
request target as sent, query included) to the file given with --log, else to stdout after the
port line.

Routes (the first path segment decides; the query is ignored):
  /html...                      200 with an HTML body
  /err...                       500
  /slow/<tag>/<z>/<x>/<y>.png   the tile of /<tag>/... after 5 seconds
  /huge...                      200 with a body that starts as a PNG and never ends
  /hugeerr...                   500 with a body that never ends
  /<tag>/<z>/<x>/<y>.png        a 256 x 256 PNG of one colour; <tag> may hold several segments
  /<tag>/MapServer/tile/<z>/<y>/<x>   the same tile of <tag> (<tag> = "svc" for /svc/MapServer/...)
  anything else                 404

Colour of a tile, with t the sum of the bytes of <tag> as sent (percent escapes not decoded):
  red   = (t * 31 + z * 17) % 256
  green = (x * 53 + 11) % 256
  blue  = (y * 97 + 23) % 256
"""
import json
import struct
import sys
import threading
import time
import zlib
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

LOG_LOCK = threading.Lock()
LOG = None
PNG_CACHE = {}


def tile_colour(tag, z, x, y):
    t = sum(tag.encode("utf-8"))
    return ((t * 31 + z * 17) % 256, (x * 53 + 11) % 256, (y * 97 + 23) % 256)


def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def solid_png(rgb, size=256):
    if rgb not in PNG_CACHE:
        row = b"\x00" + bytes(rgb) * size
        header = struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)
        PNG_CACHE[rgb] = (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header)
                          + png_chunk(b"IDAT", zlib.compress(row * size, 9)) + png_chunk(b"IEND", b""))
    return PNG_CACHE[rgb]


def log_request(handler):
    line = json.dumps({"method": handler.command, "target": handler.path,
                       "userAgent": handler.headers.get("User-Agent")})
    with LOG_LOCK:
        LOG.write(line + "\n")
        LOG.flush()


def parse_tile(parts):
    """(tag, z, x, y) of a tile path split at "/", or None."""
    try:
        if len(parts) >= 6 and parts[-5:-3] == ["MapServer", "tile"]:
            return "/".join(parts[:-5]), int(parts[-3]), int(parts[-1]), int(parts[-2])
        if len(parts) >= 4 and parts[-1].endswith(".png"):
            return "/".join(parts[:-3]), int(parts[-3]), int(parts[-2]), int(parts[-1][:-4])
    except ValueError:
        pass
    return None


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    # Headers and body go out in two writes: without this, Nagle's algorithm and delayed ACKs
    # hold every kept-alive reply back by 40 ms.
    disable_nagle_algorithm = True

    def log_message(self, *args):
        pass

    def reply(self, code, data, ctype):
        try:
            self.send_response(code)
            self.send_header("Content-Type", ctype)
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            if self.command != "HEAD":
                self.wfile.write(data)
        except OSError:
            # The client went away (an aborted tile).
            self.close_connection = True

    def endless(self, code):
        self.close_connection = True
        try:
            self.send_response(code)
            self.send_header("Content-Type", "image/png")
            self.send_header("Connection", "close")
            self.end_headers()
            self.wfile.write(b"\x89PNG\r\n\x1a\n")
            block = bytes(1 << 16)
            while True:
                self.wfile.write(block)
        except OSError:
            pass

    def do_GET(self):
        log_request(self)
        parts = self.path.split("?", 1)[0].strip("/").split("/")
        route = parts[0]
        if route == "html":
            self.reply(200, b"<!DOCTYPE html><html><body><p>Not a tile</p></body></html>", "text/html")
            return
        if route == "err":
            self.reply(500, b"server error", "text/plain")
            return
        if route in ("huge", "hugeerr"):
            self.endless(200 if route == "huge" else 500)
            return
        if route == "slow":
            time.sleep(5)
            parts = parts[1:]
        tile = parse_tile(parts)
        if tile is None or not tile[0]:
            self.reply(404, b"no such tile", "text/plain")
            return
        self.reply(200, solid_png(tile_colour(*tile)), "image/png")

    do_HEAD = do_GET


def main():
    global LOG
    args = sys.argv[1:]
    LOG = open(args[1], "a", encoding="utf-8") if len(args) >= 2 and args[0] == "--log" else sys.stdout
    ThreadingHTTPServer.request_queue_size = 64
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    with LOG_LOCK:
        sys.stdout.write("http=%d\n" % server.server_address[1])
        sys.stdout.flush()
    sys.stdin.read()
    server.shutdown()


if __name__ == "__main__":
    main()
