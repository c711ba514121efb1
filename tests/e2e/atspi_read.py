#!/usr/bin/python3
# Reads the game's accessible tree from outside, as a screen reader does, and
# prints one line per node: "role|name|visible", and "|description" when it has one.
# Imported, it gives the game's application and its nodes (atspi_play.py).
import sys
import pyatspi


def application():
    """The game on the accessibility bus, or None."""
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and "gorvgorv" in (app.name or "").lower():
            return app
    return None


def nodes(node):
    """The node and every node below it, in tree order; the children of one
    that goes away while it is read are left out."""
    yield node
    try:
        children = [node.getChildAtIndex(i) for i in range(node.childCount)]
    except Exception:
        return
    for child in children:
        yield from nodes(child)


if __name__ == "__main__":
    app = application()
    if app is None:
        sys.exit("gorvgorv is not on the accessibility bus")
    found = []
    for node in nodes(app):
        try:
            found.append((node.getRoleName(), node.name or "",
                          node.getState().contains(pyatspi.STATE_VISIBLE), node.description or ""))
        except Exception:
            pass
    for role, name, visible, description in found:
        print(f"{role}|{name}|{int(visible)}" + (f"|{description}" if description else ""))
