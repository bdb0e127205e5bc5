#!/usr/bin/python3
"""Runs the real program's window on a real desktop: Xvfb at the screen size given, the openbox
window manager and a tint2 taskbar at the bottom, driven by real (XTEST) pointer presses and
keys as a player's would be, and checks the window's place, size, states and icon.

    desktop_test.py BUILD_DIR WIDTHxHEIGHT"""
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

BUILD_DIR = os.path.abspath(sys.argv.pop(1))
SCREEN_W, SCREEN_H = (int(v) for v in sys.argv.pop(1).split("x"))
SOURCE_DIR = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TOOLS = ("Xvfb", "openbox", "tint2", "xdotool", "xprop", "xwininfo", "import", "convert")
TASKBAR_HEIGHT = 30
TINT2_CONFIG = f"""panel_items = T
panel_position = bottom center horizontal
panel_size = 100% {TASKBAR_HEIGHT}
strut_policy = follow_size
panel_layer = top
"""


def run(*args):
    return subprocess.run(args, check=True, capture_output=True, text=True, timeout=30).stdout


def wait_for(condition, what, seconds=20):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(0.1)
    raise AssertionError("timed out waiting for " + what)


def cardinals(window, prop):
    """A window's (or the root's) CARDINAL property as whole numbers; empty where it is not set."""
    target = ["-root"] if window == "root" else ["-id", window]
    out = subprocess.run(["xprop", *target, "-notype", "-f", prop, "32c", "=$0+", prop],
                         capture_output=True, text=True, timeout=30).stdout
    if "=" not in out or "not found" in out:
        return []
    return [int(v) for v in out.split("=", 1)[1].split(",") if v.strip()]


