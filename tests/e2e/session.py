"""A real session of the desktop program for end-to-end tests.

Starts its own Xvfb on a free display, runs build/dorvelinka there with a
fresh data directory and SDL's disk audio driver (the sound card's output
goes to a file), reads the screen with XGetImage through ctypes (a few
milliseconds per look, fast enough to time animations) and moves and clicks
the real pointer with xdotool. Python standard library only.
"""

import ctypes
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from program_constants import DATA_DIR_NAME, STORE_FILE

STAGE_W, STAGE_H = 1024, 768


def log(*args):
    print(f"[{time.strftime('%H:%M:%S')}]", *args, flush=True)


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def wait_until(predicate, timeout, what, interval=0.005):
    """Polls `predicate` until it returns a true value, which is returned."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure(f"timed out after {timeout:.1f} s waiting for {what}")
        time.sleep(interval)


# --- X server --------------------------------------------------------------

class Xvfb:
    def __init__(self, width=1280, height=1024):
        read_fd, write_fd = os.pipe()
        self.process = subprocess.Popen(
            # -br: a black root, painted again where a window goes, so a closed
            # window never lingers on the screen for the next run to see.
            ["Xvfb", "-displayfd", str(write_fd), "-br", "-screen", "0", f"{width}x{height}x24",
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        number = b""
        with os.fdopen(read_fd, "rb") as r:
            while not number.endswith(b"\n"):
                chunk = r.read(1)
                if not chunk:
                    break
                number += chunk
        check(number.strip(), "Xvfb did not start")
        self.display = ":" + number.decode().strip()

    def stop(self):
        self.process.terminate()
        try:
            self.process.wait(5)
        except subprocess.TimeoutExpired:
            self.process.kill()


class _XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int),
                ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


class Image:
    """A grabbed rectangle of the screen; pixels as (r, g, b)."""

    def __init__(self, x, y, width, height, data, stride):
        self.x, self.y, self.width, self.height = x, y, width, height
        self.data, self.stride = data, stride

    def pixel(self, x, y):
        """Screen coordinates."""
        i = (y - self.y) * self.stride + (x - self.x) * 4
        b, g, r = self.data[i], self.data[i + 1], self.data[i + 2]
        return (r, g, b)

    def rows(self, x, y, w, h):
        """The raw bytes of each row of a rectangle (screen coordinates)."""
        start = (x - self.x) * 4
        return [self.data[(py - self.y) * self.stride + start:(py - self.y) * self.stride + start + 4 * w]
                for py in range(y, y + h)]

    def region(self, x, y, w, h, step=1):
        return tuple(self.pixel(px, py) for py in range(y, y + h, step) for px in range(x, x + w, step))


class Screen:
    ZPIXMAP = 2

    def __init__(self, display):
        self.xlib = ctypes.CDLL("libX11.so.6")
        self.xlib.XOpenDisplay.restype = ctypes.c_void_p
        self.xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.xlib.XDefaultRootWindow.restype = ctypes.c_ulong
        self.xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.xlib.XGetImage.restype = ctypes.POINTER(_XImage)
        self.xlib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                        ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.xlib.XDestroyImage.argtypes = [ctypes.POINTER(_XImage)]
        self.xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.dpy = self.xlib.XOpenDisplay(display.encode())
        check(self.dpy, f"cannot open display {display}")
        self.root = self.xlib.XDefaultRootWindow(self.dpy)

    def grab(self, x, y, w, h):
        img = self.xlib.XGetImage(self.dpy, self.root, x, y, w, h, 0xFFFFFFFF, self.ZPIXMAP)
        check(img, "XGetImage failed")
        xi = img.contents
        check(xi.bits_per_pixel == 32, "expected a 32-bit screen")
        data = bytearray(ctypes.string_at(xi.data, xi.bytes_per_line * xi.height))
        # The fourth byte of a pixel is padding; drawing leaves it 0 or 255.
        data[3::4] = bytes(len(data) // 4)
        stride = xi.bytes_per_line
        self.xlib.XDestroyImage(img)
        return Image(x, y, w, h, data, stride)

    def close(self):
        self.xlib.XCloseDisplay(self.dpy)


def colour_distance(a, b):
    return max(abs(a[0] - b[0]), abs(a[1] - b[1]), abs(a[2] - b[2]))


def hex_colour(text):
    text = text.lstrip("#")
    return (int(text[0:2], 16), int(text[2:4], 16), int(text[4:6], 16))


# --- the program -------------------------------------------------------------

def program_path():
    path = os.environ.get("DORVELINKA")
    if not path:
        here = os.path.dirname(os.path.abspath(__file__))
        path = os.path.join(here, "..", "..", "build", "dorvelinka")
    check(os.access(path, os.X_OK), f"no program at {path}")
    return path


class Program:
    """One run of build/dorvelinka on the test's X server and data directory."""

    def __init__(self, session, audio_file, path=None):
        self.session = session
        env = dict(os.environ)
        env.update({
            "DISPLAY": session.xvfb.display,
            "XDG_DATA_HOME": session.data_home,
            "HOME": session.home,
            "SDL_AUDIODRIVER": "disk",
            "SDL_DISKAUDIOFILE": audio_file,
            "GDK_BACKEND": "x11",
            "NO_AT_BRIDGE": "1",
        })
        env.pop("WAYLAND_DISPLAY", None)
        self.audio_file = audio_file
        self.stderr_path = os.path.join(session.dir, f"stderr-{len(session.runs)}.txt")
        self.stderr = open(self.stderr_path, "w")
        self.started = time.monotonic()
        self.process = subprocess.Popen([path or program_path()], env=env, stdout=self.stderr,
                                        stderr=subprocess.STDOUT)
        session.runs.append(self)
        self.window = self._find_window()
        self.x, self.y, self.width, self.height = self.geometry()

    def _find_window(self):
        # Our own polling rather than xdotool's --sync: a search fails outright
        # when another window (the web view's) comes or goes during it.
        def search():
            check(self.alive(), f"the program ended with status {self.process.returncode} at start-up")
            out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Дорвелинка$"],
                                 env=self.session.xenv, capture_output=True, text=True, timeout=10)
            return out.stdout.split()[0] if out.returncode == 0 and out.stdout.split() else None
        return wait_until(search, 20, "the window titled Дорвелинка", interval=0.05)

    def geometry(self):
        out = subprocess.run(["xdotool", "getwindowgeometry", "--shell", self.window],
                             env=self.session.xenv, capture_output=True, text=True, check=True).stdout
        values = dict(line.split("=", 1) for line in out.split())
        return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])

    def alive(self):
        return self.process.poll() is None

    def stop(self):
        """SIGTERM, as a session manager would; the program must end cleanly."""
        self.process.send_signal(signal.SIGTERM)
        try:
            code = self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            raise Failure("the program did not end within 10 s of SIGTERM")
        self.stderr.close()
        return code

    def stderr_text(self):
        if not self.stderr.closed:
            self.stderr.flush()
        with open(self.stderr_path) as f:
            return f.read()


