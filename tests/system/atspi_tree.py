#!/usr/bin/python3
"""Reads one running program as a screen reader does.

atspi_tree.py PID
    prints its accessible tree: one line per node, "role|name|states|text",
    indented by depth. States are those a test asks about (focused,
    selected); text is the node's text, if it has any, on one line.
atspi_tree.py --labels PID COUNT
    prints the names of its visible labels, one per line, once the tree
    shows at least COUNT of them (waiting up to 20 s; status 1 if never).

Needs the session bus with the accessibility bus on it.
"""
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

STATES = (("focused", Atspi.StateType.FOCUSED), ("selected", Atspi.StateType.SELECTED))
MAX_TEXT = 2000  # characters per node; a page is only looked at by its start
MAX_DEPTH = 40
LABELS_WAIT = 20  # seconds


def text_of(node):
    try:
        count = Atspi.Text.get_character_count(node)
        return Atspi.Text.get_text(node, 0, min(count, MAX_TEXT)).replace("\n", " ")
    except Exception:  # the node has no text
        return ""


def nodes(node, depth=0):
    """The node and those below it, as (depth, node), in the order shown."""
    if node is None or depth > MAX_DEPTH:
        return
    yield depth, node
    try:
        children = [node.get_child_at_index(i) for i in range(node.get_child_count())]
    except GLib.GError:  # the node went while it was read
        return
    for child in children:
        yield from nodes(child, depth + 1)


def applications(pid):
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_process_id() == pid:
            yield app


def tree_lines(app):
    for depth, node in nodes(app):
        states = node.get_state_set()
        flags = ",".join(name for name, state in STATES if states.contains(state))
        yield f"{'  ' * depth}{node.get_role_name()}|{node.get_name() or ''}|{flags}|{text_of(node)}"


def visible_labels(app):
    found = []
    for _, node in nodes(app):
        try:
            if node.get_role_name() == "label" and node.get_state_set().contains(Atspi.StateType.SHOWING) \
                    and node.get_name():
                found.append(node.get_name())
        except GLib.GError:
            pass
    return found


def print_labels(pid, count):
    deadline = time.monotonic() + LABELS_WAIT
    while time.monotonic() < deadline:
        for app in applications(pid):
            found = visible_labels(app)
            if len(found) >= count:
                print("\n".join(found))
                return 0
        time.sleep(0.2)
    return 1


def main(args):
    if args[:1] == ["--labels"]:
        return print_labels(int(args[1]), int(args[2]))
    out = []
    for app in applications(int(args[0])):
        out.extend(tree_lines(app))
    print("\n".join(out))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
