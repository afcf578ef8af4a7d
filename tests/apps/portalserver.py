#!/usr/bin/env python3
"""A small content portal for tests, on 127.0.0.1.

  portalserver.py generate DIR COUNT [--prefix P] [--modified MS] [--no-thumbnail N,...]
      writes COUNT items into DIR/items/<id>/ (item.json, data.zip, thumbnail/thumb.png)
  portalserver.py serve DIR
      serves DIR on a free port, prints "PORT <n>" and logs every request to DIR/requests.log

Requests (all below /sharing/rest): POST /search (start, num, nextStart), POST
/content/items/<id>, POST /content/items/<id>/data, GET or POST /content/items/<id>/info/<name>.

Fault modes come from DIR/faults.json, read at every request:
  {"search": {"<start>": MODE}, "items": {"<id>": MODE}, "results": {"<start>": [...]},
   "nextStart": {"<start>": N}}
MODE is one of "error" (200 with an error member), "error-number" (error member 7), "404", "500",
"cut" (body short of Content-Length), "silent" (no answer), "badjson" (200, not JSON),
"array" (200, a JSON array).
"""
import json
import os
import socketserver
import struct
import sys
import threading
import time
import urllib.parse
import zipfile
import zlib
from http.server import BaseHTTPRequestHandler, HTTPServer

REST = "/sharing/rest"


def png_bytes(width=2, height=2, rgb=(200, 40, 40)):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(rgb) * width for _ in range(height))
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw))
            + chunk(b"IEND", b""))


