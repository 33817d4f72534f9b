#!/usr/bin/python3
"""Start-up time, idle CPU and peak memory of the desktop program beside its
two floors, a bare GTK window and the same window with a WebKit view, on
the X display in $DISPLAY. Prints a Markdown table of the figures and one
of the program's ratios to its floors.

Start-up: from starting the process to the first look at the screen that
shows the first picture (for the game: the stage, white splash or yellow
backdrop; for the floors: their colour) and then the menu (the main menu's
backdrop and New game button), looked at through XGetImage every
millisecond. The programs take turns, run after run, so that a machine
that gets busier weighs on all of them alike. Idle CPU: user + system time
of all threads over 10 s of rest, five seconds after the menu (after the
deferred web view has started). Wake-ups: context switches of the threads
over the same 10 s (of threads that ended meanwhile, none are counted). Peak memory: VmHWM at the end. Each figure is given for
the program's own process and, after a slash, for it together with the
processes it started (WebKit's web and network processes).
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
# From the finished start to the rest measured: the program starts WebKit
# after its menu, and WebKit takes a few seconds to settle on a busy machine.
SETTLE_SECONDS = 5
RUNS = 5
# The pointer's rhythm and how long it is watched, for the highlight figure.
HOVER_EVERY = 0.020
HOVER_SECONDS = 2.0
# Screen points of the menu (the window sits at the screen's corner at 1:1).
NEW_GAME = (249, 348)
NEW_GAME_FILL = (95, 308)
AWAY = (500, 480)
FILL_NORMAL, FILL_LIT = 0xFEFFC2, 0xFFFF95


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
        self.xtst = ctypes.CDLL("libXtst.so.6")
        self.xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                                    ctypes.c_ulong]
        x.XFlush.argtypes = [ctypes.c_void_p]

    def move(self, px, py):
        self.xtst.XTestFakeMotionEvent(self.dpy, -1, px, py, 0)
        self.x.XFlush(self.dpy)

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
    """Context switches of each thread of `pid`, by (pid, thread id)."""
    counts = {}
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/status") as f:
                counts[(pid, task)] = sum(int(line.split()[1]) for line in f
                                          if line.startswith(("voluntary_ctxt_switches",
                                                              "nonvoluntary_ctxt_switches")))
        except FileNotFoundError:
            pass
    return counts


def switches_between(before, after):
    """Wake-ups between two looks: threads that ended in between take their
    count with them, so only the threads seen at the end are counted (new
    ones from zero)."""
    return sum(n - before.get(key, 0) for key, n in after.items())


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


def tree_switches(pids):
    counts = {}
    for p in pids:
        try:
            counts.update(context_switches(p))
        except (FileNotFoundError, ProcessLookupError):
            pass
    return counts


def tree_sum(pids, figure):
    total = 0
    for p in pids:
        try:
            total += figure(p)
        except (FileNotFoundError, ProcessLookupError):
            pass
    return total


def worst_highlight_wait(screen, seconds):
    """Moves the pointer on and off New game every HOVER_EVERY s for
    `seconds`; returns the longest wait from a move to the screen showing
    the button's answer (lit on it, plain off it)."""
    worst = 0.0
    end = time.monotonic() + seconds
    on = screen.pixel(*NEW_GAME_FILL) != FILL_LIT
    while time.monotonic() < end:
        moved = time.monotonic()
        screen.move(*(NEW_GAME if on else AWAY))
        want = FILL_LIT if on else FILL_NORMAL
        while screen.pixel(*NEW_GAME_FILL) != want:
            if time.monotonic() - moved > 5:
                sys.exit("measure: the menu did not answer the pointer within 5 s")
            time.sleep(0.0005)
        worst = max(worst, time.monotonic() - moved)
        on = not on
        time.sleep(max(0.0, moved + HOVER_EVERY - time.monotonic()))
    return worst


