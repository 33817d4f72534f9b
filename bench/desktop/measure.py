#!/usr/bin/python3
"""Start-up time, idle CPU and peak memory of the desktop program beside a
bare GTK window, on the X display in $DISPLAY. Prints a Markdown table.

Start-up: from starting the process to the first look at the screen that
shows its first complete frame (for the game: the main menu's backdrop and
New game button; for the bare window: its colour), looked at through
XGetImage every millisecond. Idle CPU: user + system time of all threads
over 10 s of rest, one second after that frame. Wake-ups: context switches
of all threads over the same 10 s. Peak memory: VmHWM at the end. Each
figure is given for the program's own process and, after a slash, for it
together with the processes it started (WebKit's web and network
processes behind the advertisement panel's web view).
"""

import ctypes
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

REST_SECONDS = 10
RUNS = 5


class Screen:
    def __init__(self):
        x = ctypes.CDLL("libX11.so.6")
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XGetImage.restype = ctypes.c_void_p
        x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        x.XGetPixel.restype = ctypes.c_ulong
        x.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
        x.XDestroyImage.argtypes = [ctypes.c_void_p]
        self.x = x
        self.dpy = x.XOpenDisplay(None)
        if not self.dpy:
            sys.exit("measure: cannot open the display")
        self.root = x.XDefaultRootWindow(self.dpy)

    def pixel(self, px, py):
        img = self.x.XGetImage(self.dpy, self.root, px, py, 1, 1, 0xFFFFFFFF, 2)
        value = self.x.XGetPixel(img, 0, 0) & 0xFFFFFF
        self.x.XDestroyImage(img)
        return value


def process_ticks(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime + stime, all threads


def context_switches(pid):
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/status") as f:
                for line in f:
                    if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                        total += int(line.split()[1])
        except FileNotFoundError:
            pass
    return total


def status_kib(pid, key):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(key + ":"):
                return int(line.split()[1])
    return 0


def process_tree(pid):
    """`pid` and all its descendants."""
    parents = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as f:
                    parents[int(entry)] = int(f.read().rsplit(")", 1)[1].split()[1])
            except (FileNotFoundError, ProcessLookupError):
                pass
    tree, frontier = [pid], [pid]
    while frontier:
        children = [p for p, parent in parents.items() if parent in frontier]
        tree += children
        frontier = children
    return tree


def tree_sum(pids, figure):
    total = 0
    for p in pids:
        try:
            total += figure(p)
        except (FileNotFoundError, ProcessLookupError):
            pass
    return total


def run_once(screen, command, env, ready, rest):
    # The last run's window may linger on the screen for a moment after its
    # process has gone.
    def showing():
        return all(screen.pixel(x, y) == colour for x, y, colour in ready)
    deadline = time.monotonic() + 5
    while showing():
        if time.monotonic() > deadline:
            sys.exit("measure: the screen still shows the last run's window")
        time.sleep(0.01)
    started = time.monotonic()
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    deadline = started + 20
    while not showing():
        if time.monotonic() > deadline or process.poll() is not None:
            process.kill()
            sys.exit(f"measure: {command[0]} never showed its first frame")
        time.sleep(0.001)
    startup = time.monotonic() - started
    result = {"startup": startup}
    if rest:
        time.sleep(1)
        hz = os.sysconf("SC_CLK_TCK")
        tree = process_tree(process.pid)
        own = (process_ticks(process.pid), context_switches(process.pid))
        whole = (tree_sum(tree, process_ticks), tree_sum(tree, context_switches))
        time.sleep(REST_SECONDS)
        result["cpu"] = ((process_ticks(process.pid) - own[0]) / hz / REST_SECONDS * 100,
                         (tree_sum(tree, process_ticks) - whole[0]) / hz / REST_SECONDS * 100)
        result["wakeups"] = ((context_switches(process.pid) - own[1]) / REST_SECONDS,
                             (tree_sum(tree, context_switches) - whole[1]) / REST_SECONDS)
        result["threads"] = len(os.listdir(f"/proc/{process.pid}/task"))
        result["processes"] = len(tree)
    tree = process_tree(process.pid)
    result["peak"] = (status_kib(process.pid, "VmHWM") / 1024,
                      tree_sum(tree, lambda p: status_kib(p, "VmHWM")) / 1024)
    process.send_signal(signal.SIGTERM)
    process.wait(10)
    return result


def main():
    game, bare = sys.argv[1], sys.argv[2]
    screen = Screen()
    data = tempfile.mkdtemp(prefix="dorvelinka-bench-")
    base = dict(os.environ, NO_AT_BRIDGE="1", GDK_BACKEND="x11")
    game_env = dict(base, XDG_DATA_HOME=data)
    # The menu is up once its backdrop and the New game button's fill show.
    menu = [(500, 220, 0xFFFFCD), (95, 308, 0xFEFFC2)]
    configs = [
        ("bare GTK window (the floor)", [bare], base, [(512, 384, 0x3366CC)]),
        ("dorvelinka, no sound device", [game], dict(game_env, SDL_AUDIODRIVER="none"), menu),
        ("dorvelinka, with a sound device (SDL disk driver, real-time pace)", [game],
         dict(game_env, SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE="/dev/null"), menu),
    ]
    print(f"| program | start-up to first frame (median of {RUNS}) | idle CPU over {REST_SECONDS} s | "
          "wake-ups/s | processes, threads of the first | peak memory (VmHWM) |")
    print("|---|---|---|---|---|---|")
    for label, command, env, ready in configs:
        startups = []
        for _ in range(RUNS - 1):
            shutil.rmtree(data, ignore_errors=True)
            os.makedirs(data)
            startups.append(run_once(screen, command, env, ready, rest=False)["startup"])
        shutil.rmtree(data, ignore_errors=True)
        os.makedirs(data)
        last = run_once(screen, command, env, ready, rest=True)
        startups.append(last["startup"])
        print(f"| {label} | {statistics.median(startups) * 1000:.0f} ms "
              f"(runs: {', '.join(f'{s * 1000:.0f}' for s in startups)}) | "
              f"{last['cpu'][0]:.2f} % / {last['cpu'][1]:.2f} % | "
              f"{last['wakeups'][0]:.0f} / {last['wakeups'][1]:.0f} | {last['processes']}, {last['threads']} | "
              f"{last['peak'][0]:.0f} MiB / {last['peak'][1]:.0f} MiB |", flush=True)
    shutil.rmtree(data, ignore_errors=True)


if __name__ == "__main__":
    main()
