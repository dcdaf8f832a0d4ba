#!/usr/bin/python3
"""The real game in a Wayland session: a headless compositor beside the test
desktop's X display, as GNOME's Wayland session has XWayland beside it.

Usage (inside tests/binary/session):
  wayland.py [--compositor weston|mutter|sway] SCENARIO PATH_TO_TORVELO
  x-first        WAYLAND_DISPLAY set, no platform chosen: the game opens on X,
                 its frame at (15, 14) and its client area 640 x 468
  user-platform  QT_QPA_PLATFORM=offscreen chosen: no window on X at all
  native         QT_QPA_PLATFORM=wayland chosen: the window opens 640 x 468 with
                 Qt's title bar round it, and tells the compositor no size
                 limit (see window/placement.cpp); under mutter, GNOME's
                 compositor, the window is also maximised with Super+Up and must
                 come back to that size, out of the maximised state, and the
                 最短手順 box, opened with the Menu key, must be the game
                 window's child and come back to its size out of a maximise
  maximise       natively on weston, which ends a client that answers its
                 maximised state with another size: the window maximised
                 (Super+Shift+M), the game alive, the window back to its size
                 out of the state
  box            natively on weston: the 最短手順 box, opened from the window's
                 menu (a right click: weston closes a menu opened from a key),
                 is the game window's child; maximised with Super+Shift+M, it
                 comes back to its size and the game lives on
  tiling         natively on sway (--compositor sway): tiled, the window
                 answers sway's tile with its own 640 x 468; floated, it is
                 that size, and comes back to it after sway's resize
The compositor is weston unless mutter or sway is named (mutter --headless on
a virtual monitor, on the test's own session bus, where its remote-desktop
interface types the keys; sway headless, as the user nobody when run as root,
driven by swaymsg). For `maximise` and `box`, weston runs on the test
desktop's X display (its X11 backend, with --debug for its scene graph), where
xdotool types into it.
Every wait is bounded; a scenario fails with a message and a non-zero status.
"""

import contextlib
import glob
import json
import os
import pwd
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from drive import (FREE_SPOT, TITLE, Failure, check, check_placed, client_rect, run, wait_for,
                   window_of)

SOCKET = "torvelo-test"


