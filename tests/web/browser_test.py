#!/usr/bin/python3
"""The browser build in a real browser: headless Debian Chromium on 127.0.0.1, a phone-sized page at
device pixel ratio 2, driven by touch and through the page's automation interface (Module.lumoria).

  browser_test.py SITE      (SITE: build-web/site; scripts/web --test runs it)

Checks: the dress-up screen shows on the page as the game draws it; a tap wears an item; a saved outfit
is there again after a reload (IndexedDB); a touch drag moves a room object; the calendar opens on a new
day taken from the Date header of the page's server, and stays shut on the same day or on a missing
or garbage Date.
"""
import json
import os
import struct
import sys
import time
import unittest
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "web"))
import chrome  # noqa: E402
import serve  # noqa: E402

SITE = None
DAY_ONE = "Mon, 04 Jan 2027 10:00:00 GMT"
DAY_ONE_LATER = "Mon, 04 Jan 2027 18:30:00 GMT"
DAY_TWO = "Tue, 05 Jan 2027 09:00:00 GMT"
LOGICAL = (1080, 1920)  # the game's logical screen
PAGE = (540, 960)        # CSS pixels of the emulated phone
CALENDAR = "Canvas/SignInPanel"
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


class BrowserTest(unittest.TestCase):
    def setUp(self):
        self.server = serve.start_in_thread(SITE, DAY_ONE)
        self.game = Game(self.server)

    def tearDown(self):
        self.game.close()
        self.server.shutdown()
        self.server.server_close()

    def set_date(self, mode):
        self.server.RequestHandlerClass.func.date_mode = mode

    def test_dress_up_save_reload_and_room(self):
        g = self.game
        g.open()
        g.browser.wait_for("true", 1)
        g.wait_time_asked()
        self.assertTrue(g.shown(CALENDAR), "a fresh player's first day opens the calendar")
        g.touch(CALENDAR + "/Card/Close")
        g.settle(1.0)
        self.assertFalse(g.shown(CALENDAR), "a tap on the cross closes the calendar")

        # What the page shows is what the game drew: the frame, scaled into the phone's pixels.
        page_w, page_h, page = decode_png(g.browser.screenshot())
        self.assertEqual((page_w, page_h), (PAGE[0] * 2, PAGE[1] * 2), "sharp at device pixel ratio 2")
        g.run("shot /tmp/lumoria-frame.png")
        try:
            frame_w, frame_h, frame = decode_png(bytes(g.browser.evaluate(
                "Array.from(FS.readFile('/tmp/lumoria-frame.png'))")))
        except Exception:
            print("CONSOLE:\n" + g.browser.console_text())
            print("TMP:", g.browser.evaluate("FS.readdir('/tmp')"))
            raise
        self.assertEqual((frame_w, frame_h), LOGICAL)
        matches = total = 0
        for fy in range(40, LOGICAL[1] - 40, 37):
            for fx in range(40, LOGICAL[0] - 40, 37):
                px, py = g.to_page(fx, fy)
                a, b = frame[fy][fx], page[int(py * 2)][int(px * 2)]
                total += 1
                matches += sum(abs(a[i] - b[i]) for i in range(3)) <= 60
        self.assertGreater(matches / total, 0.9, "the page shows the game's own frame")
        self.assertGreater(len({frame[y][x] for y in range(0, LOGICAL[1], 20) for x in range(0, LOGICAL[0], 20)}),
                           200, "the dress-up screen is drawn, not a blank canvas")

        # A finger's tap on a tab, then on an item, wears it.
        self.assertNotIn(801, g.worn())
        doll = g.node("Stage/Body")
        _, _, before = decode_png(g.browser.screenshot())
        g.touch("Canvas/ItemPanel/Tabs/Content/Tab_8/Button")
        g.settle()
        g.touch("Canvas/ItemPanel/Grids/Panel_8/Content/Item801")
        g.settle()
        self.assertIn(801, g.worn(), "the tapped top is worn")
        _, _, after = decode_png(g.browser.screenshot())
        x, y, w, h = doll["screenRect"] if doll and doll["screenRect"] else (240, 300, 600, 900)
        (bx0, by0), (bx1, by1) = g.to_page(x, y), g.to_page(x + w, y + h)
        box = (int(bx0 * 2), int(by0 * 2), int(bx1 * 2), int(min(by1, PAGE[1] * 0.6) * 2))
        self.assertGreater(region_differs(before, after, box), 200, "the doll looks different wearing it")

        # The heart saves her outfit into slot 1; after a reload she wears it again.
        g.touch("Canvas/DressupSaves/Save")
        g.settle(1.5)
        g.saved()
        g.reload()
        g.wait_time_asked()
        self.assertTrue(g.until(lambda: 801 in g.worn()), "the saved outfit is there again after a reload")
        if g.shown(CALENDAR):  # not signed yet today: it asks again
            g.touch(CALENDAR + "/Card/Close")
            g.settle(1.0)

        # The room: a finger picks the lamp and drags it.
        g.touch("Canvas/ToRoom")
        g.settle(1.5)
        before = g.room_pieces()
        lamps = [r for path, r in before if path == "Room/灯饰/RoomItem"]
        self.assertEqual(len(lamps), 1, "the first room has its lamp")
        x, y, w, h = lamps[0]
        start = g.to_page(x + w / 2, y + h / 2)
        # The first tap lets go of what the room starts with picked; the second picks the lamp.
        for _ in range(2):
            g.browser.tap(*start)
            g.settle()
        # 80 CSS pixels right and 40 down.
        g.browser.touch_drag(start[0], start[1], start[0] + 80, start[1] + 40)
        g.settle()
        after = dict(g.room_pieces())
        moved = after.get("Room/灯饰/RoomItem")
        self.assertIsNotNone(moved)
        dx, dy = moved[0] - x, moved[1] - y
        self.assertGreater(dx, 40, "the lamp followed the finger across")
        self.assertAlmostEqual(dy, dx / 2, delta=8, msg="and down, along the finger's path")
        self.assertEqual(moved[2:], (w, h), "the same size")
        others = [(p, r) for p, r in before if p != "Room/灯饰/RoomItem"]
        self.assertEqual(sorted(others), sorted((p, r) for p, r in g.room_pieces() if p != "Room/灯饰/RoomItem"),
                         "nothing else moved")

        # The phone turns: the canvas follows at the device's pixel ratio, the game letterboxed in it.
        g.browser.page("Emulation.setDeviceMetricsOverride",
                       {"width": PAGE[1], "height": PAGE[0], "deviceScaleFactor": 2, "mobile": True})
        self.assertTrue(g.until(lambda: g.browser.evaluate("[Module.canvas.width, Module.canvas.height]") ==
                                [PAGE[1] * 2, PAGE[0] * 2], 5), "the canvas takes the turned page's pixels")
        g.settle(1.0)
        w, h, turned = decode_png(g.browser.screenshot())
        self.assertEqual((w, h), (PAGE[1] * 2, PAGE[0] * 2))
        game_w = h * LOGICAL[0] // LOGICAL[1]
        left = (w - game_w) // 2
        bars = [turned[y][x] for y in range(0, h, 40) for x in (4, left // 2, w - 5)]
        self.assertTrue(all(sum(p) < 30 for p in bars), "black bars either side")
        inside = {turned[y][x] for y in range(0, h, 20) for x in range(left + 10, left + game_w - 10, 20)}
        self.assertGreater(len(inside), 100, "the room drawn between them")

    def test_the_calendar_follows_the_servers_date(self):
        g = self.game
        g.open()
        g.wait_time_asked()
        self.assertTrue(g.shown(CALENDAR), "a fresh player's first day opens the calendar")
        g.touch(CALENDAR + "/Card/Signin")
        g.settle(1.5)
        g.saved()
        # Later the same day by the server's clock, or no usable Date at all: no new day to give.
        for mode in (DAY_ONE_LATER, "missing", "garbage"):
            with self.subTest(date=mode):
                self.set_date(mode)
                g.reload()
                g.wait_time_asked()
                g.settle(1.0)
                said = any(NO_TIME in line for line in g.browser.console)
                self.assertEqual(said, mode in ("missing", "garbage"), "the game says when it has no day")
                self.assertFalse(g.shown(CALENDAR), "the calendar stays shut")
        # The server's next day, whatever this machine's clock says: the calendar opens.
        self.set_date(DAY_TWO)
        g.reload()
        g.wait_time_asked()
        self.assertTrue(g.shown(CALENDAR), "a new day by the server's Date opens the calendar")


if __name__ == "__main__":
    if len(sys.argv) < 2 or not os.path.isfile(os.path.join(sys.argv[1], "lumoria.js")):
        sys.exit("usage: browser_test.py SITE (the folder with index.html and lumoria.js)")
    SITE = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
