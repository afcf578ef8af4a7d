#!/usr/bin/env python3
"""Local peers for the network tests: an HTTP server, the same over TLS, a forward proxy, and a
second HTTP server (another origin on 127.0.0.1, needing no host name).

Prints one line "http=<port> https=<port> proxy=<port> other=<port>" and serves until stdin closes.
Usage: testserver.py <folder for big files> [certfile keyfile]
"""
import base64
import json
import os
import socket
import ssl
import sys
import threading
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

BIG_DIR = sys.argv[1]
AUTH_USER, AUTH_PASSWORD = "alice", "s3cretPw"


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def body(self):
        length = int(self.headers.get("Content-Length") or 0)
        return self.rfile.read(length) if length else b""

    def reply(self, code, data=b"", ctype="application/json", headers=()):
        self.send_response(code)
        self.send_header("Content-Type", ctype)
        self.send_header("Content-Length", str(len(data)))
        for name, value in headers:
            self.send_header(name, value)
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(data)

    def echo(self, data):
        return json.dumps({
            "method": self.command,
            "path": self.path,
            "headers": {k: v for k, v in self.headers.items()},
            "headerList": [[k, v] for k, v in self.headers.items()],
            "body64": base64.b64encode(data).decode(),
            "body": data.decode("utf-8", "replace"),
        }).encode()

    def send_repeated(self, block, size):
        # The body of a reply whose headers are sent: size bytes of block over and over.
        sent = 0
        try:
            while sent < size:
                n = min(len(block), size - sent)
                self.wfile.write(block[:n])
                sent += n
        except OSError:
            self.close_connection = True

    def handle_any(self):
        url = urllib.parse.urlsplit(self.path)
        parts = url.path.strip("/").split("/")
        query = urllib.parse.parse_qs(url.query, keep_blank_values=True)
        data = self.body()
        route = parts[0] if parts else ""
        if route == "echo":
            self.reply(200, self.echo(data))
        elif route == "status":
            code = int(parts[1])
            self.reply(code, json.dumps({"status": code}).encode())
        elif route == "redirect":
            code = int(parts[1])
            # ?pad=N: a body of N bytes in place of "moved".
            body = b"m" * int(query["pad"][0]) if "pad" in query else b"moved"
            self.reply(code, body, "text/plain", [("Location", to) for to in query.get("to", [])])
        elif route == "loop":
            # /loop/N redirects to N+1; with ?end=K, /loop/K redirects to /echo.
            n = int(parts[1])
            end = query.get("end")
            if end and n >= int(end[0]):
                target = "/echo?looped"
            else:
                target = "/loop/%d" % (n + 1) + ("?end=" + end[0] if end else "")
            self.reply(302, b"", "text/plain", [("Location", target)])
        elif route == "bytes":
            self.reply(200, base64.b64decode(query["b64"][0]), query.get("type", ["text/plain"])[0])
        elif route == "cookie":
            self.reply(200, b"{}", headers=[("Set-Cookie", "session=cookieVAL")])
        elif route == "chunked":
            self.send_response(200)
            self.send_header("Transfer-Encoding", "chunked")
            self.end_headers()
            for piece in (b"hello ", b"chunked ", b"world"):
                self.wfile.write(b"%x\r\n%s\r\n" % (len(piece), piece))
            if not parts[1:] or parts[1] != "broken":
                self.wfile.write(b"0\r\n\r\n")
            else:
                self.wfile.write(b"20\r\nonly a part")
                self.wfile.flush()
                # Closing a moment after the part lets the client's HTTP stack see the cut in most
                # runs; a close seen together with unread bytes reads as the end of the body.
                time.sleep(1.0)
            self.wfile.flush()
            self.close_connection = True
        elif route == "truncated":
            self.send_response(200)
            self.send_header("Content-Length", "1000")
            self.end_headers()
            self.wfile.write(b"x" * 400)
            self.wfile.flush()
            self.close_connection = True
        elif route == "slow":
            # Content-Length 1000, 250 bytes at once, the rest after a pause.
            self.send_response(200)
            self.send_header("Content-Length", "1000")
            self.end_headers()
            self.wfile.write(b"a" * 250)
            self.wfile.flush()
            time.sleep(float(query.get("pause", ["1"])[0]))
            try:
                self.wfile.write(b"b" * 750)
                self.wfile.flush()
            except OSError:
                pass
        elif route == "silent":
            # Never answers; returns when the client goes away.
            self.connection.settimeout(30)
            try:
                while self.connection.recv(1024):
                    pass
            except OSError:
                pass
            self.close_connection = True
        elif route == "auth":
            expected = "Basic " + base64.b64encode(("%s:%s" % (AUTH_USER, AUTH_PASSWORD)).encode()).decode()
            if self.headers.get("Authorization") == expected:
                self.reply(200, self.echo(data))
            else:
                self.reply(401, b"{}", headers=[("WWW-Authenticate", 'Basic realm="ombrix"')])
        elif route == "zeros":
            size = int(parts[1])
            self.send_response(200)
            self.send_header("Content-Length", str(size))
            self.end_headers()
            self.send_repeated(b"\0" * 65536, size)
        elif route == "text":
            # /text/N: N bytes of ASCII text.
            size = int(parts[1])
            self.send_response(200)
            self.send_header("Content-Type", "text/plain")
            self.send_header("Content-Length", str(size))
            self.end_headers()
            self.send_repeated((b"0123456789abcdefghijklmnopqrstuvwxyz" * 2000)[:65536], size)
        elif route == "big":
            size = int(parts[1])
            path = os.path.join(BIG_DIR, "big-%d" % size)
            if not os.path.exists(path):
                with open(path, "wb") as f:
                    f.truncate(size)
            self.send_response(200)
            self.send_header("Content-Type", "application/octet-stream")
            self.send_header("Content-Length", str(size))
            self.end_headers()
            self.wfile.flush()
            with open(path, "rb") as f:
                offset = 0
                try:
                    while offset < size:
                        sent = os.sendfile(self.connection.fileno(), f.fileno(), offset, size - offset)
                        if sent == 0:
                            break
                        offset += sent
                except OSError:
                    self.close_connection = True
        else:
            self.reply(404, b'{"error":"no route"}')

    do_GET = do_POST = do_PUT = do_DELETE = do_HEAD = do_PATCH = handle_any