class Session:
    """Xvfb, a temporary home and data directory, and runs of the program."""

    def __init__(self, name):
        self.name = name
        self.dir = tempfile.mkdtemp(prefix=f"dorvelinka-e2e-{name}-")
        self.home = os.path.join(self.dir, "home")
        self.data_home = os.path.join(self.dir, "data")
        os.makedirs(self.home)
        os.makedirs(self.data_home)
        self.xvfb = Xvfb()
        self.xenv = dict(os.environ, DISPLAY=self.xvfb.display)
        self.screen = Screen(self.xvfb.display)
        self.runs = []
        self.program = None

    # -- the program
    def start_program(self, path=None):
        """Runs build/dorvelinka, or the program at `path`."""
        audio = os.path.join(self.dir, f"audio-{len(self.runs)}.raw")
        self.program = Program(self, audio, path)
        return self.program

    def store_path(self):
        return os.path.join(self.data_home, DATA_DIR_NAME, STORE_FILE)

    def store(self):
        with open(self.store_path()) as f:
            return json.load(f)

    # -- coordinates: the window's client area shows the stage 1:1 while it
    # keeps its starting size of 1024 x 768
    def to_screen(self, sx, sy):
        p = self.program
        scale = min(p.width / STAGE_W, p.height / STAGE_H)
        ox = (p.width - STAGE_W * scale) / 2
        oy = (p.height - STAGE_H * scale) / 2
        return int(round(p.x + ox + sx * scale)), int(round(p.y + oy + sy * scale))

    def grab_stage(self, sx, sy, w, h):
        """A stage rectangle at 1:1 (window at its starting size)."""
        x, y = self.to_screen(sx, sy)
        return self.screen.grab(x, y, w, h)

    def stage_pixel(self, sx, sy):
        x, y = self.to_screen(sx, sy)
        return self.screen.grab(x, y, 1, 1).pixel(x, y)

    # -- the pointer
    def xdotool(self, *args):
        subprocess.run(["xdotool", *map(str, args)], env=self.xenv, check=True, timeout=10)

    def move_to(self, sx, sy):
        x, y = self.to_screen(sx, sy)
        self.xdotool("mousemove", x, y)

    def click_at(self, sx, sy):
        self.start_click(sx, sy).wait(10)

    def start_click(self, sx, sy):
        """Starts a click and returns at once: xdotool lingers for a good
        100 ms after the click, and the test keeps watching meanwhile."""
        x, y = self.to_screen(sx, sy)
        # The X server handles the move before the click; no waiting needed
        # (and --sync would wait forever when the pointer is there already).
        return subprocess.Popen(["xdotool", "mousemove", str(x), str(y), "click", "1"], env=self.xenv)

    def screenshot(self, name):
        """A full-screen PNG kept with the session's files, for people."""
        path = os.path.join(self.dir, f"{name}.png")
        subprocess.run(["import", "-window", "root", path], env=self.xenv, check=False, timeout=20)
        return path

    def close(self, keep):
        for run_ in self.runs:
            if run_.alive():
                run_.process.kill()
                run_.process.wait()
        self.screen.close()
        self.xvfb.stop()
        if keep:
            log(f"session files kept in {self.dir}")
        else:
            shutil.rmtree(self.dir, ignore_errors=True)


def run(name, scenario):
    """Runs `scenario(session)`; exit status 0 when it passes."""
    session = Session(name)
    ok = False
    try:
        scenario(session)
        ok = True
    except Exception as e:
        log(f"FAILED: {e}" if isinstance(e, Failure) else f"FAILED: {e!r}")
        try:
            log("screenshot:", session.screenshot("failure"))
        except Exception:  # the screenshot is a courtesy only
            pass
        for run_ in session.runs:
            text = run_.stderr_text()
            if text:
                log(f"program stderr ({run_.stderr_path}):\n{text}")
    finally:
        session.close(keep=not ok or bool(os.environ.get("DORVELINKA_E2E_KEEP")))
    if ok:
        log(f"{name}: passed")
    sys.exit(0 if ok else 1)
