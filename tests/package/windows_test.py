#!/usr/bin/python3
"""The Windows zip as a user gets it, unpacked into a folder with a Korean name, and the installer
run silently; both under Wine in Xvfb. Usage: windows_test.py DIST_ZIP DIST_SETUP_EXE"""
import contextlib
import glob
import os
import pwd
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
import urllib.parse
import zipfile

sys.dont_write_bytecode = True  # nothing left in the checkout
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from support import HEADER, SESSION_FILE, XServer, banner, missing_tools, wait_for, window_size_for  # noqa: E402

ZIP = os.path.abspath(sys.argv.pop(1))
SETUP = os.path.abspath(sys.argv.pop(1))
WINE_TOOLS = ("wine", "wineboot", "wineserver", "Xvfb", "xdotool")
# DLLs that every Windows has; anything else would have to ship beside the program.
SYSTEM_DLLS = {"advapi32.dll", "gdi32.dll", "imm32.dll", "kernel32.dll", "msvcrt.dll", "ole32.dll",
               "oleaut32.dll", "setupapi.dll", "shell32.dll", "user32.dll", "version.dll", "winmm.dll"}


def pe_subsystem(path):
    with open(path, "rb") as f:
        data = f.read(4096)
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    assert data[pe:pe + 4] == b"PE\0\0"
    optional = pe + 24
    magic, = struct.unpack_from("<H", data, optional)
    subsystem, = struct.unpack_from("<H", data, optional + 68)
    return magic, subsystem


class WindowsZip(unittest.TestCase):
    def test_zip_holds_the_static_game_and_report_programs_beside_their_files(self):
        with zipfile.ZipFile(ZIP) as z:
            names = z.namelist()
        self.assertIn("Trivane/RESEARCH_BASIS.md", names)
        self.assertTrue(any(n.startswith("Trivane/assets/") for n in names))
        self.assertEqual([n for n in names if n.lower().endswith(".dll")], [])
        # PE32+ (x64): the game a Windows GUI program, the report a console one for researchers'
        # command lines (the Start menu starts it minimised).
        for name, subsystem in (("trivane.exe", 2), ("trivane-report.exe", 3)):
            with self.subTest(program=name), tempfile.TemporaryDirectory() as tmp:
                self.assertIn(f"Trivane/{name}", names)
                with zipfile.ZipFile(ZIP) as z:
                    z.extract(f"Trivane/{name}", tmp)
                exe = os.path.join(tmp, "Trivane", name)
                self.assertEqual(pe_subsystem(exe), (0x20B, subsystem))
                objdump = "x86_64-w64-mingw32-objdump"
                if not missing_tools(objdump):
                    imports = subprocess.run([objdump, "-p", exe], capture_output=True, text=True, check=True).stdout
                    dlls = {line.split(":", 1)[1].strip().lower() for line in imports.splitlines()
                            if "DLL Name:" in line}
                    self.assertLessEqual(dlls, SYSTEM_DLLS)


def shortcut(path):
    """What a Windows shortcut (.lnk, MS-SHLLINK) records: the target's file name, the
    arguments, the working folder and how the window shows."""
    with open(path, "rb") as f:
        data = f.read()
    flags, = struct.unpack_from("<I", data, 0x14)
    show, = struct.unpack_from("<I", data, 0x3C)
    at = 0x4C
    if flags & 0x01:  # a list of item ids
        at += 2 + struct.unpack_from("<H", data, at)[0]
    target = ""
    if flags & 0x02:  # where the target lies, its local path in the ANSI code page
        size, header, _, _, base = struct.unpack_from("<5I", data, at)
        target = data[at + base:data.index(b"\0", at + base)].decode("latin-1")
        at += size
    texts = {}
    for bit, name in ((0x04, "description"), (0x08, "relative_path"), (0x10, "working_dir"), (0x20, "arguments"),
                      (0x40, "icon")):
        if flags & bit:
            count, = struct.unpack_from("<H", data, at)
            width = 2 if flags & 0x80 else 1
            raw = data[at + 2:at + 2 + count * width]
            # Wine counts the closing NUL as one of the characters.
            texts[name] = raw.decode("utf-16-le" if width == 2 else "latin-1").rstrip("\0")
            at += 2 + count * width
    return {"target_name": target.replace("\\", "/").rsplit("/", 1)[-1], "show": show, **texts}


def session_rows(path):
    if not os.path.exists(path):
        return None
    with open(path, "rb") as f:
        return f.read()


