"""The processes a run of the program started, found by their parents
rather than by name (other tests run beside this one), and told apart from
later processes that reuse their numbers by their start times. Python
standard library only."""

import os


def stat(pid):
    """(name, state, parent, start time, CPU ticks) of a process, or None."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            text = f.read()
    except OSError:
        return None
    name = text[text.index("(") + 1:text.rindex(")")]
    fields = text[text.rindex(")") + 2:].split()
    return name, fields[0], int(fields[1]), int(fields[19]), int(fields[11]) + int(fields[12])


def children(parent):
    found = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        s = stat(pid)
        if s and s[2] == parent:
            found.append(int(pid))
    return found


def descendants(root):
    """[(pid, name, start time)] of every process below `root`."""
    found, parents = [], [root]
    while parents:
        for pid in children(parents.pop()):
            s = stat(pid)
            if s:
                found.append((pid, s[0], s[3]))
                parents.append(pid)
    return found


def running(process):
    """Whether (pid, name, start time) still runs: not ended, not a zombie
    waiting for its new parent, not replaced by another process."""
    pid, _, started = process
    s = stat(pid)
    return bool(s) and s[1] not in "ZX" and s[3] == started


def cpu_ticks(pid):
    s = stat(pid)
    return s[4] if s else 0
