"""The X selections (PRIMARY, CLIPBOARD) as another program on the display
sees them, through Xlib and XFixes with ctypes: who takes a selection, in
order, and what text it holds. Python standard library only."""

import ctypes
import time

from session import check

SELECTION_NOTIFY = 31
SET_SELECTION_OWNER_MASK = 1


class _SelectionEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("requestor", ctypes.c_ulong), ("selection", ctypes.c_ulong),
                ("target", ctypes.c_ulong), ("property", ctypes.c_ulong), ("time", ctypes.c_ulong)]


class _OwnerEvent(ctypes.Structure):  # XFixesSelectionNotifyEvent
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("subtype", ctypes.c_int),
                ("owner", ctypes.c_ulong), ("selection", ctypes.c_ulong), ("timestamp", ctypes.c_ulong),
                ("selection_timestamp", ctypes.c_ulong)]


class _Event(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("selection", _SelectionEvent), ("owner", _OwnerEvent),
                ("pad", ctypes.c_long * 24)]


def _declare(lib, name, result, *args):
    f = getattr(lib, name)
    f.restype, f.argtypes = result, list(args)


class Selections:
    """A window of its own on `display` that hears every change of owner of
    PRIMARY and CLIPBOARD from its creation on."""

    NAMES = ("PRIMARY", "CLIPBOARD")

    def __init__(self, display):
        P, UL, I = ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int
        x = self.x = ctypes.CDLL("libX11.so.6")
        xf = ctypes.CDLL("libXfixes.so.3")
        _declare(x, "XOpenDisplay", P, ctypes.c_char_p)
        _declare(x, "XDefaultRootWindow", UL, P)
        _declare(x, "XCreateSimpleWindow", UL, P, UL, I, I, ctypes.c_uint, ctypes.c_uint, ctypes.c_uint, UL, UL)
        _declare(x, "XInternAtom", UL, P, ctypes.c_char_p, I)
        _declare(x, "XConvertSelection", I, P, UL, UL, UL, UL, UL)
        _declare(x, "XPending", I, P)
        _declare(x, "XNextEvent", I, P, ctypes.POINTER(_Event))
        _declare(x, "XGetWindowProperty", I, P, UL, UL, ctypes.c_long, ctypes.c_long, I, UL,
                 ctypes.POINTER(UL), ctypes.POINTER(I), ctypes.POINTER(UL), ctypes.POINTER(UL), ctypes.POINTER(P))
        _declare(x, "XFree", I, P)
        _declare(x, "XFlush", I, P)
        _declare(x, "XCloseDisplay", I, P)
        _declare(xf, "XFixesQueryExtension", I, P, ctypes.POINTER(I), ctypes.POINTER(I))
        _declare(xf, "XFixesSelectSelectionInput", None, P, UL, UL, UL)
        self.dpy = x.XOpenDisplay(display.encode())
        check(self.dpy, f"cannot open display {display}")
        self.window = x.XCreateSimpleWindow(self.dpy, x.XDefaultRootWindow(self.dpy), 0, 0, 1, 1, 0, 0, 0)
        event_base, error_base = I(), I()
        check(xf.XFixesQueryExtension(self.dpy, ctypes.byref(event_base), ctypes.byref(error_base)),
              "the X server has no XFixes")
        self.owner_event = event_base.value
        self.atoms = {name: x.XInternAtom(self.dpy, name.encode(), 0) for name in self.NAMES}
        self.names = {atom: name for name, atom in self.atoms.items()}
        for atom in self.atoms.values():
            xf.XFixesSelectSelectionInput(self.dpy, self.window, atom, SET_SELECTION_OWNER_MASK)
        self.utf8 = x.XInternAtom(self.dpy, b"UTF8_STRING", 0)
        self.property = x.XInternAtom(self.dpy, b"DORVELINKA_TEST_SELECTION", 0)
        self.changes = []  # (selection name, new owner or 0), in order
        self._answer = None
        x.XFlush(self.dpy)

    def _read_events(self):
        event = _Event()
        while self.x.XPending(self.dpy):
            self.x.XNextEvent(self.dpy, ctypes.byref(event))
            if event.type == self.owner_event:
                self.changes.append((self.names.get(event.owner.selection, "?"), event.owner.owner))
            elif event.type == SELECTION_NOTIFY:
                self._answer = event.selection.property

    def taken(self, name):
        """How often a window took the selection `name` so far."""
        self._read_events()
        return sum(1 for which, owner in self.changes if which == name and owner)

    def text(self, name, timeout=10):
        """The text the selection's owner gives, or None when it has no
        owner or gives none."""
        self._read_events()
        self._answer = None
        self.x.XConvertSelection(self.dpy, self.atoms[name], self.utf8, self.property, self.window, 0)
        self.x.XFlush(self.dpy)
        deadline = time.monotonic() + timeout
        while self._answer is None:
            check(time.monotonic() < deadline, f"no answer for the {name} selection within {timeout} s")
            time.sleep(0.01)
            self._read_events()
        if not self._answer:
            return None
        kind, size, count, after = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_ulong(), ctypes.c_ulong()
        data = ctypes.c_void_p()
        self.x.XGetWindowProperty(self.dpy, self.window, self.property, 0, 1 << 20, 1, 0, ctypes.byref(kind),
                                  ctypes.byref(size), ctypes.byref(count), ctypes.byref(after), ctypes.byref(data))
        if not data.value:
            return ""
        text = ctypes.string_at(data.value, count.value * size.value // 8).decode("utf-8", "replace")
        self.x.XFree(data)
        return text

    def close(self):
        self.x.XCloseDisplay(self.dpy)
