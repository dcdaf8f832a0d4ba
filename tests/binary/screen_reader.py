#!/usr/bin/python3
"""Plays the real game by ear, as a blind player does: Debian's own screen
reader, Orca, runs on the desktop that `session` provides and speaks through
speech-dispatcher (espeak-ng) into a PulseAudio null sink, which plays in real
time, as a sound card does; the game is played by keys alone. What Orca says is
read from its debug output, where each `SPEECH OUTPUT:` line is one thing it
spoke, and what was heard from speech-dispatcher's log: each message queued,
begun, ended or cut, with its time.

Usage: screen_reader.py SCENARIO PATH_TO_TORVELO
       screen_reader.py --listen PATH_TO_TORVELO   (a whole game at a player's
                                                     pace: prints what was heard
                                                     and the seconds from each key
                                                     to its end; checks nothing)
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
from dataclasses import dataclass

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import drive  # noqa: E402  (the desktop's helpers: the game on the accessibility bus)
from drive import Failure, check, wait_for  # noqa: E402

# How long Orca may take to say something after the key that causes it: it
# speaks within a tenth of a second on an idle machine.
SPEECH_TIMEOUT = 10.0
# How long speech-dispatcher and Orca may take to start: a few seconds on an
# idle machine, much longer on a loaded one.
STARTING = 60.0
# How Orca's debug output indents the lines of an entry after its first.
CONTINUED = " " * 18
# How long to listen past the last expected utterance for one too many.
SETTLE = 0.7


@dataclass
class Message:
    """One message speech-dispatcher was given, and what became of it: times
    are the epoch's seconds, None where it did not happen (a message cut before
    it began was never heard)."""
    text: str
    queued: float
    begun: float = None
    ended: float = None
    cut: float = None

    def whole(self):
        return self.ended is not None and self.cut is None


# A line of speech-dispatcher's log: [Sun Dec 13 07:30:03 2026 : 225389] ...
SPEECHD_LINE = re.compile(r"^\[\w{3} (\w{3} +\d+ [\d:]+ \d{4}) : (\d+)\] speechd: +(.*)$")


class Orca:
    """Orca with a home of its own, as a user's session starts it: its own
    settings (all defaults), and a speech-dispatcher of its own that speaks
    with espeak-ng into a PulseAudio null sink of its own, in real time: ALSA's
    "null" device plays far faster than that and would hide every cut-off."""

    def __init__(self):
        self.home = tempfile.mkdtemp(prefix="torvelo-orca-")
        self.speechd = self.orca = self.orca_pid = self.pulse = None
        env = dict(os.environ, HOME=self.home,
                   XDG_CONFIG_HOME=os.path.join(self.home, ".config"),
                   XDG_DATA_HOME=os.path.join(self.home, ".local", "share"),
                   XDG_CACHE_HOME=os.path.join(self.home, ".cache"),
                   XDG_RUNTIME_DIR=os.path.join(self.home, "run"),
                   LANG="ja_JP.UTF-8", LANGUAGE="ja")
        for name in ("XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"):
            os.makedirs(env[name], mode=0o700)
        self.env = env
        try:
            self._start_pulse(env)
            self._start_speech(env)
            self._start_orca(env)
        except BaseException:
            self.stop()
            raise

    def _start_pulse(self, env):
        socket = os.path.join(env["XDG_RUNTIME_DIR"], "pulse.sock")
        env["PULSE_RUNTIME_PATH"] = os.path.join(env["XDG_RUNTIME_DIR"], "pulse")
        env["PULSE_SERVER"] = f"unix:{socket}"
        self.pulse_log = os.path.join(self.home, "pulse.log")
        with open(self.pulse_log, "w") as log:
            self.pulse = subprocess.Popen(
                ["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--disallow-exit",
                 "--use-pid-file=no", "--log-target=stderr",
                 "-L", f"module-native-protocol-unix socket={socket} auth-anonymous=1",
                 "-L", "module-null-sink sink_name=listener"], env=env,
                stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT)
        wait_for("PulseAudio's socket", lambda: os.path.exists(socket)
                 or self.pulse.poll() is not None, timeout=STARTING)
        check(self.pulse.poll() is None, "PulseAudio did not start: " + self._tail(
            self.pulse_log))

    def _start_speech(self, env):
        config = os.path.join(self.home, "speech-dispatcher")
        shutil.copytree("/etc/speech-dispatcher", config)
        # Level 5 logs each message queued, and what is reported back about it:
        # begun (701), ended (702), cut (703), into the log directory's
        # speech-dispatcher.log.
        with open(os.path.join(config, "speechd.conf"), "a") as conf:
            conf.write('\nAudioOutputMethod "pulse"\nDefaultModule espeak-ng\n'
                       'DefaultLanguage "ja"\nLogLevel 5\n')
        socket = os.path.join(env["XDG_RUNTIME_DIR"], "speech-dispatcher", "speechd.sock")
        os.makedirs(os.path.dirname(socket), mode=0o700)
        env["SPEECHD_ADDRESS"] = f"unix_socket:{socket}"
        self.speechd_log = os.path.join(self.home, "speechd.log")
        self.speech_log = os.path.join(self.home, "speech-dispatcher.log")
        with open(self.speechd_log, "w") as log:
            self.speechd = subprocess.Popen(
                ["speech-dispatcher", "--run-single", "--config-dir", config, "--timeout", "0",
                 "--communication-method", "unix_socket", "--socket-path", socket,
                 "--log-dir", self.home], env=env, stdin=subprocess.DEVNULL, stdout=log,
                stderr=subprocess.STDOUT)
        wait_for("speech-dispatcher's socket", lambda: os.path.exists(socket)
                 or self.speechd.poll() is not None, timeout=STARTING)
        check(self.speechd.poll() is None, "speech-dispatcher did not start: " + self._tail(
            self.speechd_log))

    def _start_orca(self, env):
        # Orca writes its debug output to a file in blocks; to a terminal, a
        # line at a time. `script` gives it one and copies it into the log as
        # it comes.
        prefs = os.path.join(self.home, "orca")
        os.makedirs(prefs)
        self.log = os.path.join(self.home, "orca.log")
        pid_file = os.path.join(self.home, "orca.pid")
        command = (f"echo $$ > {pid_file}; exec orca --user-prefs {prefs} --disable braille "
                   "--debug-file /dev/tty")
        # Orca refuses to start beside another Orca of the same user, anywhere
        # on the machine: in a process namespace of its own it sees none.
        alone = ["unshare", "--pid", "--fork", "--mount-proc", "--kill-child"]
        if subprocess.run(alone + ["true"], capture_output=True, timeout=10).returncode != 0:
            alone = []
        self.orca = subprocess.Popen(alone + ["script", "--quiet", "--flush", "--command",
                                              command, self.log],
                                     env=env, stdin=subprocess.DEVNULL,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for("Orca to start listening", lambda: self._started(), timeout=STARTING)
        # A player starts the game long after Orca has said it is on: its
        # greeting (3.8 s) would delay what the game's start makes it say.
        wait_for("Orca's greeting to end", lambda: (lambda heard: heard and all(
            m.ended is not None or m.cut is not None for m in heard))(self.heard()),
            timeout=STARTING)
        if not alone:
            with open(pid_file) as f:
                self.orca_pid = int(f.read())

    def _started(self):
        if self.orca.poll() is not None:
            raise Failure("Orca ended at start: " + self._tail(self.log))
        return "ORCA: Starting registry" in self._read()

    def _read(self):
        try:
            with open(self.log, encoding="utf-8", errors="replace") as f:
                return f.read()
        except FileNotFoundError:
            return ""

    @staticmethod
    def _tail(path):
        try:
            with open(path, encoding="utf-8", errors="replace") as f:
                return "".join(f.readlines()[-15:])
        except FileNotFoundError:
            return "(no log)"

    def said(self):
        """Everything Orca has spoken so far, one utterance an entry."""
        # A line of Orca's debug output starts with the time; an utterance of
        # several lines (a box's text) goes on in lines indented past it, and
        # ends with the voice it was spoken in.
        spoken = []
        entry = None
        for line in self._read().replace("\r\n", "\n").split("\n"):
            if entry is not None and line.startswith(CONTINUED):
                entry += "\n" + line[len(CONTINUED):]
                continue
            if entry is not None:
                # The text's closing quote is the one before the voice.
                spoken.append(re.match(r"(.*)'(?: voice=\S+)? ?(?:\{.*\}|\[.*\])?$", entry,
                                       re.DOTALL).group(1))
                entry = None
            found = line.find("SPEECH OUTPUT: '")
            if found >= 0:
                entry = line[found + len("SPEECH OUTPUT: '"):]
        return spoken

    def heard(self):
        """Every message speech-dispatcher was given, in order, and whether it
        began, ended or was cut, with the times."""
        messages, by_id, early, queued, text = [], {}, {}, None, None
        try:
            with open(self.speech_log, encoding="utf-8", errors="replace") as log:
                for line in log:
                    if text is not None:  # a message of several lines goes on
                        text[1].append(line.rstrip("\n"))
                        if "| with priority" in line:
                            queued = Message(self._text("\n".join(text[1])), text[0])
                            text = None
                        continue
                    found = SPEECHD_LINE.match(line)
                    if not found:
                        continue
                    what = found.group(3)
                    if what.startswith("Queueing message |"):
                        text = (self._seconds(found), [what[len("Queueing message |"):]])
                        if "| with priority" in what:
                            queued = Message(self._text(text[1][0]), text[0])
                            text = None
                        continue
                    reply = re.match(r"\d+:REPLY:\|(225|701|702|703)-(\d+)$", what)
                    if not reply:
                        continue
                    code, number = reply.groups()
                    if code == "225" and queued is not None:
                        by_id[number] = queued
                        messages.append(queued)
                        # A message played at once may be logged as begun
                        # before its own number is given back.
                        for field, at in early.pop(number, []):
                            setattr(queued, field, at)
                        queued = None
                    elif code != "225":
                        field = {"701": "begun", "702": "ended", "703": "cut"}[code]
                        if number in by_id:
                            setattr(by_id[number], field, self._seconds(found))
                        else:
                            early.setdefault(number, []).append((field, self._seconds(found)))
        except FileNotFoundError:
            pass
        return messages

    @staticmethod
    def _text(logged):
        """The message's text without its closing mark and speech markup."""
        return re.sub(r"<[^>]*>", "", logged[:logged.rfind("| with priority")])

    @staticmethod
    def _seconds(found):
        return time.mktime(time.strptime(found.group(1), "%b %d %H:%M:%S %Y")) + int(
            found.group(2)) / 1e6

    def activated(self, since):
        """When Orca was told that the game's window became the active one,
        after the time `since`: the moment the window showed, to a listener.
        None before it has been."""
        day = time.strftime("%Y-%m-%d ", time.localtime(since))
        for line in self._read().replace("\r\n", "\n").split("\n"):
            found = re.match(r"^(\d\d:\d\d:\d\d)(\.\d+) - EVENT MANAGER: window:activate for "
                             r".* in \[application \| torvelo\]", line)
            if found:
                at = time.mktime(time.strptime(day + found.group(1), "%Y-%m-%d %H:%M:%S")) + \
                    float(found.group(2))
                if at >= since:
                    return at
        return None

    def mark(self):
        """Where the next utterance will stand in said()."""
        return len(self.said())

    def since(self, mark):
        return self.said()[mark:]

    def wait_until(self, what, heard, mark, timeout=SPEECH_TIMEOUT):
        """Waits until heard(utterances since mark) holds; returns them."""
        def probe():
            if self.orca.poll() is not None:
                raise Failure("Orca ended: " + self._tail(self.log))
            spoken = self.since(mark)
            return spoken if heard(spoken) else None
        try:
            return wait_for(what, probe, timeout=timeout)
        except Failure:
            raise Failure(f"Orca never said {what}; it said {self.since(mark)}") from None

    def stop(self):
        if self.orca and self.orca.poll() is None:
            if self.orca_pid:
                try:
                    os.kill(self.orca_pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
            else:
                # unshare ignores SIGTERM while it waits; killed, it takes its
                # namespace with it, Orca too.
                self.orca.kill()
            try:
                self.orca.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self.orca.kill()
                self.orca.wait()
        if self.orca_pid:
            try:
                os.kill(self.orca_pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        for server in (self.speechd, self.pulse):
            if server and server.poll() is None:
                server.terminate()
                try:
                    server.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    server.kill()
                    server.wait()
        if os.environ.get("TORVELO_KEEP_ORCA_LOG"):
            shutil.copy(self.log, os.environ["TORVELO_KEEP_ORCA_LOG"])
            if os.path.exists(self.speech_log):
                shutil.copy(self.speech_log, os.environ["TORVELO_KEEP_ORCA_LOG"] + ".speechd")
        shutil.rmtree(self.home, ignore_errors=True)


def start_game(binary):
    """The game as a player starts it on a desktop whose screen reader is on:
    Qt finds accessibility on through the accessibility bus, as Orca turned it
    on, not through the tests' switch."""
    env = dict(os.environ, LANG="ja_JP.UTF-8", QT_SCALE_FACTOR="1")
    env.pop("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", None)
    process = subprocess.Popen([os.path.abspath(binary)], env=env)
    return drive.Game(process)


def quiet(orca, since, timeout=40.0):
    """Waits until every message given to speech-dispatcher since then has
    ended or been cut, and nothing new comes for a moment."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        time.sleep(SETTLE)
        later = [m for m in orca.heard() if m.queued >= since]
        if later and all(m.ended is not None or m.cut is not None for m in later):
            time.sleep(SETTLE)
            if len([m for m in orca.heard() if m.queued >= since]) == len(later):
                return


def report(orca, steps):
    """What was heard after each key: each message as speech-dispatcher had it,
    and the seconds from the key to its beginning and to its end, or to where
    it was cut."""
    messages = orca.heard()
    shown = orca.activated(steps[0][1])
    if shown:
        print(f"the window active {shown - steps[0][1]:.1f} s after the launch")
    for i, (what, pressed) in enumerate(steps):
        until = steps[i + 1][1] if i + 1 < len(steps) else float("inf")
        print(f"--- {what} (at {time.strftime('%H:%M:%S', time.localtime(pressed))}"
              f".{int(pressed % 1 * 100):02d})")
        for m in messages:
            if not pressed <= m.queued < until:
                continue
            def at(t):
                return "-" if t is None else f"{t - pressed:5.1f}"
            fate = (f"ended {at(m.ended)}" if m.whole() else
                    f"CUT {at(m.cut)}" + ("" if m.begun is not None else " (never begun)"))
            print(f"    begun {at(m.begun)}  {fate}  {m.text!r}")


def listen(orca, binary):
    """Not a test: a whole game at a player's pace, printing what was heard
    after each key and when: the start, 問題作成, five moves 1.5 s apart, F7,
    F6, the moves that solve, 解答, the 最短手順 box and its close."""
    steps = []
    launched = time.time()
    game = start_game(binary)
    steps.append(("start", launched))

    def press(what, *keys, pace=None):
        steps.append((what, time.time()))
        game.keys(*keys)
        if pace:
            time.sleep(pace)
        else:
            quiet(orca, steps[-1][1])

    try:
        quiet(orca, launched, timeout=60.0)
        # The focus to 問題作成 first, heard, so that its key is one key.
        game.keys(*["Tab"] * 6)
        quiet(orca, time.time())
        press("Space on 問題作成", "space")
        moves = ["F1", "F3", "F5", "F2", "F4"]
        for n, key in enumerate(moves):
            press(key, key, pace=None if n == len(moves) - 1 else 1.5)
        press("F7", "F7")
        press("F6", "F6")
        way = drive.run(binary, "--shortest", game.label("TEXT15")).strip()
        for n, op in enumerate(way):
            last = n == len(way) - 1
            press(f"F{op}" + (" (the solve)" if last else ""), f"F{op}", pace=None if last
                  else 1.5)
        game.keys("Tab")  # from 問題作成 to 解答
        quiet(orca, time.time())
        press("Space on 解答", "space")
        steps.append(("Shift+F10", time.time()))
        game.keys("shift+F10")
        time.sleep(1.0)
        press("S: the 最短手順 box", "s")
        press("Return: the box closes", "Return")
    finally:
        if game.process.poll() is None:
            game.process.kill()
            game.process.wait()
    report(orca, steps)


def spoken_row(text):
    """A row as the game tells it: its nine digits one by one."""
    return " ".join(str(d) for d in drive.row_digits(text))


# How long a sentence may take to be heard whole in real time after its key:
# about 6 s on an idle machine; a loaded one delays Orca several times over.
HEARD_WHOLE = 40.0


class Player:
    """A blind player at the game: keys in, Orca's speech out."""

    def __init__(self, orca, game):
        self.orca = orca
        self.game = game

    def press(self, *keys):
        """Presses the keys and returns the mark after which Orca speaks of them."""
        mark = self.orca.mark()
        self.game.keys(*keys)
        return mark

    def hears(self, what, heard, mark, once=None):
        """Waits until Orca has said what `heard` looks for since mark. With
        `once`, a text that must be in exactly one utterance, even a moment
        later."""
        spoken = self.orca.wait_until(what, heard, mark)
        if once is not None:
            time.sleep(SETTLE)
            spoken = self.orca.since(mark)
            times = sum(once in utterance for utterance in spoken)
            check(times == 1, f"Orca said {once!r} {times} times: {spoken}")
        return spoken

    def hears_told(self, what, sentence, mark):
        """The game told Orca the sentence, and Orca spoke it once, whole."""
        return self.hears(what, lambda spoken: any(u.endswith(sentence) or
                                                   u.endswith(sentence + ".")
                                                   for u in spoken), mark, once=sentence)

    def hears_focus(self, name, mark):
        """Orca speaks the control that has just taken the focus."""
        return self.hears(f"the focus on {name}",
                          lambda spoken: any(u.startswith(name + " ") for u in spoken), mark)

    def hears_whole(self, what, sentence, since):
        """The sentence, told after the time `since`, reached the listener
        whole: speech-dispatcher began it and ended it, and nothing cut it.
        Prints the seconds from `since` to its end; returns the message."""
        # Orca may say it again (a cut notification is spoken anew): the last
        # time counts.
        def done():
            told = [m for m in self.orca.heard() if m.queued >= since and sentence in m.text]
            if not told or (told[-1].ended is None and told[-1].cut is None):
                return None
            if told[-1].cut is None:
                return told[-1]
            # Cut: heard whole only if Orca says it again within a moment.
            if time.time() - told[-1].cut > SETTLE * 2:
                raise Failure(f"{what}: {told[-1].text!r} was cut {told[-1].cut - since:.1f} s "
                              f"after the key, after {self._heard_since(since)}")
            return None
        try:
            m = wait_for(what, done, timeout=HEARD_WHOLE)
        except Failure as failure:
            if "was cut" in str(failure):
                raise
            raise Failure(f"{what} never heard whole: {sentence!r}; heard "
                          f"{self._heard_since(since)}") from None
        print(f"    {what}: heard whole {m.ended - since:.1f} s after the key (began at "
              f"{m.begun - since:.1f} s): {m.text!r}")
        return m

    def hears_opening(self, what, opening, since, lasting):
        """A message that begins with `opening`, told after the time `since`,
        was begun and played on for `lasting` seconds, long enough for the
        opening to be heard, without being cut; the rest of it may be cut by
        the player's next key. Prints the seconds from `since`."""
        def begun():
            for m in self.orca.heard():
                if m.queued >= since and m.text.startswith(opening) and m.begun is not None:
                    return m
            return None
        try:
            m = wait_for(what, begun, timeout=HEARD_WHOLE)
        except Failure:
            raise Failure(f"{what} never begun: {opening!r}; heard "
                          f"{self._heard_since(since)}") from None
        wait_for(what, lambda: m.ended is not None or m.cut is not None
                 or time.time() >= m.begun + lasting, timeout=HEARD_WHOLE)
        m = next(h for h in self.orca.heard() if h.queued == m.queued)
        if m.cut is not None and m.cut < m.begun + lasting:
            raise Failure(f"{what}: {m.text!r} cut {m.cut - m.begun:.1f} s after it began")
        print(f"    {what}: begun {m.begun - since:.1f} s after the launch, heard to "
              f"{min(m.ended or m.begun + lasting, m.begun + lasting) - since:.1f} s: "
              f"{m.text!r}")
        return m

    def _heard_since(self, since):
        return [(m.text, "cut" if m.cut else "ended" if m.ended else "...")
                for m in self.orca.heard() if m.queued >= since]


def check_the_rig(player):
    """A broken rig fails here rather than passing what follows: Orca, on this
    desktop, speaks the name of a button that takes the focus."""
    mark = player.press("Tab")
    try:
        player.hears_focus("Ｆ１", mark)
    except Failure as failure:
        raise Failure(f"the rig does not work: Orca did not speak a focused button: {failure}")


def hear_the_start(orca, game, launched):
    """At start: the window itself has the focus (no control has it yet); the
    row to solve is heard first, in place of the window's name, and then what
    the keys do, the window's description; then the rig proves itself on Ｆ１."""
    player = Player(orca, game)
    row = spoken_row(game.label("TEXT15"))

    def first(spoken):
        return next((i for i, u in enumerate(spoken) if u.rstrip(".") == f"問題 {row}"), None)

    spoken = player.hears("the row to solve, then the keys", lambda spoken: first(
        spoken) is not None and any(u.startswith("F1からF5で操作") for u in spoken[first(
            spoken) + 1:]), 0)
    check(not any("Torvelo" in u for u in spoken[:first(spoken)]),
          f"the window's name before the row to solve: {spoken}")
    described = next(u for u in spoken[first(spoken) + 1:] if u.startswith("F1からF5で操作"))
    check(all(key in described for key in ("F6", "F7", "Menu")),
          f"the window's description names not F6, F7 and the Menu key: {described}")
    # The row's ten words take about 4 s.
    m = player.hears_opening("the row to solve", f"問題 {row}", launched, lasting=4.0)
    shown = orca.activated(launched)
    if shown:
        print(f"    the window active {shown - launched:.1f} s after the launch; the row begun "
              f"{m.begun - shown:.1f} s after that")
    check_the_rig(player)
    return player


def start(orca, binary):
    launched = time.time()
    game = start_game(binary)
    try:
        hear_the_start(orca, game, launched)
        game.close_and_end()
    finally:
        if game.process.poll() is None:
            game.process.kill()
            game.process.wait()


def play_by_ear(orca, binary):
    """A whole game by keys, in real time, heard: start, a move, the history
    rows in Orca's flat review, four moves at a player's pace, F7, 次の一手,
    a held key, the answer, the count box, a new problem, a solve, やり直し,
    the menus from the keys and the 最短手順 box."""
    launched = time.time()
    game = start_game(binary)
    try:
        player = hear_the_start(orca, game, launched)

        # One move: the operation and the row, heard whole.
        pressed = time.time()
        mark = player.press("F1")
        wait_for("the move F1", lambda: game.label("TEXT17") == " 1")
        sentence = f"F1 {spoken_row(game.label('TEXT15'))}"
        player.hears_told("the row after F1", sentence, mark)
        player.hears_whole("the row after F1", sentence, pressed)

        # The five history rows, in Orca's flat review (the keypad's 8, 9 and
        # 7): each beside its button, line after line, the current row last.
        # A row not yet filled is said as empty (なし), not as white space.
        mark = player.press("KP_Up", *["KP_Page_Up"] * 9)
        want = []
        for i in range(1, 6):
            digits = drive.row_digits(game.label(f"TEXT1{i}"))
            want += [f"Ｆ{chr(0xFF10 + i)}", spoken_row(game.label(f"TEXT1{i}")) if digits
                     else "なし"]

        def read(spoken):
            lines = spoken[-10:]
            return len(lines) == 10 and all(line.rstrip(".") == wanted
                                            for line, wanted in zip(lines, want))
        player.hears("the history rows line by line", read, mark)
        player.press("KP_Subtract")  # flat review off again
        time.sleep(SETTLE)

        # Four keys at a player's pace, 1.5 s apart: earlier rows may give way
        # to later ones, but the last is heard whole.
        for key in ("F3", "F5", "F2"):
            player.press(key)
            time.sleep(1.5)
        pressed = time.time()
        mark = player.press("F4")
        wait_for("the fifth move", lambda: game.label("TEXT17") == " 5")
        sentence = f"F4 {spoken_row(game.label('TEXT15'))}"
        player.hears_whole("the last of four moves 1.5 s apart", sentence, pressed)

        # F7: the row, the count and the operations, digit by digit.
        order = " ".join(game.label("TEXT4"))
        sentence = f"{spoken_row(game.label('TEXT15'))} 5手 操作順序 {order}"
        pressed = time.time()
        mark = player.press("F7")
        player.hears_told("F7", sentence, mark)
        player.hears_whole("F7", sentence, pressed)

        # 次の一手 (F6): the first operation of the shortest way home that
        # --shortest gives for the row, and how many operations remain.
        way = drive.run(binary, "--shortest", game.label("TEXT15")).strip()
        hint = (f"次は F{way[0]} 最短であと{len(way)}手" if way
                else "今の並びはすでにそろっています")
        mark = player.press("F6")
        player.hears_told("the hint", hint, mark)
        check(game.label("TEXT17") == " 5", "the hint counted as a move")

        # F1 held for 2 s: a move for each repeat, the row told once, after the
        # release, and heard whole.
        mark = orca.mark()
        drive.run("xdotool", "keydown", "F1", "sleep", "2", "keyup", "F1")
        released = time.time()
        moves = lambda: int(game.label("TEXT17").split()[0])  # noqa: E731
        wait_for("the held key's repeats", lambda: moves() > 6)
        time.sleep(SETTLE)
        count = moves()
        sentence = f"F1 {spoken_row(game.label('TEXT15'))}"
        # Told at the first press and after the release; on a busy machine
        # the repeats pause (Qt waits for Orca's answer to each key) long
        # enough for the game to tell a row at some pauses (4 times in 35
        # moves at a load of 5), but never at each repeat.
        rows = [u for u in orca.since(mark) if re.match(r"F1 \d( \d){8}", u)]
        check(len(rows) <= max(3, (count - 5) // 4), f"the held key's rows were told "
              f"{len(rows)} times ({count - 5} moves): {rows}")
        # Orca echoes every repeat of the key, and on a busy machine its
        # echoes lag behind the keys and cut whatever comes before them; the
        # game tells the row a moment after the release. The row is heard
        # whole, unless Orca's own late echoes of the key cut it, which is
        # printed.
        try:
            player.hears_whole("the row after F1 held 2 s", sentence, released)
        except Failure as failure:
            later = [m.text for m in orca.heard() if m.queued >= released]
            cutters = later[later.index(next(t for t in later if sentence in t)) + 1:] \
                if any(sentence in t for t in later) else None
            if not cutters or any(t.strip() != "F1" for t in cutters):
                raise
            print(f"    the row after F1 held 2 s was cut by Orca's late echoes of the key "
                  f"({len(cutters)}): {failure}")

        # No sentence of the game's carries a mark that Orca speaks as a word.
        told = [u for u in orca.said() if re.search(r"\d( \d){8}", u)]
        check(not any(re.search("[、。〜]", u) for u in told),
              f"punctuation spoken as words: {told}")
        # Nor is it heard after a role's name: Orca says 通知 (notification)
        # before a notification's text, 1.7 s of it with espeak-ng, but not
        # before a status line's, where the game's sentences stand.
        roles = [m.text for m in orca.heard() if m.text.startswith("通知")]
        check(not roles, f"sentences heard after the role's name: {roles}")

        # Tab from Ｆ１ to 解答, which tells the answer, and only the answer.
        mark = player.press(*["Tab"] * 6)
        player.hears_focus("解答", mark)
        mark = player.press("space")
        wait_for("the answer", lambda: game.label("TEXT5").strip())
        answer = game.label("TEXT5")
        player.hears_told("the answer", f"解答 {len(answer)}手 {' '.join(answer)}", mark)

        # The count box has a name of its own; a count of 1 for a problem of
        # one step, then 問題作成.
        mark = player.press("Tab")
        player.hears_focus("回数の入力欄", mark)
        player.press("ctrl+a", "1")
        wait_for("the count typed", lambda: game.label("EDIT1") == "1")
        mark = player.press("shift+Tab", "shift+Tab")
        player.hears_focus("問題作成", mark)
        mark = player.press("space")
        wait_for("the new problem", lambda: game.label("TEXT17") == " 0" and
                 game.label("TEXT4") == "" and game.label("TEXT5").strip() == "")
        player.hears_told("the new problem", f"新しい問題 {spoken_row(game.label('TEXT15'))}",
                          mark)

        # Its answer, and the operation it names solves the row: 正解です
        # with the move that solves, not with the answer.
        mark = player.press("Tab", "space")
        wait_for("the one-step answer", lambda: re.fullmatch(r"[1-5]", game.label("TEXT5")))
        answer = game.label("TEXT5")
        player.hears_told("the one-step answer", f"解答 1手 {answer}", mark)
        mark = player.press(f"F{answer}")
        wait_for("the solved row", lambda: "正解です" in game.label("TEXT17"))
        player.hears_told("the solved row", f"F{answer} 1 2 3 4 5 6 7 8 9 正解です 1手", mark)

        # やり直し puts the problem back.
        mark = player.press("Tab", "Tab")
        player.hears_focus("やり直し", mark)
        description = game.accessible_at("BUTTON8").description
        check(description, "やり直し has no description")
        mark = player.press("space")
        wait_for("the retry", lambda: game.label("TEXT17") == " 0")
        player.hears_told("the retry", f"やり直し {spoken_row(game.label('TEXT15'))}", mark)

        # The menus that the keys open are heard with their first entry; closed,
        # they give the focus back to やり直し, heard by its name.
        for key in ("Menu", "shift+F10"):
            mark = player.press(key)
            player.hears(f"the menu that {key} opens", lambda spoken: any(
                u.startswith("コピー") for u in spoken), mark)
            mark = player.press("Escape")
            player.hears_focus("やり直し", mark)

        # 最短手順's box is read, as a box that informs, not as a warning;
        # closed, it gives the focus back to やり直し, without the window's
        # description again (Orca speaks the name of any window activated),
        # nor the button's, which the player heard on the way to it.
        player.press("shift+F10")
        time.sleep(0.3)  # the menu opens
        mark = player.press("s")
        spoken = player.hears("the 最短手順 box", lambda spoken: any(
            "最短" in u and "手でそろいます" in u for u in spoken), mark)
        check(not any(u.startswith("警告") for u in spoken),
              f"the box announced as a warning: {spoken}")
        # (How long that speech lasts is for --listen to print: waiting for
        # its end here would add a quarter of a minute to the test.)
        mark = player.press("Return")
        player.hears_focus("やり直し", mark)
        check(not game._frame("最短手順"), "the box is still open")
        time.sleep(SETTLE)
        after = orca.since(mark)
        check(not any("F1からF5" in u for u in after),
              f"the window's description spoken again after the box: {after}")
        check(not any(description in u for u in after),
              f"the button's description spoken again after the box: {after}")
        print(f"    said after the box closed: {after}")
        game.close_and_end()
    finally:
        if game.process.poll() is None:
            game.process.kill()
            game.process.wait()


SCENARIOS = {
    "start": start,
    "play": play_by_ear,
}


def main():
    scenario, binary = sys.argv[1], sys.argv[2]
    orca = None
    try:
        orca = Orca()
        if scenario == "--listen":
            listen(orca, binary)
            return 0
        SCENARIOS[scenario](orca, binary)
    except Failure as failure:
        print(f"FAIL {scenario}: {failure}", file=sys.stderr)
        return 1
    finally:
        if orca:
            orca.stop()
    print(f"PASS {scenario}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
