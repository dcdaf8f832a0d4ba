#!/usr/bin/python3
"""The real game in a Wayland session: a headless compositor beside the test
desktop's X display, as GNOME's Wayland session has XWayland beside it.

Usage (inside tests/binary/session):
  wayland.py [--compositor weston|mutter] SCENARIO PATH_TO_TORVELO
  x-first        WAYLAND_DISPLAY set, no platform chosen: the game opens on X,
                 its frame at (15, 14) and its client area 640 x 468
  user-platform  QT_QPA_PLATFORM=offscreen chosen: no window on X at all
  native         QT_QPA_PLATFORM=wayland chosen: the size limit that Qt hands
                 the compositor is the whole window's, title bar included; under
                 mutter, GNOME's compositor, the window is also maximised with
                 Super+Up and must come back to that size
The compositor is weston unless mutter is named (mutter --headless on a
virtual monitor, on the test's own session bus, where its remote-desktop
interface types the keys).
Every wait is bounded; a scenario fails with a message and a non-zero status.
"""

import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from drive import TITLE, Failure, check, check_placed, run, wait_for, window_of

SOCKET = "torvelo-test"


def start_compositor(kind, runtime):
    command = {
        "weston": ["weston", "--backend=headless-backend.so", f"--socket={SOCKET}",
                   "--idle-time=0"],
        "mutter": ["mutter", "--headless", "--wayland", "--no-x11", "--virtual-monitor",
                   "1024x768", f"--wayland-display={SOCKET}"],
    }[kind]
    compositor = subprocess.Popen(command, env=dict(os.environ, XDG_RUNTIME_DIR=runtime),
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wait_for(f"{kind}'s socket", lambda: os.path.exists(os.path.join(runtime, SOCKET)))
    return compositor


def press_in_mutter(*keysyms):
    """Presses keys together, then lets them go, through mutter's remote-desktop
    interface on the session bus: as a keyboard would, to the focused window."""
    from gi.repository import Gio, GLib
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)

    def call(path, interface, method, args=None, reply=None):
        return bus.call_sync("org.gnome.Mutter.RemoteDesktop", path,
                             f"org.gnome.Mutter.RemoteDesktop{interface}", method, args,
                             reply and GLib.VariantType(reply), Gio.DBusCallFlags.NONE, 5000, None)
    session = call("/org/gnome/Mutter/RemoteDesktop", "", "CreateSession", None, "(o)").unpack()[0]
    call(session, ".Session", "Start")
    try:
        for keysym, down in [(k, True) for k in keysyms] + [(k, False) for k in reversed(keysyms)]:
            call(session, ".Session", "NotifyKeyboardKeysym", GLib.Variant("(ub)", (keysym, down)))
    finally:
        call(session, ".Session", "Stop")


def x_windows(pid):
    """Every visible X window of the process, whatever its title."""
    try:
        return run("xdotool", "search", "--onlyvisible", "--pid", str(pid)).split()
    except subprocess.CalledProcessError:
        return []


def ends_with_zero(game):
    game.send_signal(signal.SIGTERM)
    try:
        status = game.wait(timeout=5)
    except subprocess.TimeoutExpired:
        raise Failure("the game did not end within 5 s") from None
    check(status == 0, f"the game ended with status {status}")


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


def native(binary, env, compositor):
    env.update(QT_QPA_PLATFORM="wayland", WAYLAND_DEBUG="client")
    # Libraries of the Wayland stack keep memory until exit, one of them
    # unloaded before a sanitized build's leak check could name it; here that
    # check is off. The game's own code is the same as on X, where every test
    # checks for leaks.
    env["ASAN_OPTIONS"] = env.get("ASAN_OPTIONS", "") + ":detect_leaks=0"
    with tempfile.TemporaryFile("w+") as protocol:
        game = subprocess.Popen([binary], env=env, stderr=protocol, text=True)
        try:
            time.sleep(2)
            check(game.poll() is None, f"the game ended with status {game.returncode}")
            protocol.seek(0)
            log = protocol.read()
            limits = re.findall(r"set_max_size\((\d+), (\d+)\)", log)
            check(limits and geometries(log),
                  "the game told the compositor no size limit or geometry")
            limit = tuple(map(int, limits[-1]))
            whole = geometries(log)[-1]
            check(whole[0] > 640 and whole[1] > 468, f"the window {whole} holds no title bar")
            check(limit == whole, f"the size limit {limit} is not the whole window's {whole}: "
                                  "a compositor that enforces it cuts the client area short")
            print(f"the whole window {whole}, its limit {limit}")
            if compositor == "mutter":
                press_in_mutter(0xFFEB, 0xFF52)  # Super+Up: maximise
                time.sleep(1.5)
                protocol.seek(len(log))
                after = geometries(protocol.read())
                check(any(w > whole[0] and h > whole[1] for w, h in after),
                      f"Super+Up did not maximise the window: {after}")
                check(after[-1] == whole, f"after maximising the window is {after[-1]}, "
                                          f"not {whole} again: {after}")
                print(f"maximised to {max(after)}, then back to {after[-1]}")
            game.send_signal(signal.SIGTERM)
            game.wait(timeout=5)
            check(game.returncode == 0, f"the game ended with status {game.returncode}")
        finally:
            if game.poll() is None:
                game.kill()


SCENARIOS = {"x-first": x_first, "user-platform": user_platform}


def main():
    args = sys.argv[1:]
    compositor = "weston"
    if args[0] == "--compositor":
        compositor, args = args[1], args[2:]
    scenario, binary = args[0], os.path.abspath(args[1])
    runtime = tempfile.mkdtemp(prefix="torvelo-wayland-")
    server = start_compositor(compositor, runtime)
    env = dict(os.environ, XDG_RUNTIME_DIR=runtime, WAYLAND_DISPLAY=SOCKET)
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
