#!/usr/bin/python3
"""Plays the real game binary the way a person does, on the desktop that
`session` provides: clicks and keys through xdotool, the window manager's
close through wmctrl, and the labels read back through the accessibility bus,
as a screen reader reads them.

Usage: drive.py SCENARIO PATH_TO_TORVELO [ARGS...]
Every wait is bounded; a scenario fails with a message and a non-zero status.
"""

import os
import re
import resource
import signal
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

TITLE = "Torvelo"
BOX_TITLE = "torvelo.EXE"


HERE = os.path.dirname(os.path.abspath(__file__))
# The layout's table; beside this file where a test has copied both elsewhere.
LAYOUT_SOURCE = os.path.join(HERE, "..", "..", "src", "window", "layout.cpp")


def layout_places():
    """Where the 22 controls are, in client-area pixels (x, y, w, h), read from
    the layout's own table in the source, so that the two cannot drift."""
    source = os.path.join(HERE, "layout.cpp")
    if not os.path.exists(source):
        source = LAYOUT_SOURCE
    with open(source, encoding="utf-8") as f:
        rows = re.findall(r'\{"(\w+)",\s*\w+,\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+),', f.read())
    if len(rows) != 22:
        raise RuntimeError(f"{source}: {len(rows)} controls read, not 22")
    return {name: tuple(int(v) for v in place) for name, *place in rows}


# Where the controls are, in client-area pixels (x, y, w, h).
PLACES = layout_places()
FREE_SPOT = (350, 330)  # inside the window, outside every control


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def wait_for(what, probe, timeout=10.0, interval=0.05):
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure(f"timed out after {timeout} s waiting for {what}")
        time.sleep(interval)


def run(*args, timeout=10):
    return subprocess.run(args, check=True, capture_output=True, text=True, timeout=timeout).stdout


def window_of(pid, title):
    """The visible window of that process with exactly that title, or None.
    xdotool joins its search conditions with "or" unless told --all."""
    found = subprocess.run(["xdotool", "search", "--all", "--onlyvisible", "--pid", str(pid),
                            "--name", f"^{re.escape(title)}$"], capture_output=True, text=True,
                           timeout=10)
    ids = found.stdout.split()
    return ids[0] if found.returncode == 0 and ids else None


def walk(node, depth=0):
    if node is None or depth > 12:
        return
    yield node
    for i in range(node.childCount):
        try:
            yield from walk(node.getChildAtIndex(i), depth + 1)
        except Exception:  # a node that went away while we looked
            pass