def start_compositor(kind, runtime):
    """Starts the compositor; returns it and the name of its socket."""
    if kind == "sway":
        return start_sway(runtime)
    command = {
        "weston": ["weston", "--backend=headless-backend.so", f"--socket={SOCKET}",
                   "--idle-time=0"],
        "weston-x11": ["weston", "--backend=x11-backend.so", "--use-pixman", "--width=1280",
                       "--height=1024", f"--socket={SOCKET}", "--idle-time=0", "--debug"],
        "mutter": ["mutter", "--headless", "--wayland", "--no-x11", "--virtual-monitor",
                   "1024x768", f"--wayland-display={SOCKET}"],
    }[kind]
    compositor = subprocess.Popen(command, env=dict(os.environ, XDG_RUNTIME_DIR=runtime),
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wait_for(f"{kind}'s socket", lambda: os.path.exists(os.path.join(runtime, SOCKET)))
    return compositor, SOCKET


def start_sway(runtime):
    """sway, headless, on a 1280x1024 output, as an ordinary user: sway
    refuses to run as root. It names its socket itself; swaymsg finds it
    through SWAYSOCK."""
    config = os.path.join(runtime, "sway.config")
    with open(config, "w", encoding="utf-8") as out:
        out.write("xwayland disable\noutput HEADLESS-1 resolution 1280x1024\n")
    command = ["sway", "--config", config]
    if os.getuid() == 0:
        nobody = pwd.getpwnam("nobody")
        os.chown(runtime, nobody.pw_uid, nobody.pw_gid)
        os.chmod(config, 0o644)
        command = ["setpriv", f"--reuid={nobody.pw_uid}", f"--regid={nobody.pw_gid}",
                   "--clear-groups", "--"] + command
    compositor = subprocess.Popen(command, env=dict(
        os.environ, XDG_RUNTIME_DIR=runtime, HOME=runtime, WLR_BACKENDS="headless",
        WLR_LIBINPUT_NO_DEVICES="1", WLR_RENDERER="pixman"),
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    ipc = wait_for("sway's sockets", lambda: glob.glob(os.path.join(runtime, "sway-ipc.*.sock"))
                   and glob.glob(os.path.join(runtime, "sway-ipc.*.sock")))
    os.environ["SWAYSOCK"] = ipc[0]
    socket = [name for name in os.listdir(runtime)
              if name.startswith("wayland-") and not name.endswith(".lock")]
    check(len(socket) == 1, f"sway's Wayland sockets: {socket}")
    return compositor, socket[0]


class MutterKeyboard:
    """A keyboard through mutter's remote-desktop interface on the session bus,
    typing to the focused window. One for the whole scenario: each session of
    that interface is a keyboard of its own, and a keyboard that comes or goes
    takes the focus away from the window."""

    def __enter__(self):
        from gi.repository import Gio, GLib
        self.GLib = GLib
        self.bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        self.session = self.call("/org/gnome/Mutter/RemoteDesktop", "", "CreateSession", None,
                                 "(o)").unpack()[0]
        self.call(self.session, ".Session", "Start")
        return self

    def __exit__(self, *_):
        self.call(self.session, ".Session", "Stop")

    def call(self, path, interface, method, args=None, reply=None):
        from gi.repository import Gio
        return self.bus.call_sync("org.gnome.Mutter.RemoteDesktop", path,
                                  f"org.gnome.Mutter.RemoteDesktop{interface}", method, args,
                                  reply and self.GLib.VariantType(reply), Gio.DBusCallFlags.NONE,
                                  5000, None)

    def press(self, *keysyms):
        """Presses the keys together, then lets them go."""
        for keysym, down in [(k, True) for k in keysyms] + [(k, False) for k in reversed(keysyms)]:
            self.call(self.session, ".Session", "NotifyKeyboardKeysym",
                      self.GLib.Variant("(ub)", (keysym, down)))


def x_windows(pid):
    """Every visible X window of the process, whatever its title."""
    try:
        return run("xdotool", "search", "--onlyvisible", "--pid", str(pid)).split()
    except subprocess.CalledProcessError:
        return []


def ends_with_zero(game, protocol=None):
    """SIGTERM ends the game with status 0; a game run natively says what it
    said beside the protocol when it does not."""
    game.send_signal(signal.SIGTERM)
    try:
        status = game.wait(timeout=5)
    except subprocess.TimeoutExpired:
        raise Failure("the game did not end within 5 s") from None
    said = f"; it said:\n{said_beside(protocol)}" if protocol else ""
    check(status == 0, f"the game ended with status {status}{said}")


def x_first(binary, env):
    env.pop("QT_QPA_PLATFORM", None)
    game = subprocess.Popen([binary], env=env)
    try:
        window = wait_for("the game's window on X", lambda: window_of(game.pid, TITLE))
        check_placed(window)
        ends_with_zero(game)
    finally:
        if game.poll() is None:
            game.kill()


def user_platform(binary, env):
    env["QT_QPA_PLATFORM"] = "offscreen"
    game = subprocess.Popen([binary], env=env)
    try:
        time.sleep(2)
        check(game.poll() is None, f"the game ended with status {game.returncode}")
        check(not x_windows(game.pid), "the game opened on X although offscreen was chosen")
        ends_with_zero(game)
    finally:
        if game.poll() is None:
            game.kill()


def geometries(log):
    return [tuple(map(int, g)) for g in
            re.findall(r"set_window_geometry\(-?\d+, -?\d+, (\d+), (\d+)\)", log)]


def toplevels(log):
    """Each top-level window the game told of, by title: its xdg_toplevel and
    its xdg_surface."""
    surfaces = dict((toplevel, surface) for surface, toplevel in
                    re.findall(r"xdg_surface@(\d+)\.get_toplevel\(new id xdg_toplevel@(\d+)\)",
                               log))
    return dict((title, (toplevel, surfaces.get(toplevel))) for toplevel, title in
                re.findall(r"xdg_toplevel@(\d+)\.set_title\(\"([^\"]*)\"\)", log))


def sizes_of(surface, log):
    return [tuple(map(int, g)) for g in re.findall(
        rf"xdg_surface@{surface}\.set_window_geometry\(-?\d+, -?\d+, (\d+), (\d+)\)", log)]


def box_told(protocol):
    """The 最短手順 box once the game has told the compositor of it and drawn
    it: the protocol so far and the box's size. The box must be the game
    window's child, which every compositor keeps over its parent."""
    def told():
        protocol.seek(0)
        log = protocol.read()
        windows = toplevels(log)
        return (log, windows) if "最短手順" in windows and \
            sizes_of(windows["最短手順"][1], log) else None
    log, windows = wait_for("the 最短手順 box", told)
    box, game = windows["最短手順"][0], windows.get(TITLE, (None,))[0]
    parents = dict(re.findall(r"xdg_toplevel@(\d+)\.set_parent\(xdg_toplevel@(\d+)\)", log))
    check(parents.get(box) == game,
          f"the box's parent is {parents.get(box)}, not the game's window {game}")
    print("the 最短手順 box is the game window's child")
    return log, sizes_of(windows["最短手順"][1], log)[-1]


def pressed_until(press, what, done, timeout):
    """Presses (calls PRESS) until DONE holds, three times at most: a key may
    reach the compositor before the window it is meant for has the keyboard
    focus (a sanitized build draws a box later). Returns what DONE gave."""
    for attempt in range(3):
        press()
        try:
            return wait_for(what, done, timeout=timeout)
        except Failure:
            if attempt == 2:
                raise


def pressed_until_told(protocol, press, what, done, timeout):
    """As pressed_until, with DONE asked of what the protocol has told since
    the last press."""
    seen = [0]

    def pressing():
        seen[0] = len(protocol_text(protocol))
        press()
    return pressed_until(pressing, what, lambda: done(protocol_text(protocol)[seen[0]:]), timeout)


def box_maximised_and_back(protocol, since, size, maximise, alive=lambda: None):
    """The box, maximised by the compositor's own key, leaves the state at
    once and comes back to its size: a box has nothing to show larger."""
    box, surface = toplevels(protocol_text(protocol))["最短手順"]
    def back():
        alive()
        after = protocol_text(protocol)[since:]
        sizes = sizes_of(surface, after)
        left = re.search(rf"xdg_toplevel@{box}\.unset_maximized\(\)", after)
        grew = any(w > size[0] and h > size[1] for w, h in sizes)
        return sizes if grew and left and sizes[-1] == size else None
    sizes = maximise(back)
    print(f"the box maximised to {max(sizes)}, then back to {sizes[-1]}")


def protocol_text(protocol):
    protocol.seek(0)
    return protocol.read()


def mutter_keys(protocol, log, whole):
    """Under mutter, Super+Up maximises the window, which comes back to its
    size out of the maximised state; and the 最短手順 box is its child."""
    with MutterKeyboard() as keyboard:
        def maximised():
            return any(w > whole[0] and h > whole[1]
                       for w, h in geometries(protocol_text(protocol)[len(log):]))
        # A new keyboard may miss its first keys while mutter sets it up.
        try:
            pressed_until(lambda: keyboard.press(0xFFEB, 0xFF52),  # Super+Up: maximise
                          "the maximised window", maximised, timeout=3)
        except Failure:
            pass  # the checks below say what became of the window
        time.sleep(1.0)  # and back
        after = geometries(protocol_text(protocol)[len(log):])
        check(any(w > whole[0] and h > whole[1] for w, h in after),
              f"Super+Up did not maximise the window: {after}")
        check(after[-1] == whole, f"after maximising the window is {after[-1]}, "
                                  f"not {whole} again: {after}")
        check("unset_maximized()" in protocol_text(protocol)[len(log):],
              "the window did not ask to leave the maximised state")
        print(f"maximised to {max(after)}, then back to {after[-1]}")
        keyboard.press(0xFF67)  # Menu
        time.sleep(0.5)
        keyboard.press(0x73)  # s: 最短手順
        log, size = box_told(protocol)

        def maximise(back):  # Super+Up, to the box
            return pressed_until(lambda: keyboard.press(0xFFEB, 0xFF52),
                                 "the box maximised and back to its size", back, timeout=4)
        box_maximised_and_back(protocol, len(log), size, maximise)


def said_beside(protocol):
    """What the game wrote to its standard error besides the protocol: a
    warning, or a sanitizer's report."""
    protocol.seek(0)
    return "\n".join(line for line in protocol.read().splitlines()
                     if not re.match(r"\[\s*\d+\.\d+\]", line))


@contextlib.contextmanager
def game_natively(binary, env):
    """The game started natively on the compositor, the protocol it speaks
    logged; yields the game, the log, and a check that the game still runs.
    The game does not outlive the scenario."""
    env.update(QT_QPA_PLATFORM="wayland", WAYLAND_DEBUG="client")
    # Libraries of the Wayland stack keep memory until exit, one of them
    # unloaded before a sanitized build's leak check could name it; here that
    # check is off. The game's own code is the same as on X, where every test
    # checks for leaks.
    env["ASAN_OPTIONS"] = env.get("ASAN_OPTIONS", "") + ":detect_leaks=0"
    with tempfile.TemporaryFile("w+") as protocol:
        game = subprocess.Popen([binary], env=env, stderr=protocol, text=True)

        def alive():
            check(game.poll() is None, f"the game ended with status {game.returncode}; "
                                       f"it said:\n{said_beside(protocol)}")
        try:
            yield game, protocol, alive
        finally:
            if game.poll() is None:
                game.kill()


def native(binary, env, compositor):
    with game_natively(binary, env) as (game, protocol, alive):
        def told():
            log = protocol_text(protocol)
            return log if geometries(log) else None
        log = wait_for("the window's geometry", told)
        alive()
        whole = geometries(log)[-1]
        check(whole[0] > 640 and whole[1] > 468, f"the window {whole} holds no title bar")
        limits = [tuple(map(int, m)) for m in re.findall(r"set_max_size\((\d+), (\d+)\)", log)]
        check(all(limit == (0, 0) for limit in limits),
              f"the game told the compositor the size limit {limits}: Qt then answers a "
              "maximised state with another size, a protocol error")
        print(f"the whole window {whole}, no size limit told")
        if compositor == "mutter":
            mutter_keys(protocol, log, whole)
        ends_with_zero(game, protocol)


@contextlib.contextmanager
def game_on_weston(binary, env):
    """The game natively on the weston that runs on the test display's X:
    as game_natively, and weston's X window."""
    weston = wait_for("weston's window on X", lambda: subprocess.run(
        ["xdotool", "search", "--class", "weston"], capture_output=True,
        text=True).stdout.split())[0]
    with game_natively(binary, env) as (game, protocol, alive):
        yield game, protocol, weston, alive


def weston_maximise(binary, env):
    """Weston checks that a maximised window answers with the configured size,
    and ends a client that does not: the game, whose size is limited, is
    maximised with weston's own key, and lives on, its window back to its size
    out of the state."""
    with game_on_weston(binary, env) as (game, protocol, weston, alive):
        whole = wait_for("the window's geometry",
                         lambda: geometries(protocol_text(protocol)))[-1]
        run("xdotool", "windowactivate", "--sync", weston)

        def back(since):
            after = geometries(since)
            return after if any(w > whole[0] for w, _ in after) and \
                after[-1] == whole and "unset_maximized()" in since else None
        after = pressed_until_told(protocol, lambda: run("xdotool", "key", "super+shift+m"),
                                   "the window maximised and back to its size",
                                   lambda since: alive() or back(since), timeout=5)
        print(f"maximised to {max(after)}, then back to {after[-1]}")
        time.sleep(1.0)
        alive()
        ends_with_zero(game, protocol)


def weston_scene():
    """Where weston shows each top-level window, by title: the whole window,
    Qt's title bar with it, as left, top, right, bottom (weston --debug)."""
    out = run("weston-debug", "-o", "/dev/stdout", "scene-graph", timeout=5)
    return {title: tuple(map(int, frame)) for title, *frame in re.findall(
        r"top-level window '([^']*)'.*\n\s*position: \((-?\d+), (-?\d+)\) -> "
        r"\((-?\d+), (-?\d+)\)", out)}


def weston_box(binary, env):
    """The 最短手順 box natively on weston, opened from the window's menu: the
    game window's child, in front of it (where it stands is weston's choice:
    anywhere on the screen); weston's maximise key on the box neither ends the
    game nor leaves the box larger than it is."""
    # weston-debug finds weston by the same variables.
    os.environ.update(XDG_RUNTIME_DIR=env["XDG_RUNTIME_DIR"], WAYLAND_DISPLAY=SOCKET)
    with game_on_weston(binary, env) as (game, protocol, weston, alive):
        wait_for("the window's geometry", lambda: geometries(protocol_text(protocol)))
        run("xdotool", "windowactivate", "--sync", weston)
        left, top, _, _ = wait_for("the game's window on weston",
                                   lambda: weston_scene().get(TITLE))
        x, y, width, height = client_rect(weston)

        def right_click():
            """A right click on the game, the pointer brought in from outside
            weston's X window: weston follows the X pointer only once it has
            seen it enter, and the test display's pointer starts inside that
            window, at the screen's centre. Qt's own title bar and border: 30
            pixels above the client area, 3 beside it."""
            outside = (0, 0) if x > 0 or y > 0 else (x + width, y + height)
            run("xdotool", "mousemove", *map(str, outside))
            run("xdotool", "mousemove", "--window", weston, str(left + 3 + FREE_SPOT[0]),
                str(top + 30 + FREE_SPOT[1]))
            run("xdotool", "click", "3")
        # The menu, by right clicks until it opens: the first may reach weston
        # before the game's window has the pointer.
        pressed_until_told(protocol, right_click, "the window's menu",
                           lambda since: re.search(r"xdg_popup@\d+\.configure", since), timeout=2)
        run("xdotool", "key", "s")
        log, size = box_told(protocol)

        def both_shown():
            """Weston shows the box once it has drawn it, which a loaded
            machine may not have done when the protocol has told the box."""
            frames = weston_scene()
            return frames if TITLE in frames and "最短手順" in frames else None
        frames = wait_for("the box in weston's scene", both_shown)
        game_frame, box_frame = frames[TITLE], frames["最短手順"]
        centre = [(a + b) / 2 for a, b in zip(box_frame[:2], box_frame[2:])]
        over = [(a + b) / 2 for a, b in zip(game_frame[:2], game_frame[2:])]
        print(f"weston put the box at {box_frame}, the game at {game_frame}: centre off by "
              f"({centre[0] - over[0]:+.0f}, {centre[1] - over[1]:+.0f})")

        def maximise(back):
            return pressed_until(lambda: run("xdotool", "key", "super+shift+m"),
                                 "the box maximised and back to its size", back, timeout=5)
        box_maximised_and_back(protocol, len(log), size, maximise, alive)
        time.sleep(1.0)
        alive()
        ends_with_zero(game, protocol)


def sway_window():
    """The game's window in sway's tree: its container (the tile, or the
    floating frame with sway's title bar and border) and its content."""
    def find(node):
        if node.get("app_id") == "org.torvelo.Torvelo":
            return node
        return next(filter(None, map(find, node.get("nodes", []) +
                                     node.get("floating_nodes", []))), None)
    return find(json.loads(run("swaymsg", "--raw", "--type", "get_tree")))


def sway_tiling(binary, env):
    """sway natively on Wayland. Tiled, sway gives the window its tile, and the
    game answers with its own 640 x 468 (sway draws it centred in the tile,
    the background round it); floated, the window is the game's size, and
    made larger with sway's resize it comes back to that size. sway draws the
    title bar (Qt asks it to), so the window's geometry is the client area."""
    grid = (640, 468)
    with game_natively(binary, env) as (game, protocol, alive):

        def larger(log):
            """The sizes sway asked for that are larger than the grid's."""
            asked = [(int(w), int(h)) for w, h in
                     re.findall(r"xdg_toplevel@\d+\.configure\((\d+), (\d+)", log)]
            return [size for size in asked if size[0] > grid[0] and size[1] > grid[1]]

        def answered(what, since=0):
            """The game's answer to sway's sizes since SINCE: sway asked for a
            larger one, and the window's last geometry is the grid's. A
            failure says what each side said since."""
            def seen():
                alive()
                log = protocol_text(protocol)[since:]
                asked, told = larger(log), geometries(log)
                return (asked, told[-1]) if asked and told[-1:] == [grid] else None
            try:
                asked, told = wait_for(what, seen)
            except Failure as failure:
                log = protocol_text(protocol)[since:]
                raise Failure(f"{failure}; since then sway asked for "
                              f"{larger(log) or 'nothing larger'} and the game told the "
                              f"geometries {geometries(log) or 'none'}") from None
            print(f"{what}: sway asked for {max(asked)}, the game answered {told}")
        answered("tiled")
        tile = sway_window()["rect"]
        print(f"the tile: {tile['width']} x {tile['height']} at ({tile['x']}, {tile['y']})")
        run("swaymsg", "floating", "enable")
        wait_for("the floating window at the game's size", lambda: (
            lambda w: w["type"] == "floating_con" and
            (w["window_rect"]["width"], w["window_rect"]["height"]) == grid)(sway_window()))
        since = len(protocol_text(protocol))
        # sway's tree shows the floating window before its change is done;
        # a resize asked meanwhile may wait for it, so it is asked again
        # if sway has not passed it on.
        pressed_until_told(protocol, lambda: run("swaymsg", "resize", "set", "900", "700"),
                           "sway's resize", larger, timeout=3)
        answered("floating, resized to 900 x 700", since)
        wait_for("the floating frame back at the game's size", lambda: (
            lambda r: (r["width"], r["height"]) == grid)(sway_window()["window_rect"]))
        frame = sway_window()["rect"]
        print(f"floating: sway's frame {frame['width']} x {frame['height']} "
              f"at ({frame['x']}, {frame['y']})")
        ends_with_zero(game, protocol)


SCENARIOS = {"x-first": x_first, "user-platform": user_platform, "maximise": weston_maximise,
             "box": weston_box, "tiling": sway_tiling}


def main():
    args = sys.argv[1:]
    compositor = "weston"
    if args[0] == "--compositor":
        compositor, args = args[1], args[2:]
    scenario, binary = args[0], os.path.abspath(args[1])
    if scenario in ("maximise", "box"):
        compositor = "weston-x11"
    runtime = tempfile.mkdtemp(prefix="torvelo-wayland-")
    server, socket = start_compositor(compositor, runtime)
    env = dict(os.environ, XDG_RUNTIME_DIR=runtime, WAYLAND_DISPLAY=socket)
    try:
        if scenario == "native":
            native(binary, env, compositor)
        else:
            SCENARIOS[scenario](binary, env)
    except Failure as failure:
        print(f"FAIL {scenario}: {failure}", file=sys.stderr)
        return 1
    finally:
        server.terminate()
        try:
            server.wait(timeout=5)
        except subprocess.TimeoutExpired:
            server.kill()
        shutil.rmtree(runtime, ignore_errors=True)
    print(f"PASS {scenario}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