@unittest.skipIf(missing_tools(*WINE_TOOLS), f"needs {', '.join(missing_tools(*WINE_TOOLS))} (scripts/setup.sh package)")
class WineTest(unittest.TestCase):
    """A Wine prefix of its own in Xvfb. Wine runs as an ordinary user (nobody, when the tests run
    as root), so that a folder of root's is as unwritable to the program as Program Files is on
    Windows."""

    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        os.chmod(cls.tmp.name, 0o755)
        cls.user = pwd.getpwnam("nobody") if os.geteuid() == 0 else None
        cls.prefix = os.path.join(cls.tmp.name, "wineprefix")
        os.mkdir(cls.prefix)
        cls.give_to_user(cls.prefix)
        cls.x = XServer().__enter__()
        cls.wine_env = {"DISPLAY": cls.x.display, "WINEPREFIX": cls.prefix, "WINEDEBUG": "-all",
                        "WINEDLLOVERRIDES": "mscoree,mshtml=",  # no Mono or Gecko installers
                        "HOME": cls.tmp.name, "PATH": "/usr/bin:/bin", "LANG": "C.UTF-8"}
        subprocess.run(cls.wine(["wineboot", "-i"]), check=True, capture_output=True, timeout=300)

    @classmethod
    def tearDownClass(cls):
        subprocess.run(cls.wine(["wineserver", "-k"]), capture_output=True, timeout=60)
        cls.x.__exit__(None, None, None)
        for path, dirs, files in os.walk(cls.tmp.name):
            os.chmod(path, 0o755)
        cls.tmp.cleanup()

    @classmethod
    def give_to_user(cls, folder):
        """The folder and all in it owned by the user that Wine runs as."""
        if cls.user:
            for path, dirs, files in os.walk(folder):
                for name in [path, *(os.path.join(path, n) for n in dirs + files)]:
                    os.chown(name, cls.user.pw_uid, cls.user.pw_gid)

    def user_folder(self, *parts):
        """A path in the Wine user's own folder (C:\\users\\<name>)."""
        found = glob.glob(os.path.join(self.prefix, "drive_c", "users", "*", *parts))
        return found[0] if found else ""

    @classmethod
    def wine(cls, command, **env):
        as_user = []
        if cls.user:
            as_user = ["setpriv", f"--reuid={cls.user.pw_uid}", f"--regid={cls.user.pw_gid}", "--clear-groups"]
        return [*as_user, "env", "-i", *(f"{k}={v}" for k, v in {**cls.wine_env, **env}.items()), *command]

    def play_and_close(self, program, rows_file):
        """Space starts the first level (a session opens), Escape leaves it for the menu, and a
        close request ends the program; gives the rows written."""
        elsewhere = tempfile.mkdtemp(dir=self.tmp.name)
        os.chmod(elsewhere, 0o777)
        proc = subprocess.Popen(self.wine(["wine", program]),
                                cwd=elsewhere, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        try:
            window = self.x.find_window("Trivane")
            self.assertEqual(self.x.window_size(window), window_size_for(XServer.WIDTH, XServer.HEIGHT))
            self.x.press(window, "space", "Escape")
            self.assertTrue(wait_for(lambda: session_rows(rows_file()) is not None))
            rows = session_rows(rows_file())
            # Without /f, taskkill asks the window to close; SDL hands that on as a quit event.
            subprocess.run(self.wine(["wine", "taskkill", "/im", "trivane.exe"]), check=True,
                           capture_output=True, timeout=60)
            out, err = proc.communicate(timeout=60)
        finally:
            if proc.poll() is None:
                proc.kill()
                proc.communicate()
        self.assertEqual(proc.returncode, 0, err)
        # Text-mode standard output on Windows ends its lines with CR LF.
        self.assertEqual(out.replace(b"\r\n", b"\n"), banner("Windows"))
        self.assertEqual(session_rows(rows_file()), rows)  # closing on the menu adds no row
        self.assertEqual(os.listdir(elsewhere), [])
        self.assertTrue(rows.startswith(HEADER))
        lines = rows[len(HEADER):].split(b"\r\n")
        self.assertEqual(len(lines), 2)  # one row and the empty rest after its CR LF
        self.assertEqual(lines[0].split(b",")[:2], [b"zemmik_69_trivane", b"stopped"])
        return rows


class UnderWine(WineTest):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        # The user's own unpacked copy, in a folder with a Korean name.
        cls.own_copy = os.path.join(cls.tmp.name, "내 게임")
        # A copy the user cannot write, as under Program Files.
        cls.installed = os.path.join(cls.tmp.name, "Program Files")
        for folder in (cls.own_copy, cls.installed):
            with zipfile.ZipFile(ZIP) as z:
                z.extractall(folder)
        if cls.user:
            cls.give_to_user(cls.own_copy)
        else:
            for path, dirs, files in os.walk(cls.installed):
                os.chmod(path, 0o555)

    def test_own_copy_writes_its_row_beside_the_program(self):
        self.play_and_close(os.path.join(self.own_copy, "Trivane", "trivane.exe"),
                            lambda: os.path.join(self.own_copy, "Trivane", SESSION_FILE))

    def test_unwritable_copy_writes_its_row_to_the_users_application_data(self):
        self.play_and_close(os.path.join(self.installed, "Trivane", "trivane.exe"),
                            lambda: self.user_folder("AppData", "Roaming", "Trivane", "Trivane", SESSION_FILE))
        self.assertFalse(os.path.exists(os.path.join(self.installed, "Trivane", "session_logs")))


class SilentInstaller(WineTest):
    """The installer and its uninstaller run with /S, as a carer's script or a software
    deployment would run them."""

    UNINSTALL_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Trivane"
    RESULTS_ENTRY = "Trivane 결과 보기.lnk"

    def start_menu(self, name):
        return self.user_folder("AppData", "Roaming", "Microsoft", "Windows", "Start Menu", "Programs", name)

    def install(self, *options, **env):
        # A folder the user can run it from, as a download would be.
        setup = os.path.join(self.tmp.name, os.path.basename(SETUP))
        shutil.copy(SETUP, setup)
        os.chmod(setup, 0o755)
        subprocess.run(self.wine(["wine", setup, "/S", *options], **env), check=True, capture_output=True,
                       timeout=300)

    def korean_windows(self):
        """The environment of a Korean Windows: its ANSI code page is 949, in which a shortcut keeps
        its target's path. Wine takes it from the Unix locale, made here from glibc's source."""
        if missing_tools("localedef") or not os.path.exists("/usr/share/i18n/locales/ko_KR"):
            self.skipTest("needs localedef and the ko_KR locale's source (package locales)")
        locales = os.path.join(self.tmp.name, "locales")
        os.mkdir(locales)
        made = subprocess.run(["localedef", "-i", "ko_KR", "-f", "UTF-8", os.path.join(locales, "ko_KR.UTF-8")],
                              capture_output=True, timeout=120)
        self.assertIn(made.returncode, (0, 1), made.stderr)  # 1: made, with warnings
        for path, dirs, files in os.walk(locales):
            os.chmod(path, 0o755)
            for name in files:
                os.chmod(os.path.join(path, name), 0o644)
        return {"LANG": "ko_KR.UTF-8", "LOCPATH": locales}

    def stand_in_browser(self):
        """A Windows program that writes the address it is given into a file; the program's path as
        Windows names it, and the file."""
        if missing_tools("x86_64-w64-mingw32-gcc"):
            self.skipTest("needs x86_64-w64-mingw32-gcc (scripts/setup.sh package)")
        folder = os.path.join(self.tmp.name, "opener")
        os.mkdir(folder)
        os.chmod(folder, 0o777)
        record = os.path.join(folder, "address.txt")
        source = os.path.join(folder, "opener.c")
        with open(source, "w", encoding="ascii") as f:
            f.write("#include <stdio.h>\n"
                    "int wmain(int argc, wchar_t** argv) {\n"
                    f'    FILE* f = _wfopen(L"Z:{record}", L"w");\n'
                    "    if (f == NULL || argc != 2) return 1;\n"
                    "    fputws(argv[1], f);\n"
                    "    return fclose(f) != 0;\n"
                    "}\n")
        program = os.path.join(folder, "opener.exe")
        subprocess.run(["x86_64-w64-mingw32-gcc", "-municode", "-o", program, source], check=True, timeout=120)
        os.chmod(program, 0o755)
        return "Z:" + program.replace("/", "\\"), record

    def uninstall(self, programs):
        # The uninstaller copies itself elsewhere and returns before it has finished.
        subprocess.run(self.wine(["wine", os.path.join(programs, "uninstall.exe"), "/S"]), check=True,
                       capture_output=True, timeout=300)
        self.assertTrue(wait_for(lambda: not os.path.exists(os.path.join(programs, "uninstall.exe")), timeout=120))

    def test_from_a_korean_named_folder_the_start_menus_results_entry_writes_the_page_into_the_data_folder(self):
        # /D= ends the command line and takes no quotes, so the folder's name has no space.
        folder = "게임모음"
        programs = os.path.join(self.prefix, "drive_c", folder, "Trivane")
        korean = self.korean_windows()
        self.install(f"/D=C:\\{folder}\\Trivane", **korean)
        self.assertTrue(os.path.isfile(os.path.join(programs, "trivane-report.exe")))
        rows_file = os.path.join(programs, SESSION_FILE)
        self.play_and_close(os.path.join(programs, "trivane.exe"), lambda: rows_file)

        # The entry runs the report beside the game with --open and its pages into results in the
        # user's data folder (as the game's 결과 보기 does), from the install folder, minimised.
        entry = self.start_menu(self.RESULTS_ENTRY)
        self.assertTrue(os.path.isfile(entry))
        recorded = shortcut(entry)
        roaming = self.user_folder("AppData", "Roaming")
        user_name = os.path.basename(os.path.dirname(os.path.dirname(roaming)))
        results = f"C:\\users\\{user_name}\\AppData\\Roaming\\Trivane\\Trivane\\results"
        self.assertEqual(recorded["target_name"], "trivane-report.exe")
        self.assertEqual(recorded["arguments"], f'--open --pages "{results}"')
        self.assertEqual(recorded["working_dir"], f"C:\\{folder}\\Trivane")
        self.assertEqual(recorded["show"], 7)  # SW_SHOWMINNOACTIVE, as NSIS's SW_SHOWMINIMIZED writes it

        # Started as the Start menu starts it (the shell resolves the shortcut), with a stand-in
        # browser that records the address; the shell does not wait for the program.
        opener, record = self.stand_in_browser()
        subprocess.run(self.wine(["wine", "start", "/unix", entry], TRIVANE_OPENER=opener, **korean),
                       check=True, capture_output=True, timeout=300)
        address = "file:///" + urllib.parse.quote(results.replace("\\", "/") + "/zemmik_69_trivane_report.html",
                                                  safe="/:")

        def recorded_address():
            with contextlib.suppress(OSError), open(record, encoding="ascii") as f:
                return f.read()
        self.assertTrue(wait_for(lambda: recorded_address() == address, timeout=120), recorded_address())
        with open(os.path.join(roaming, "Trivane", "Trivane", "results", "zemmik_69_trivane_report.html"),
                  encoding="utf-8") as f:
            self.assertIn("<html", f.read())
        # The logs' folder, which a carer may sync elsewhere, takes no page.
        self.assertFalse([name for name in os.listdir(os.path.join(programs, "session_logs")) if name.endswith(".html")])

        self.uninstall(programs)
        self.assertEqual(os.listdir(programs), ["session_logs"])
        self.assertFalse(os.path.exists(entry))
        self.assertFalse(self.registered())

    def registered(self):
        query = subprocess.run(self.wine(["wine", "reg", "query", self.UNINSTALL_KEY]), capture_output=True,
                               timeout=120)
        return query.returncode == 0

    def test_installs_for_the_user_plays_and_uninstalls_keeping_the_records(self):
        self.install()
        programs = self.user_folder("AppData", "Local", "Programs", "Trivane")
        game_entry = self.start_menu("Trivane.lnk")
        results_entry = self.start_menu(self.RESULTS_ENTRY)
        self.assertTrue(os.path.isfile(os.path.join(programs, "trivane.exe")))
        self.assertTrue(os.path.isfile(os.path.join(programs, "trivane-report.exe")))
        self.assertTrue(os.path.isfile(game_entry))
        self.assertTrue(os.path.isfile(results_entry))
        self.assertTrue(self.registered())
        with zipfile.ZipFile(ZIP) as z:
            zipped = {n[len("Trivane/"):] for n in z.namelist() if not n.endswith("/")}
        installed = {os.path.relpath(os.path.join(path, name), programs)
                     for path, dirs, files in os.walk(programs) for name in files}
        self.assertEqual(installed, zipped | {"uninstall.exe"})

        # A per-user install can write beside the program, so the records go there.
        rows_file = os.path.join(programs, SESSION_FILE)
        rows = self.play_and_close(os.path.join(programs, "trivane.exe"), lambda: rows_file)

        self.uninstall(programs)
        self.assertEqual(os.listdir(programs), ["session_logs"])
        self.assertEqual(session_rows(rows_file), rows)
        self.assertFalse(os.path.exists(game_entry))
        self.assertFalse(os.path.exists(results_entry))
        self.assertFalse(self.registered())


if __name__ == "__main__":
    unittest.main(verbosity=2)
