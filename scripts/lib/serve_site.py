# Serves a site folder on this machine only, as scripts/web does: each file with its type and
# the nosniff header, its gzip copy (FILE.gz beside it) to a browser that accepts gzip, the
# files asked for under a build's name cached for a year, everything else checked again on each
# use. A bad path is answered 400 and a missing file 404, and a client gets a bounded time to
# send its request, so that clients that never finish hold no thread for long.
#   python3 serve_site.py PORT DIR   (PORT 0: a free port, which the line it prints names)
import contextlib
import email.utils
import errno
import functools
import http.server
import io
import os
import re
import sys
import time
import urllib.parse

# How long a client may take to send the head of its request, from when it connects: a
# browser sends it at once.
HEAD_SECONDS = 10
# How long one send to a client may block: a client that stops reading is let go.
SEND_SECONDS = 30
# What a page asks for under its build's name (16 hex digits after "?") never changes.
BUILD_QUERY = re.compile(r"[0-9a-f]{16}")
TYPES = {
    ".html": "text/html; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".webmanifest": "application/manifest+json",
    ".png": "image/png",
    ".gz": "application/gzip",
}


class Head(io.RawIOBase):
    """A connection's incoming bytes, each read bounded by the time left until `deadline`."""

    def __init__(self, sock):
        super().__init__()
        self.sock = sock
        self.deadline = None

    def readable(self):
        return True

    def readinto(self, buffer):
        if self.deadline is not None:
            left = self.deadline - time.monotonic()
            if left <= 0:
                raise TimeoutError("the request took too long to arrive")
            self.sock.settimeout(left)
        return self.sock.recv_into(buffer)


def accepts_gzip(header):
    """Whether an Accept-Encoding header allows gzip: named, or by *, with a weight above 0."""
    weights = {}
    for part in header.split(","):
        name, _, params = part.partition(";")
        weight = re.search(r"q=([01](?:\.\d{0,3})?)", params)
        weights[name.strip().lower()] = float(weight.group(1)) if weight else 1.0
    return weights.get("gzip", weights.get("*", 0)) > 0


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    timeout = SEND_SECONDS

    def setup(self):
        super().setup()
        self.head = Head(self.connection)
        self.rfile = io.BufferedReader(self.head)

    def handle_one_request(self):
        self.head.deadline = time.monotonic() + HEAD_SECONDS
        super().handle_one_request()

    # Once the head is read, only each send of the answer is bounded.
    def parse_request(self):
        understood = super().parse_request()
        self.head.deadline = None
        self.connection.settimeout(SEND_SECONDS)
        return understood

    def end_headers(self):
        self.send_header("X-Content-Type-Options", "nosniff")
        super().end_headers()

    def send_head(self):
        url = urllib.parse.urlsplit(self.path)
        path = self.translate_path(self.path)
        try:
            if "\0" in path:
                raise ValueError("a NUL in the path")
            if os.path.isdir(path):
                if not url.path.endswith("/"):
                    self.send_response(301)
                    self.send_header("Location", url._replace(path=url.path + "/").geturl())
                    self.send_header("Content-Length", "0")
                    self.end_headers()
                    return None
                path = os.path.join(path, "index.html")
            has_copy = os.path.isfile(path + ".gz")
            gzipped = has_copy and accepts_gzip(self.headers.get("Accept-Encoding", ""))
            sent = open(path + ".gz" if gzipped else path, "rb")
        except ValueError:
            self.send_error(400, "Bad path")
            return None
        except OSError:
            self.send_error(404, "File not found")
            return None
        with contextlib.ExitStack() as on_error:
            on_error.callback(sent.close)
            status = os.fstat(sent.fileno())
            modified = email.utils.formatdate(status.st_mtime, usegmt=True)
            unchanged = self.headers.get("If-Modified-Since") == modified
            self.send_response(304 if unchanged else 200)
            if not unchanged:
                self.send_header("Content-Type", TYPES.get(os.path.splitext(path)[1],
                                                           "application/octet-stream"))
                self.send_header("Content-Length", str(status.st_size))
                if gzipped:
                    self.send_header("Content-Encoding", "gzip")
            # Caches on the way keep the two forms of a file apart.
            if has_copy:
                self.send_header("Vary", "Accept-Encoding")
            self.send_header("Last-Modified", modified)
            if BUILD_QUERY.fullmatch(url.query):
                self.send_header("Cache-Control", "public, max-age=31536000, immutable")
            else:
                self.send_header("Cache-Control", "no-cache")
            self.end_headers()
            if unchanged:
                return None
            on_error.pop_all()
        return sent


class SiteServer(http.server.ThreadingHTTPServer):
    # A page opens a few connections at once, and a tab or two more: socketserver's queue of 5
    # would have the system drop some and the browser wait to try them again.
    request_queue_size = 128

    # A client that drops its connection, or takes too long, costs a line, not a traceback.
    def handle_error(self, request, client_address):
        print(f"{client_address[0]}: {sys.exc_info()[1]}", file=sys.stderr, flush=True)


def main():
    port, site = int(sys.argv[1]), sys.argv[2]
    handler = functools.partial(SiteHandler, directory=site)
    try:
        server = SiteServer(("127.0.0.1", port), handler)
    except OSError as e:
        if e.errno != errno.EADDRINUSE:
            sys.exit(f"cannot serve on port {port}: {e.strerror}")
        sys.exit(f"port {port} is in use on this machine: stop what serves there, or give another "
                 "port: scripts/web PORT")
    port = server.server_address[1]
    print(f"Pomalune is at http://localhost:{port}/ (Ctrl+C stops the server)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


main()