class Game:
    def __init__(self, process, scale=1, window=True):
        self.process = process
        self.scale = scale  # device pixels per logical pixel
        self.app = wait_for("the game on the accessibility bus", self._find_app)
        if not window:
            return  # a game whose window could not be built
        self.window = wait_for("the game window", lambda: self._window_named(TITLE))
        wait_for("the first problem", lambda: re.search(r"\d", self.label("TEXT15")))

    def _window_named(self, title):
        return window_of(self.process.pid, title)

    def _find_app(self):
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            try:
                if app is not None and app.get_process_id() == self.process.pid:
                    return app
            except Exception:
                pass
        return None

    def _frame(self, name):
        """The top-level window of that title."""
        for i in range(self.app.childCount):
            node = self.app.getChildAtIndex(i)
            if node is not None and node.name == name:
                return node
        return None

    def accessible_at(self, name):
        """The control whose rectangle is the layout's for NAME."""
        frame = wait_for("the window on the accessibility bus", lambda: self._frame(TITLE))
        origin = frame.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        # Qt reports extents in logical pixels, whatever the scale.
        want = PLACES[name]
        for node in walk(frame):
            if node is frame:
                continue
            try:
                e = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            except NotImplementedError:
                continue
            if (e.x - origin.x, e.y - origin.y, e.width, e.height) == want:
                return node
        raise Failure(f"no control at {want} for {name}")

    def label(self, name):
        node = self.accessible_at(name)
        if node.getRole() == pyatspi.ROLE_ENTRY or node.getRole() == pyatspi.ROLE_TEXT:
            text = node.queryText()
            return text.getText(0, text.characterCount)
        if name in SPOKEN_LABELS:
            return shown_text(name, node.name or "")
        return node.name or ""

    def click(self, x, y, button=1):
        """Clicks at a point of the client area, in logical pixels."""
        x, y = int(x * self.scale), int(y * self.scale)
        run("xdotool", "mousemove", "--window", self.window, str(x), str(y), "click", str(button))

    def client_size(self):
        return client_rect(self.window)[2:]

    def screenshot(self):
        """The client area as the X server holds it: a function from a device
        pixel (x, y) to its (r, g, b)."""
        data = subprocess.run(["import", "-window", self.window, "-depth", "8", "ppm:-"], check=True,
                              capture_output=True, timeout=10).stdout
        # P6 header: magic, width, height, maximum value, each after white space.
        fields = data.split(maxsplit=4)
        width, height = int(fields[1]), int(fields[2])
        pixels = fields[4]
        check(len(pixels) >= width * height * 3, "the screenshot is short")

        def at(x, y):
            i = (y * width + x) * 3
            return tuple(pixels[i:i + 3])
        return at

    def click_control(self, name, button=1):
        x, y, w, h = PLACES[name]
        self.click(x + w // 2, y + h // 2, button)

    def context_menu(self, name):
        """The entries of the menu that a right click on the control opens, as
        a screen reader is told them when the menu shows; then the menu is
        closed. A menu is a window of its own, outside the window's tree."""
        menus = []
        windows = self.visible_windows()

        def on_showing(event):
            if event.detail1 and event.source.getRole() == pyatspi.ROLE_POPUP_MENU:
                menus.append(event.source)

        pyatspi.Registry.registerEventListener(on_showing, "object:state-changed:showing")
        try:
            self.click_control(name, button=3)
            context = GLib.MainContext.default()

            def shown():
                while context.iteration(False):
                    pass
                return menus
            menu = wait_for(f"the menu of {name}", shown)[0]
            entries = [menu.getChildAtIndex(i).name for i in range(menu.childCount)]
        finally:
            pyatspi.Registry.deregisterEventListener(on_showing, "object:state-changed:showing")
        self.keys("Escape")
        # The open menu holds the pointer: a click that reaches the X server
        # before a busy game has closed the menu goes to the menu, and is
        # lost. So, as a player does, wait until the menu is off the screen.
        wait_for(f"the menu of {name} to close", lambda: self.visible_windows() == windows)
        return [entry for entry in entries if entry]  # separators have no name

    def visible_windows(self):
        """The game's windows on the screen: its own, and a menu or a box while
        one is open."""
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid",
                                str(self.process.pid)], capture_output=True, text=True,
                               timeout=10)
        return set(found.stdout.split())

    def focus(self, name):
        """Clicks a control that takes the focus and waits until it has it."""
        self.click_control(name)
        node = self.accessible_at(name)
        wait_for(f"the focus on {name}",
                 lambda: node.getState().contains(pyatspi.STATE_FOCUSED))

    def keys(self, *keys):
        run("xdotool", "key", "--clearmodifiers", *keys)

    def type(self, text):
        run("xdotool", "type", "--delay", "20", text)

    def close(self):
        run("wmctrl", "-c", TITLE)

    def close_and_end(self):
        """Closes the window as the player does; the game must then end with 0."""
        self.close()
        check(self.exit_status(5) == 0, "closing did not end with status 0")

    def box(self):
        """All the text that the modal message box shows, once the box stands
        where it should."""
        node = wait_for(f"the {BOX_TITLE} box", lambda: self._frame(BOX_TITLE))
        self.check_box_placed()
        texts = [n.name for n in walk(node) if n.name]
        return " ".join(texts)

    def check_box_placed(self, title=BOX_TITLE):
        """The box's frame is centred on the game's frame, as the player sees
        both (on the place the window opens at, if it could not be opened), and
        the box is wide enough for its title."""
        box = wait_for(f"the {title} window", lambda: self._window_named(title))
        if getattr(self, "window", None):
            x, y, w, h = frame_rect(self.window)
        else:
            x, y, w, h = 15, 14, 640, 468
        centre = (x + w / 2, y + h / 2)

        def placed():
            bx, by, bw, bh = frame_rect(box)
            return abs(bx + bw / 2 - centre[0]) <= 1 and abs(by + bh / 2 - centre[1]) <= 1
        wait_for(f"the box's frame centred on {centre}, not at {frame_rect(box)}", placed, timeout=3)
        width = client_rect(box)[2]
        check(width >= 320 * self.scale,
              f"the box is {width} pixels wide: its title may be cut off")

    def dismiss_box(self):
        """Presses Return in the message box, as the player does, until the game
        ends: the window manager may not have given the new box the focus yet."""
        box = wait_for(f"the {BOX_TITLE} window", lambda: self._window_named(BOX_TITLE))
        for _ in range(10):
            if self.process.poll() is not None:
                return
            try:
                run("xdotool", "windowactivate", box)
                time.sleep(0.1)
                run("xdotool", "windowfocus", box, "key", "--clearmodifiers", "Return")
            except subprocess.CalledProcessError:
                pass  # the box is not mapped yet, or already gone
            try:
                self.process.wait(timeout=0.5)
                return
            except subprocess.TimeoutExpired:
                pass

    def exit_status(self, timeout):
        try:
            return self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise Failure(f"the game did not end within {timeout} s") from None


def client_rect(window):
    """Where a window's client area stands on the screen: x, y, width, height."""
    out = run("xwininfo", "-id", window)
    return tuple(int(re.search(pattern, out).group(1)) for pattern in (
        r"Absolute upper-left X:\s+(-?\d+)", r"Absolute upper-left Y:\s+(-?\d+)",
        r"Width: (\d+)", r"Height: (\d+)"))


def frame_rect(window):
    """The frame's outer rectangle, x, y, width, height: the client area grown
    by the frame's extents that the window manager declares (mutter's frame
    window also holds invisible resize borders, so its X geometry would not
    do)."""
    x, y, width, height = client_rect(window)
    extents = run("xprop", "-id", window, "-notype", "_NET_FRAME_EXTENTS")
    numbers = [int(n) for n in re.findall(r"-?\d+", extents.partition("=")[2])]
    left, right, top, bottom = numbers if len(numbers) == 4 else (0, 0, 0, 0)  # or no frame
    return x - left, y - top, width + left + right, height + top + bottom


