#!/usr/bin/python3
"""Runs the real program while its log folder turns read-only (a read-only bind mount) or fills up
(a small tmpfs) in the middle of a session: every answer given is then in the log folder or in
the user's data folder exactly once, the start screen names that folder, and trivane-report over
both folders shows the whole session. Needs root's mount; skipped with a message without it."""
import contextlib
import csv
import glob
import io
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

BUILD_DIR = os.path.abspath(sys.argv.pop(1))
KEY = "zemmik_69_trivane"


def mount(*args):
    return subprocess.run(["mount", *args], capture_output=True, text=True, timeout=30)


def mounting_works():
    """Whether this process may make bind and tmpfs mounts (root, outside a locked container)."""
    if os.geteuid() != 0 or not shutil.which("mount"):
        return False
    with tempfile.TemporaryDirectory() as a, tempfile.TemporaryDirectory() as b:
        if mount("--bind", a, b).returncode != 0:
            return False
        subprocess.run(["umount", b], capture_output=True, timeout=30)
    return True


def csv_rows(path):
    """The data rows of a CSV file as dicts by its header; none when it is missing."""
    if not os.path.exists(path):
        return []
    with open(path, encoding="utf-8", newline="") as f:
        return list(csv.DictReader(f))


def trial_files(folder):
    return sorted(glob.glob(os.path.join(folder, KEY + "*_trials*.csv")))


