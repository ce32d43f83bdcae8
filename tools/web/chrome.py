"""Headless Debian Chromium driven over its DevTools pipe (--remote-debugging-pipe): no network port,
no packages beyond Python's own library. Used by the browser test and the web benchmark."""
import base64
import json
import os
import select
import shutil
import subprocess
import tempfile
import time


class ChromeError(RuntimeError):
    pass


def find_chromium():
    for name in ("chromium", "chromium-browser"):
        path = shutil.which(name)
        if path:
            return path
    raise ChromeError("no chromium on the PATH (scripts/web installs Debian's package)")


class Chrome:
    def __init__(self, width=540, height=960, scale=2.0, mobile=True):
        self.profile = tempfile.mkdtemp(prefix="lumoria-chromium-")
        cmd_r, cmd_w = os.pipe()
        res_r, res_w = os.pipe()
        flags = [
            find_chromium(), "--headless", "--disable-gpu", "--use-gl=swiftshader", "--enable-unsafe-swiftshader",
            "--disable-quic", "--no-first-run", "--no-default-browser-check", "--disable-background-networking",
            "--disable-component-update", "--disable-sync", "--disable-extensions", "--mute-audio",
            "--autoplay-policy=user-gesture-required", "--user-data-dir=" + self.profile,
            "--remote-debugging-pipe", "--window-size=%d,%d" % (width, height), "about:blank",
        ]
        if os.geteuid() == 0:
            flags.insert(1, "--no-sandbox")

        def child_fds():
            # The pipe is fds 3 (commands in) and 4 (replies out) in the browser.
            a, b = os.dup(cmd_r), os.dup(res_w)
            a2, b2 = os.dup2(a, 100), os.dup2(b, 101)
            os.dup2(a2, 3)
            os.dup2(b2, 4)

        self.log = tempfile.TemporaryFile()
        self.proc = subprocess.Popen(flags, stdin=subprocess.DEVNULL, stdout=self.log, stderr=self.log,
                                     preexec_fn=child_fds, close_fds=False)
        os.close(cmd_r)
        os.close(res_w)
        self.out = os.fdopen(cmd_w, "wb", buffering=0)
        self.inp = os.fdopen(res_r, "rb", buffering=0)
        self.buffer = b""
        self.next_id = 0
        self.events = []
        self.console = []
        target = self.call("Target.createTarget", {"url": "about:blank"})["targetId"]
        self.session = self.call("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
        self.page("Page.enable")
        self.page("Runtime.enable")
        self.page("Emulation.setDeviceMetricsOverride",
                  {"width": width, "height": height, "deviceScaleFactor": scale, "mobile": mobile})
        if mobile:
            self.page("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})

    # ------------------------------------------------------------- the protocol
    def _read_message(self, deadline):
        while b"\0" not in self.buffer:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self.inp], [], [], left)[0]:
                raise ChromeError("chromium did not answer in time")
            chunk = self.inp.read(65536)
            if not chunk:
                raise ChromeError("chromium closed its pipe:\n" + self.browser_log())
            self.buffer += chunk
        message, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(message)

    def call(self, method, params=None, session=None, timeout=30):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        self.out.write(json.dumps(message).encode() + b"\0")
        deadline = time.monotonic() + timeout
        while True:
            reply = self._read_message(deadline)
            if reply.get("id") == self.next_id:
                if "error" in reply:
                    raise ChromeError("%s: %s" % (method, reply["error"]))
                return reply.get("result", {})
            self._note_event(reply)

    def _note_event(self, event):
        if event.get("method") == "Runtime.consoleAPICalled":
            args = event["params"].get("args", [])
            self.console.append(" ".join(str(a.get("value", a.get("description", ""))) for a in args))
        elif event.get("method") == "Runtime.exceptionThrown":
            details = event["params"]["exceptionDetails"]
            self.console.append("exception: " + details.get("exception", {}).get("description", details.get("text", "")))
        self.events.append(event)

    def page(self, method, params=None, timeout=30):
        return self.call(method, params, self.session, timeout)

    def evaluate(self, expression, timeout=30):
        result = self.page("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                                "awaitPromise": True}, timeout)
        if "exceptionDetails" in result:
            raise ChromeError("page script failed: %s\n%s" % (
                expression[:200], result["exceptionDetails"].get("exception", {}).get("description", "")))
        return result["result"].get("value")

    def wait_for(self, expression, timeout=30, what=None):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            try:
                value = self.evaluate(expression)
            except ChromeError as e:
                # A page still navigating has no context to evaluate in yet.
                if "navigated" not in str(e) and "context" not in str(e):
                    raise
                value = None
            if value:
                return value
            time.sleep(0.05)
        raise ChromeError("waited %.0f s for %s\nconsole:\n%s" % (timeout, what or expression, self.console_text()))

    # ------------------------------------------------------------- what a player does
    def navigate(self, url):
        self.page("Page.navigate", {"url": url})

    def reload(self):
        self.page("Page.reload", {"ignoreCache": False})

    def tap(self, x, y):
        """A finger's tap at CSS pixel (x, y)."""
        point = [{"x": x, "y": y, "id": 1}]
        self.page("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": point})
        time.sleep(0.05)
        self.page("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

    def touch_drag(self, x1, y1, x2, y2, steps=12):
        self.page("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [{"x": x1, "y": y1, "id": 1}]})
        for i in range(1, steps + 1):
            t = i / steps
            time.sleep(1 / 60)
            self.page("Input.dispatchTouchEvent", {"type": "touchMove", "touchPoints": [
                {"x": x1 + (x2 - x1) * t, "y": y1 + (y2 - y1) * t, "id": 1}]})
        time.sleep(0.05)
        self.page("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

    def key(self, key, code=None, key_code=0, text=None, modifiers=0, commands=None):
        """One key pressed and let go, as a keyboard sends it (text: what it types)."""
        down = {"type": "keyDown" if text else "rawKeyDown", "key": key, "code": code or key,
                "windowsVirtualKeyCode": key_code, "modifiers": modifiers}
        if text:
            down["text"] = text
        if commands:
            down["commands"] = commands
        self.page("Input.dispatchKeyEvent", down)
        self.page("Input.dispatchKeyEvent", {"type": "keyUp", "key": key, "code": code or key,
                                            "windowsVirtualKeyCode": key_code, "modifiers": modifiers})

    def type_text(self, text):
        """Typed on a keyboard, one character at a time."""
        for ch in text:
            code = ("Key" + ch.upper()) if ch.isascii() and ch.isalpha() else ""
            self.key(ch, code=code, key_code=ord(ch.upper()) if ch.isascii() else 0, text=ch)
            time.sleep(0.02)

    def wheel(self, x, y, delta_y):
        """The mouse over (x, y) and its wheel turned (negative: away from the player, "up")."""
        self.page("Input.dispatchMouseEvent", {"type": "mouseMoved", "x": x, "y": y})
        self.page("Input.dispatchMouseEvent", {"type": "mouseWheel", "x": x, "y": y, "deltaX": 0,
                                               "deltaY": delta_y})

    def screenshot(self):
        """The page as PNG bytes."""
        return base64.b64decode(self.page("Page.captureScreenshot", {"format": "png"})["data"])

    def console_text(self):
        return "\n".join(self.console[-40:])

    def browser_log(self):
        self.log.seek(0)
        return self.log.read().decode(errors="replace")[-4000:]

    def browser_pids(self):
        """The browser and every process under it."""
        pids = [self.proc.pid]
        try:
            out = subprocess.run(["ps", "-e", "-o", "pid=,ppid="], capture_output=True, text=True).stdout
        except OSError:
            return pids
        children = {}
        for line in out.split("\n"):
            parts = line.split()
            if len(parts) == 2:
                children.setdefault(int(parts[1]), []).append(int(parts[0]))
        i = 0
        while i < len(pids):
            pids.extend(children.get(pids[i], []))
            i += 1
        return pids

    def close(self):
        try:
            self.call("Browser.close", timeout=5)
        except Exception:
            pass
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
        for f in (self.out, self.inp, self.log):
            f.close()
        shutil.rmtree(self.profile, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