def frame_origin(window):
    """Where the frame's outer top-left corner stands."""
    return frame_rect(window)[:2]


# The labels whose accessible name a screen reader reads digit by digit: the
# history rows, the move count, the operation order and the answer; an empty
# one is named なし.
SPOKEN_LABELS = ("TEXT11", "TEXT12", "TEXT13", "TEXT14", "TEXT15", "TEXT17", "TEXT4", "TEXT5")


def shown_text(name, spoken):
    """What the label shows, from its accessible name: "1 3 5" for an order
    of 135, "6手 正解です" for a count of " 6   正解です"; blanks where it shows
    only blanks (a row not yet filled, no answer) are given as empty."""
    if spoken == "なし":
        return ""
    if name == "TEXT17":
        count, _, rest = spoken.partition(" ")
        return f" {count.rstrip('手')}" + (f"   {rest}" if rest else "")
    if name in ("TEXT4", "TEXT5"):
        return spoken.replace(" ", "")
    return spoken


def row_digits(text):
    return [int(d) for d in re.findall(r"\d", text)]


# Pixels of the operation diagram in logical pixels of the client area: on its
# lines (sides, bottoms, corners), and just beside them.
ON_THE_LINES = [(180, 100), (180, 120), (202, 110), (158, 135), (246, 200), (334, 315)]
BESIDE_THEM = [(179, 110), (181, 110), (190, 119), (190, 121), (150, 200), (300, 330)]


def check_diagram(game):
    """The diagram is on the window: black on its lines, white beside them, each
    logical pixel a solid block of the scale's size."""
    at = game.screenshot()
    s = game.scale
    for points, colour, what in ((ON_THE_LINES, (0, 0, 0), "black"),
                                 (BESIDE_THEM, (255, 255, 255), "white")):
        for x, y in points:
            for dx in range(s):
                for dy in range(s):
                    pixel = at(x * s + dx, y * s + dy)
                    check(pixel == colour, f"diagram pixel ({x}, {y}) is {pixel}, not {what}")


# ---- the scenarios --------------------------------------------------------

def check_placed(window, scale=1):
    """The frame's outer corner at (15, 14), the client area 640 x 468, whatever
    the window manager (it may take a moment to put its frame round)."""
    size = client_rect(window)[2:]
    check(size == (640 * scale, 468 * scale), f"the client area is {size}")
    wait_for(f"the frame's corner at (15, 14), not {frame_origin(window)}",
             lambda: frame_origin(window) == (15, 14), timeout=3)


def start_shows_a_problem(game):
    check_placed(game.window, game.scale)
    check_diagram(game)
    row = row_digits(game.label("TEXT15"))
    check(sorted(row) == list(range(1, 10)), f"TEXT15 is no row of the nine digits: {row}")
    check(row != list(range(1, 10)), "the first problem is the ordered row")
    check(game.label("TEXT17") == " 0", f"the count reads {game.label('TEXT17')!r}")
    check(game.label("TEXT11").strip() == "", "the oldest history row is not blank")
    check(game.label("EDIT1") == " 6", f"the edit box reads {game.label('EDIT1')!r}")
    # Qt writes the count box's own menu (its seven entries: undo, cut, paste
    # and the rest): in Japanese, from its catalogue, like every other text of
    # the window.
    entries = game.context_menu("EDIT1")
    check(len(entries) >= 7 and all(any(ord(c) >= 0x3000 for c in e) for e in entries),
          f"the count box's menu reads {entries}")

    game.click_control("BUTTON1")
    wait_for("the move to be counted", lambda: game.label("TEXT17") == " 1")
    check(game.label("TEXT4") == "1", f"the operation order reads {game.label('TEXT4')!r}")
    f1 = row[3::-1] + row[4:]
    check(row_digits(game.label("TEXT15")) == f1, "F1 did not reverse the first four cells")

    game.close_and_end()


def scaled_desktop(game):
    """At QT_SCALE_FACTOR=2 the whole window doubles: its size, the diagram
    and the captions."""
    size = game.client_size()
    check(size == (1280, 936), f"the client area is {size}")
    check_diagram(game)
    # The red ink of 変換回数 (a 16-pixel face) spans twice its unscaled rows.
    at = game.screenshot()
    x0, y0, w, h = (v * 2 for v in PLACES["TEXT16"])
    rows = [y for y in range(y0, y0 + h)
            if any(at(x, y)[0] > 200 and at(x, y)[1] < 100 for x in range(x0, x0 + w))]
    ink = max(rows) - min(rows) + 1 if rows else 0
    check(24 <= ink <= 36, f"変換回数 is {ink} device pixels high")
    game.click_control("BUTTON1")
    wait_for("the move to be counted", lambda: game.label("TEXT17") == " 1")
    game.close_and_end()


