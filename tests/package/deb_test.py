#!/usr/bin/python3
"""The .deb installed with dpkg and played by an ordinary user, who cannot write the program's
directory under /usr. Usage: deb_test.py DIST_DEB

Installs the package on this machine (root only) and purges it afterwards unless it was
installed before."""
import configparser
import os
import pwd
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # nothing left in the checkout
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from support import HEADER, SESSION_FILE, XServer, banner, missing_tools, wait_for, window_size_for  # noqa: E402

DEB = os.path.abspath(sys.argv.pop(1))
INSTALL_DIR = "/usr/lib/trivane"
DESKTOP_FILE = "/usr/share/applications/trivane.desktop"
METAINFO_DIR = "/usr/share/metainfo"
USER = "nobody"


def skip_reason():
    if os.geteuid() != 0:
        return "dpkg -i needs root"
    missing = missing_tools("dpkg", "dpkg-deb", "setpriv", "Xvfb", "xdotool", "appstreamcli", "desktop-file-validate")
    if missing:
        return f"needs {', '.join(missing)} (scripts/setup.sh package)"
    return None


def desktop_entry():
    """The installed desktop file's groups, each a dict of its keys."""
    parser = configparser.ConfigParser(interpolation=None)
    parser.optionxform = str
    with open(DESKTOP_FILE, encoding="utf-8") as f:
        parser.read_string(f.read())
    return {name: dict(parser[name]) for name in parser.sections()}


def installed():
    status = subprocess.run(["dpkg-query", "-W", "-f=${Status}", "trivane"], capture_output=True, text=True)
    return status.stdout == "install ok installed"


@unittest.skipIf(missing_tools("lintian"), "needs lintian (scripts/setup.sh package)")
class DebFile(unittest.TestCase):
    def test_lintian_finds_no_error_or_warning(self):
        result = subprocess.run(["lintian", "--tag-display-limit", "0", DEB], capture_output=True, text=True,
                                timeout=600)
        print(result.stdout, end="")
        self.assertEqual([line for line in result.stdout.splitlines() if line[:2] in ("E:", "W:")], [],
                         result.stderr)


