"""Helpers of the package tests: an X server of their own and real key presses."""
import os
import shutil
import subprocess
import time

BANNER_LINES = ["=" * 60, "Trivane", "맞다·틀리다 알림만 보고 숨은 규칙을 알아내 보세요.", "=" * 60]
HEADER = (b"game,status,started_at,ended_at,duration_seconds,language,levels_cleared,"
          b"correct_actions,wrong_actions,hints_used,restarts,score\r\n")
SESSION_FILE = os.path.join("session_logs", "zemmik_69_trivane_sessions.csv")


def banner(platform):
    return ("\n".join(BANNER_LINES + ["현재 플랫폼: " + platform]) + "\n").encode("utf-8")


def window_size_for(display_width, display_height):
    return (min(1440, max(1100, display_width - 60)), min(900, max(740, display_height - 90)))


def missing_tools(*tools):
    return [tool for tool in tools if shutil.which(tool) is None]


class XServer:
    """Xvfb at a size that puts both window dimensions inside their limits, open to every local
    user (-ac), so a program run as another user can use it too. No window manager runs."""

    WIDTH, HEIGHT = 1280, 960

    def __enter__(self):
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{self.WIDTH}x{self.HEIGHT}x24",
             "-nolisten", "tcp", "-ac"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as numbers:
            self.display = ":" + numbers.readline().strip()
        return self

    def __exit__(self, *exc):
        self.process.terminate()
        self.process.wait(timeout=20)

    def env(self, **extra):
        return dict(os.environ, DISPLAY=self.display, **extra)

    def xdotool(self, *args, timeout=60):
        return subprocess.run(["xdotool", *args], check=True, capture_output=True, text=True,
                              env=self.env(), timeout=timeout).stdout

    def find_window(self, name, timeout=90):
        """The id of the visible window with exactly this name, once it is mapped.

        xdotool exits on an X error when a window that it is looking at goes away during the
        search, as Wine's passing windows do while a program starts; the search then starts
        again until the time is up."""
        deadline = time.monotonic() + timeout
        while True:
            try:
                return self.xdotool("search", "--sync", "--onlyvisible", "--name", f"^{name}$",
                                    timeout=max(1.0, deadline - time.monotonic())).split()[0]
            except subprocess.CalledProcessError:
                if time.monotonic() >= deadline:
                    raise
                time.sleep(0.5)

    def window_size(self, window):
        geometry = dict(line.split("=") for line in self.xdotool("getwindowgeometry", "--shell", window).split())
        return int(geometry["WIDTH"]), int(geometry["HEIGHT"])

    def press(self, window, *keys):
        """Real (XTEST) key presses into the window, which gets the input focus first."""
        self.xdotool("windowfocus", "--sync", window)
        for key in keys:
            self.xdotool("key", key)
            time.sleep(0.7)


def wait_for(predicate, timeout=20):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if predicate():
            return True
        time.sleep(0.2)
    return predicate()
