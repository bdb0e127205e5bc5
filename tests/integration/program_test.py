#!/usr/bin/python3
"""Runs the real program as a carer would: from another working directory, headless and in a
real X window under Xvfb, and checks its banner, exit status, window and session rows."""
import contextlib
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.parse

BUILD_DIR = os.path.abspath(sys.argv.pop(1))
SOURCE_DIR = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
with open(os.path.join(SOURCE_DIR, "CMakeLists.txt"), encoding="utf-8") as f:
    VERSION = re.search(r"project\(Trivane VERSION ([0-9.]+)", f.read()).group(1)
BANNER = ("=" * 60 + "\nTrivane\n맞다·틀리다 알림만 보고 숨은 규칙을 알아내 보세요.\n" + "=" * 60 +
          "\n현재 플랫폼: Linux\n").encode("utf-8")
HEADER = (b"game,status,started_at,ended_at,duration_seconds,language,levels_cleared,"
          b"correct_actions,wrong_actions,hints_used,restarts,score\r\n")


def install_copy(directory):
    """A copy of the program with its assets, as a user would unpack it."""
    shutil.copy2(os.path.join(BUILD_DIR, "trivane"), directory)
    shutil.copytree(os.path.join(BUILD_DIR, "assets"), os.path.join(directory, "assets"))
    return os.path.join(directory, "trivane")


def trial_log_rows(directory):
    """The data rows of the current trial log (the newest version's file), each a dict of fields by
    the header's column names."""
    logs = os.path.join(directory, "session_logs")
    versioned = re.compile(r"zemmik_69_trivane_v(\d+)_trials\.csv$")
    versions = [int(m.group(1)) for m in map(versioned.match, os.listdir(logs)) if m]
    path = os.path.join(logs, "zemmik_69_trivane_v%d_trials.csv" % max(versions))
    with open(path, "rb") as f:
        lines = [line.split(b",") for line in f.read().split(b"\r\n") if line]
    header = [name.decode() for name in lines[0]]
    return [dict(zip(header, fields)) for fields in lines[1:]]


def session_rows(directory):
    path = os.path.join(directory, "session_logs", "zemmik_69_trivane_sessions.csv")
    if not os.path.exists(path):
        return None
    with open(path, "rb") as f:
        return f.read()


class HeadlessProgram(unittest.TestCase):
    def test_banner_from_another_directory_and_exit_status_on_signals(self):
        with tempfile.TemporaryDirectory() as home, tempfile.TemporaryDirectory() as elsewhere:
            program = install_copy(home)
            for sig in (signal.SIGINT, signal.SIGTERM):
                env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
                proc = subprocess.Popen([program], cwd=elsewhere, env=env, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE)
                time.sleep(1.5)
                proc.send_signal(sig)
                out, err = proc.communicate(timeout=20)
                self.assertEqual(proc.returncode, 0, err)
                self.assertEqual(out, BANNER)
            # Nothing was played, so no row; nothing was written into the working directory.
            self.assertIsNone(session_rows(home))
            self.assertEqual(os.listdir(elsewhere), [])


def tree(directory):
    """Every path below the directory, relative to it."""
    return sorted(os.path.relpath(os.path.join(path, name), directory)
                  for path, dirs, files in os.walk(directory) for name in dirs + files)