def identity(game):
    """The shell can tell whose window it is: its WM_CLASS is the desktop
    entry's StartupWMClass, and it carries the game's icon, the copy built into
    the program where the icon theme has none (as from the build tree)."""
    entry = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data",
                         "org.torvelo.Torvelo.desktop")
    with open(entry, encoding="utf-8") as f:
        startup_class = re.search(r"^StartupWMClass=(.+)$", f.read(), re.M).group(1)
    wm_class = run("xprop", "-id", game.window, "-notype", "WM_CLASS")
    names = re.findall(r'"([^"]*)"', wm_class)
    check(len(names) == 2 and names[1] == startup_class,
          f"WM_CLASS is {names}, the entry's StartupWMClass {startup_class!r}")
    # The game's own icon, at each size Qt renders it for a window manager:
    # openbox puts an icon of its own, 48 x 48 alone, on a window without one.
    icon = run("xprop", "-id", game.window, "-notype", "_NET_WM_ICON")
    sizes = [(int(w), int(h)) for w, h in re.findall(r"Icon \((\d+) x (\d+)\)", icon)]
    wanted = [(side, side) for side in (16, 32, 64, 128)]
    check(all(size in sizes for size in wanted),
          f"the window's icons are {sizes or 'none'}, not the game's {wanted}")
    game.close_and_end()


def managers_states(window):
    """The window manager's states of the window among maximised and full
    screen, as it declares them in _NET_WM_STATE."""
    declared = run("xprop", "-id", window, "-notype", "_NET_WM_STATE")
    return sorted(set(re.findall(r"_NET_WM_STATE_(MAXIMIZED_VERT|MAXIMIZED_HORZ|FULLSCREEN)\b",
                                 declared)))


def where(window):
    """The frame's outer corner, the client area's size and the manager's
    states: what the player sees of the window's place and size."""
    return frame_origin(window), client_rect(window)[2:], managers_states(window)


def check_settled(window, wanted, after):
    """Once the window manager has had its say (a second), the window is back
    as it was, and keeps so for half a second: the frame's corner and the client
    area as before, out of the manager's states."""
    time.sleep(1.0)
    seen = []

    def back():
        first = where(window)
        time.sleep(0.5)
        seen.append(where(window))
        return first == seen[-1] == wanted
    try:
        wait_for(f"the window back at {wanted} after {after}", back, timeout=5, interval=0)
    except Failure:
        raise Failure(f"after {after} the frame's corner, the client area and the manager's "
                      f"states are {seen[-1]}, not {wanted}") from None


def sample_until_settled(window, wanted, act, after, seconds=2.5):
    """Does ACT and looks where the window stands, as often as the tools
    allow, while the window manager and the game have their say, then checks
    it settled: the frame goes where the manager puts it, then straight back
    to the player's corner and nowhere else, not even for a moment."""
    corners = [where(window)[0]]
    act()
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        corner = where(window)[0]
        if corner != corners[-1]:
            corners.append(corner)
    print(f"{after}: the frame stood at {corners}")
    strays = [corner for corner in corners[2:] if corner != wanted[0]]
    check(not strays, f"after {after} the frame stood at {corners}, not only at {wanted[0]} "
                      "once the manager had moved it")
    check_settled(window, wanted, after)


def drag(game, to):
    """Drags the window by its title bar until its frame's corner is TO, as
    the player does; returns when the button is let go."""
    frame_x, frame_y = frame_origin(game.window)
    run("xdotool", "mousemove", str(frame_x + 200), str(frame_y + 8), "mousedown", "1")
    for step in range(1, 6):
        x = frame_x + (to[0] - frame_x) * step // 5 + 200
        y = frame_y + (to[1] - frame_y) * step // 5 + 8
        run("xdotool", "mousemove", str(x), str(y))
        time.sleep(0.03)
    run("xdotool", "mouseup", "1")


