"""The console as a person with a screen reader meets it.

A Console starts a private desktop for one run: a virtual display (Xvfb), a
D-Bus session and the accessibility bus (AT-SPI), installs this build into a
temporary root with `cmake --install`, and starts quorl_p1_v1 there. Controls
are then found the way assistive technology finds them, by their role and the
name a person hears, and used through the same interfaces a screen reader
uses: press, toggle, type, read.

    with Console(build_dir) as console:
        console.open("Vuriruri Server", "Configuration")
        console.click(console.find("check box", "Minimize to tray"))
        console.wait_for_setting("server_config.dat", "M2Tray", "TRUE")

A scenario is a file in scenarios/ with a function run(console); run.py runs
it (see there). One Console per process: the accessibility library binds to
the session it finds when it is first imported.
"""

import ctypes
import ctypes.util
import os
import random
import shutil
import signal
import socket
import subprocess
import tempfile
import time

# The exit code CTest reads as "skipped".
SKIP = 77

AT_SPI_BUS_LAUNCHERS = ("/usr/libexec/at-spi-bus-launcher", "/usr/lib/at-spi2-core/at-spi-bus-launcher")

# Roles of the controls a person operates; each must carry a name.
CONTROL_ROLES = {"push button", "toggle button", "check box", "radio button", "combo box", "spin button",
                 "text", "password text", "page tab", "slider", "list", "table", "tree"}

MAIN_WINDOW = " Vuriruri-Veltrane"

# X key symbols for press_key.
KEYS = {"Tab": 0xFF09, "Return": 0xFF0D, "Escape": 0xFF1B, "BackSpace": 0xFF08, "Home": 0xFF50, "End": 0xFF57,
        "Left": 0xFF51, "Up": 0xFF52, "Right": 0xFF53, "Down": 0xFF54}

# X modifier masks for press_key.
MODIFIERS = {"Shift": 1 << 0, "Control": 1 << 2}


class Missing(Exception):
    """A package the run needs is not installed: the run is skipped."""


class ScenarioFailed(AssertionError):
    pass


def _tool(name):
    path = shutil.which(name)
    if not path:
        raise Missing(f"{name} is not installed")
    return path


def _accepts(socket_path):
    with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as s:
        try:
            s.connect(socket_path)
            return True
        except OSError:
            return False


def _free_display():
    """A display number no X server uses, here or in a neighbouring sandbox
    that shares the network's abstract sockets (which X clients try first)."""
    for _ in range(100):
        n = random.randint(100, 4000)
        if os.path.exists(f"/tmp/.X{n}-lock") or os.path.exists(f"/tmp/.X11-unix/X{n}"):
            continue
        if not _accepts(f"\0/tmp/.X11-unix/X{n}"):
            return n
    raise ScenarioFailed("no free display number")


def _x_server_answers(display):
    """True when an X client reaching display `display` as libxcb does (the
    abstract socket first, then the socket file) is let in."""
    for address in (f"\0/tmp/.X11-unix/X{display}", f"/tmp/.X11-unix/X{display}"):
        with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as s:
            s.settimeout(2)
            try:
                s.connect(address)
            except OSError:
                continue
            try:
                # Connection setup: little-endian, protocol 11.0, no authorization.
                s.sendall(b"l\0\x0b\0\0\0\0\0\0\0\0\0")
                return s.recv(1) == b"\x01"
            except OSError:
                return False
    return False