class CommandLine(unittest.TestCase):
    """Both programs answer --help, --version and a refused argument as a command line does, with
    no display and nothing created: not beside the program, in the working directory or the
    user's folders."""

    CASES = (
        ("trivane", ("--help",), 0, "usage: trivane ["),
        ("trivane", ("-h",), 0, "usage: trivane ["),
        ("trivane", ("--fullscreen", "--version"), 0, f"trivane {VERSION}\n"),
        ("trivane", ("--unknown",), 2, "trivane: unknown option --unknown\n"),
        ("trivane", ("--picture-cards", "extra"), 2, "trivane: unexpected argument extra\n"),
        ("trivane", ("--seed", "abc"), 2, "trivane: --seed takes a whole number"),
        ("trivane", ("--player", "김철수", "--bogus"), 2, "trivane: unknown option --bogus\n"),
        ("trivane", ("--player",), 2, "trivane: --player needs a value\n"),
        ("trivane-report", ("--help",), 0, "usage: trivane-report ["),
        ("trivane-report", ("--version",), 0, f"trivane-report {VERSION}\n"),
        ("trivane-report", ("--bogus",), 2, "trivane-report: unknown option --bogus\n"),
        ("trivane-report", ("--export",), 2, "trivane-report: --export needs a folder\n"),
        ("trivane-report", ("logs", "more", "--pages"), 2, "trivane-report: --pages needs a folder\n"),
    )

    def test_help_version_and_refusals_write_nothing_and_need_no_display(self):
        for name, args, status, start in self.CASES:
            with self.subTest(program=name, args=args), tempfile.TemporaryDirectory() as tmp:
                program_dir, cwd, user = (os.path.join(tmp, part) for part in ("program", "cwd", "user"))
                for folder in (program_dir, cwd, user):
                    os.mkdir(folder)
                program = os.path.join(program_dir, name)
                shutil.copy2(os.path.join(BUILD_DIR, name), program)
                env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "LANG": "C.UTF-8", "HOME": user,
                       "XDG_DATA_HOME": os.path.join(user, "data"), "XDG_CONFIG_HOME": os.path.join(user, "config"),
                       "XDG_CACHE_HOME": os.path.join(user, "cache")}
                before = tree(tmp)
                result = subprocess.run([program, *args], cwd=cwd, env=env, capture_output=True, timeout=30)
                out, err = result.stdout.decode(), result.stderr.decode()
                self.assertEqual(result.returncode, status, err)
                if status == 0:
                    self.assertTrue(out.startswith(start), out)
                    self.assertEqual(err, "")
                else:
                    self.assertEqual(out, "")
                    self.assertTrue(err.startswith(start), err)
                    # The reason, then the one line of usage.
                    self.assertEqual(len(err.splitlines()), 2, err)
                    self.assertTrue(err.splitlines()[1].startswith(f"usage: {name} ["), err)
                self.assertEqual(tree(tmp), before)


class ReportOpen(unittest.TestCase):
    def test_open_gives_the_written_page_to_the_opener_the_environment_names(self):
        with tempfile.TemporaryDirectory() as tmp:
            program_dir = os.path.join(tmp, "내 게임")
            os.mkdir(program_dir)
            program = os.path.join(program_dir, "trivane-report")
            shutil.copy2(os.path.join(BUILD_DIR, "trivane-report"), program)
            opener = os.path.join(tmp, "opener.sh")
            record = os.path.join(tmp, "opened.txt")
            with open(opener, "w", encoding="utf-8") as f:
                f.write(f"#!/bin/sh\nprintf '%s' \"$1\" > '{record}'\n")
            os.chmod(opener, 0o755)
            env = dict(os.environ, HOME=tmp, XDG_DATA_HOME=os.path.join(tmp, "data"), TRIVANE_OPENER=opener)
            result = subprocess.run([program, "--open"], cwd=tmp, env=env, capture_output=True, timeout=60)
            self.assertEqual(result.returncode, 0, result.stderr)
            page = result.stdout.decode().splitlines()[0]
            # Not beside the logs, which a carer may sync elsewhere: in the user's data folder.
            self.assertEqual(page, os.path.join(tmp, "data", "Trivane", "Trivane", "results",
                                                "zemmik_69_trivane_report.html"))
            self.assertTrue(os.path.isfile(page))
            with open(record, encoding="utf-8") as f:
                self.assertEqual(f.read(), "file://" + urllib.parse.quote(page, safe="/:"))


    def test_pages_go_into_the_folder_given_and_the_logs_folder_takes_none(self):
        with tempfile.TemporaryDirectory() as tmp:
            logs = os.path.join(tmp, "기록", "session_logs")
            os.makedirs(logs)
            with open(os.path.join(logs, "zemmik_69_trivane_sessions.csv"), "wb") as f:
                f.write(HEADER + b"zemmik_69_trivane,stopped,2026-01-05 10:00:00,2026-01-05 10:05:00,300,"
                        b"ko,0,4,1,0,0,4\r\n")
            before = sorted(os.listdir(logs))
            pages = os.path.join(tmp, "자료", "results")
            env = dict(os.environ, HOME=tmp, XDG_DATA_HOME=os.path.join(tmp, "data"))
            result = subprocess.run([os.path.join(BUILD_DIR, "trivane-report"), "--pages", pages, logs], cwd=tmp,
                                    env=env, capture_output=True, timeout=60)
            self.assertEqual(result.returncode, 0, result.stderr)
            index = os.path.join(pages, "zemmik_69_trivane_report.html")
            self.assertEqual(result.stdout.decode().splitlines()[0], index)
            self.assertTrue(os.path.isfile(index))
            self.assertEqual(sorted(os.listdir(logs)), before)