def maximise(game):
    """However the player (or a script) maximises the window or fills the screen
    with it, it comes back where it was, its client area 640 x 468, out of the
    manager's state, once the window manager has settled: mutter and metacity
    offer no maximise, openbox and KWin keep the size but move it and leave it
    in their state, fluxbox, xfwm4 and icewm fill the screen with it. The
    player's own place is kept the same way, a maximise right after the drag
    that put it there included."""
    wm = os.environ.get("TORVELO_WM", "openbox")

    def title_bar():
        frame_x, frame_y = frame_origin(game.window)
        return str(frame_x + 200), str(frame_y + 8)

    def double_click_the_title_bar():
        run("xdotool", "mousemove", *title_bar(), "click", "--repeat", "2", "--delay", "80", "1")

    def wm_state(change):
        return lambda: run("wmctrl", "-r", TITLE, "-b", change)

    maximise_it = wm_state("add,maximized_vert,maximized_horz")
    ways = [
        ("the window manager's maximise (wmctrl)", [maximise_it]),
        ("full screen (wmctrl)", [wm_state("add,fullscreen")]),
    ] + [(f"a resize past the limit (wmctrl -e), {n} of 5",
          [lambda: run("wmctrl", "-r", TITLE, "-e", "0,-1,-1,900,700")]) for n in range(1, 6)]
    if wm != "kwin":  # KWin's Super+Up is quick tiling: a tile, as under i3
        ways.append(("Super+Up", [lambda: game.keys("super+Up")]))
    if wm == "fluxbox":
        # Its own key for full screen, twice; and full screen while shaded to
        # its title bar, then unshaded; and twice so.
        ways += [("Alt+F11", [lambda: game.keys("alt+F11")]),
                 ("Alt+F11 again", [lambda: game.keys("alt+F11")]),
                 ("shaded, full screen, unshaded",
                  [wm_state("add,shaded"), wm_state("add,fullscreen"), wm_state("remove,shaded")]),
                 ("shaded, Alt+F11 twice, unshaded",
                  [wm_state("add,shaded"), lambda: game.keys("alt+F11"),
                   lambda: game.keys("alt+F11"), wm_state("remove,shaded")])]
    # Last: fluxbox shades the window with it.
    ways.append(("a double click on the title bar", [double_click_the_title_bar]))

    wanted = ((15, 14), (640, 468), [])
    check_settled(game.window, wanted, "the start")
    for how, steps in ways:
        # Openbox puts the frame back in one move; the return is watched
        # there (fluxbox shows it a moment without its title bar on the way).
        if how.startswith("the window manager's maximise") and wm == "openbox":
            run("xdotool", "windowactivate", game.window)
            sample_until_settled(game.window, wanted, steps[0], how)
        else:
            for step in steps:
                run("xdotool", "windowactivate", game.window)
                step()
                time.sleep(0.5)
            check_settled(game.window, wanted, how)
        print(f"{how}: the window stays at {wanted[0]}, its client area 640 x 468")
    run("wmctrl", "-r", TITLE, "-b", "remove,shaded")
    check_settled(game.window, wanted, "unshading")

    # The player's drag, then a maximise 100 ms after the drag has put the
    # window where the player sees it: the window comes back there. Down and
    # then up: fluxbox leaves the frame where the pointer's last motion but
    # one took it, so after a drag upwards the pointer is above the title bar.
    for to in [(200, 150), (420, 60)]:
        run("xdotool", "windowactivate", game.window)
        start = frame_origin(game.window)
        drag(game, to)
        last = []

        def dropped():
            last.append(frame_origin(game.window))
            return last[-1] if len(last) > 5 and len(set(last[-5:])) == 1 and \
                last[-1] != start else None
        wanted = (wait_for("the drag to put the window somewhere", dropped, timeout=3,
                           interval=0.02), (640, 468), [])
        time.sleep(0.1)
        maximise_it()
        check_settled(game.window, wanted, f"a drag from {start}, and a maximise 100 ms after it")
        print(f"a maximise right after a drag from {start}: the window stays at {wanted[0]}")

    game.click_control("BUTTON1")
    wait_for("the move to be counted", lambda: game.label("TEXT17") == " 1")
    game.close_and_end()


def tiling(game):
    """A tiling window manager (i3) gives the window its tile, larger than the
    grid, and keeps it there: the game stands in the tile's top-left corner and
    the rest of the tile is the window's own white, without a fight over the
    size. Full screen comes back into the tile; floated, as a player floats it,
    the window has its own size and comes back to its place as elsewhere."""
    tile = where(game.window)
    check(tile[1][0] > 640 and tile[1][1] > 468, f"the window is not tiled: {tile}")
    # No fight: once the game has asked for its size a few times, i3 has
    # nothing more to answer (each answer reaches the window as a configure).
    time.sleep(1.0)
    watch = subprocess.run(["timeout", "2", "xev", "-id", game.window, "-event", "structure"],
                           capture_output=True, text=True)
    answers = watch.stdout.count("ConfigureNotify")
    check(answers <= 2, f"i3 answered the window {answers} times in 2 s: a fight over its size")
    check(where(game.window) == tile, f"the tile {tile} became {where(game.window)}")
    check_diagram(game)
    at = game.screenshot()
    for x, y in ((700, 100), (tile[1][0] - 5, tile[1][1] - 5), (100, 500)):
        check(at(x, y) == (255, 255, 255), f"the tile at ({x}, {y}) is {at(x, y)}, not white")

    run("wmctrl", "-r", TITLE, "-b", "add,fullscreen")
    check_settled(game.window, tile, "full screen in the tile")

    run("i3-msg", f"[id={int(game.window, 0)}] floating enable")
    time.sleep(1.0)
    floating = where(game.window)
    check(floating[1] == (640, 468), f"floated, the window is {floating}")
    run("wmctrl", "-r", TITLE, "-b", "add,fullscreen")
    check_settled(game.window, floating, "full screen while floating")

    game.click_control("BUTTON1")
    wait_for("the move to be counted", lambda: game.label("TEXT17") == " 1")
    game.close_and_end()


def function_key(game):
    """F1 on the keyboard presses Ｆ１, whatever has the focus."""
    row = row_digits(game.label("TEXT15"))
    game.keys("F1")
    wait_for("the move to be counted", lambda: game.label("TEXT17") == " 1")
    check(row_digits(game.label("TEXT15")) == row[3::-1] + row[4:],
          "F1 did not reverse the first four cells")
    game.close_and_end()