@unittest.skipIf(skip_reason(), skip_reason())
class InstalledDeb(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.was_installed = installed()
        subprocess.run(["dpkg", "-i", DEB], check=True, capture_output=True, timeout=300)
        cls.user = pwd.getpwnam(USER)

    @classmethod
    def tearDownClass(cls):
        if not cls.was_installed:
            subprocess.run(["dpkg", "--purge", "trivane"], check=True, capture_output=True, timeout=300)

    def setUp(self):
        self.home = tempfile.mkdtemp(prefix="trivane-home-")
        os.chown(self.home, self.user.pw_uid, self.user.pw_gid)
        shutil.rmtree(os.path.join(INSTALL_DIR, "session_logs"), ignore_errors=True)

    def tearDown(self):
        shutil.rmtree(self.home, ignore_errors=True)

    def as_user(self, command, **env):
        """The command as an ordinary user with a home of its own and nothing else inherited."""
        base = {"HOME": self.home, "PATH": "/usr/games:/usr/bin:/bin", "LANG": "C.UTF-8", "SDL_AUDIODRIVER": "dummy"}
        return ["setpriv", f"--reuid={self.user.pw_uid}", f"--regid={self.user.pw_gid}", "--clear-groups",
                "env", "-i", *(f"{k}={v}" for k, v in {**base, **env}.items()), *command]

    def data_file(self, name=SESSION_FILE):
        return os.path.join(self.home, ".local", "share", "Trivane", "Trivane", name)

    def test_package_declares_its_dependencies_and_a_valid_desktop_entry_and_appstream_data(self):
        depends = subprocess.run(["dpkg-deb", "-f", DEB, "Depends"], capture_output=True, text=True,
                                 check=True).stdout
        for library in ("libsdl2-2.0-0", "libsdl2-ttf-2.0-0", "libsdl2-image-2.0-0", "libfontconfig1"):
            self.assertIn(library, depends)
        groups = desktop_entry()
        entry = groups["Desktop Entry"]
        self.assertEqual(entry["Name"], "Trivane")
        self.assertEqual(entry["Type"], "Application")
        self.assertEqual(entry["Categories"], "Game;Education;")
        self.assertEqual(entry["Exec"], "/usr/games/trivane")
        self.assertEqual(os.path.realpath(entry["Exec"]), os.path.join(INSTALL_DIR, "trivane"))
        # The menu's second entry opens the results page.
        self.assertEqual(entry["Actions"], "results;")
        results = groups["Desktop Action results"]
        self.assertEqual(results["Name[ko]"], "결과 보기")
        self.assertEqual(results["Exec"], "/usr/games/trivane-report --open")
        for size in ("48x48", "64x64", "128x128", "256x256"):
            self.assertTrue(os.path.isfile(f"/usr/share/icons/hicolor/{size}/apps/{entry['Icon']}.png"), size)
        subprocess.run(["desktop-file-validate", DESKTOP_FILE], check=True)
        metainfo = [os.path.join(METAINFO_DIR, name) for name in os.listdir(METAINFO_DIR)
                    if name.endswith(".metainfo.xml") and "trivane" in name.lower()]
        self.assertEqual(len(metainfo), 1)
        validation = subprocess.run(["appstreamcli", "validate", "--no-net", *metainfo], capture_output=True,
                                    text=True)
        self.assertEqual(validation.returncode, 0, validation.stdout)
        self.assertTrue(os.path.isfile(os.path.join(INSTALL_DIR, "RESEARCH_BASIS.md")))
        self.assertTrue(os.path.isdir(os.path.join(INSTALL_DIR, "assets")))

    def test_headless_start_prints_the_banner_and_writes_nothing_under_usr(self):
        proc = subprocess.Popen(self.as_user(["trivane"], SDL_VIDEODRIVER="dummy"), cwd=self.home,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        try:
            self.assertFalse(wait_for(lambda: proc.poll() is not None, timeout=2))
            proc.send_signal(signal.SIGINT)
            # A fresh user has no font cache yet: on a loaded machine the start-up that the
            # signal waits for can take a while.
            out, err = proc.communicate(timeout=90)
        finally:
            if proc.poll() is None:
                proc.kill()
        self.assertEqual(proc.returncode, 0, err)
        self.assertEqual(out, banner("Linux"))
        self.assertFalse(os.path.exists(os.path.join(INSTALL_DIR, "session_logs")))

    def test_a_played_session_lands_in_the_users_data_directory(self):
        with XServer() as x:
            proc = subprocess.Popen(self.as_user(["trivane"], SDL_VIDEODRIVER="x11", DISPLAY=x.display),
                                    cwd=self.home, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
            try:
                window = x.find_window("Trivane")
                self.assertEqual(x.window_size(window), window_size_for(XServer.WIDTH, XServer.HEIGHT))
                x.press(window, "space", "Escape")
                self.assertTrue(wait_for(lambda: os.path.exists(self.data_file())))
                with open(self.data_file(), "rb") as f:
                    rows = f.read()
                self.assertTrue(rows.startswith(HEADER))
                lines = rows[len(HEADER):].split(b"\r\n")
                self.assertEqual(len(lines), 2)
                self.assertEqual(lines[0].split(b",")[:2], [b"zemmik_69_trivane", b"stopped"])
                proc.send_signal(signal.SIGTERM)
                self.assertEqual(proc.wait(timeout=20), 0)
            finally:
                if proc.poll() is None:
                    proc.kill()
                proc.communicate()
        self.assertFalse(os.path.exists(os.path.join(INSTALL_DIR, "session_logs")))
        # The menu's "결과 보기" reads the logs from the same place, writes the page into results in
        # the user's data folder (never among the logs, which may be synced) and gives its address
        # to the browser (here a stand-in that records it).
        opener = os.path.join(self.home, "opener.sh")
        record = os.path.join(self.home, "opened.txt")
        with open(opener, "w", encoding="utf-8") as f:
            f.write(f"#!/bin/sh\nprintf '%s' \"$1\" > '{record}'\n")
        os.chmod(opener, 0o755)
        action = shlex.split(desktop_entry()["Desktop Action results"]["Exec"])
        report = subprocess.run(self.as_user(action, TRIVANE_OPENER=opener), cwd=self.home, capture_output=True,
                                timeout=60)
        self.assertEqual(report.returncode, 0, report.stderr)
        page = self.data_file(os.path.join("results", "zemmik_69_trivane_report.html"))
        self.assertTrue(os.path.isfile(page))
        self.assertFalse(os.path.exists(self.data_file(os.path.join("session_logs", "zemmik_69_trivane_report.html"))))
        with open(record, encoding="utf-8") as f:
            self.assertEqual(f.read(), "file://" + page)


if __name__ == "__main__":
    unittest.main(verbosity=2)
