#!/usr/bin/env python3
"""The game as an X window under sway (through Xwayland), floating as
README's for_window rule makes it: after full screen the window is back where
the player had it, and every place the player gives it afterwards stays,
after a resize past the limit too.
(sway centres a floating X window whenever the window asks for a place or a
size; the game must not ask it for a place it already has.)

Usage: sway.py PATH_TO_TORVELO

Runs sway 1.7 headless on a display of its own (the test binary_sway_floating).
sway refuses to run as root: run as root, the script runs sway, and a copy of
the game, as the user nobody.
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

FLOATING_RULE = 'for_window [class="torvelo"] floating enable'


def main():
    binary = os.path.abspath(sys.argv[1])
    home = tempfile.mkdtemp(prefix="torvelo-sway-")
    runtime = os.path.join(home, "run")
    os.mkdir(runtime, 0o700)
    user = []
    if os.getuid() == 0:
        for path in (home, runtime):
            os.chown(path, 65534, 65534)
        user = ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"]
    with open(os.path.join(home, "config"), "w") as config:
        config.write(f"xwayland enable\noutput HEADLESS-1 resolution 1280x1024\n{FLOATING_RULE}\n")
    env = dict(os.environ, HOME=home, XDG_RUNTIME_DIR=runtime, WLR_BACKENDS="headless",
               WLR_LIBINPUT_NO_DEVICES="1", WLR_RENDERER="pixman")
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "SWAYSOCK"):
        env.pop(name, None)
    sway = subprocess.Popen(user + ["sway", "-c", os.path.join(home, "config")], env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        for _ in range(100):
            sockets = [f for f in os.listdir(runtime) if f.startswith("sway-ipc.")]
            if sockets:
                break
            time.sleep(0.1)
        else:
            sys.exit("FAIL sway: it did not start")
        env["SWAYSOCK"] = os.path.join(runtime, sockets[0])

        def swaymsg(*args):
            return subprocess.run(user + ["swaymsg"] + list(args), env=env, capture_output=True,
                                  text=True, check=True).stdout

        def where():
            """The window's outer corner and client size, or None."""
            found = []

            def walk(node):
                if node.get("window_properties", {}).get("class") == "torvelo":
                    rect, client = node["rect"], node["window_rect"]
                    found.append(((rect["x"], rect["y"]), (client["width"], client["height"])))
                for child in node.get("nodes", []) + node.get("floating_nodes", []):
                    walk(child)
            walk(json.loads(swaymsg("-t", "get_tree")))
            return found[0] if found else None

        def settled(after, wanted):
            time.sleep(1.5)  # sway's centring came 0.4 s after a move
            seen = where()
            if seen != wanted:
                sys.exit(f"FAIL sway: after {after} the window is at {seen}, not {wanted}")
            print(f"{after}: the window stays at {seen[0]}, its client area {seen[1]}")

        def command(text):
            swaymsg('[class="torvelo"] ' + text)

        # A copy the user nobody may run: the game must be sway's own client
        # on sway's X display, and its build may be where nobody may not look.
        game = os.path.join(home, "torvelo")
        shutil.copy2(binary, game)
        os.chmod(game, 0o755)
        swaymsg("exec", game)
        for _ in range(100):
            if where():
                break
            time.sleep(0.1)
        else:
            sys.exit("FAIL sway: the game's window never came")
        time.sleep(1.0)
        for step, (x, y) in enumerate(((100, 100), (200, 150), (50, 60))):
            command(f"move position {x} {y}")
            time.sleep(0.3)
            wanted = where()
            settled(f"a move to ({x}, {y})", wanted)
            command("fullscreen enable")
            settled(f"full screen {step + 1}", wanted)
        # Past the limit: the game asks for its size back and sway centres
        # it (its own rule); the player's next place stays all the same.
        command("resize set 900 700")
        time.sleep(1.5)
        check = where()
        if check[1] != (640, 468):
            sys.exit(f"FAIL sway: after a resize past the limit the window is {check}")
        command("move position 300 200")
        time.sleep(0.3)
        settled("a resize past the limit, then a move", where())
        command("kill")
    finally:
        sway.terminate()
        sway.wait(timeout=10)
        subprocess.run(["rm", "-rf", home])


if __name__ == "__main__":
    main()