def menu_from_the_keys(game):
    """A player without a mouse reaches 最短手順 with the Menu key or Shift+F10
    wherever the focus is: the box reads the shortest way that `torvelo
    --shortest` gives for the row, and leaves every label as it was. On X11 Qt
    turns the Menu key into a menu request of its own as well, which in the
    count box would open the box's plain editing menu."""
    labels = ("TEXT15", "TEXT17", "TEXT4", "TEXT5", "EDIT1")
    before = {name: game.label(name) for name in labels}
    way = run(game.process.args[0], "--shortest", before["TEXT15"]).strip()
    button = game.accessible_at("BUTTON1")

    def tab_to_f1():
        game.keys("Tab")
        wait_for("Tab to reach Ｆ１", lambda: button.getState().contains(pyatspi.STATE_FOCUSED))

    steps = [("Ｆ１", tab_to_f1, "Menu"),
             ("the count box", lambda: game.focus("EDIT1"), "Menu"),
             ("the window", lambda: game.click(*FREE_SPOT), "shift+F10")]
    for where, focus, key in steps:
        focus()
        windows = game.visible_windows()
        game.keys(key)
        # The letter chooses only once the menu is open.
        wait_for(f"the menu from {key} on {where}", lambda: game.visible_windows() > windows)
        game.keys("s")
        node = wait_for(f"the box from {key} on {where}", lambda: game._frame("最短手順"))
        game.check_box_placed("最短手順")
        text = " ".join(n.name for n in walk(node) if n.name)
        check(f"最短{len(way)}手" in text and " ".join(way) in text,
              f"for the way {way} the box says {text!r}")
        # Return closes the box only once it is on the screen with the focus:
        # the accessibility bus may tell of it sooner.
        box = wait_for("the box on the screen", lambda: game._window_named("最短手順"))
        wait_for("the box to take the focus",
                 lambda: run("xdotool", "getwindowfocus").strip() == box)
        game.keys("Return")
        wait_for("the box to close", lambda: game._frame("最短手順") is None)
        after = {name: game.label(name) for name in labels}
        check(after == before, f"the labels were {before}, are {after}")
    game.close_and_end()


def one_step_problem(game):
    """A problem of one step, made with the count typed into the count box, and
    its answer shown: returns the answer's operation."""
    game.focus("EDIT1")
    game.keys("ctrl+a")
    game.type("1")
    wait_for("the count in the edit box", lambda: game.label("EDIT1") == "1")
    game.click_control("BUTTON6")
    game.click_control("BUTTON7")
    return wait_for("the one-step answer",
                    lambda: re.fullmatch(r"[1-5]", game.label("TEXT5").strip())).group()


def solved_row_rings_the_bell(game, bell_counter):
    """Solving the row rings the X bell, once: a problem of one step, its
    answer shown, then the answer's operation pressed."""
    answer = one_step_problem(game)
    listener = subprocess.Popen([bell_counter], stdout=subprocess.PIPE, text=True)
    try:
        check(listener.stdout.readline().strip() == "ready", "the bell counter did not start")
        game.click_control(f"BUTTON{answer}")
        wait_for("the solved row", lambda: "正解です" in game.label("TEXT17"))
        time.sleep(0.5)  # for a bell late, or one too many
    finally:
        listener.terminate()
        heard = listener.communicate(timeout=5)[0].split()
    check(heard.count("bell") == 1, f"the solved row rang the bell {heard.count('bell')} times")
    game.close_and_end()


def undo_and_redo_keys(game, bell_counter):
    """Ctrl+Z takes a move back and Ctrl+Y or Ctrl+Shift+Z makes it again, from
    the window and from a button; a redo that solves rings the bell as the move
    did, an undo with nothing to take back changes nothing. In the count box
    Ctrl+Z undoes the typing and leaves the moves."""
    answer = one_step_problem(game)
    problem = game.label("TEXT15")
    listener = subprocess.Popen([bell_counter], stdout=subprocess.PIPE, text=True)
    try:
        check(listener.stdout.readline().strip() == "ready", "the bell counter did not start")
        game.click(*FREE_SPOT)
        game.keys(f"F{answer}")
        wait_for("the solved row", lambda: "正解です" in game.label("TEXT17"))
        solved = {name: game.label(name) for name in ("TEXT15", "TEXT17", "TEXT4")}
        game.keys("ctrl+z")
        wait_for("the move taken back", lambda: game.label("TEXT17") == " 0")
        check(game.label("TEXT15") == problem and game.label("TEXT4") == "",
              "the undo did not give the problem back")
        game.keys("ctrl+z")  # nothing more to take back
        game.keys("ctrl+y")
        wait_for("the move made again", lambda: "正解です" in game.label("TEXT17"))
        check({name: game.label(name) for name in solved} == solved,
              "the redo did not give what the move gave")
        game.keys("ctrl+z")
        wait_for("the move taken back again", lambda: game.label("TEXT17") == " 0")
        button = game.accessible_at("BUTTON1")
        game.keys("Tab")
        wait_for("Tab to reach Ｆ１", lambda: button.getState().contains(pyatspi.STATE_FOCUSED))
        game.keys("ctrl+shift+z")
        wait_for("the move made again from Ｆ１", lambda: "正解です" in game.label("TEXT17"))
        game.focus("EDIT1")
        game.keys("End")
        game.type("2")
        wait_for("the typing", lambda: game.label("EDIT1") == "12")
        # The box's own undo may take back more than the last digit (Qt joins
        # typing into one step); redo brings it all back. (Qt's redo of a text
        # on X11 is Ctrl+Shift+Z alone.)
        game.keys("ctrl+z")
        wait_for("the typing undone", lambda: game.label("EDIT1") != "12")
        game.keys("ctrl+shift+z")
        wait_for("the typing made again", lambda: game.label("EDIT1") == "12")
        time.sleep(0.5)  # for a bell late, or one too many
        check({name: game.label(name) for name in solved} == solved,
              "Ctrl+Z in the count box changed the game")
    finally:
        listener.terminate()
        heard = listener.communicate(timeout=5)[0].split()
    check(heard.count("bell") == 3,
          f"the solve and two redos rang the bell {heard.count('bell')} times, not 3")
    game.close_and_end()


