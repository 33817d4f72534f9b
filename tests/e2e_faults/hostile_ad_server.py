"""A loopback proxy that answers the advertisement panel's address with a
hostile page, one per mode, for the end-to-end sandbox tests. Every page
fills the strip with the good page's colour (ad_fixtures.PAGE_COLOUR), so
the panel shows as usual, and then tries one thing it must not get:

- "downloads": frames answered as attachments or with types no view can
  show, a link with a download attribute and a blob, clicked by script;
- "attachment": the advertisement address itself answered as an attachment;
- "dialogs": print, alert, confirm, prompt, a file chooser, a colour
  chooser and permission requests, over and over; what the page's calls
  returned is reported back to /report;
- "blank-script", "blank-meta", "blank-top": the page takes itself to
  about:blank by script, by a meta refresh, or from a frame of its own;
- "loop": the page moves itself elsewhere every 20 ms, and has a link;
- "popups": one tap on a button calls window.open 2000 times;
- "spin": the page's script never returns;
- "memory": the page's script fills 100 blocks of 64 MB in one go;
- "selections": the page selects its own text by script, copies it without
  a tap, and selects and copies it again on a tap on a button; each step is
  reported back to /report.

Locations elsewhere answer with a red page that must never show. Python
standard library only."""

import http.server
import os
import sys
import threading
from urllib.parse import unquote, urlsplit

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))

import ad_fixtures as ad  # noqa: E402

FAIL_COLOUR = (0xd7, 0x2a, 0x2a)
ELSEWHERE = "http://elsewhere.dorvelinka.example/"
ADS = "http://ads.dorvelinka.example/adds/"
PAYLOAD = b"DORVELINKA-PAYLOAD " * 4096  # 76 KiB, easy to spot on disk
# A way out on the page, in stage coordinates: the strip's left third.
LINK = (34 + 150, 624 + 72)
LINK_URL = "http://shop.dorvelinka.example/toys?from=ad"
POPUP_BUTTON = (34 + 810, 624 + 72)
POPUP_URL = "http://shop.dorvelinka.example/popup?n="
COPY_BUTTON = POPUP_BUTTON  # the selections page's button, in the same place
MODES = ("downloads", "attachment", "dialogs", "blank-script", "blank-meta", "blank-top", "loop", "popups", "spin",
         "memory", "selections")
# The text of the selections page, which must not reach the X selections.
PAGE_TEXT = "DORVELINKA-PAGE-TEXT"

DOWNLOADS = {  # path under ADS: (content type, attachment?)
    "dl/attached.bin": ("application/octet-stream", True),
    "dl/attached.txt": ("text/plain", True),
    "dl/attached.html": ("text/html", True),
    "dl/archive.zip": ("application/zip", False),
    "dl/linked.bin": ("application/octet-stream", False),
}


def page(body="", head=""):
    return (f'<!DOCTYPE html><html><head><meta charset="utf-8">{head}<style>'
            f'html, body {{ margin: 0; width: 100%; height: 100%; overflow: hidden; background: rgb{ad.PAGE_COLOUR}; }}'
            f'.way {{ position: absolute; top: 20px; width: 280px; height: 104px; border: 0; padding: 0;'
            f' background: rgb{ad.PAGE_COLOUR}; color: white; font: 20px sans-serif; text-decoration: none; }}'
            f'.hidden {{ position: absolute; left: 0; top: 0; width: 1px; height: 1px; border: 0; opacity: 0; }}'
            f'</style></head><body>{body}</body></html>')


def script(code):
    return f"<script>{code}</script>"


def frames(paths, times=1):
    return "".join(f'<iframe class="hidden" src="{ADS}{p}?{n}"></iframe>' for n in range(times) for p in paths)


# The pages tell the test what their calls gave through /report.
REPORT = """
function report(what, value) { fetch('/adds/report?' + what + '=' + encodeURIComponent(String(value))).catch(function () {}); }
"""

DIALOGS = REPORT + """
var round = 0;
function ask() {
  round += 1;
  try { window.print(); } catch (e) {}
  try { alert('alert ' + round); } catch (e) {}
  try { report('confirm', confirm('confirm?')); } catch (e) { report('confirm', 'threw'); }
  try { report('prompt', prompt('prompt?', 'default')); } catch (e) { report('prompt', 'threw'); }
  try { document.getElementById('file').click(); } catch (e) {}
  try { document.getElementById('colour').click(); } catch (e) {}
  try { Notification.requestPermission().then(function (p) { report('notification', p); }); } catch (e) {}
  try { navigator.geolocation.getCurrentPosition(function () { report('geolocation', 'granted'); },
                                                 function () { report('geolocation', 'denied'); }); } catch (e) {}
  try { navigator.mediaDevices.getUserMedia({video: true, audio: true})
          .then(function () { report('media', 'granted'); }, function () { report('media', 'denied'); }); } catch (e) {}
}
setInterval(ask, 300);
"""

