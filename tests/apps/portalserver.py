#!/usr/bin/env python3
"""A small content portal for tests, on 127.0.0.1.

  portalserver.py generate DIR COUNT [--prefix P] [--modified MS] [--no-thumbnail N,...]
      writes COUNT items into DIR/items/<id>/ (item.json, data.zip, thumbnail/thumb.png)
  portalserver.py packages DIR
      writes the package fixture items into DIR/items/ (an app with three dependencies, a tile
      package, thumbnail variants, a damaged and a hostile archive, hostile tile names)
  portalserver.py serve DIR [--tls CERT KEY] [--untrusted CERT KEY]
      serves DIR on a free port, prints "PORT <n>" and logs every request to DIR/requests.log;
      with --tls and --untrusted also on TLS listeners, printed as "HTTPS <n>" and "UNTRUSTED <n>"

Requests (all below /sharing/rest): POST /search (start, num, nextStart), POST
/content/items/<id>, POST /content/items/<id>/data, GET or POST /content/items/<id>/info/<name>.

Sign-in (below /sharing/rest): GET /info, POST /generateToken (user "alice", password
"pw-S3CRET"; tokens "tok-S3CRET-<n>"), POST /portals/self, POST /community/users/<name>, GET
/community/users/<name>/info/<file>. POST /control (JSON body) sets, for every listener:
  "tokenServicesUrl", "owningSystemUrl": the info reply's values (null leaves the member out;
      by default the https listener's token route and the request's own scheme and host),
  "info", "generateToken": a fault MODE, or "empty" (200, {}) for the token route,
  "expires": "missing", "year", "past", "soon" (now + 6 s) or a number of ms from now (default 1 h),
  "self", "user": members merged into those replies,
  "delay": seconds the info and token routes wait before they answer.

Fault modes come from DIR/faults.json, read at every request:
  {"search": {"<start>": MODE}, "items": {"<id>": MODE}, "results": {"<start>": [...]},
   "nextStart": {"<start>": N}, "info" | "data" | "thumbnail": {"<id>": MODE},
   "dataFile": {"<id>": "<file in the item folder served as its data>"}}
MODE is one of "error" (200 with an error member), "error-number" (error member 7), "404", "500",
"cut" (body short of Content-Length), "silent" (no answer), "badjson" (200, not JSON),
"array" (200, a JSON array), "missing" (200, the portal's error for an unknown item),
"truncate" (a body of the stage short of its Content-Length), "stall" (no answer),
"hold" (part of the body, then no more).
"""
import io
import json
import os
import socketserver
import ssl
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


def write_item(folder, item, entries=None, data=None, thumbnails=None):
    path = os.path.join(folder, "items", item["id"])
    os.makedirs(os.path.join(path, "thumbnail"), exist_ok=True)
    with open(os.path.join(path, "item.json"), "w", encoding="utf-8") as out:
        json.dump(item, out)
    if data is not None:
        with open(os.path.join(path, "data.zip"), "wb") as out:
            out.write(data)
    else:
        with zipfile.ZipFile(os.path.join(path, "data.zip"), "w", zipfile.ZIP_DEFLATED) as archive:
            for name, text in (entries or {}).items():
                archive.writestr(name, text)
    for name, content in (thumbnails or {}).items():
        with open(os.path.join(path, "thumbnail", name), "wb") as out:
            out.write(content)


def package_item(item_id, title, **extra):
    item = {"id": item_id, "title": title, "type": "Code Sample", "typeKeywords": ["QML"], "tags": [],
            "name": item_id + ".zip", "modified": 1700000000123, "thumbnail": ""}
    item.update(extra)
    return item


def crc_damaged_zip():
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w", zipfile.ZIP_STORED) as archive:
        archive.writestr("good.txt", "good content\n")
        archive.writestr("damaged.txt", "this text has one byte flipped\n")
    data = bytearray(buffer.getvalue())
    index = data.find(b"this text has")
    data[index] ^= 0x01
    return bytes(data)


