#!/usr/bin/python3
"""The game with a Japanese input method switched on, as a Japanese player
leaves it: ibus with mozc in hiragana mode, on the test desktop.

Usage (inside tests/binary/session): input_method.py PATH_TO_TORVELO PATH_TO_IM_PROBE

First a plain Qt edit box (im_probe) shows that the input method composes:
"12" typed and committed with Return arrives as the full-width "１２". Then the
game: "12" typed into its count box reads "12" at once, 問題作成 makes a
problem of 12 operations, and F1 pressed right after a digit moves the row.

mozc's server refuses to run as root. Run as root (as CI runs it), the test
hands the input method, the game and the driver to Debian's unprivileged user
nobody, with copies of the programs in a folder nobody can read, a home of
its own in that folder and a session bus of its own; the X display takes any
local client.
"""

import os
import pwd
import re
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
# drive.py reads the controls' places from it, beside itself once copied.
LAYOUT_SOURCE = os.path.join(HERE, "..", "..", "src", "window", "layout.cpp")
MOZC_CONFIG = """engines {
  name : "mozc-jp"
  longname : "Mozc"
  layout : "default"
  layout_variant : ""
  layout_option : ""
  rank : 80
}
active_on_launch: True
"""
# What the sanitizers need to see, if the game is built with them.
PASSED_ON = ("DISPLAY", "ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS")


def outer(torvelo, probe):
    """Copies what the test needs where the test's user can read it, and runs
    the test again as that user in a session bus of its own."""
    root = os.geteuid() == 0
    folder = tempfile.mkdtemp(prefix="torvelo-im-")
    try:
        os.chmod(folder, 0o755)
        programs = os.path.join(folder, "bin")
        os.mkdir(programs)
        for path in (torvelo, probe, __file__, os.path.join(HERE, "drive.py"), LAYOUT_SOURCE):
            shutil.copy2(path, programs)
        home = os.path.join(folder, "home")
        os.mkdir(home)
        env = {name: os.environ[name] for name in PASSED_ON if name in os.environ}
        # A suppressions file in the source tree may be out of nobody's reach.
        lsan = env.get("LSAN_OPTIONS", "")
        match = re.search(r"suppressions=([^:]+)", lsan)
        if match:
            shutil.copy2(match.group(1), programs)
            env["LSAN_OPTIONS"] = lsan.replace(match.group(1),
                                               os.path.join(programs, os.path.basename(match.group(1))))
        env.update(HOME=home, PATH="/usr/sbin:/usr/bin:/sbin:/bin", LANG="C.UTF-8")
        command = ["dbus-run-session", "--", "/usr/bin/python3",
                   os.path.join(programs, os.path.basename(__file__)), "--inner",
                   os.path.join(programs, os.path.basename(torvelo)),
                   os.path.join(programs, os.path.basename(probe))]
        if root:
            nobody = pwd.getpwnam("nobody")
            os.chown(home, nobody.pw_uid, nobody.pw_gid)
            command = ["/sbin/runuser", "-u", "nobody", "--", "env", "-i"] + [
                f"{name}={value}" for name, value in env.items()] + command
        return subprocess.run(command, env=dict(os.environ, **env), timeout=80).returncode
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def inner(torvelo, probe):
    # Imported here: the outer run needs none of it, and as root may not read
    # the copies.
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    from drive import Failure, Game, check, run, wait_for, window_of

    home = os.environ["HOME"]
    runtime = os.path.join(home, "run")
    os.makedirs(runtime, mode=0o700)
    os.makedirs(os.path.join(home, ".config", "mozc"))
    with open(os.path.join(home, ".config", "mozc", "ibus_config.textproto"), "w") as f:
        f.write(MOZC_CONFIG)  # mozc starts in hiragana mode
    env = dict(os.environ, XDG_RUNTIME_DIR=runtime, QT_IM_MODULE="ibus",
               QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_SCALE_FACTOR="1")
    os.environ.update(env)
    helpers = [subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL),
               subprocess.Popen(["ibus-daemon", "--xim=false", "--panel=disable", "--replace"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)]
    try:
        def mozc_chosen():
            # Its status says nothing: ibus 1.5.27 answers 1 when it chose it.
            subprocess.run(["ibus", "engine", "mozc-jp"], capture_output=True, timeout=10)
            current = subprocess.run(["ibus", "engine"], capture_output=True, text=True, timeout=10)
            return current.stdout.strip() == "mozc-jp"
        wait_for("ibus with mozc", mozc_chosen, timeout=20, interval=0.2)

        # The input method composes: a plain edit box gets full-width digits.
        shown = subprocess.Popen([probe], stdout=subprocess.PIPE, text=True)
        try:
            box = wait_for("the probe's window", lambda: window_of(shown.pid, "im-probe"))
            run("xdotool", "windowactivate", "--sync", box)
            run("xdotool", "mousemove", "--window", box, "20", "20", "click", "1")
            time.sleep(0.5)
            run("xdotool", "type", "--delay", "100", "12")
            time.sleep(0.5)
            # The first Return commits what is composed; the second reaches the
            # box, which then prints what it holds.
            for _ in range(2):
                if shown.poll() is None:
                    run("xdotool", "key", "Return")
                    time.sleep(0.5)
            try:
                composed = shown.communicate(timeout=5)[0].strip()
            except subprocess.TimeoutExpired:
                raise Failure("the plain edit box took no Return") from None
        finally:
            if shown.poll() is None:
                shown.kill()
        check(composed == "１２", f"the input method committed {composed!r}, not '１２': "
                                 "it is not composing, and the test would prove nothing")
        print("a plain edit box gets '１２': mozc composes in hiragana")

        # The game's count box takes the digits as they are typed.
        process = subprocess.Popen([torvelo])
        try:
            game = Game(process)
            game.focus("EDIT1")
            game.keys("ctrl+a")
            run("xdotool", "type", "--delay", "100", "12")
            wait_for("'12' in the count box as it is typed (nothing composed)",
                     lambda: game.label("EDIT1") == "12", timeout=3)
            game.keys("Return")
            time.sleep(0.3)
            check(game.label("EDIT1") == "12", f"the count box reads {game.label('EDIT1')!r}")
            game.click_control("BUTTON6")
            wait_for("the new problem", lambda: game.label("TEXT4") == "" and
                     game.label("TEXT17") == " 0", timeout=5)
            game.click_control("BUTTON7")
            answer = wait_for("the answer", lambda: game.label("TEXT5").strip(), timeout=5)
            check(re.fullmatch(r"[1-5]{12}", answer) is not None,
                  f"the answer {answer!r} is not 12 operations")
            print(f"the count box reads '12' and the answer is {answer}")

            # F1 at once, right after a digit that an input method would compose.
            game.focus("EDIT1")
            run("xdotool", "type", "--delay", "100", "3")
            run("xdotool", "key", "F1")
            wait_for("F1 to move the row", lambda: game.label("TEXT17") == " 1", timeout=3)
            check(game.label("EDIT1") == "123", f"the count box reads {game.label('EDIT1')!r}")
            game.close_and_end()
        finally:
            if process.poll() is None:
                process.kill()
                process.wait()
    except Failure as failure:
        print(f"FAIL input-method: {failure}", file=sys.stderr)
        return 1
    finally:
        for helper in helpers:
            helper.terminate()
    print("PASS input-method")
    return 0


if __name__ == "__main__":
    if sys.argv[1] == "--inner":
        sys.exit(inner(sys.argv[2], sys.argv[3]))
    sys.exit(outer(os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])))