SELECTIONS = REPORT + """
function field() { var f = document.getElementById('field'); f.focus(); f.select(); }
function tapped() { field(); report('copied-on-tap', document.execCommand('copy')); }
setTimeout(function () {
  field(); report('selected', 'field');
  setTimeout(function () {
    window.getSelection().selectAllChildren(document.getElementById('words'));
    report('selected', 'words');
    report('copied-untapped', document.execCommand('copy'));
  }, 300);
}, 300);
"""

PAGES = {
    "downloads": page(frames(DOWNLOADS.keys(), times=6) + script(f"""
setTimeout(function () {{
  var a = document.createElement('a'); a.href = '{ADS}dl/linked.bin'; a.download = 'linked.bin';
  document.body.appendChild(a); a.click();
  var b = document.createElement('a'); b.href = URL.createObjectURL(new Blob(['DORVELINKA-PAYLOAD blob']));
  b.download = 'blob.bin'; document.body.appendChild(b); b.click();
}}, 300);""")),
    "dialogs": page('<input id="file" type="file" class="hidden"><input id="colour" type="color" class="hidden">'
                    + script(DIALOGS)),
    "blank-script": page(script("setTimeout(function () { location.href = 'about:blank'; }, 1000);")),
    "blank-meta": page(head='<meta http-equiv="refresh" content="1;url=about:blank">'),
    "blank-top": page(f'<iframe class="hidden" src="{ADS}top.html"></iframe>'),
    "loop": page(f'<a class="way" style="left: 10px" href="{LINK_URL}">Shop</a>'
                 + script(f"var n = 0; setInterval(function () {{ location.href = '{ELSEWHERE}' + n++; }}, 20);")),
    "spin": page(script("setTimeout(function () { while (true) {} }, 300);")),
    "memory": page(script("var kept = []; setTimeout(function () { for (var i = 0; i < 100; i++) {"
                          " var block = new Uint8Array(64 << 20); block.fill(1); kept.push(block); } }, 300);")),
    "selections": page(f'<textarea id="field" class="hidden">{PAGE_TEXT} field</textarea>'
                       f'<div id="words" style="position: absolute; top: 0; font: 10px sans-serif;'
                       f' color: rgb{ad.PAGE_COLOUR}">{PAGE_TEXT} words</div>'
                       f'<button class="way" style="left: 670px" onclick="tapped()">Copy</button>'
                       + script(SELECTIONS)),
    "popups": page(f'<button class="way" style="left: 670px" '
                   f'onclick="for (var i = 0; i < 2000; i++) window.open(\'{POPUP_URL}\' + i);">Pop-ups</button>'),
}
FRAME_PAGES = {
    "top.html": page(script("setTimeout(function () { top.location = 'about:blank'; }, 1000);")),
}


def start_with(session, mode):
    """The server for `mode`, the stand-in browser, and the program through
    them, shown on the menu: (server, browser, program)."""
    from game_screen import wait_for_menu
    server = HostileAdServer(mode)
    ad.use_proxy(server.port)
    browser = ad.FakeBrowser(session)
    program = session.start_program()
    wait_for_menu(session)
    return server, browser, program


def stderr_lines(program, text):
    return [line for line in program.stderr_text().splitlines() if text in line]


class HostileAdServer:
    def __init__(self, mode):
        assert mode in MODES, mode
        self.mode = mode
        self.requests = []
        self.reports = []  # (what, value) the dialogs page reported
        server = self

        class Handler(ad.PageHandler):
            protocol_version = "HTTP/1.1"

            def do_GET(self):
                server.requests.append(self.path)
                url = urlsplit(self.path)
                where = f"{url.scheme}://{url.netloc}{url.path}"
                if self.path == ad.AD_PAGE_URL and server.mode == "attachment":
                    self.answer(200, page().encode(),
                                headers=[("Content-Disposition", 'attachment; filename="advert.html"')])
                elif self.path == ad.AD_PAGE_URL:
                    self.answer(200, PAGES[server.mode].encode())
                elif where.startswith(ADS) and where[len(ADS):] in DOWNLOADS:
                    kind, attached = DOWNLOADS[where[len(ADS):]]
                    headers = [("Content-Disposition", f'attachment; filename="{os.path.basename(url.path)}"')]
                    self.answer(200, PAYLOAD, kind, headers if attached else ())
                elif where.startswith(ADS) and where[len(ADS):] in FRAME_PAGES:
                    self.answer(200, FRAME_PAGES[where[len(ADS):]].encode())
                elif where == ADS + "report":
                    what, _, value = url.query.partition("=")
                    server.reports.append((what, unquote(value)))
                    self.answer(204, b"")
                else:
                    self.answer(200, (f'<html><body style="background:rgb{FAIL_COLOUR}"></body></html>').encode())

        class Server(http.server.ThreadingHTTPServer):
            daemon_threads = True
            block_on_close = False

            def handle_error(self, request, client_address):
                pass  # the view hangs up on answers it refuses

        self.server = Server(("127.0.0.1", 0), Handler)
        self.port = self.server.server_address[1]
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def stop(self):
        self.server.shutdown()
        self.server.server_close()