def _x_focus_window(display, title):
    """Gives the keyboard focus to the top-level window called `title`, as a
    window manager does for a window that appears (Xvfb runs none). True
    when the window was found."""
    x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                               ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                               ctypes.POINTER(ctypes.c_uint)]
    x11.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_char_p)]
    x11.XSetInputFocus.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_ulong]
    x11.XFree.argtypes = [ctypes.c_void_p]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    dpy = x11.XOpenDisplay(display.encode())
    if not dpy:
        return False
    try:
        root, parent, count = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_uint()
        children = ctypes.POINTER(ctypes.c_ulong)()
        if not x11.XQueryTree(dpy, x11.XDefaultRootWindow(dpy), ctypes.byref(root), ctypes.byref(parent),
                              ctypes.byref(children), ctypes.byref(count)):
            return False
        try:
            for i in range(count.value):
                name = ctypes.c_char_p()
                if x11.XFetchName(dpy, children[i], ctypes.byref(name)) and name.value is not None:
                    found = name.value.decode("latin-1") == title
                    x11.XFree(name)
                    if found:
                        x11.XSetInputFocus(dpy, children[i], 2, 0)  # RevertToParent, CurrentTime
                        x11.XFlush(dpy)
                        return True
        finally:
            if children:
                x11.XFree(children)
        return False
    finally:
        x11.XCloseDisplay(dpy)


def settings_of(path):
    """The pairs of a keyed settings file: each key line is 0xA1 "<" key ">" 0xA1,
    the next line its value (cp1252, CR LF)."""
    with open(path, "rb") as f:
        lines = f.read().decode("cp1252").split("\r\n")
    pairs = {}
    for i in range(0, len(lines) - 1):
        line = lines[i]
        if line.startswith("\xa1<") and line.endswith(">\xa1"):
            pairs[line[2:-2].lower()] = lines[i + 1]
    return pairs


