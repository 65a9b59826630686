#!/usr/bin/python3
"""Holds the write lock of a store file, as another program in the middle of
a write does, until it is killed. Prints "held" once it has the lock."""
import signal
import sqlite3
import sys

store = sqlite3.connect(sys.argv[1], isolation_level=None, timeout=10)
store.execute("BEGIN IMMEDIATE")
print("held", flush=True)
signal.pause()
