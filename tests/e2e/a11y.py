# What the end-to-end tests' scripts share to reach the program through the accessibility bus.
import sys
import time

import pyatspi


def find(acc, match, depth=0):
    """The first accessible at or under acc that match accepts, or None."""
    if acc is None or depth > 30:
        return None
    if match(acc):
        return acc
    for i in range(acc.childCount):
        found = find(acc.getChildAtIndex(i), match, depth + 1)
        if found:
            return found
    return None


def programs():
    """The program's applications on the accessibility bus."""
    return [app for app in pyatspi.Registry.getDesktop(0) if app and app.name and 'vemmit' in app.name.lower()]


def wait_for(look):
    """What look() returns once it is not None, asked every 0.1 s for up to 30 s (a loaded machine
    starts the program and its accessibility bus slowly); None if it never is."""
    for _ in range(300):
        found = look()
        if found is not None:
            return found
        time.sleep(0.1)
    return None


def window(title):
    """The program's window of that title; waits up to 30 s."""
    def look():
        for app in programs():
            for i in range(app.childCount):
                w = app.getChildAtIndex(i)
                if w and w.name == title:
                    return w
        return None
    w = wait_for(look)
    if w is None:
        sys.exit('no window ' + title)
    return w
