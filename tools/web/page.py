"""One page of the game in headless Chromium, driven as a player does (touch, keys, the wheel) and read
through the page's automation interface (Module.lumoria). Used by the browser test and the web benchmark."""
import json
import struct
import time
import zlib

import chrome

LOGICAL = (1080, 1920)  # the game's logical screen
PAGE = (540, 960)        # CSS pixels of the emulated phone
NO_TIME = "the page's server gave no usable Date"
TIME_SETTLED = ("the page's server says it is", NO_TIME)


def decode_png(data):
    """(width, height, rows of RGB tuples) of an 8-bit RGB or RGBA, non-interlaced PNG."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and colour in (2, 6) and interlace == 0, "unexpected PNG form"
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        prev = line
    return width, height, rows


class Game:
    """One page of the game in one browser profile."""

    def __init__(self, server, browser=None):
        self.server = server
        self.browser = browser or chrome.Chrome(*PAGE, scale=2.0, mobile=True)
        self.url = "http://127.0.0.1:%d/" % server.server_address[1]

    def open(self):
        self.browser.console.clear()
        self.browser.navigate(self.url)
        self.wait_started()

    def reload(self):
        self.browser.console.clear()
        self.browser.reload()
        self.wait_started()

    def wait_started(self):
        self.browser.wait_for("window.Module && Module.calledRun && Module.lumoria && "
                              "Module.lumoria.scene() === 'Start'", 60, "the dress-up screen")

    def run(self, script):
        result = self.browser.evaluate("Module.lumoria.run(%s)" % json.dumps(script))
        assert result["code"] == 0, result["error"]

    def dump(self):
        return self.browser.evaluate("Module.lumoria.dump()")

    def node(self, path):
        for n in self.dump()["nodes"]:
            if n["path"] == path:
                return n
        return None

    def shown(self, path):
        """Active, and not faded out (a panel fades with its CanvasGroup)."""
        n = self.node(path)
        if not n or not n["activeInHierarchy"]:
            return False
        groups = [c for c in n["components"] if c["type"] == "CanvasGroup"]
        return all(c["alpha"] > 0.5 and c["blocksRaycasts"] for c in groups)

    def worn(self):
        ids = set()
        for n in self.dump()["nodes"]:
            if n["path"].startswith("Stage/Body/") and n["activeInHierarchy"]:
                for c in n["components"]:
                    if c["type"] == "BodyItem" and c.get("dressupID") is not None:
                        ids.add(int(c["dressupID"]))
        return ids

    def room_pieces(self):
        """(path, screen rectangle) of every piece in the room."""
        return [(n["path"], tuple(n["screenRect"])) for n in self.dump()["nodes"]
                if n["path"].startswith("Room/") and n["activeInHierarchy"] and n["screenRect"] and
                any(c["type"] == "RoomItem" for c in n["components"])]

    def to_page(self, x, y):
        """A logical screen point in the page's CSS pixels (the game letterboxed in the page)."""
        scale = min(PAGE[0] / LOGICAL[0], PAGE[1] / LOGICAL[1])
        ox = (PAGE[0] - LOGICAL[0] * scale) / 2
        oy = (PAGE[1] - LOGICAL[1] * scale) / 2
        return ox + x * scale, oy + y * scale

    def centre(self, path):
        n = self.node(path)
        assert n and n["screenRect"], "no node on screen at " + path
        x, y, w, h = n["screenRect"]
        return self.to_page(x + w / 2, y + h / 2)

    def touch(self, path):
        self.browser.tap(*self.centre(path))

    def until(self, condition, timeout=15):
        """Whether condition() comes true within timeout seconds."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if condition():
                return True
            time.sleep(0.2)
        return condition()

    def settle(self, seconds=0.6):
        time.sleep(seconds)

    def saved(self):
        self.browser.wait_for("!Module.lumoria.storagePending()", 20, "the data folder written to IndexedDB")

    def wait_time_asked(self):
        """Until the time service has answered (the calendar settles on it)."""
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline:
            self.browser.evaluate("0")  # reads what the page logged meanwhile
            if any(m in line for line in self.browser.console for m in TIME_SETTLED):
                self.settle(0.5)
                return
            time.sleep(0.1)
        raise AssertionError("the time service never answered:\n" + self.browser.console_text())

    def ready(self, path):
        """Shown and taking taps: active, every fade on it or above it done and interactable, its button on."""
        nodes = {n["path"]: n for n in self.dump()["nodes"]}
        n = nodes.get(path)
        if not n or not n["activeInHierarchy"] or not n["screenRect"]:
            return False
        parts = path.split("/")
        for i in range(1, len(parts) + 1):
            for c in nodes.get("/".join(parts[:i]), {}).get("components", []):
                if c["type"] == "CanvasGroup" and (c["alpha"] < 0.99 or not c["interactable"] or
                                                   not c["blocksRaycasts"]):
                    return False
        return all(c.get("interactable", True) for c in n["components"] if c["type"] == "Button")

    def press(self, path, timeout=10):
        """A finger's tap on a node once it takes taps (a panel that is still fading in or out does not)."""
        if not self.until(lambda: self.ready(path), timeout):
            raise AssertionError("never ready for a tap: %s\n%s" % (path, self.browser.console_text()))
        self.touch(path)

    def component(self, path, kind):
        n = self.node(path)
        for c in (n or {}).get("components", []):
            if c["type"] == kind:
                return c
        return None

    def label(self, path):
        """The words a Text node shows."""
        c = self.component(path, "Text")
        return c["text"] if c else None

    def coins(self):
        return int(self.label("Canvas/CurrencyBar/CoinCounter/Num"))

    def swipe(self, path, dx, dy):
        """A finger dragged across a node (a scrolling row), dx, dy in CSS pixels."""
        x, y = self.centre(path)
        self.browser.touch_drag(x, y, x + dx, y + dy)

    def close(self):
        self.browser.close()


def region_differs(before, after, box, threshold=40):
    """How many pixels inside box (x0, y0, x1, y1, screenshot pixels) changed noticeably."""
    x0, y0, x1, y1 = box
    changed = 0
    for y in range(y0, y1, 2):
        for x in range(x0, x1, 2):
            a, b = before[y][x], after[y][x]
            if sum(abs(a[i] - b[i]) for i in range(3)) > threshold:
                changed += 1
    return changed