def close_while_waiting(game):
    game.close()
    status = game.exit_status(5)
    check(status == 0, f"closing in the wait ended with status {status}")


def start_a_long_scramble(game, count):
    game.focus("EDIT1")
    game.keys("ctrl+a")
    game.type(count)
    wait_for("the count in the edit box", lambda: game.label("EDIT1") == count)
    game.click_control("BUTTON6")
    time.sleep(0.3)
    # Still working, and still answering: a click now is queued, not lost.
    check(game.process.poll() is None, "the game ended on its own")
    check(game.label("TEXT17") == " 0", "the count label is not readable mid-scramble")


def ends_within_a_second(game, how, end):
    started = time.monotonic()
    end()
    status = game.exit_status(5)
    took = time.monotonic() - started
    check(status == 0, f"{how} ended with status {status}")
    check(took < 1.0, f"{how} took {took:.2f} s")
    print(f"{how}: ended with 0 in {took:.3f} s")


def close_during_a_long_scramble(game):
    start_a_long_scramble(game, "16000000")
    ends_within_a_second(game, "closing mid-scramble", game.close)


def session_signal(name, mid_scramble):
    """The session ends the game with a signal (shutdown, logout, a closed
    terminal): as a close, with status 0, waiting or working."""
    def scenario(game):
        if mid_scramble:
            start_a_long_scramble(game, "300000000")
        ends_within_a_second(game, f"{name}{' mid-scramble' if mid_scramble else ''}",
                             lambda: game.process.send_signal(getattr(signal, name)))
    return scenario


def display_goes_away(game):
    """The X server ends under the game, as it does at the end of a session."""
    xvfb = int(os.environ["TORVELO_XVFB_PID"])
    ends_within_a_second(game, "losing the display", lambda: os.kill(xvfb, signal.SIGTERM))


def keyboard_without_a_window_manager(game):
    """With nobody to activate it, the window still takes the keyboard at start:
    Tab reaches Ｆ１ and Shift+Tab gives the focus back to the window."""
    f1 = game.accessible_at("BUTTON1")
    focused = lambda: f1.getState().contains(pyatspi.STATE_FOCUSED)
    game.keys("Tab")
    wait_for("Tab to reach Ｆ１", focused)
    game.keys("shift+Tab")
    wait_for("Shift+Tab to give the window the focus", lambda: not focused())
    interrupt_with_ctrl_c(game)


def arguments_change_nothing(game):
    """Qt's own options on the command line neither retitle nor resize the game
    (the window was found by its title "Torvelo")."""
    size = game.client_size()
    check(size == (640, 468), f"the client area is {size}")
    game.close_and_end()


def interrupt_with_ctrl_c(game):
    # Right after start no control has the focus: the window itself has it.
    game.keys("ctrl+c")
    text = game.box()
    check("中断しました" in text, f"the box says {text!r}")
    check("任意のキーを押してください" in text, f"the box says {text!r}")
    check(game.process.poll() is None, "the game ended before the box was dismissed")
    if os.environ.get("TORVELO_NO_WM"):
        # Nobody activates the box but the box itself: any key reaches it.
        game.keys("Return")
    else:
        game.dismiss_box()
    status = game.exit_status(5)
    check(status == 0, f"dismissing the box ended with status {status}")


def fatal_error_from_a_pasted_count(game):
    paste = subprocess.Popen(["xclip", "-selection", "clipboard", "-loops", "2"],
                             stdin=subprocess.PIPE, text=True)
    paste.stdin.write("9" * 40)
    paste.stdin.close()
    def clipboard():
        try:
            return run("xclip", "-o", "-selection", "clipboard")
        except subprocess.CalledProcessError:
            return None
    wait_for("the forty digits on the clipboard", lambda: clipboard() == "9" * 40)
    game.focus("EDIT1")
    game.keys("ctrl+a")
    game.keys("ctrl+v")
    game.click_control("BUTTON6")
    text = game.box()
    check("エラー" in text and "[6]" in text, f"the box says {text!r}")
    game.dismiss_box()
    status = game.exit_status(5)
    check(status != 0, "a fatal error ended with status 0")
    paste.kill()


def out_of_memory(game):
    """Memory runs out during a new problem: the error box says so, and the
    game ends with a status that says it failed."""
    with open(f"/proc/{game.process.pid}/status") as status:
        size = int(re.search(r"VmSize:\s+(\d+) kB", status.read()).group(1)) * 1024
    game.focus("EDIT1")
    game.keys("ctrl+a")
    game.type("99999999")
    wait_for("the count in the edit box", lambda: game.label("EDIT1") == "99999999")
    # Room to go on playing, but not for the answer of 2^26 steps, 64 MB.
    limit = size + 24 * 1024 * 1024
    resource.prlimit(game.process.pid, resource.RLIMIT_AS, (limit, limit))
    game.click_control("BUTTON6")
    text = game.box()
    check("メモリが足りません" in text, f"the box says {text!r}")
    game.dismiss_box()
    status = game.exit_status(5)
    check(status == 1, f"running out of memory ended with status {status}")