class Console:
    def __init__(self, build_dir, args=(), timeout=20):
        self.build_dir = os.path.abspath(build_dir)
        self.args = list(args)
        self.timeout = timeout
        self.root = None
        self._processes = []
        self.app = None
        self.process = None

    # ---- Start and stop ----

    def __enter__(self):
        try:
            self.start()
        except Missing:
            self.stop()
            raise
        except BaseException:
            print(self.logs())
            self.stop()
            raise
        return self

    def __exit__(self, *exc):
        self.stop()
        return False

    def start(self):
        xvfb, dbus = _tool("Xvfb"), _tool("dbus-daemon")
        launcher = next((p for p in AT_SPI_BUS_LAUNCHERS if os.access(p, os.X_OK)), None)
        if not launcher:
            raise Missing("at-spi2-core (at-spi-bus-launcher) is not installed")
        try:
            import gi  # noqa: F401
            import pyatspi  # noqa: F401  (checked here, bound to the session below)
        except ImportError as e:
            raise Missing(f"python3-pyatspi is not installed ({e})")

        self.root = tempfile.mkdtemp(prefix="vv-console-e2e-")
        os.makedirs(os.path.join(self.root, "logs"))
        subprocess.run(["cmake", "--install", self.build_dir, "--prefix", self.root], check=True,
                       stdout=subprocess.DEVNULL)
        program = os.path.join(self.root, "quorl_p1_v1")
        if not os.access(program, os.X_OK):
            raise ScenarioFailed(f"the install root holds no quorl_p1_v1: {self.root}")

        os.environ["DISPLAY"] = f":{self._start_display(xvfb)}"

        # A D-Bus session of its own, and the accessibility bus on it.
        bus = self._spawn([dbus, "--session", "--nofork", "--print-address=1"], stdout=subprocess.PIPE)
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = self._read_line(bus.stdout.fileno(), "dbus-daemon")
        os.environ.pop("AT_SPI_BUS_ADDRESS", None)
        runtime = os.path.join(self.root, "runtime")
        os.makedirs(runtime, mode=0o700)
        os.environ["XDG_RUNTIME_DIR"] = runtime
        self._spawn([launcher, "--launch-immediately", "--a11y=1"])

        env = dict(os.environ)
        env.update({
            "QT_QPA_PLATFORM": "xcb",
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            "QT_ACCESSIBILITY": "1",
            "XDG_CONFIG_HOME": os.path.join(self.root, "xdg"),
        })
        self.process = self._spawn([program] + self.args, cwd=self.root, env=env)
        self.app = self._wait(self._find_application, "the console on the accessibility bus")
        # States and names are read from the console each time, never from a cache that events keep.
        from gi.repository import Atspi
        self.app.set_cache_mask(Atspi.Cache.NONE)
        self.main_window = self._wait(lambda: self._child_window(MAIN_WINDOW), "the main window")
        # A person starts once the splash has gone (after its five seconds).
        self._wait(self._only_main_window_shown, "the splash to go", timeout=max(self.timeout, 15))
        self.activate()

    def logs(self):
        """The logs of the console and the programs around it."""
        folder = os.path.join(self.root or "", "logs")
        out = []
        for name in sorted(os.listdir(folder)) if os.path.isdir(folder) else []:
            with open(os.path.join(folder, name), "rb") as f:
                out.append(f"--- {name}\n" + f.read().decode("utf-8", "replace")[-4000:])
        return "\n".join(out)

    def stop(self):
        for p in reversed(self._processes):
            if p.poll() is None:
                p.send_signal(signal.SIGTERM)
                try:
                    p.wait(10)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait()
        self._processes = []
        if self.root:
            shutil.rmtree(self.root, ignore_errors=True)
            self.root = None

    def _start_display(self, xvfb):
        """A display of its own: Xvfb on a free number, checked to answer an
        X client the way Qt will reach it. -noreset: the server must not
        start over (refusing clients meanwhile) when a client leaves."""
        for _ in range(3):
            display = _free_display()
            read_end, write_end = os.pipe()
            server = self._spawn([xvfb, f":{display}", "-displayfd", str(write_end), "-screen", "0", "1280x800x24",
                                  "-nolisten", "tcp", "-noreset"], pass_fds=(write_end,))
            os.close(write_end)
            self._read_line(read_end, "Xvfb")
            os.close(read_end)
            deadline = time.monotonic() + 5
            while time.monotonic() < deadline and server.poll() is None:
                if _x_server_answers(display):
                    return display
                time.sleep(0.1)
            server.kill()
            server.wait()
        raise ScenarioFailed("Xvfb did not answer on any display tried")

    def _spawn(self, argv, **kw):
        kw.setdefault("stdin", subprocess.DEVNULL)
        # What each program says goes to its log, shown when a run fails.
        log = open(os.path.join(self.root, "logs", os.path.basename(argv[0]) + ".log"), "ab")
        kw.setdefault("stderr", log)
        p = subprocess.Popen(argv, **kw)
        log.close()
        self._processes.append(p)
        return p

    def _read_line(self, fd, what):
        data = b""
        deadline = time.monotonic() + self.timeout
        while not data.endswith(b"\n"):
            if time.monotonic() > deadline:
                raise ScenarioFailed(f"{what} did not start")
            chunk = os.read(fd, 256)
            if not chunk:
                raise ScenarioFailed(f"{what} ended at start")
            data += chunk
        return data.decode().strip()

    def _wait(self, probe, what, timeout=None):
        deadline = time.monotonic() + (timeout or self.timeout)
        last_error = None
        while True:
            if self.process is not None and self.process.poll() is not None:
                raise ScenarioFailed(f"the console ended (exit code {self.process.returncode}) waiting for {what}")
            try:
                found = probe()
            except Exception as e:
                # A control the console removed while it was being read (a
                # list filled again) is read again; the console's end is seen above.
                if type(e).__name__ != "GError":
                    raise
                found, last_error = None, e
            if found:
                return found
            if time.monotonic() > deadline:
                raise ScenarioFailed(f"timed out waiting for {what}" + (f" ({last_error})" if last_error else ""))
            time.sleep(0.1)

    def _find_application(self):
        import pyatspi
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            try:
                if app is not None and app.get_process_id() == self.process.pid:
                    return app
            except Exception:
                continue
        return None

    def _only_main_window_shown(self):
        windows = [self.app.getChildAtIndex(i) for i in range(self.app.childCount)]
        return all(w is None or w.name == MAIN_WINDOW or not self.showing(w) for w in windows)

    def _child_window(self, name):
        for i in range(self.app.childCount):
            w = self.app.getChildAtIndex(i)
            if w is not None and w.name == name:
                return w
        return None

    # ---- Finding controls ----

    @staticmethod
    def names_of(acc):
        """What a screen reader says for a control: its name, or the captions
        it is labelled by."""
        import pyatspi
        names = [acc.name] if acc.name else []
        for relation in acc.getRelationSet():
            if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
                for t in range(relation.getNTargets()):
                    target = relation.getTarget(t)
                    if target is not None and target.name:
                        names.append(target.name)
        return names

    @staticmethod
    def showing(acc):
        import pyatspi
        return acc.getState().contains(pyatspi.STATE_SHOWING)

    def controls(self, under=None, role=None):
        """Every control shown under `under` (the main window when None), in
        tree order; with `role`, only those of that role."""
        out, stack = [], [under or self.main_window]
        while stack:
            acc = stack.pop()
            if acc is None:
                continue
            if role is None or acc.getRoleName() == role:
                out.append(acc)
            children = [acc.getChildAtIndex(i) for i in range(acc.childCount)]
            stack.extend(c for c in reversed(children) if c is not None and self.showing(c))
        return out

    def find(self, role, name, under=None, timeout=None):
        """The shown control of `role` ("push button", "check box", "page tab",
        "text", "spin button" ...) that a screen reader reads as `name`."""
        def probe():
            return next((a for a in self.controls(under, role) if name in self.names_of(a)), None)
        return self._wait(probe, f'{role} "{name}"', timeout)

    def window(self, title, timeout=None):
        """The shown top-level window (a message, a dialog) called `title`."""
        return self._wait(lambda: (w := self._child_window(title)) is not None and self.showing(w) and w,
                          f'the window "{title}"', timeout)

    def wait_window_closed(self, title, timeout=None):
        """Waits until no window called `title` is shown."""
        def closed():
            try:
                w = self._child_window(title)
                return w is None or not self.showing(w)
            except Exception as e:
                if type(e).__name__ != "GError":
                    raise
                return True  # the window went while it was asked
        return self._wait(closed, f'the window "{title}" to close', timeout)

    def unnamed_controls(self, under):
        """The shown controls under `under` a screen reader would announce without a name."""
        return [f"{a.getRoleName()} ({a.getIndexInParent()})" for a in self.controls(under)
                if a.getRoleName() in CONTROL_ROLES and not self.names_of(a)]

    # ---- Acting ----

    def click(self, acc):
        """Presses a button, toggles a check box, selects a tab: the control's first action."""
        action = acc.queryAction()
        if action.nActions < 1:
            raise ScenarioFailed(f"{acc.getRoleName()} {acc.name!r} offers no action")
        action.doAction(0)

    def open(self, group, item):
        """Opens a screen through the navigation bar: the group's caption, then
        its item (only the open group's items are shown, after its caption)."""
        caption = self.find("push button", group)
        self.click(caption)

        def probe():  # the item after its caption, which may read the same ("Company Schedule")
            buttons = self.controls(caption.parent, "push button")
            after = next(i for i, b in enumerate(buttons) if group in self.names_of(b)) + 1
            return next((b for b in buttons[after:] if item in self.names_of(b)), None)
        self.click(self._wait(probe, f'"{item}" of "{group}"'))

    def activate(self):
        """Makes the main window the active one, as a window manager does."""
        import pyatspi
        self._wait(lambda: _x_focus_window(os.environ["DISPLAY"], MAIN_WINDOW)
                   and self.main_window.getState().contains(pyatspi.STATE_ACTIVE), "the main window to be active")

    def focus(self, acc):
        """Puts the keyboard focus on a control of the active window, as a
        screen reader moving to it does (also when it is scrolled out of
        sight). A control may hand the focus to a part of its own, as an
        editable combo box does to its input."""
        import pyatspi
        # The first of the control and its parts that takes the focus when asked.
        if not any(a.queryComponent().grabFocus() for a in self.controls(acc)):
            raise ScenarioFailed(f"{acc.getRoleName()} {acc.name!r} cannot take the focus")
        self._wait(lambda: any(a.getState().contains(pyatspi.STATE_FOCUSED) for a in self.controls(acc)),
                   f"the focus on {acc.name!r}")

    def type_text(self, acc, text, replace=True):
        """Types `text` into an input as a keyboard does, after emptying it when asked."""
        import pyatspi
        self.focus(acc)
        if replace:
            acc.queryEditableText().deleteText(0, acc.queryText().characterCount)
        pyatspi.Registry.generateKeyboardEvent(0, text, pyatspi.KEY_STRING)
        self._wait(lambda: self.read_text(acc).endswith(text), f"{text!r} typed into {acc.name!r}")

    def press_key(self, key, hold=None):
        """Presses and releases `key` (a name in KEYS), with the modifier
        `hold` ("Shift", "Control") held down meanwhile when given."""
        import pyatspi
        from gi.repository import Atspi
        if hold:
            Atspi.generate_keyboard_event(MODIFIERS[hold], None, Atspi.KeySynthType.LOCKMODIFIERS)
        try:
            pyatspi.Registry.generateKeyboardEvent(KEYS[key], None, pyatspi.KEY_SYM)
        finally:
            if hold:
                Atspi.generate_keyboard_event(MODIFIERS[hold], None, Atspi.KeySynthType.UNLOCKMODIFIERS)

    @staticmethod
    def read_text(acc):
        """The text a screen reader reads from a control: its text, or its name."""
        try:
            t = acc.queryText()
            return t.getText(0, t.characterCount)
        except NotImplementedError:
            return acc.name

    # ---- Checking ----

    def check_all_named(self, under=None):
        """Fails when a shown control under `under` (the main window when
        None) would be announced without a name."""
        [unnamed] = self._wait(lambda: [self.unnamed_controls(under or self.main_window)], "the controls read")
        if unnamed:
            raise ScenarioFailed(f"controls without an accessible name: {unnamed}")

    def setting(self, file, key):
        """A key of a settings file in the install root (None when absent)."""
        path = os.path.join(self.root, "Data", "ProgData", "Configuration", "INI", file)
        return settings_of(path).get(key.lower()) if os.path.exists(path) else None

    def data_path(self, path):
        """The install root's file or folder `path` ("/"-separated, matched
        without regard to case, as the console's own paths are); None when
        there is none."""
        found = self.root
        for part in path.split("/"):
            entries = {e.lower(): e for e in os.listdir(found)} if os.path.isdir(found) else {}
            if part.lower() not in entries:
                return None
            found = os.path.join(found, entries[part.lower()])
        return found

    def data_file(self, path):
        """The bytes of a file of the install root (b"" when there is none)."""
        found = self.data_path(path)
        if not found or not os.path.isfile(found):
            return b""
        with open(found, "rb") as f:
            return f.read()

    def data_files(self, folder):
        """The bytes of each file in a folder of the install root, by name."""
        found = self.data_path(folder)
        names = sorted(os.listdir(found)) if found and os.path.isdir(found) else []
        return {name: self.data_file(f"{folder}/{name}") for name in names}

    def wait_for_data(self, path, text, timeout=None):
        """Waits until the install root's file `path` holds `text` (cp1252)."""
        return self._wait(lambda: text.encode("cp1252") in self.data_file(path), f"{text!r} in {path}", timeout)

    def wait_for_setting(self, file, key, value, timeout=None):
        return self._wait(lambda: self.setting(file, key) == value, f"{key} = {value!r} in {file}", timeout)

    def wait_until(self, probe, what, timeout=None):
        return self._wait(probe, what, timeout)