class ProxyHandler(Handler):
    """Answers absolute-URI requests itself, after asking for proxy credentials."""

    def handle_any(self):
        data = self.body()
        auth = self.headers.get("Proxy-Authorization")
        if not auth:
            self.reply(407, b"{}", headers=[("Proxy-Authenticate", 'Basic realm="proxy"')])
            return
        user_pass = base64.b64decode(auth.split(" ", 1)[1]).decode()
        self.reply(200, json.dumps({"proxied": True, "target": self.path, "proxyUser": user_pass.split(":")[0],
                                    "proxyAuthOk": user_pass == "pxuser:proxyPW",
                                    "body": data.decode("utf-8", "replace")}).encode())

    do_GET = do_POST = do_PUT = do_DELETE = do_HEAD = handle_any


class Server(ThreadingHTTPServer):
    daemon_threads = True
    address_family = socket.AF_INET


def main():
    servers = [Server(("127.0.0.1", 0), Handler)]
    if len(sys.argv) > 3:
        tls = Server(("127.0.0.1", 0), Handler)
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(sys.argv[2], sys.argv[3])
        tls.socket = context.wrap_socket(tls.socket, server_side=True)
        servers.append(tls)
    else:
        servers.append(None)
    servers.append(Server(("127.0.0.1", 0), ProxyHandler))
    servers.append(Server(("127.0.0.1", 0), Handler))
    for server in servers:
        if server:
            threading.Thread(target=server.serve_forever, daemon=True).start()
    ports = [s.server_address[1] if s else 0 for s in servers]
    print("http=%d https=%d proxy=%d other=%d" % tuple(ports), flush=True)
    sys.stdin.read()


if __name__ == "__main__":
    main()
