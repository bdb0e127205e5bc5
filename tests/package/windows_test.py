#!/usr/bin/python3
"""The Windows zip as a user gets it: unpacked into a folder with a Korean name and run under
Wine in Xvfb. Usage: windows_test.py DIST_ZIP"""
import os
import struct
import subprocess
import sys
import tempfile
import unittest
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from support import HEADER, SESSION_FILE, XServer, banner, missing_tools, wait_for, window_size_for  # noqa: E402

ZIP = os.path.abspath(sys.argv.pop(1))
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
    def test_zip_holds_one_static_gui_program_beside_its_files(self):
        with zipfile.ZipFile(ZIP) as z:
            names = z.namelist()
        self.assertIn("Trivane/trivane.exe", names)
        self.assertIn("Trivane/RESEARCH_BASIS.md", names)
        self.assertTrue(any(n.startswith("Trivane/assets/") for n in names))
        self.assertEqual([n for n in names if n.lower().endswith(".dll")], [])
        with tempfile.TemporaryDirectory() as tmp:
            with zipfile.ZipFile(ZIP) as z:
                z.extract("Trivane/trivane.exe", tmp)
            exe = os.path.join(tmp, "Trivane", "trivane.exe")
            self.assertEqual(pe_subsystem(exe), (0x20B, 2))  # PE32+ (x64), Windows GUI
            objdump = "x86_64-w64-mingw32-objdump"
            if not missing_tools(objdump):
                imports = subprocess.run([objdump, "-p", exe], capture_output=True, text=True, check=True).stdout
                dlls = {line.split(":", 1)[1].strip().lower() for line in imports.splitlines()
                        if "DLL Name:" in line}
                self.assertLessEqual(dlls, SYSTEM_DLLS)


@unittest.skipIf(missing_tools(*WINE_TOOLS), f"needs {', '.join(missing_tools(*WINE_TOOLS))} (scripts/setup-package.sh)")
class UnderWine(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        cls.folder = os.path.join(cls.tmp.name, "내 게임")
        with zipfile.ZipFile(ZIP) as z:
            z.extractall(cls.folder)
        cls.program_dir = os.path.join(cls.folder, "Trivane")
        cls.x = XServer().__enter__()
        cls.env = cls.x.env(WINEPREFIX=os.path.join(cls.tmp.name, "wineprefix"), WINEDEBUG="-all",
                            WINEDLLOVERRIDES="mscoree,mshtml=")  # no Mono or Gecko installers
        subprocess.run(["wineboot", "-i"], env=cls.env, check=True, capture_output=True, timeout=300)

    @classmethod
    def tearDownClass(cls):
        subprocess.run(["wineserver", "-k"], env=cls.env, capture_output=True, timeout=60)
        cls.x.__exit__(None, None, None)
        cls.tmp.cleanup()

    def rows(self):
        path = os.path.join(self.program_dir, SESSION_FILE)
        if not os.path.exists(path):
            return None
        with open(path, "rb") as f:
            return f.read()

    def test_window_keys_row_beside_the_program_and_close(self):
        elsewhere = os.path.join(self.tmp.name, "elsewhere")
        os.makedirs(elsewhere)
        proc = subprocess.Popen(["wine", os.path.join(self.program_dir, "trivane.exe")], cwd=elsewhere,
                                env=self.env, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        try:
            window = self.x.find_window("Trivane")
            self.assertEqual(self.x.window_size(window), window_size_for(XServer.WIDTH, XServer.HEIGHT))
            # Space starts the first level (a session opens), Escape leaves it for the menu.
            self.x.press(window, "space", "Escape")
            self.assertTrue(wait_for(lambda: self.rows() is not None))
            rows = self.rows()
            self.assertTrue(rows.startswith(HEADER))
            lines = rows[len(HEADER):].split(b"\r\n")
            self.assertEqual(len(lines), 2)  # one row and the empty rest after its CR LF
            self.assertEqual(lines[0].split(b",")[:2], [b"zemmik_69_trivane", b"stopped"])
            # Without /f, taskkill asks the window to close; SDL hands that on as a quit event.
            subprocess.run(["wine", "taskkill", "/im", "trivane.exe"], env=self.env, check=True,
                           capture_output=True, timeout=60)
            out, err = proc.communicate(timeout=60)
            self.assertEqual(proc.returncode, 0, err)
            # Text-mode standard output on Windows ends its lines with CR LF.
            self.assertEqual(out.replace(b"\r\n", b"\n"), banner("Windows"))
            self.assertEqual(self.rows(), rows)  # closing on the menu adds no row
            self.assertEqual(os.listdir(elsewhere), [])
        finally:
            if proc.poll() is None:
                proc.kill()
                proc.communicate()


if __name__ == "__main__":
    unittest.main(verbosity=2)