def no_cp932_converter(game):
    """Without a cp932 converter the window cannot show its texts: the window
    failure box, then status 1."""
    text = game.box()
    check("ウィンドウをオープンできません" in text, f"the box says {text!r}")
    game.dismiss_box()
    status = game.exit_status(5)
    check(status == 1, f"the window failure ended with status {status}")


def time_a_new_problem(game, count):
    """Not a test: how long a new problem of that count takes, seen from
    outside (from the click on 問題作成 until its row shows), and how much
    memory the game holds at most once its answer is shown."""
    row = game.label("TEXT15")
    game.focus("EDIT1")
    game.keys("ctrl+a")
    game.type(count)
    wait_for("the count in the edit box", lambda: game.label("EDIT1") == count)
    started = time.monotonic()
    game.click_control("BUTTON6")
    # The rows are blank while the problem is being made.
    wait_for("the new problem", lambda: re.search(r"\d", game.label("TEXT15")) is not None
             and game.label("TEXT15") != row, timeout=120, interval=0.005)
    took = time.monotonic() - started
    game.click_control("BUTTON7")
    wait_for("the answer", lambda: game.label("TEXT5") != "", timeout=60)
    with open(f"/proc/{game.process.pid}/status") as status:
        peak = int(re.search(r"VmHWM:\s+(\d+) kB", status.read()).group(1))
    print(f"count {count}: new problem in {took:.3f} s, peak memory {peak / 1024:.0f} MB")
    game.close_and_end()


def screenshot(game, path):
    """Not a test: a picture of a game in play, for the README."""
    for name in ("BUTTON1", "BUTTON2", "BUTTON7"):
        game.click_control(name)
    wait_for("the answer", lambda: game.label("TEXT5") != "")
    game.click(*FREE_SPOT)  # no control shows the focus
    time.sleep(0.3)
    run("import", "-frame", "-window", game.window, path)
    game.close_and_end()


SCENARIOS = {
    "start": start_shows_a_problem,
    "scale-2": scaled_desktop,
    "identity": identity,
    "close-in-wait": close_while_waiting,
    "close-mid-scramble": close_during_a_long_scramble,
    "sigterm": session_signal("SIGTERM", False),
    "sighup": session_signal("SIGHUP", False),
    "sigterm-mid-scramble": session_signal("SIGTERM", True),
    "sighup-mid-scramble": session_signal("SIGHUP", True),
    "display-lost": display_goes_away,
    "no-wm-keys": keyboard_without_a_window_manager,
    "no-wm-ctrl-c": interrupt_with_ctrl_c,
    "arguments": arguments_change_nothing,
    "maximise": maximise,
    "tiling": tiling,
    "f1-key": function_key,
    "menu-keys": menu_from_the_keys,
    "bell": solved_row_rings_the_bell,
    "undo-keys": undo_and_redo_keys,
    "out-of-memory": out_of_memory,
    "no-cp932": no_cp932_converter,
    "ctrl-c": interrupt_with_ctrl_c,
    "fatal-error": fatal_error_from_a_pasted_count,
    "screenshot": screenshot,
    "time-new-problem": time_a_new_problem,
}

# The status by which a scenario tells CTest it was skipped.
SKIPPED = 77


def sanitized(binary):
    return "libasan" in run("ldd", binary)


# Scenarios that run the game on a scaled desktop, and the scale.
SCALES = {"scale-2": 2}

# Scenarios that give the game arguments: Qt's own options, and nonsense.
ARGUMENTS = {"arguments": ["-qwindowtitle", "Hacked", "-qwindowgeometry", "200x100+300+300",
                           "-platform", "minimal", "--no-such-option", "file.txt"]}


def main():
    scenario, binary, args = sys.argv[1], sys.argv[2], sys.argv[3:]
    scale = SCALES.get(scenario, 1)
    env = dict(os.environ, QT_SCALE_FACTOR=str(scale))
    window = scenario != "no-cp932"
    if not window:
        env["LD_PRELOAD"] = os.path.abspath(args.pop(0))  # iconv without CP932
        # A sanitized build wants its runtime first; the stand-in may go first.
        env["ASAN_OPTIONS"] = env.get("ASAN_OPTIONS", "") + ":verify_asan_link_order=0"
    if scenario == "out-of-memory" and sanitized(binary):
        # AddressSanitizer's operator new reports and aborts where memory runs
        # out, whatever it is told: no std::bad_alloc to catch.
        print("SKIP out-of-memory: the game is built with AddressSanitizer")
        return SKIPPED
    process = subprocess.Popen([os.path.abspath(binary)] + ARGUMENTS.get(scenario, []), env=env)
    try:
        SCENARIOS[scenario](Game(process, scale, window), *args)
    except Failure as failure:
        print(f"FAIL {scenario}: {failure}", file=sys.stderr)
        return 1
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()
    print(f"PASS {scenario}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