@unittest.skipUnless(all(shutil.which(tool) for tool in TOOLS), "needs " + ", ".join(TOOLS))
class DesktopWindow(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        home = os.path.join(cls.tmp.name, "home")
        os.makedirs(home)
        read_fd, write_fd = os.pipe()
        cls.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-nolisten", "tcp", "-screen", "0",
                                     f"{SCREEN_W}x{SCREEN_H}x24"], pass_fds=(write_fd,), stderr=subprocess.DEVNULL)
        os.close(write_fd)
        with os.fdopen(read_fd) as f:
            display = ":" + f.readline().strip()
        # The desktop's own programs keep their settings in a home folder of the test's.
        cls.env = dict(os.environ, DISPLAY=display, HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"),
                       XDG_CACHE_HOME=os.path.join(home, "cache"))
        os.environ["DISPLAY"] = display
        config = os.path.join(cls.tmp.name, "tint2rc")
        with open(config, "w", encoding="utf-8") as f:
            f.write(TINT2_CONFIG)
        cls.desktop = [subprocess.Popen(["openbox"], env=cls.env, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)]
        wait_for(lambda: cardinals("root", "_NET_SUPPORTING_WM_CHECK"), "openbox")
        cls.desktop.append(subprocess.Popen(["tint2", "-c", config], env=cls.env, stdout=subprocess.DEVNULL,
                                            stderr=subprocess.DEVNULL))
        cls.workarea = wait_for(lambda: (lambda a: a[:4] if len(a) >= 4 and a[3] < SCREEN_H else None)(
            cardinals("root", "_NET_WORKAREA")), "the taskbar's strut")

    @classmethod
    def tearDownClass(cls):
        for proc in [*reversed(cls.desktop), cls.xvfb]:
            proc.terminate()
            proc.wait(timeout=20)
        cls.tmp.cleanup()

    def setUp(self):
        self.home = tempfile.mkdtemp(dir=self.tmp.name)
        shutil.copy2(os.path.join(BUILD_DIR, "trivane"), self.home)
        shutil.copytree(os.path.join(BUILD_DIR, "assets"), os.path.join(self.home, "assets"))
        self.proc = subprocess.Popen([os.path.join(self.home, "trivane")], cwd=self.home,
                                     env=dict(self.env, SDL_VIDEODRIVER="x11", SDL_AUDIODRIVER="dummy"),
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.window = run("xdotool", "search", "--sync", "--onlyvisible", "--name", "^Trivane$").split()[0]
        # The window is placed, then placed again once the desktop has told its frame's size.
        self.settle()

    def tearDown(self):
        self.proc.terminate()
        self.proc.wait(timeout=20)

    def settle(self):
        """Waits until the window has kept one place and size for half a second."""
        last, steady = None, 0
        while steady < 5:
            time.sleep(0.1)
            now = self.geometry()
            steady = steady + 1 if now == last else 0
            last = now

    def geometry(self):
        """The window's inside on the screen: x, y, width, height."""
        info = run("xwininfo", "-id", self.window)
        values = {}
        for line in info.splitlines():
            name, _, value = line.strip().partition(":")
            values[name] = value.strip()
        return tuple(int(values[name]) for name in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"))

    def frame(self):
        """The frame round the window: left, right, top, bottom."""
        return tuple(cardinals(self.window, "_NET_FRAME_EXTENTS")) or (0, 0, 0, 0)

    def states(self):
        out = run("xprop", "-id", self.window, "_NET_WM_STATE")
        return {name.strip() for name in out.partition("=")[2].split(",") if name.strip()}

    def assert_frame_inside_the_work_area(self):
        x, y, w, h = self.geometry()
        left, right, top, bottom = self.frame()
        ax, ay, aw, ah = self.workarea
        self.assertGreaterEqual(x - left, ax)
        self.assertGreaterEqual(y - top, ay)
        self.assertLessEqual(x + w + right, ax + aw)
        self.assertLessEqual(y + h + bottom, ay + ah, "the window's bottom lies under the taskbar")

    def double_click_the_title_bar(self):
        x, y, w, _ = self.geometry()
        top = self.frame()[2]
        run("xdotool", "mousemove", str(x + w // 3), str(y - top // 2))
        time.sleep(0.2)
        run("xdotool", "click", "--repeat", "2", "--delay", "100", "1")
        self.settle()

    def press_f11(self):
        run("xdotool", "windowactivate", "--sync", self.window)
        run("xdotool", "key", "F11")
        self.settle()

    def screenshot(self, name):
        out = os.environ.get("TRIVANE_SCREENSHOT_DIR")
        if out:
            os.makedirs(out, exist_ok=True)
            run("import", "-window", "root", os.path.join(out, name))

    def corner_colours(self):
        """The colours that the window shows just inside its four corners, as ImageMagick names them."""
        _, _, w, h = self.geometry()
        shot = os.path.join(self.home, "window.png")
        run("import", "-window", self.window, shot)
        spots = ((4, 4), (w - 5, 4), (4, h - 5), (w - 5, h - 5))
        return [run("convert", shot, "-format", f"%[pixel:p{{{x},{y}}}]", "info:") for x, y in spots]

    def test_the_first_window_fits_the_free_area_and_takes_a_good_share_of_a_large_screen(self):
        self.assert_frame_inside_the_work_area()
        _, _, w, h = self.geometry()
        # The picture fills the window that the desktop made (the background colour round it),
        # not only the part of the size that the window had before it was placed.
        self.assertEqual(self.corner_colours(), ["srgb(250,247,250)"] * 4)
        if SCREEN_W >= 2560:
            self.assertGreaterEqual(w, SCREEN_W // 2)
        elif SCREEN_W == 1920 and SCREEN_H == 1080:
            self.assertEqual((w, h), (1440, 900))
        self.screenshot(f"desktop-first-window-{SCREEN_W}x{SCREEN_H}.png")
        run("xdotool", "windowactivate", "--sync", self.window)
        run("xdotool", "key", "space")
        self.settle()
        self.screenshot(f"desktop-level-{SCREEN_W}x{SCREEN_H}.png")

    def test_f11_twice_gives_the_window_back_maximised_or_at_its_place(self):
        maximised = {"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"}
        self.double_click_the_title_bar()
        self.assertEqual(self.states(), maximised)
        before = self.geometry()
        self.press_f11()
        self.assertIn("_NET_WM_STATE_FULLSCREEN", self.states())
        self.assertEqual(self.geometry(), (0, 0, SCREEN_W, SCREEN_H))
        self.press_f11()
        self.assertEqual(self.states(), maximised)
        self.assertEqual(self.geometry(), before)
        self.assert_frame_inside_the_work_area()
        suffix = "" if (SCREEN_W, SCREEN_H) == (1920, 1080) else f"-{SCREEN_W}x{SCREEN_H}"
        self.screenshot(f"window-maximised-after-f11-twice{suffix}.png")

        self.double_click_the_title_bar()
        self.assertEqual(self.states(), set())
        before = self.geometry()
        self.press_f11()
        self.press_f11()
        self.assertEqual(self.states(), set())
        self.assertEqual(self.geometry(), before)

    def test_the_window_carries_the_games_icon(self):
        icon = cardinals(self.window, "_NET_WM_ICON")
        self.assertGreaterEqual(len(icon), 2, "the window has no icon")
        rgba = subprocess.run(["convert", os.path.join(SOURCE_DIR, "assets", "trivane.png"), "-depth", "8", "rgba:-"],
                              check=True, capture_output=True, timeout=30).stdout
        size = int((len(rgba) // 4) ** 0.5)
        self.assertEqual(icon[:2], [size, size])
        # _NET_WM_ICON holds ARGB pixels; compared where they are not wholly clear.
        for i in range(0, size * size, 97):
            r, g, b, a = rgba[4 * i:4 * i + 4]
            if a:
                self.assertEqual(icon[2 + i], a << 24 | r << 16 | g << 8 | b, f"pixel {i}")

    def test_the_window_will_not_shrink_to_unreadable_type(self):
        hints = run("xprop", "-id", self.window, "WM_NORMAL_HINTS")
        minimum = next(line for line in hints.splitlines() if "minimum size" in line)
        min_w, min_h = (int(v) for v in minimum.split(":")[1].split(" by "))
        self.assertGreater(min_w, 420)
        run("xdotool", "windowsize", self.window, "420", "262")
        self.settle()
        _, _, w, h = self.geometry()
        self.assertGreaterEqual(w, min_w)
        self.assertGreaterEqual(h, min_h)


if __name__ == "__main__":
    unittest.main(verbosity=2)
