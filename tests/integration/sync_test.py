#!/usr/bin/python3
"""Two devices play, each as its own player, in a real window under Xvfb; Syncthing carries each
device's session_logs to a carer's computer over loopback, and trivane-report reads the gathered
tree: both players, each session once, two devices, a conflict copy skipped."""
import contextlib
import json
import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.request
import xml.etree.ElementTree as ElementTree

BUILD_DIR = os.path.abspath(sys.argv.pop(1))
TRIAL_LOG = re.compile(r"zemmik_69_trivane_v(\d+)_trials\.csv$")
SYNC_TIMEOUT_S = 240
# A copy as Syncthing names the loser of a conflict, beside the file it stands for.
CONFLICT_SUFFIX = ".sync-conflict-20261217-101010-ABCDEFG"


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def trial_log(logs):
    """The path of the newest trial log in the folder."""
    versions = [int(m.group(1)) for m in map(TRIAL_LOG.match, os.listdir(logs)) if m]
    return os.path.join(logs, "zemmik_69_trivane_v%d_trials.csv" % max(versions))


def csv_rows(path):
    with open(path, encoding="utf-8", newline="") as f:
        lines = f.read().split("\r\n")
    header = lines[0].split(",")
    return [dict(zip(header, line.split(","))) for line in lines[1:] if line]


class Syncthing:
    """One headless Syncthing instance on loopback: its own home, GUI and REST on a free port,
    sync on another; no discovery, relays, NAT or usage reports, so it needs no network."""

    API_KEY = "trivane-sync-test-key"

    def __init__(self, home):
        self.home = home
        self.gui_port = free_port()
        self.sync_port = free_port()
        self.address = "tcp://127.0.0.1:%d" % self.sync_port
        self.env = dict(os.environ, HOME=home, STNOUPGRADE="1", STNORESTART="1")
        subprocess.run(["syncthing", "generate", "--home=" + home, "--no-default-folder", "--skip-port-probing"],
                       check=True, capture_output=True, env=self.env, timeout=60)
        self.configure()
        self.log = open(os.path.join(home, "syncthing.log"), "wb")
        self.proc = subprocess.Popen(["syncthing", "serve", "--home=" + home, "--no-browser", "--no-restart",
                                      "--no-default-folder"], stdout=self.log, stderr=subprocess.STDOUT,
                                     env=self.env)
        self.device_id = None

    def wait_until_ready(self):
        """Waits for the REST API and takes the instance's device id from it."""
        self.device_id = self.wait_for_status()["myID"]

    def configure(self):
        path = os.path.join(self.home, "config.xml")
        tree = ElementTree.parse(path)
        gui = tree.find("gui")
        gui.find("address").text = "127.0.0.1:%d" % self.gui_port
        gui.find("apikey").text = self.API_KEY
        options = tree.find("options")
        for name, value in (("listenAddress", self.address), ("globalAnnounceEnabled", "false"),
                            ("localAnnounceEnabled", "false"), ("relaysEnabled", "false"),
                            ("natEnabled", "false"), ("urAccepted", "-1"), ("startBrowser", "false"),
                            ("crashReportingEnabled", "false"), ("autoUpgradeIntervalH", "0")):
            options.find(name).text = value
        tree.write(path)

    def request(self, method, path, body=None):
        data = None if body is None else json.dumps(body).encode("utf-8")
        request = urllib.request.Request("http://127.0.0.1:%d%s" % (self.gui_port, path), data=data,
                                         method=method, headers={"X-API-Key": self.API_KEY,
                                                                 "Content-Type": "application/json"})
        with urllib.request.urlopen(request, timeout=10) as response:
            text = response.read()
        return json.loads(text) if text.strip() else None

    def wait_for_status(self):
        deadline = time.monotonic() + 60
        while True:
            if self.proc.poll() is not None:
                raise RuntimeError("syncthing ended with %d; see %s" % (self.proc.returncode, self.log.name))
            try:
                return self.request("GET", "/rest/system/status")
            except OSError:
                if time.monotonic() > deadline:
                    raise
                time.sleep(0.2)

    def add_device(self, other, dial):
        """Makes the other instance known; with dial, also where to reach it. Only one side of a
        pair dials, and only once the other knows it: a refused first dial costs 20 s."""
        self.request("POST", "/rest/config/devices",
                     {"deviceID": other.device_id, "name": os.path.basename(other.home),
                      "addresses": [other.address] if dial else ["dynamic"]})

    def add_folder(self, folder_id, path, kind, other):
        self.request("POST", "/rest/config/folders",
                     {"id": folder_id, "label": folder_id, "path": path, "type": kind,
                      "devices": [{"deviceID": self.device_id}, {"deviceID": other.device_id}]})

    def completion(self, folder_id):
        return self.request("GET", "/rest/db/completion?folder=" + folder_id)

    def stop(self):
        if self.proc.poll() is None:
            self.proc.kill()
        self.proc.wait(timeout=30)
        self.log.close()


