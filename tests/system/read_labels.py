#!/usr/bin/python3
"""Prints the names of a program's visible labels as a screen reader reads
them, one per line, once the program's tree shows at least COUNT of them.
Usage: read_labels.py PID COUNT"""
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402


def labels(node, found, depth=0):
    if depth > 12:
        return
    try:
        visible = node.get_state_set().contains(Atspi.StateType.SHOWING)
        if node.get_role_name() == "label" and visible and node.get_name():
            found.append(node.get_name())
        for i in range(node.get_child_count()):
            labels(node.get_child_at_index(i), found, depth + 1)
    except gi.repository.GLib.GError:
        pass


def main():
    pid, count = int(sys.argv[1]), int(sys.argv[2])
    deadline = time.monotonic() + 20
    while time.monotonic() < deadline:
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app is not None and app.get_process_id() == pid:
                found = []
                labels(app, found)
                if len(found) >= count:
                    print("\n".join(found))
                    return 0
        time.sleep(0.2)
    return 1


sys.exit(main())