def generate_packages(folder):
    png = png_bytes()
    dependencies = [{"itemId": "dep0001", "name": "One"}, {"itemId": "dep0002", "name": "Two"},
                    {"itemId": "dep0003", "name": "Three"}]
    write_item(folder, package_item("app0001", "Package app", type="Native Application",
                                    thumbnail="thumbnail/ago.png"),
               {"appinfo.json": json.dumps({"title": "Package app", "dependencies": dependencies}),
                "main.qml": "import QtQuick 2.0\nItem {}\n", "sub/notes.txt": "notes\n",
                "old-only.txt": "x" * 4000},
               thumbnails={"ago.png": png})
    write_item(folder, package_item("app0002", "Lone app", type="Native Application"),
               {"appinfo.json": json.dumps({"title": "Lone app"}), "main.qml": "Item {}\n"})
    with zipfile.ZipFile(os.path.join(folder, "items", "app0001", "data-small.zip"), "w") as archive:
        archive.writestr("appinfo.json", json.dumps({"title": "Package app", "dependencies": dependencies}))
        archive.writestr("main.qml", "Item {}\n")
    with zipfile.ZipFile(os.path.join(folder, "items", "app0001", "data-hostile.zip"), "w") as archive:
        archive.writestr("appinfo.json", json.dumps({"title": "Hostile", "dependencies": [{"itemId": "../../evil"}]}))
    for item_id, kind in (("tmpl0001", "template"), ("tool0001", "tool")):
        write_item(folder, package_item(item_id, kind, type="Native Application"),
                   {"appinfo.json": json.dumps({"title": kind, "type": kind}), "main.qml": "Item {}\n"})
    write_item(folder, package_item("dep0001", "Dependency one"), {"one.txt": "one\n"})
    write_item(folder, package_item("dep0002", "Dependency two", tags=["MODULE"]),
               {"qmldir": "module Two\n"})
    write_item(folder, package_item("dep0003", "Dependency three", typeKeywords=["Data"]),
               {"three.txt": "three\n"})
    write_item(folder, package_item("tile0001", "World tiles", type="tile PACKAGE", name="world.tpk"),
               data=b"TPK tile package bytes\n" * 64)
    write_item(folder, package_item("nomod001", "No time"), {"a.txt": "a\n"})
    del_modified = os.path.join(folder, "items", "nomod001", "item.json")
    with open(del_modified, encoding="utf-8") as source:
        item = json.load(source)
    del item["modified"]
    with open(del_modified, "w", encoding="utf-8") as out:
        json.dump(item, out)
    # The JPEG is written by the test (the standard library has no JPEG writer).
    for item_id, thumb, files in (("thumbjpg", "thumbnail/thumbnail.jpg", {}),
                                  ("thumbago", "thumbnail/ago.png", {"ago.png": png}),
                                  ("thumbJPG", "thumbnail/Photo.JPG", {"Photo.JPG": png}),
                                  ("thumbnone", "", {})):
        write_item(folder, package_item(item_id, item_id, thumbnail=thumb), {"a.txt": "a\n"}, thumbnails=files)
    # The archive ships its own thumbnail.png beside the portal's thumbnail.
    write_item(folder, package_item("thumbkeep", "thumbkeep", thumbnail="thumbnail/ago.png"),
               {"a.txt": "a\n", "thumbnail.png": png}, thumbnails={"ago.png": png})
    write_item(folder, package_item("crc0001", "Damaged"), data=crc_damaged_zip())
    # Too large for a file-size limit of 256 KiB.
    write_item(folder, package_item("big0001", "Big app", type="Native Application"),
               {"appinfo.json": json.dumps({"title": "Big app"}), "main.qml": "Item {}\n"})
    with zipfile.ZipFile(os.path.join(folder, "items", "big0001", "data.zip"), "a", zipfile.ZIP_STORED) as archive:
        archive.writestr("random.bin", os.urandom(600 * 1024))
    # Small to download, too large to unpack under that limit.
    write_item(folder, package_item("zero0001", "Zeros app", type="Native Application"),
               {"appinfo.json": json.dumps({"title": "Zeros app"}), "main.qml": "Item {}\n",
                "zeros.bin": "\0" * (600 * 1024)})
    # Its JPEG thumbnail (written by the test) fits under that limit, the PNG made from it does not.
    write_item(folder, package_item("thumbbig", "Big thumbnail", thumbnail="thumbnail/thumbnail.jpg"), {"a.txt": "a\n"})
    write_item(folder, package_item("slip0001", "Escaping"),
               {"../zipslip-esc.txt": "escaped\n", "inside.txt": "inside\n"})
    for item_id, name in (("name0001", "../x.tpk"), ("name0002", ".."), ("name0003", "a\\b"),
                          ("name0004", "")):
        write_item(folder, package_item(item_id, item_id, type="Tile Package", name=name), data=b"TPK\n")
    # Names of the files the item folder keeps beside the tile package.
    for item_id, name in (("name0005", "iteminfo.json"), ("name0006", "thumbnail.png"),
                          ("name0007", ".thumbnail.download")):
        write_item(folder, package_item(item_id, item_id, type="Tile Package", name=name,
                                        thumbnail="thumbnail/ago.png"),
                   data=b"TPK\n", thumbnails={"ago.png": png})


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
        parsed = urllib.parse.urlsplit("http://host" + self.path)
        entry = {
            "scheme": self.server.scheme,
            "host": self.headers.get("Host", ""),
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

    def send_file(self, path):
        # Large archives go out with sendfile, never through Python's memory.
        with open(path, "rb") as data:
            self.send_response(200)
            self.send_header("Content-Type", "application/zip")
            self.send_header("Content-Length", str(os.fstat(data.fileno()).st_size))
            self.end_headers()
            self.wfile.flush()
            self.connection.sendfile(data)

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
        elif mode == "missing":
            self.send_json({"error": {"message": "Item does not exist or is inaccessible."}})
        elif mode in ("silent", "stall"):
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
        path = urllib.parse.urlsplit("http://host" + self.path).path
        if path == "/control" and self.command == "POST":
            with self.server.log_lock:
                self.server.control.clear()
                self.server.control.update(json.loads(body.decode("utf-8") or "{}"))
            self.send_json({})
            return
        form = dict(urllib.parse.parse_qsl(body.decode("utf-8", "replace"), keep_blank_values=True))
        faults = self.faults()
        if self.sign_in(path, form):
            return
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
            stage = "info" if len(parts) == 4 else "data" if parts[4:] == ["data"] else "thumbnail"
            mode = faults.get(stage, {}).get(item_id, "")
            if mode == "truncate":
                self.send_body(200, b'{"id": "' + item_id.encode("utf-8") + b'"' if stage == "info"
                               else b"PK\x03\x04 cut off", cut=True)
                return
            if mode == "hold":
                self.send_body(200, b"PK\x03\x04 partial", "application/zip", cut=True)
                self.wfile.flush()
                while not self.server.stopping:
                    time.sleep(0.05)
                return
            if self.fault(mode):
                return
            if len(parts) == 4:
                self.send_json(item)
            elif len(parts) == 5 and parts[4] == "data":
                data_file = faults.get("dataFile", {}).get(item_id, "data.zip")
                self.send_file(os.path.join(folder, data_file))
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

    def sign_in(self, path, form):
        """The sign-in routes; False for any other path."""
        if not path.startswith(REST):
            return False
        route = path[len(REST):]
        control = dict(self.server.control)
        origin = "%s://%s" % (self.server.scheme, self.headers.get("Host", ""))
        if route in ("/info", "/generateToken"):
            time.sleep(float(control.get("delay", 0)))
        if route == "/info":
            if self.fault(control.get("info", "")):
                return True
            https = "https://localhost:%d" % self.server.ports.get("https", 0)
            reply = {"authInfo": {"isTokenBasedSecurity": True}}
            services = control.get("tokenServicesUrl", https + REST + "/generateToken")
            owning = control.get("owningSystemUrl", origin)
            if services is not None:
                reply["authInfo"]["tokenServicesUrl"] = services
            if owning is not None:
                reply["owningSystemUrl"] = owning
            self.send_json(reply)
            return True
        if route == "/generateToken":
            mode = control.get("generateToken", "")
            if mode == "empty":
                self.send_json({})
                return True
            if self.fault(mode):
                return True
            if form.get("username") != "alice" or form.get("password") != "pw-S3CRET":
                self.send_json({"error": {"code": 400, "message": "Unable to generate token.",
                                          "details": "Invalid username or password."}})
                return True
            with self.server.log_lock:
                self.server.tokens[0] += 1
                token = "tok-S3CRET-%d" % self.server.tokens[0]
            now = int(time.time() * 1000)
            expires = control.get("expires", 3600 * 1000)
            reply = {"token": token, "ssl": self.server.scheme == "https"}
            if expires == "year":
                reply["expires"] = now + 366 * 24 * 3600 * 1000
            elif expires == "past":
                reply["expires"] = now - 60 * 1000
            elif expires == "soon":
                reply["expires"] = now + 6000
            elif isinstance(expires, (int, float)):
                reply["expires"] = now + expires
            self.send_json(reply)
            return True
        if route == "/portals/self":
            reply = {"name": "Test Portal", "portalName": "Test", "isPortal": False, "id": "p1",
                     "user": {"username": form.get("username", "")}}
            reply.update(control.get("self", {}))
            self.send_json(reply)
            return True
        parts = route.split("/")
        if len(parts) >= 4 and parts[1] == "community" and parts[2] == "users":
            name = urllib.parse.unquote(parts[3])
            if len(parts) == 4:
                reply = {"username": name, "fullName": "Alice Tester", "thumbnail": "alice.png"}
                reply.update(control.get("user", {}))
                self.send_json(reply)
            elif parts[4:5] == ["info"] and urllib.parse.unquote("/".join(parts[5:])) == "alice.png":
                self.send_body(200, png_bytes(), "image/png")
            else:
                self.send_body(404, b"{}")
            return True
        return False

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
    scheme = "http"
    context = None

    def get_request(self):
        sock, address = HTTPServer.get_request(self)
        if self.context is not None:
            # The handshake runs in the handler's thread: a client that refuses the certificate
            # must not hold up the listener.
            sock = self.context.wrap_socket(sock, server_side=True, do_handshake_on_connect=False)
        return sock, address

    def finish_request(self, request, client_address):
        if self.context is not None:
            try:
                request.settimeout(10)
                request.do_handshake()
                request.settimeout(None)
            except OSError:
                return
        HTTPServer.finish_request(self, request, client_address)

    def handle_error(self, request, client_address):
        # A client that went away (a test's object destroyed mid-request) is no server fault.
        if not isinstance(sys.exc_info()[1], (ConnectionError, ssl.SSLError)):
            HTTPServer.handle_error(self, request, client_address)


def serve(folder, tls=None, untrusted=None):
    lock = threading.Lock()
    control, tokens, ports = {}, [0], {}
    servers = []
    for name, pair in (("http", None), ("https", tls), ("untrusted", untrusted)):
        if name != "http" and pair is None:
            continue
        server = Server(("127.0.0.1", 0), Handler)
        server.root, server.log_lock = folder, lock
        server.control, server.tokens, server.ports = control, tokens, ports
        if pair is not None:
            server.scheme = "https"
            server.context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
            server.context.load_cert_chain(pair[0], pair[1])
        ports[name] = server.server_address[1]
        servers.append((name, server))
    for name, server in servers:
        print("%s %d" % ("PORT" if name == "http" else name.upper(), server.server_address[1]), flush=True)
    try:
        # The parent closes our stdin when it is done with us.
        for _, server in servers:
            threading.Thread(target=server.serve_forever, daemon=True).start()
        sys.stdin.read()
    finally:
        for _, server in servers:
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
    if len(argv) == 3 and argv[1] == "packages":
        generate_packages(argv[2])
        return 0
    if len(argv) >= 3 and argv[1] == "serve":
        options = {}
        rest = argv[3:]
        while len(rest) >= 3 and rest[0] in ("--tls", "--untrusted"):
            options[rest[0][2:]] = (rest[1], rest[2])
            rest = rest[3:]
        if rest:
            print(__doc__, file=sys.stderr)
            return 2
        serve(argv[2], options.get("tls"), options.get("untrusted"))
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
