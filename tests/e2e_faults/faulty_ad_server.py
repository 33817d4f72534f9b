"""A loopback proxy that answers the advertisement panel's address badly,
one way per mode, for the end-to-end fault tests:

- "silent": takes the request and never answers;
- "404", "500": answers with that status and a page of its own;
- "cut": promises a whole page and closes the connection half-way;
- "redirect": sends the view elsewhere (302);
- "moves-away": serves a good advertisement page that moves itself
  elsewhere a second after loading.

Every page that must never reach the strip is red (FAIL_COLOUR); the good
page has the colour of tests/e2e's own (ad_fixtures.PAGE_COLOUR). Python
standard library only."""

import http.server
import os
import socket
import sys
import threading

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))

import ad_fixtures as ad  # noqa: E402

FAIL_COLOUR = (0xd7, 0x2a, 0x2a)
ELSEWHERE_URL = "http://elsewhere.dorvelinka.example/landing.html"
MODES = ("silent", "404", "500", "cut", "redirect", "moves-away")


def coloured_page(colour, script=""):
    return (f'<!DOCTYPE html><html><head><meta charset="utf-8"></head>'
            f'<body style="margin:0;width:100%;height:100%;background:rgb{colour}">{script}'
            f'<!-- {"filler " * 400} --></body></html>')  # long enough to be cut half-way


class FaultyAdServer:
    def __init__(self, mode):
        assert mode in MODES, mode
        self.mode = mode
        self.requests = []
        self.release = threading.Event()  # lets a silent answer go at the end
        server = self

        class Handler(ad.PageHandler):
            protocol_version = "HTTP/1.1"

            def do_GET(self):
                server.requests.append(self.path)
                if self.path == ELSEWHERE_URL:
                    self.answer(200, coloured_page(FAIL_COLOUR).encode())
                elif self.path != ad.AD_PAGE_URL:
                    self.answer(404, b"not here")
                elif server.mode == "silent":
                    server.release.wait()
                    self.close_connection = True
                elif server.mode in ("404", "500"):
                    self.answer(int(server.mode), coloured_page(FAIL_COLOUR).encode())
                elif server.mode == "cut":
                    body = coloured_page(FAIL_COLOUR).encode()
                    self.send_response(200)
                    self.send_header("Content-Type", "text/html; charset=utf-8")
                    self.send_header("Content-Length", str(len(body)))
                    self.end_headers()
                    self.wfile.write(body[:len(body) // 2])
                    self.wfile.flush()
                    self.connection.shutdown(socket.SHUT_RDWR)
                    self.close_connection = True
                elif server.mode == "redirect":
                    self.answer(302, b"", headers=[("Location", ELSEWHERE_URL)])
                else:  # moves-away
                    script = f'<script>setTimeout(function () {{ location.href = "{ELSEWHERE_URL}"; }}, 1000);</script>'
                    self.answer(200, coloured_page(ad.PAGE_COLOUR, script).encode())

        class Server(http.server.ThreadingHTTPServer):
            daemon_threads = True
            block_on_close = False

        self.server = Server(("127.0.0.1", 0), Handler)
        self.port = self.server.server_address[1]
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def stop(self):
        self.release.set()
        self.server.shutdown()
        self.server.server_close()