def run_once(screen, command, env, first, ready, rest, hover):
    """`first` and `ready`: lists of (x, y, colours) that the first picture
    and the finished start show."""
    def showing(looks):
        return all(screen.pixel(x, y) in colours for x, y, colours in looks)
    # The last run's window may linger on the screen for a moment after its
    # process has gone.
    deadline = time.monotonic() + 5
    while showing(first) or showing(ready):
        if time.monotonic() > deadline:
            sys.exit("measure: the screen still shows the last run's window")
        time.sleep(0.01)
    started = time.monotonic()
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    deadline = started + 20
    result = {}
    for key, looks in (("first", first), ("startup", ready)):
        while not showing(looks):
            if time.monotonic() > deadline or process.poll() is not None:
                process.kill()
                sys.exit(f"measure: {command[0]} never showed its {key} picture")
            time.sleep(0.001)
        result[key] = time.monotonic() - started
    if hover:
        result["hover_start"] = worst_highlight_wait(screen, HOVER_SECONDS)
    if rest:
        time.sleep(SETTLE_SECONDS)
        hz = os.sysconf("SC_CLK_TCK")
        tree = process_tree(process.pid)
        own = (process_ticks(process.pid), context_switches(process.pid))
        whole = (tree_sum(tree, process_ticks), tree_switches(tree))
        time.sleep(REST_SECONDS)
        result["cpu"] = ((process_ticks(process.pid) - own[0]) / hz / REST_SECONDS * 100,
                         (tree_sum(tree, process_ticks) - whole[0]) / hz / REST_SECONDS * 100)
        result["wakeups"] = (switches_between(own[1], context_switches(process.pid)) / REST_SECONDS,
                             switches_between(whole[1], tree_switches(tree)) / REST_SECONDS)
        result["threads"] = len(os.listdir(f"/proc/{process.pid}/task"))
        result["processes"] = len(tree)
        if hover:
            result["hover_settled"] = worst_highlight_wait(screen, HOVER_SECONDS)
    screen.move(*AWAY)
    tree = process_tree(process.pid)
    result["peak"] = (status_kib(process.pid, "VmHWM") / 1024,
                      tree_sum(tree, lambda p: status_kib(p, "VmHWM")) / 1024)
    process.send_signal(signal.SIGTERM)
    process.wait(10)
    return result


def median_ms(values):
    return statistics.median(values) * 1000


def timings(runs, key):
    each = ", ".join(f"{r[key] * 1000:.0f}" for r in runs)
    return f"{median_ms([r[key] for r in runs]):.0f} ms (runs: {each})"


