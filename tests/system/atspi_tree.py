#!/usr/bin/python3
"""Prints the accessible tree of one running program as a screen reader sees
it: one line per node, "role|name|states|text", indented by depth. States are
those a test asks about (focused, selected); text is the node's text, if it
has any, on one line.

Usage: atspi_tree.py PID   (needs the session bus with the accessibility bus)
"""
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

STATES = (("focused", Atspi.StateType.FOCUSED), ("selected", Atspi.StateType.SELECTED))
MAX_TEXT = 2000  # characters per node; a page is only looked at by its start


def text_of(node):
    try:
        count = Atspi.Text.get_character_count(node)
        return Atspi.Text.get_text(node, 0, min(count, MAX_TEXT)).replace("\n", " ")
    except Exception:  # the node has no text
        return ""


def walk(node, depth, out):
    if node is None or depth > 40:
        return
    states = node.get_state_set()
    flags = ",".join(name for name, state in STATES if states.contains(state))
    out.append(f"{'  ' * depth}{node.get_role_name()}|{node.get_name() or ''}|{flags}|{text_of(node)}")
    for i in range(node.get_child_count()):
        walk(node.get_child_at_index(i), depth + 1, out)


def main():
    pid = int(sys.argv[1])
    desktop = Atspi.get_desktop(0)
    out = []
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_process_id() == pid:
            walk(app, 0, out)
    print("\n".join(out))


if __name__ == "__main__":
    main()