def generate(folder, count, prefix="item", modified=1700000000123, no_thumbnail=()):
    items = os.path.join(folder, "items")
    os.makedirs(items, exist_ok=True)
    for index in range(1, count + 1):
        item_id = "%s%04d" % (prefix, index)
        path = os.path.join(items, item_id)
        os.makedirs(os.path.join(path, "thumbnail"), exist_ok=True)
        item = {
            "id": item_id,
            "title": "Portal app %04d" % index,
            "type": "Native Application",
            "typeKeywords": ["QML", "Ready To Use"],
            "tags": ["qml", "portal", "tag%d" % (index % 3)],
            "owner": "owner%d" % (index % 2),
            "access": "public",
            "name": item_id + ".zip",
            "created": modified - 1000,
            "modified": modified,
            "thumbnail": "" if str(index) in no_thumbnail else "thumbnail/thumb.png",
        }
        with open(os.path.join(path, "item.json"), "w", encoding="utf-8") as out:
            json.dump(item, out)
        with zipfile.ZipFile(os.path.join(path, "data.zip"), "w") as archive:
            archive.writestr("appinfo.json", json.dumps({"title": item["title"]}))
            archive.writestr("main.qml", "import QtQuick 2.0\nItem {}\n")
        with open(os.path.join(path, "thumbnail", "thumb.png"), "wb") as out:
            out.write(png_bytes())


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def faults(self):
        try:
            with open(os.path.join(self.server.root, "faults.json"), encoding="utf-8") as source:
                return json.load(source)
        except (OSError, ValueError):
            return {}

    def log_request_entry(self, body):
        parsed = urllib.parse.urlsplit(self.path)
        entry = {
            "method": self.command,
            "path": parsed.path,
            "query": parsed.query,
            "contentType": self.headers.get("Content-Type", ""),
            "body": body.decode("utf-8", "replace"),
            "form": dict(urllib.parse.parse_qsl(body.decode("utf-8", "replace"), keep_blank_values=True)),
        }
        with self.server.log_lock:
            with open(os.path.join(self.server.root, "requests.log"), "a", encoding="utf-8") as log:
                log.write(json.dumps(entry) + "\n")

    def send_body(self, status, body, content_type="application/json", cut=False):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body) + (100 if cut else 0)))
        if cut:
            self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(body)
        self.wfile.flush()
        if cut:
            self.close_connection = True

    def send_json(self, value):
        self.send_body(200, json.dumps(value).encode("utf-8"))

    def fault(self, mode):
        if mode == "error":
            self.send_json({"error": {"code": 498, "message": "Invalid token."}})
        elif mode == "error-number":
            self.send_json({"error": 7})
        elif mode in ("404", "500"):
            body = json.dumps({"status": int(mode)}).encode("utf-8")
            self.send_body(int(mode), body)
        elif mode == "cut":
            self.send_body(200, b'{"results": [', cut=True)
        elif mode == "badjson":
            self.send_body(200, b"<html>not json</html>")
        elif mode == "array":
            self.send_json([1, 2])
        elif mode == "silent":
            while not self.server.stopping:
                time.sleep(0.05)
            self.close_connection = True
        else:
            return False
        return True

    def item(self, item_id):
        try:
            with open(os.path.join(self.server.root, "items", item_id, "item.json"), encoding="utf-8") as source:
                return json.load(source)
        except (OSError, ValueError):
            return None

    def do_GET(self):
        self.handle_request(b"")

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0") or "0")
        self.handle_request(self.rfile.read(length) if length else b"")

    def handle_request(self, body):
        self.log_request_entry(body)
        path = urllib.parse.urlsplit(self.path).path
        form = dict(urllib.parse.parse_qsl(body.decode("utf-8", "replace"), keep_blank_values=True))
        faults = self.faults()
        if not path.startswith(REST):
            self.send_body(404, b"{}")
            return
        path = path[len(REST):]
        if path == "/search":
            self.search(form, faults)
            return
        parts = path.split("/")
        if len(parts) >= 4 and parts[1] == "content" and parts[2] == "items":
            item_id = urllib.parse.unquote(parts[3])
            if self.fault(faults.get("items", {}).get(item_id, "")):
                return
            item = self.item(item_id)
            if item is None:
                self.send_json({"error": {"code": 400, "message": "Item does not exist or is inaccessible."}})
                return
            folder = os.path.join(self.server.root, "items", item_id)
            if len(parts) == 4:
                self.send_json(item)
            elif len(parts) == 5 and parts[4] == "data":
                with open(os.path.join(folder, "data.zip"), "rb") as data:
                    self.send_body(200, data.read(), "application/zip")
            elif len(parts) >= 6 and parts[4] == "info":
                name = os.path.normpath(os.path.join(folder, *parts[5:]))
                if not name.startswith(folder + os.sep) or not os.path.isfile(name):
                    self.send_body(404, b"{}")
                    return
                with open(name, "rb") as image:
                    self.send_body(200, image.read(), "image/png")
            else:
                self.send_body(404, b"{}")
            return
        self.send_body(404, b"{}")

    def search(self, form, faults):
        start = int(form.get("start", "1") or "1")
        num = int(form.get("num", "10") or "10")
        if self.fault(faults.get("search", {}).get(str(start), "")):
            return
        folder = os.path.join(self.server.root, "items")
        ids = sorted(os.listdir(folder)) if os.path.isdir(folder) else []
        page = ids[start - 1:start - 1 + num]
        results = faults.get("results", {}).get(str(start))
        if results is None:
            results = [self.item(item_id) for item_id in page]
        next_start = start + len(page) if start - 1 + num < len(ids) else -1
        next_start = faults.get("nextStart", {}).get(str(start), next_start)
        self.send_json({"total": len(ids), "start": start, "num": len(results),
                        "nextStart": next_start, "results": results})


class Server(socketserver.ThreadingMixIn, HTTPServer):
    daemon_threads = True
    stopping = False


def serve(folder):
    server = Server(("127.0.0.1", 0), Handler)
    server.root = folder
    server.log_lock = threading.Lock()
    print("PORT %d" % server.server_address[1], flush=True)
    try:
        # The parent closes our stdin when it is done with us.
        threading.Thread(target=server.serve_forever, daemon=True).start()
        sys.stdin.read()
    finally:
        server.stopping = True
        server.shutdown()


def main(argv):
    if len(argv) >= 3 and argv[1] == "generate":
        options = argv[4:]
        prefix, modified, no_thumbnail = "item", 1700000000123, ()
        for index in range(0, len(options) - 1, 2):
            if options[index] == "--prefix":
                prefix = options[index + 1]
            elif options[index] == "--modified":
                modified = int(options[index + 1])
            elif options[index] == "--no-thumbnail":
                no_thumbnail = tuple(options[index + 1].split(","))
        generate(argv[2], int(argv[3]), prefix, modified, no_thumbnail)
        return 0
    if len(argv) == 3 and argv[1] == "serve":
        serve(argv[2])
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