@unittest.skipUnless(os.environ.get("DISPLAY") and shutil.which("xdotool"), "needs Xvfb and xdotool")
@unittest.skipUnless(mounting_works(), "SKIP: mount is not permitted here (needs root and CAP_SYS_ADMIN)")
class LogFolderFails(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp()
        self.mounts = []
        self.home = os.path.join(self.tmp, "program")
        os.mkdir(self.home)
        shutil.copy2(os.path.join(BUILD_DIR, "trivane"), self.home)
        shutil.copytree(os.path.join(BUILD_DIR, "assets"), os.path.join(self.home, "assets"))
        self.logs = os.path.join(self.home, "session_logs")
        os.mkdir(self.logs)
        self.data_home = os.path.join(self.tmp, "data")
        self.fallback = os.path.join(self.data_home, "Trivane", "Trivane", "session_logs")

    def tearDown(self):
        # Mounts go first, newest first, whatever the test did; nothing below the folder is
        # removed while one is still mounted.
        for target in reversed(self.mounts):
            subprocess.run(["umount", target], capture_output=True, timeout=30)
        mounted = subprocess.run(["findmnt", "-rn", "-o", "TARGET"], capture_output=True, text=True).stdout
        self.assertNotIn(self.tmp, mounted, "a mount was left")
        shutil.rmtree(self.tmp, ignore_errors=True)

    def unmount(self, target):
        """Undoes the latest mount on target."""
        subprocess.run(["umount", target], check=True, capture_output=True, timeout=30)
        self.mounts.reverse()
        self.mounts.remove(target)
        self.mounts.reverse()

    def do_mount(self, *args):
        result = mount(*args)
        self.assertEqual(result.returncode, 0, result.stderr)
        # Each mount is undone by its own umount, a folder with two stacked mounts twice; a remount
        # adds none.
        if "remount" not in " ".join(args):
            self.mounts.append(args[-1])

    def xdotool(self, *args):
        return subprocess.run(["xdotool", *args], check=True, capture_output=True, text=True,
                              timeout=30).stdout

    @contextlib.contextmanager
    def running(self):
        env = dict(os.environ, SDL_VIDEODRIVER="x11", SDL_AUDIODRIVER="dummy", XDG_DATA_HOME=self.data_home)
        proc = subprocess.Popen([os.path.join(self.home, "trivane")], cwd=self.tmp, env=env,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        try:
            window = self.xdotool("search", "--sync", "--onlyvisible", "--name", "^Trivane$").split()[0]
            self.xdotool("windowfocus", "--sync", window)
            yield proc, window
        finally:
            if proc.poll() is None:
                proc.kill()
            self.stderr = proc.communicate()[1].decode("utf-8", "replace")

    def answers(self, folders):
        """Every trial row in the folders' trial logs, as (session_id, trial) pairs, with repeats."""
        return [(row["session_id"], int(row["trial"]))
                for folder in folders for path in trial_files(folder) for row in csv_rows(path)]

    def answer(self, until):
        """Presses Space (an answer, once the message has gone) until `until()` holds."""
        # One press a message's length (1.2 s) apart answers each time.
        for _ in range(90):
            self.xdotool("key", "space")
            time.sleep(1.3)
            if until():
                return
        self.fail("the answers never reached where they should: %s" % {
            folder: os.listdir(folder) if os.path.isdir(folder) else None for folder in (self.logs, self.fallback)})

    def finish_and_check(self, proc, window, shot):
        folders = [self.logs, self.fallback]
        self.xdotool("key", "Escape")
        time.sleep(1.5)
        shot_dir = os.environ.get("TRIVANE_SCREENSHOT_DIR")
        if shot_dir:
            os.makedirs(shot_dir, exist_ok=True)
            subprocess.run(["import", "-window", window, os.path.join(shot_dir, shot)], check=True, timeout=30)
        proc.send_signal(signal.SIGTERM)
        self.assertEqual(proc.wait(timeout=20), 0)
        given = self.answers(folders)
        sessions = [row for folder in folders
                    for row in csv_rows(os.path.join(folder, KEY + "_sessions.csv"))]
        self.assertEqual(len(sessions), 1, sessions)
        counted = int(sessions[0]["correct_actions"]) + int(sessions[0]["wrong_actions"])
        # Each answer the program counted is in one folder, once.
        self.assertEqual(sorted(trial for _, trial in given), list(range(1, counted + 1)))
        self.assertEqual(len({session for session, _ in given}), 1)
        self.assertTrue(self.answers([self.fallback]), "nothing went to the data folder")
        print("\n%s: %d answers given, %d in the log folder, %d in the data folder" % (
            shot, counted, len(self.answers([self.logs])), len(self.answers([self.fallback]))), file=sys.stderr)
        self.assertFalse(glob.glob(os.path.join(self.fallback, "*.tmp")))
        return counted

    def report_shows(self, counted):
        """trivane-report over a tree of both folders exports the session with every answer."""
        tree = os.path.join(self.tmp, "tree")
        shutil.copytree(self.logs, os.path.join(tree, "program"))
        shutil.copytree(self.fallback, os.path.join(tree, "data"))
        out = os.path.join(self.tmp, "dataset")
        result = subprocess.run([os.path.join(BUILD_DIR, "trivane-report"), "--export", out, tree],
                                capture_output=True, text=True, timeout=60)
        self.assertEqual(result.returncode, 0, result.stderr)
        trials = csv_rows(os.path.join(out, "data", "study-trivane_table-trials_data.csv"))
        self.assertEqual(len(trials), counted)
        sessions = csv_rows(os.path.join(out, "data", "study-trivane_table-sessions_data.csv"))
        self.assertEqual(len(sessions), 1, sessions)

    def make_read_only(self, store):
        """Lays a read-only bind of store over the log folder. A running program holds its lock
        file open there, so the folder cannot be remounted read-only in place; every later open
        meets the read-only one."""
        view = os.path.join(self.tmp, "read-only-view")
        os.mkdir(view)
        self.do_mount("--bind", store, view)
        self.do_mount("-o", "remount,ro,bind", view)
        self.do_mount("--bind", view, self.logs)

    def answer_across_read_only(self, store):
        """Starts a level, answers twice, makes the log folder read-only and answers three more."""
        self.xdotool("key", "space")
        time.sleep(1.0)
        self.answer(lambda: len(self.answers([self.logs])) >= 2)
        self.make_read_only(store)
        self.answer(lambda: len(self.answers([self.fallback])) >= 3)

    def test_a_folder_made_read_only_mid_session_loses_no_answer(self):
        store = os.path.join(self.tmp, "store")
        os.mkdir(store)
        self.do_mount("--bind", store, self.logs)
        with self.running() as (proc, window):
            self.answer_across_read_only(store)
            counted = self.finish_and_check(proc, window, "rows-saved-elsewhere.png")
        self.assertGreaterEqual(counted, 5)
        self.assertIn("were saved in " + self.fallback, self.stderr)
        # A start with the folder still read-only plays from the data folder and adds no row.
        with self.running() as (proc, window):
            time.sleep(1.0)
            proc.send_signal(signal.SIGTERM)
            self.assertEqual(proc.wait(timeout=20), 0)
        self.assertEqual(len(csv_rows(os.path.join(self.fallback, KEY + "_sessions.csv"))), 1)
        self.report_shows(counted)

    def test_a_kill_after_the_folder_turned_read_only_loses_no_answer_at_the_next_start(self):
        store = os.path.join(self.tmp, "store")
        os.mkdir(store)
        self.do_mount("--bind", store, self.logs)
        with self.running() as (proc, window):
            self.answer_across_read_only(store)
            proc.kill()
            proc.wait(timeout=20)
        # The journal went to the data folder; the next start, with the folder writable again,
        # finds it there and gives the session its row with every answer.
        self.assertTrue(os.path.exists(os.path.join(self.fallback, KEY + "_open_session.txt")))
        self.unmount(self.logs)
        with self.running() as (proc, window):
            time.sleep(1.5)
            proc.send_signal(signal.SIGTERM)
            self.assertEqual(proc.wait(timeout=20), 0)
        folders = [self.logs, self.fallback]
        given = self.answers(folders)
        sessions = [row for folder in folders for row in csv_rows(os.path.join(folder, KEY + "_sessions.csv"))]
        self.assertEqual(len(sessions), 1, sessions)
        self.assertEqual(sessions[0]["status"], "stopped")
        counted = int(sessions[0]["correct_actions"]) + int(sessions[0]["wrong_actions"])
        self.assertEqual(sorted(trial for _, trial in given), list(range(1, counted + 1)))
        print("\nkilled: %d answers given, %d in the log folder, %d in the data folder" % (
            counted, len(self.answers([self.logs])), len(self.answers([self.fallback]))), file=sys.stderr)
        for folder in folders:
            self.assertFalse(glob.glob(os.path.join(folder, "*.tmp")))
            self.assertFalse(os.path.exists(os.path.join(folder, KEY + "_open_session.txt")))

    def test_a_small_folder_that_fills_up_loses_no_answer(self):
        self.do_mount("-t", "tmpfs", "-o", "size=64k", "tmpfs", self.logs)
        with self.running() as (proc, window):
            self.xdotool("key", "space")
            time.sleep(1.0)
            self.answer(lambda: len(self.answers([self.logs])) >= 2)
            # The rest of the folder is taken by another file, as a full disk is.
            with contextlib.suppress(OSError), open(os.path.join(self.logs, "filler"), "wb") as f:
                while True:
                    f.write(b"x" * 1024)
                    f.flush()
            self.answer(lambda: len(self.answers([self.fallback])) >= 2)
            counted = self.finish_and_check(proc, window, "rows-saved-elsewhere-full.png")
        with contextlib.suppress(OSError):
            os.remove(os.path.join(self.logs, "filler"))
        self.report_shows(counted)


if __name__ == "__main__":
    unittest.main(verbosity=2)
