#!/usr/bin/python3
"""Serves the browser build on 127.0.0.1: `serve.py SITE [--port N] [--date MODE]`.

Any static web server hosts the game; this one adds nothing the game needs beyond the right types.
For tests, --date chooses the Date header the page's time source reads: "real" (the server's clock),
"missing", "garbage", or an HTTP date of one's own ("Tue, 05 Jan 2027 09:00:00 GMT").
"""
import argparse
import functools
import http.server
import sys
import threading


class Handler(http.server.SimpleHTTPRequestHandler):
    date_mode = "real"
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript", ".data": "application/octet-stream",
                      ".svg": "image/svg+xml"}

    def send_response(self, code, message=None):
        # As the base class does, with the Date header of the chosen mode.
        self.log_request(code)
        self.send_response_only(code, message)
        self.send_header("Server", "lumoria-serve")
        mode = self.date_mode
        if mode == "real":
            self.send_header("Date", self.date_time_string())
        elif mode == "garbage":
            self.send_header("Date", "the day after yesterday")
        elif mode != "missing":
            self.send_header("Date", mode)

    def end_headers(self):
        # The page and program change with every build: a browser checks again rather than guessing.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, fmt, *args):
        if self.server_quiet:
            return
        super().log_message(fmt, *args)

    server_quiet = False


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        # A browser that goes away in the middle of a download is no fault of the server's.
        if isinstance(sys.exc_info()[1], (ConnectionError, BrokenPipeError)):
            return
        super().handle_error(request, client_address)


def make_server(site, port=0, date_mode="real", quiet=False):
    handler = type("SiteHandler", (Handler,), {"date_mode": date_mode, "server_quiet": quiet})
    server = Server(("127.0.0.1", port), functools.partial(handler, directory=site))
    return server


def start_in_thread(site, date_mode="real"):
    server = make_server(site, 0, date_mode, quiet=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("site")
    ap.add_argument("--port", type=int, default=8080)
    ap.add_argument("--date", default="real")
    args = ap.parse_args()
    server = make_server(args.site, args.port, args.date)
    host, port = server.server_address[:2]
    print("web: serving %s at http://%s:%d/ (Ctrl+C stops)" % (args.site, host, port), file=sys.stderr,
          flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
