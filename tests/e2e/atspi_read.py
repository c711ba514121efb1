#!/usr/bin/python3
# Reads the game's accessible tree from outside, as a screen reader does, and
# prints one line per node: "role|name|visible", and "|description" when it has one.
import sys
import pyatspi

def walk(node, out):
    try:
        name = node.name or ""
        states = node.getState()
        out.append((node.getRoleName(), name, states.contains(pyatspi.STATE_VISIBLE),
                    node.description or ""))
        for i in range(node.childCount):
            walk(node.getChildAtIndex(i), out)
    except Exception:
        pass

desktop = pyatspi.Registry.getDesktop(0)
for app in desktop:
    if app is None or "gorvgorv" not in (app.name or "").lower():
        continue
    found = []
    walk(app, found)
    for role, name, visible, description in found:
        print(f"{role}|{name}|{int(visible)}" + (f"|{description}" if description else ""))
    sys.exit(0)
sys.exit("gorvgorv is not on the accessibility bus")
