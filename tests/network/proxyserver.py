#!/usr/bin/env python3
"""An HTTP proxy on 127.0.0.1 that asks for Basic credentials once, then answers 200.

Prints its port on the first line, then one line per request: the request line and the
Proxy-Authorization header, separated by a tab.
"""
import http.server
import sys


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def do_GET(self):
        auth = self.headers.get("Proxy-Authorization", "")
        print(self.requestline + "\t" + auth, flush=True)
        if not auth:
            body = b"proxy authentication required"
            self.send_response(407)
            self.send_header("Proxy-Authenticate", 'Basic realm="test"')
        else:
            body = b"through the proxy"
            self.send_response(200)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


def main():
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    print(server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
