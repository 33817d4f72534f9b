"""What the advertisement panel meets outside the program, for end-to-end
tests: a loopback HTTP proxy that serves an advertisement page of our own
for the panel's address, and a fake system browser registered through a
.desktop file and mimeapps.list that writes each URL it is given to a file.
Python standard library only."""

import http.server
import os
import socket
import threading
import time

# The address the panel loads (adpanel/ad_panel_constants.hpp).
AD_PAGE_URL = "http://ads.dorvelinka.example/adds/dorvelinka_adds_ipad.html"

# The strip on the stage (movie/layout.hpp), and the close button's box above
# its right end.
STRIP = (34, 624, 960, 144)
CLOSE_BUTTON = (809.7, 582, 183.95, 40)
CLOSE_MIDDLE = (901, 602)
CLOSE_FILL_POINTS = ((816, 588), (986, 616))  # inside the black box, clear of the lettering

# The page fills the strip with one colour, found nowhere in the game.
PAGE_COLOUR = (0x2a, 0x5b, 0xd7)
# Where the page's three ways out lie, in stage coordinates.
LINK = (34 + 150, 624 + 72)
BLANK_LINK = (34 + 480, 624 + 72)
OPEN_BUTTON = (34 + 810, 624 + 72)
LINK_URL = "http://shop.dorvelinka.example/toys?from=ad"
BLANK_URL = "https://shop.dorvelinka.example/new-window"
OPEN_URL = "http://shop.dorvelinka.example/popup#offer"
# A frame of the page's own, which moves itself once loaded: neither load
# is a location change of the web view.
FRAME_URL = "http://ads.dorvelinka.example/adds/frame.html"
FRAME_NEXT_URL = "http://ads.dorvelinka.example/adds/frame-next.html"
FRAME_PAGES = {
    FRAME_URL: f"""<html><body style="margin:0;background:rgb{PAGE_COLOUR}">
<script>setTimeout(function () {{ location.href = "{FRAME_NEXT_URL}"; }}, 200);</script></body></html>""",
    FRAME_NEXT_URL: f"""<html><body style="margin:0;background:rgb{PAGE_COLOUR}"></body></html>""",
}

AD_PAGE = f"""<!DOCTYPE html>
<html><head><meta charset="utf-8"><style>
  html, body {{ margin: 0; width: 100%; height: 100%; overflow: hidden;
               background: rgb{PAGE_COLOUR}; }}
  .way {{ position: absolute; top: 20px; width: 280px; height: 104px; display: block;
          border: 0; padding: 0; margin: 0; background: rgb{PAGE_COLOUR};
          font: 20px sans-serif; color: white; text-decoration: none; }}
</style></head><body>
  <a class="way" style="left: 10px" href="{LINK_URL}">Shop</a>
  <a class="way" style="left: 340px" href="{BLANK_URL}" target="_blank">New window</a>
  <button class="way" style="left: 670px" onclick="window.open('{OPEN_URL}')">Pop-up</button>
  <iframe src="{FRAME_URL}" style="position: absolute; left: 300px; top: 124px; width: 20px;
          height: 10px; border: 0"></iframe>
</body></html>
"""


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class PageHandler(http.server.BaseHTTPRequestHandler):
    """A quiet request handler with one way to answer: a status, a body
    (HTML unless told), and any further headers."""

    def answer(self, status, body, content_type="text/html; charset=utf-8", headers=()):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        for name, value in headers:
            self.send_header(name, value)
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


class AdProxy:
    """A proxy in name only: it answers the panel's address with our page
    (after `delay` seconds, with `status`), the page's frames with theirs,
    and every other request with 404, and keeps a list of what was asked."""

    def __init__(self, delay=0.0, status=200):
        self.requests = []
        self.delay = delay
        self.status = status
        proxy = self

        class Handler(PageHandler):
            def do_GET(self):
                proxy.requests.append(self.path)
                if self.path == AD_PAGE_URL:
                    time.sleep(proxy.delay)
                    body, status = AD_PAGE.encode(), proxy.status
                elif self.path in FRAME_PAGES:
                    body, status = FRAME_PAGES[self.path].encode(), 200
                else:
                    body, status = b"not here", 404
                self.answer(status, body)

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.port = self.server.server_address[1]
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def stop(self):
        self.server.shutdown()
        self.server.server_close()


def use_proxy(port):
    """The program (started after this) reaches the web through the proxy
    on `port`, and loopback directly."""
    url = f"http://127.0.0.1:{port}"
    for name in ("http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY"):
        os.environ[name] = url
    os.environ["no_proxy"] = os.environ["NO_PROXY"] = "127.0.0.1,localhost"


class FakeBrowser:
    """The default handler of http and https links for programs started
    after this (in the session's data directory and a config directory of
    its own): it appends each URL it gets to a file."""

    def __init__(self, session):
        self.log = os.path.join(session.dir, "browser-opened.txt")
        script = os.path.join(session.dir, "fake-browser")
        with open(script, "w") as f:
            f.write(f'#!/bin/sh\nprintf "%s\\n" "$1" >> "{self.log}"\n')
        os.chmod(script, 0o755)
        apps = os.path.join(session.data_home, "applications")
        os.makedirs(apps, exist_ok=True)
        with open(os.path.join(apps, "fake-browser.desktop"), "w") as f:
            f.write("[Desktop Entry]\nType=Application\nName=Fake browser\n"
                    f"Exec={script} %u\n"
                    "MimeType=x-scheme-handler/http;x-scheme-handler/https;text/html;\n")
        config = os.path.join(session.dir, "config")
        os.makedirs(config, exist_ok=True)
        with open(os.path.join(config, "mimeapps.list"), "w") as f:
            f.write("[Default Applications]\n"
                    "x-scheme-handler/http=fake-browser.desktop\n"
                    "x-scheme-handler/https=fake-browser.desktop\n")
        os.environ["XDG_CONFIG_HOME"] = config

    def opened(self):
        if not os.path.exists(self.log):
            return []
        with open(self.log) as f:
            return f.read().splitlines()