@unittest.skipUnless(shutil.which("syncthing"), "needs syncthing (Debian package syncthing)")
@unittest.skipUnless(os.environ.get("DISPLAY") and shutil.which("xdotool"), "needs Xvfb and xdotool")
class SyncedDevices(unittest.TestCase):
    def setUp(self):
        self.temp = tempfile.TemporaryDirectory()
        self.root = self.temp.name
        self.instances = []
        self.programs = []

    def tearDown(self):
        for proc in self.programs:
            if proc.poll() is None:
                proc.kill()
            proc.communicate()
        for instance in self.instances:
            instance.stop()
        self.temp.cleanup()

    def xdotool(self, *args):
        return subprocess.run(["xdotool", *args], check=True, capture_output=True, text=True,
                              timeout=30).stdout

    def wait_for_window(self):
        """The program's window once it shows; a search that meets a window as it is made or
        closed fails, and is tried again."""
        deadline = time.monotonic() + 30
        while True:
            search = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Trivane$"],
                                    capture_output=True, text=True, timeout=30)
            if search.stdout.split():
                return search.stdout.split()[0]
            self.assertLess(time.monotonic(), deadline, "the window never showed")
            time.sleep(0.2)

    def play(self, device, player, cards):
        """A copy of the program in the device's folder, played as `player`: a game started and
        `cards` cards answered by Space, left by Esc, then the window closed. Its log folder."""
        home = os.path.join(self.root, device)
        os.makedirs(home)
        shutil.copy2(os.path.join(BUILD_DIR, "trivane"), home)
        shutil.copytree(os.path.join(BUILD_DIR, "assets"), os.path.join(home, "assets"))
        logs = os.path.join(home, "session_logs")
        env = dict(os.environ, SDL_VIDEODRIVER="x11", SDL_AUDIODRIVER="dummy")
        proc = subprocess.Popen([os.path.join(home, "trivane"), "--player", player], cwd=self.root, env=env,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        self.programs.append(proc)
        window = self.wait_for_window()
        # No window manager runs under Xvfb: the window is given the focus, and real keys typed.
        self.xdotool("windowfocus", "--sync", window)
        self.xdotool("key", "space")
        for answered in range(1, cards + 1):
            deadline = time.monotonic() + 15
            while True:
                self.xdotool("key", "space")
                time.sleep(0.4)
                if os.path.isdir(logs) and any(map(TRIAL_LOG.match, os.listdir(logs))) and \
                        len(csv_rows(trial_log(logs))) >= answered:
                    break
                self.assertLess(time.monotonic(), deadline, "card %d was not answered" % answered)
        self.xdotool("key", "Escape")
        time.sleep(0.5)
        # SDL turns SIGTERM into the quit event of the window's close button.
        proc.send_signal(signal.SIGTERM)
        _, err = proc.communicate(timeout=20)
        self.assertEqual(proc.returncode, 0, err)
        rows = csv_rows(trial_log(logs))
        self.assertEqual(len(rows), cards)
        self.assertEqual({row["player"] for row in rows}, {player})
        sessions = csv_rows(os.path.join(logs, "zemmik_69_trivane_sessions.csv"))
        self.assertEqual([row["status"] for row in sessions], ["stopped"])
        self.assertTrue(os.path.exists(os.path.join(logs, "device_id.txt")))
        return logs

    def wait_until_received(self, centre, folders):
        """Waits until the carer's instance holds every file of each sending folder."""
        deadline = time.monotonic() + SYNC_TIMEOUT_S
        for folder_id, source in folders.items():
            expected = len([name for name in os.listdir(source) if not name.startswith(".st")])
            while True:
                done = centre.completion(folder_id)
                if done["completion"] == 100 and done["needItems"] == 0 and done["globalItems"] >= expected:
                    break
                self.assertLess(time.monotonic(), deadline, "%s not received: %s" % (folder_id, done))
                time.sleep(0.5)

    def report(self, centre_dir):
        result = subprocess.run([os.path.join(BUILD_DIR, "trivane-report"), centre_dir], capture_output=True,
                                text=True, timeout=120)
        self.assertEqual(result.returncode, 0, result.stderr)
        page_path, summary = result.stdout.splitlines()
        with open(page_path, encoding="utf-8") as f:
            return f.read(), summary

    def assert_each_device_once(self, page, devices):
        """The index lists each player with one session and a page of their own, and each device by
        its id with its one session."""
        players = re.findall(r'<tr><th scope="row"><a href="zemmik_69_trivane_report_(\w+)\.html">\w+</a></th><td>(\d+)</td>',
                             page)
        self.assertEqual(sorted(players), [("P1", "1"), ("P2", "1")])
        listed = re.findall(r"<tr><td>([a-z0-9]{12})</td><td>(.*?)</td><td>(\d+)</td>", page)
        self.assertEqual(sorted(device for device, _, _ in listed), sorted(devices))
        for device, folders, sessions in listed:
            self.assertEqual(folders.split("<br>")[0], devices[device])
            self.assertEqual(sessions, "1", device)

    def test_two_devices_logs_synced_to_a_carer_are_reported_each_session_once(self):
        started = time.monotonic()
        logs_a = self.play("tablet-a-device", "P1", 3)
        logs_b = self.play("tablet-b-device", "P2", 2)
        played = time.monotonic()

        # Started side by side, each kept for tearDown as soon as it runs.
        for name in "abc":
            self.instances.append(Syncthing(os.path.join(self.root, "syncthing-" + name)))
        for instance in self.instances:
            instance.wait_until_ready()
        a, b, c = self.instances
        centre_dir = os.path.join(self.root, "centre")
        for sender, folder_id, sub in ((a, "logs-A", "tablet-a"), (b, "logs-B", "tablet-b")):
            c.add_device(sender, dial=False)
            c.add_folder(folder_id, os.path.join(centre_dir, sub), "receiveonly", sender)
        for sender, folder_id, logs in ((a, "logs-A", logs_a), (b, "logs-B", logs_b)):
            sender.add_device(c, dial=True)
            sender.add_folder(folder_id, logs, "sendonly", c)
        self.wait_until_received(c, {"logs-A": logs_a, "logs-B": logs_b})
        synced = time.monotonic()
        for sub, logs in (("tablet-a", logs_a), ("tablet-b", logs_b)):
            for name in ("device_id.txt", os.path.basename(trial_log(logs)), "zemmik_69_trivane_sessions.csv"):
                with open(os.path.join(logs, name), "rb") as f, open(os.path.join(centre_dir, sub, name), "rb") as g:
                    self.assertEqual(f.read(), g.read(), name)

        devices = {}
        for sub, logs in (("tablet-a", logs_a), ("tablet-b", logs_b)):
            with open(os.path.join(logs, "device_id.txt"), encoding="ascii") as f:
                devices[f.read().strip()] = sub
        page, summary = self.report(centre_dir)
        self.assertEqual(summary, "2 players, 2 sessions, 2 devices, 4 files read")
        self.assert_each_device_once(page, devices)

        # A conflict copy beside device A's trial log, and a carer's copy of its folder (the id
        # with the trial log): nothing is counted twice, and the conflict copy is said skipped.
        trial_a = os.path.join(centre_dir, "tablet-a", os.path.basename(trial_log(logs_a)))
        shutil.copy2(trial_a, trial_a[:-len(".csv")] + CONFLICT_SUFFIX + ".csv")
        copy_dir = os.path.join(centre_dir, "tablet-a copy")
        os.makedirs(copy_dir)
        for path in (trial_a, os.path.join(centre_dir, "tablet-a", "device_id.txt")):
            shutil.copy2(path, copy_dir)
        page, summary = self.report(centre_dir)
        self.assertEqual(summary, "2 players, 2 sessions, 2 devices, 5 files read (1 conflict copy skipped)")
        self.assert_each_device_once(page, devices)
        self.assertNotIn("sync-conflict", page)

        print("\nsync test: played %.1f s, Syncthing set up and synced %.1f s, whole test %.1f s"
              % (played - started, synced - played, time.monotonic() - started), file=sys.stderr)


if __name__ == "__main__":
    unittest.main()
