#!/usr/bin/python3
# Plays one game by keys as a player who watches the screen: F1, then, each
# time the card takes input, the arrows to the first open cell (from the top
# left, where the edges hold) and Enter, until the records count the verdict.
# It sees the window through the accessibility bus and sends keys with xdotool,
# so no key is sent while the computer calls and none is lost to a slow machine.
# Prints Win, Lose or Draw.
#   atspi_play.py CARD OPEN STORE: CARD begins the names of the player's cells,
#   OPEN ends the name of an open one, STORE is the records' file.
import re
import subprocess
import sys
import time

import gi
gi.require_version("Atspi", "2.0")
from gi.repository import Atspi
import pyatspi

from atspi_read import application, nodes

card, open_word, store = sys.argv[1:4]
LIMIT = 30.0  # seconds for any one thing the game must do


def fail(why):
    sys.exit(f"atspi_play: {why}")


def wait_for(what, why):
    end = time.monotonic() + LIMIT
    while time.monotonic() < end:
        found = what()
        if found:
            return found
        time.sleep(0.05)
    fail(why)


def key(*names):
    subprocess.run(["xdotool", "key", *names], check=True)


def verdict():
    try:
        with open(store, encoding="utf-8") as f:
            m = re.search(r"^21(Win|Lose|Draw)=1$", f.read(), re.M)
    except OSError:
        return None
    return m and m.group(1)


def game():
    app = application()
    if app is not None:
        app.set_cache_mask(Atspi.Cache.NONE)  # every name and state read afresh
    return app


def matching(app, test):
    """The nodes that pass the test, in tree order; one that goes away while
    it is tested does not."""
    found = []
    for node in nodes(app):
        try:
            if test(node):
                found.append(node)
        except Exception:
            pass
    return found


def player_cells(app):
    cells = matching(app, lambda n: n.getRoleName() == "label" and
                     (n.name or "").startswith(card) and
                     n.getState().contains(pyatspi.STATE_FOCUSABLE))
    return cells if len(cells) == 25 else None


def start_button(app):
    found = matching(app, lambda n: n.getRoleName() == "push button" and n.name == "Start")
    return found[0] if found else None


def state(node, which):
    return node.getState().contains(which)


app = wait_for(game, "gorvgorv is not on the accessibility bus")
cells = wait_for(lambda: player_cells(app), "the player's 25 cells are not in the tree")
start = wait_for(lambda: start_button(app), "no Start button")
main = next(n for n in app if n.getRoleName() == "frame" and (n.name or "").startswith("GORV"))
wait_for(lambda: state(main, pyatspi.STATE_ACTIVE), "the main window is not active")
key("F1")
wait_for(lambda: not state(start, pyatspi.STATE_SHOWING), "F1 did not start the game")

while True:
    wait_for(lambda: verdict() or state(cells[0], pyatspi.STATE_SENSITIVE),
             "the card never took input again")
    if verdict():
        break
    target = next((i for i, c in enumerate(cells) if c.name.endswith(open_word)), None)
    if target is None:
        fail("no open cell is left and no verdict")
    key(*["Up"] * 4, *["Left"] * 4, *["Down"] * (target // 5), *["Right"] * (target % 5))
    wait_for(lambda: state(cells[target], pyatspi.STATE_FOCUSED),
             f"the arrows did not reach cell {target}")
    key("Return")
    wait_for(lambda: verdict() or not cells[target].name.endswith(open_word),
             f"Enter did not call cell {target}")
print(verdict())
