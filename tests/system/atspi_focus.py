#!/usr/bin/python3
"""Prints the name of every node of one program that takes the focus, as a
screen reader announces it, for SECONDS seconds: atspi_focus.py PID SECONDS.
Popped-up menus are in no accessible tree of Qt 6.4, but their items are
announced so while the keys walk them."""
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

pid, seconds = int(sys.argv[1]), float(sys.argv[2])


def on_event(event):
    try:
        if event.detail1 == 1 and event.source.get_process_id() == pid:
            print(f"{event.source.get_role_name()}|{event.source.get_name() or ''}", flush=True)
    except GLib.GError:  # the node went while it was read
        pass


listener = Atspi.EventListener.new(on_event)
listener.register("object:state-changed:focused")
GLib.timeout_add(int(seconds * 1000), lambda: Atspi.event_quit())
print("listening", flush=True)
Atspi.event_main()