@unittest.skipUnless(os.environ.get("DISPLAY") and shutil.which("xdotool"), "needs Xvfb and xdotool")
class WindowedProgram(unittest.TestCase):
    def xdotool(self, *args):
        return subprocess.run(["xdotool", *args], check=True, capture_output=True, text=True,
                              timeout=30).stdout

    def answer_once_and_leave(self, window):
        """Starts a game in the window, answers its first trial and goes back to the start screen."""
        # No window manager runs under Xvfb: focus the window and type real (XTEST) keys.
        self.xdotool("windowfocus", "--sync", window)
        for key in ("space", "space", "Escape"):
            self.xdotool("key", key)
            time.sleep(0.5)

    def assert_one_stopped_row_of_one_answer(self, home):
        rows = session_rows(home)
        self.assertIsNotNone(rows)
        self.assertTrue(rows.startswith(HEADER))
        lines = rows[len(HEADER):].split(b"\r\n")
        self.assertEqual(len(lines), 2)  # one row and the empty rest after its CR LF
        fields = lines[0].split(b",")
        self.assertEqual(fields[1], b"stopped")
        self.assertEqual(int(fields[7]) + int(fields[8]), 1)

    @contextlib.contextmanager
    def running(self, home, elsewhere, *args, **env_extra):
        """A copy of the program in a real window, as (process, window); killed if still running
        when the block ends."""
        program = install_copy(home)
        env = dict(os.environ, SDL_VIDEODRIVER="x11", SDL_AUDIODRIVER="dummy", **env_extra)
        proc = subprocess.Popen([program, *args], cwd=elsewhere, env=env, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE)
        try:
            yield proc, self.xdotool("search", "--sync", "--onlyvisible", "--name", "^Trivane$").split()[0]
        finally:
            if proc.poll() is None:
                proc.kill()
            proc.communicate()

    def test_picture_cards_are_asked_for_on_the_command_line(self):
        for args, mode in (((), b"words"), (("--picture-cards",), b"pictures")):
            with self.subTest(args=args), tempfile.TemporaryDirectory() as home, \
                    tempfile.TemporaryDirectory() as elsewhere:
                with self.running(home, elsewhere, *args) as (proc, window):
                    self.xdotool("windowfocus", "--sync", window)
                    self.xdotool("key", "space")
                    time.sleep(0.5)
                    self.xdotool("key", "space")
                    time.sleep(0.5)
                    rows = trial_log_rows(home)
                    self.assertEqual(len(rows), 1)
                    self.assertEqual(rows[0]["card_mode"], mode)
                    proc.send_signal(signal.SIGTERM)
                    self.assertEqual(proc.wait(timeout=20), 0)

    def test_window_opens_and_a_left_level_writes_one_stopped_row_beside_the_program(self):
        with tempfile.TemporaryDirectory() as home, tempfile.TemporaryDirectory() as elsewhere:
            with self.running(home, elsewhere) as (proc, window):
                geometry = self.xdotool("getwindowgeometry", "--shell", window)
                size = dict(line.split("=") for line in geometry.split())
                display = subprocess.run(["xdpyinfo"], capture_output=True, text=True).stdout
                width, height = (int(v) for v in display.split("dimensions:")[1].split()[0].split("x"))
                self.assertEqual(int(size["WIDTH"]), min(1440, max(1100, width - 60)))
                self.assertEqual(int(size["HEIGHT"]), min(900, max(740, height - 90)))
                self.answer_once_and_leave(window)
                self.assert_one_stopped_row_of_one_answer(home)
                rows = session_rows(home)
                # A close request (SDL turns SIGTERM into the same quit event as the window's
                # close button) ends the program with status 0 and adds no row on the menu.
                proc.send_signal(signal.SIGTERM)
                self.assertEqual(proc.wait(timeout=20), 0)
                self.assertEqual(session_rows(home), rows)

    def test_r_on_the_start_screen_writes_the_results_into_the_data_folder_and_opens_the_index(self):
        with tempfile.TemporaryDirectory() as tmp, tempfile.TemporaryDirectory() as elsewhere:
            home = os.path.join(tmp, "내 게임")
            os.mkdir(home)
            shutil.copy2(os.path.join(BUILD_DIR, "trivane-report"), home)
            # SDL_OpenURL hands the address to xdg-open: a stand-in on the PATH records it.
            bin_dir = os.path.join(tmp, "bin")
            os.mkdir(bin_dir)
            record = os.path.join(tmp, "opened.txt")
            with open(os.path.join(bin_dir, "xdg-open"), "w", encoding="utf-8") as f:
                f.write(f"#!/bin/sh\nprintf '%s' \"$1\" > '{record}'\n")
            os.chmod(os.path.join(bin_dir, "xdg-open"), 0o755)
            data = os.path.join(tmp, "자료")
            with self.running(home, elsewhere, PATH=bin_dir + os.pathsep + os.environ["PATH"],
                              XDG_DATA_HOME=data) as (proc, window):
                self.answer_once_and_leave(window)
                logs_before = sorted(os.listdir(os.path.join(home, "session_logs")))
                self.xdotool("key", "r")
                for _ in range(200):
                    if os.path.exists(record) and os.path.getsize(record) > 0:
                        break
                    time.sleep(0.1)
                index = os.path.join(data, "Trivane", "Trivane", "results", "zemmik_69_trivane_report.html")
                self.assertTrue(os.path.isfile(index))
                with open(record, encoding="utf-8") as f:
                    self.assertEqual(f.read(), "file://" + urllib.parse.quote(index, safe="/:"))
                # The logs' folder, which a carer may sync elsewhere, takes no page.
                self.assertEqual(sorted(os.listdir(os.path.join(home, "session_logs"))), logs_before)
                proc.send_signal(signal.SIGTERM)
                self.assertEqual(proc.wait(timeout=20), 0)

    def test_s_turns_the_chooser_on_and_the_program_started_again_opens_on_it(self):
        with tempfile.TemporaryDirectory() as tmp, tempfile.TemporaryDirectory() as elsewhere:
            home = os.path.join(tmp, "내 게임")
            os.mkdir(home)
            data = os.path.join(tmp, "자료")
            kept = os.path.join(data, "Trivane", "Trivane", "settings.txt")
            with self.running(home, elsewhere, XDG_DATA_HOME=data) as (proc, window):
                self.xdotool("windowfocus", "--sync", window)
                for key in ("s", "Down", "space", "Escape"):
                    self.xdotool("key", key)
                    time.sleep(0.3)
                proc.send_signal(signal.SIGTERM)
                self.assertEqual(proc.wait(timeout=20), 0)
            with open(kept, encoding="utf-8") as f:
                self.assertEqual(f.read(), "choose_player=1\n")
            # Started again (a second copy of the program, the same data folder): the chooser
            # stands in place of the start screen, so the two Spaces that would start a game and
            # answer its first card write nothing.
            home = os.path.join(tmp, "다시")
            os.mkdir(home)
            with self.running(home, elsewhere, XDG_DATA_HOME=data) as (proc, window):
                self.xdotool("windowfocus", "--sync", window)
                for _ in range(2):
                    self.xdotool("key", "space")
                    time.sleep(0.5)
                proc.send_signal(signal.SIGTERM)
                self.assertEqual(proc.wait(timeout=20), 0)
            logs = os.path.join(home, "session_logs")
            written = os.listdir(logs) if os.path.isdir(logs) else []
            self.assertEqual([name for name in written if "trials" in name or "session" in name], [], written)

    def window_named(self, title):
        """The id of the top-level window with this title, waited for up to ten seconds; xdotool's
        search cannot read a Korean title that SDL's message box sets in UTF-8, xwininfo can."""
        for _ in range(100):
            tree_text = subprocess.run(["xwininfo", "-root", "-children"], capture_output=True, text=True,
                                       timeout=30).stdout
            for line in tree_text.splitlines():
                if f'"{title}"' in line:
                    return line.split()[0]
            time.sleep(0.1)
        return None

    def test_a_refused_command_line_shows_its_line_in_a_message_box_and_exits_2_having_made_nothing(self):
        with tempfile.TemporaryDirectory() as tmp:
            program_dir, cwd, user = (os.path.join(tmp, part) for part in ("program", "cwd", "user"))
            for folder in (program_dir, cwd, user):
                os.mkdir(folder)
            program = os.path.join(program_dir, "trivane")
            shutil.copy2(os.path.join(BUILD_DIR, "trivane"), program)
            env = dict(os.environ, HOME=user, XDG_DATA_HOME=os.path.join(user, "data"), SDL_AUDIODRIVER="dummy")
            before = tree(tmp)
            # On the display: the box waits for the carer, then the program ends with status 2.
            proc = subprocess.Popen([program, "--seed", "abc"], cwd=cwd, env=dict(env, SDL_VIDEODRIVER="x11"),
                                    stdout=subprocess.PIPE, stderr=subprocess.PIPE)
            try:
                box = self.window_named("Trivane을 시작하지 못했습니다")
                self.assertIsNotNone(box, "no message box came")
                self.assertIsNone(proc.poll(), "the program waits for the box to be closed")
                self.xdotool("windowfocus", "--sync", box)
                self.xdotool("key", "Return")
                out, err = proc.communicate(timeout=20)
            finally:
                if proc.poll() is None:
                    proc.kill()
            self.assertEqual(proc.returncode, 2)
            self.assertEqual(out, b"")
            self.assertTrue(err.decode().startswith("trivane: --seed takes a whole number"), err)
            # SDL's dummy driver has no screen to show a box on: no box, no wait, and standard error
            # holds the reason and the usage alone.
            for args in (("--seed", "abc"), ("--unknown",)):
                with self.subTest(args=args):
                    result = subprocess.run([program, *args], cwd=cwd, env=dict(env, SDL_VIDEODRIVER="dummy"),
                                            capture_output=True, timeout=10)
                    self.assertEqual(result.returncode, 2, result.stderr)
                    self.assertEqual(len(result.stderr.splitlines()), 2, result.stderr)
            self.assertEqual(tree(tmp), before)

    def window_ids(self):
        # A search that meets a window as it is made or closed can fail; it finds nothing then.
        search = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Trivane$"],
                                capture_output=True, text=True, timeout=30)
        return set(search.stdout.split())

    def test_a_second_copy_from_the_same_folder_writes_nothing_and_closes_on_its_button_or_escape(self):
        with tempfile.TemporaryDirectory() as home, tempfile.TemporaryDirectory() as elsewhere:
            with self.running(home, elsewhere) as (first, window):
                self.xdotool("windowfocus", "--sync", window)
                self.xdotool("key", "space")
                time.sleep(0.5)
                self.xdotool("key", "space")  # answers the first trial: the session's journal is written
                time.sleep(0.5)
                logs = os.path.join(home, "session_logs")

                def files():
                    found = {}
                    for name in os.listdir(logs):
                        with open(os.path.join(logs, name), "rb") as f:
                            found[name] = f.read()
                    return found
                before = files()
                self.assertIn("zemmik_69_trivane_open_session.txt", before)
                self.assertNotIn("zemmik_69_trivane_sessions.csv", before)
                env = dict(os.environ, SDL_VIDEODRIVER="x11", SDL_AUDIODRIVER="dummy")
                for close in ("button", "Escape"):
                    with self.subTest(close=close):
                        second = subprocess.Popen([os.path.join(home, "trivane")], cwd=elsewhere, env=env,
                                                  stdout=subprocess.PIPE, stderr=subprocess.PIPE)
                        try:
                            deadline = time.monotonic() + 30
                            others = set()
                            while not others and time.monotonic() < deadline:
                                others = self.window_ids() - {window}
                                if not others:
                                    time.sleep(0.2)
                            self.assertTrue(others, "the second copy's window never showed")
                            other = others.pop()
                            time.sleep(0.5)
                            shot_dir = os.environ.get("TRIVANE_SCREENSHOT_DIR")
                            if shot_dir:
                                os.makedirs(shot_dir, exist_ok=True)
                                subprocess.run(["import", "-window", other,
                                                os.path.join(shot_dir, "second-copy.png")], check=True, timeout=30)
                            self.assertEqual(files(), before)
                            self.assertIsNone(second.poll())
                            if close == "button":
                                size = dict(line.split("=") for line in
                                            self.xdotool("getwindowgeometry", "--shell", other).split())
                                # The button stands centred, its middle 70 px below the window's.
                                self.xdotool("mousemove", "--window", other, str(int(size["WIDTH"]) // 2),
                                             str(int(size["HEIGHT"]) // 2 + 70), "click", "1")
                            else:
                                self.xdotool("windowfocus", "--sync", other)
                                self.xdotool("key", "Escape")
                            out, err = second.communicate(timeout=20)
                        finally:
                            if second.poll() is None:
                                second.kill()
                                second.communicate()
                        self.assertEqual(second.returncode, 0, err)
                        self.assertEqual(out, BANNER)
                        self.assertEqual(files(), before)
                # The results page is written without waiting for the folder's lock.
                report = subprocess.run([os.path.join(BUILD_DIR, "trivane-report"), logs], capture_output=True,
                                        timeout=60)
                self.assertEqual(report.returncode, 0, report.stderr)
                self.xdotool("windowfocus", "--sync", window)
                self.xdotool("key", "Escape")
                time.sleep(0.5)
                first.send_signal(signal.SIGTERM)
                self.assertEqual(first.wait(timeout=20), 0)
                self.assert_one_stopped_row_of_one_answer(home)


if __name__ == "__main__":
    unittest.main(verbosity=2)