def main():
    game, bare, bare_webkit = sys.argv[1], sys.argv[2], sys.argv[3]
    screen = Screen()
    data = tempfile.mkdtemp(prefix="dorvelinka-bench-")
    base = dict(os.environ, NO_AT_BRIDGE="1", GDK_BACKEND="x11")
    game_env = dict(base, XDG_DATA_HOME=data)
    blue = [(512, 384, {0x3366CC})]
    # The stage's first picture: the splash's white or the backdrop.
    stage = [(500, 220, {0xFFFFFF, 0xFFFFCD})]
    # The menu is up once its backdrop and the New game button's fill show.
    menu = [(500, 220, {0xFFFFCD}), (95, 308, {0xFEFFC2})]
    configs = [
        ("bare", "bare GTK window (floor)", [bare], base, blue, blue),
        ("webkit", "bare GTK window with a WebKit view (floor)", [bare_webkit], base, blue, blue),
        ("game", "dorvelinka, no sound device", [game], dict(game_env, SDL_AUDIODRIVER="none"), stage, menu),
        ("sound", "dorvelinka, with a sound device (SDL disk driver, real-time pace)", [game],
         dict(game_env, SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE="/dev/null"), stage, menu),
    ]
    results = {key: [] for key, *_ in configs}
    for run in range(RUNS):
        for key, label, command, env, first, ready in configs:
            shutil.rmtree(data, ignore_errors=True)
            os.makedirs(data)
            results[key].append(run_once(screen, command, env, first, ready, rest=run == RUNS - 1,
                                         hover=key in ("game", "sound")))
    shutil.rmtree(data, ignore_errors=True)

    print(f"| program | first picture (median of {RUNS}) | menu on screen (median of {RUNS}) | "
          f"idle CPU over {REST_SECONDS} s | wake-ups/s | processes, threads of the first | peak memory (VmHWM) |")
    print("|---|---|---|---|---|---|---|")
    for key, label, command, *_ in configs:
        runs, last = results[key], results[key][-1]
        menu_cell = "" if key in ("bare", "webkit") else timings(runs, "startup")
        print(f"| {label} | {timings(runs, 'first')} | {menu_cell} | "
              f"{last['cpu'][0]:.2f} % / {last['cpu'][1]:.2f} % | "
              f"{last['wakeups'][0]:.1f} / {last['wakeups'][1]:.1f} | {last['processes']}, {last['threads']} | "
              f"{last['peak'][0]:.0f} MiB / {last['peak'][1]:.0f} MiB |", flush=True)

    # The program beside its floors: the menu needs the bare window's first
    # frame and the two frame ticks from the splash to the menu; rest is
    # measured against the window with a web view, as the program has one.
    bare_first = median_ms([r["first"] for r in results["bare"]])
    floor_menu = bare_first + 2000 / 24
    webkit = results["webkit"][-1]
    print()
    print("| figure | dorvelinka, no sound device | floor | ratio | goal |")
    print("|---|---|---|---|---|")
    game_runs, game_last = results["game"], results["game"][-1]
    rows = [
        ("start → menu on screen", median_ms([r["startup"] for r in game_runs]), "ms",
         floor_menu, f"bare window's first frame + 83 ms = {floor_menu:.0f} ms", "≤ 1.3 ×"),
        ("start → first picture", median_ms([r["first"] for r in game_runs]), "ms",
         bare_first, f"bare window's first frame, {bare_first:.0f} ms", ""),
        ("resting menu, CPU (process tree)", game_last["cpu"][1], "%",
         webkit["cpu"][1], f"window with a WebKit view, {webkit['cpu'][1]:.2f} %", "≤ 0.2 %"),
        ("resting menu, wake-ups/s (program's process)", game_last["wakeups"][0], "/s",
         webkit["wakeups"][0], f"window with a WebKit view, {webkit['wakeups'][0]:.1f}/s", "≤ 2/s"),
    ]
    for label, value, unit, floor, floor_text, goal in rows:
        ratio = f"{value / floor:.2f} ×" if floor > 0 else "n/a (floor 0)"
        shown = f"{value:.0f} ms" if unit == "ms" else (f"{value:.2f} %" if unit == "%" else f"{value:.1f}/s")
        print(f"| {label} | {shown} | {floor_text} | {ratio} | {goal} |")

    # The pointer's answer: worst of every run while the services start, and
    # of the last run once the menu has settled; against two frame ticks.
    tick = 1000 / 24
    print()
    print("| pointer move → highlight on screen, worst wait | while WebKit and the sound card start "
          f"(first {HOVER_SECONDS:.0f} s after the menu, worst of {RUNS} runs; each run) | settled menu | goal |")
    print("|---|---|---|---|")
    for key, label, *_ in configs:
        if key not in ("game", "sound"):
            continue
        runs = results[key]
        starting = [r["hover_start"] * 1000 for r in runs]
        settled = runs[-1]["hover_settled"] * 1000
        each = ", ".join(f"{v:.0f}" for v in starting)
        print(f"| {label} | {max(starting):.0f} ms = {max(starting) / tick:.1f} ticks ({each}) | "
              f"{settled:.0f} ms = {settled / tick:.1f} ticks | ≤ 2 ticks (83 ms) |")


if __name__ == "__main__":
    main()
