#!/usr/bin/python3
"""The browser build in a real browser: headless Debian Chromium on 127.0.0.1, a phone-sized page at
device pixel ratio 2, driven by touch and through the page's automation interface (Module.lumoria).

  browser_test.py SITE      (SITE: build-web/site; scripts/web --test runs it)

Checks: the dress-up screen shows on the page as the game draws it; a tap wears an item; a saved outfit
is there again after a reload (IndexedDB); a touch drag moves a room object and the mouse wheel resizes
it; the page turns; the sticker takes typed and pasted text; the calendar signs in and its house video
pays; the shop opens and a locked item is bought with coins, still owned after a reload; a photo and
its share download the picture; the calendar opens on a new day taken from the Date header of the
page's server, and stays shut on the same day or on a missing or garbage Date.
"""
import hashlib
import json
import os
import shutil
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "web"))
import chrome  # noqa: E402
import serve  # noqa: E402
from page import LOGICAL, NO_TIME, PAGE, Game, decode_png, region_differs  # noqa: E402,F401

SITE = None
DAY_ONE = "Mon, 04 Jan 2027 10:00:00 GMT"
DAY_ONE_LATER = "Mon, 04 Jan 2027 18:30:00 GMT"
DAY_TWO = "Tue, 05 Jan 2027 09:00:00 GMT"
CALENDAR = "Canvas/SignInPanel"
STICKER_TEXT = "StickerCanvas/StickerText"
VIDEO = "AdCanvas/Rewarded"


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
        g.until(lambda: any(p == "Room/灯饰/RoomItem" for p, _ in g.room_pieces()), 10)
        g.settle(1.0)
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

        # The mouse wheel over the picked lamp makes it bigger, and turned back smaller again.
        lamp = "Room/灯饰/RoomItem"
        mx, my, mw, mh = dict(g.room_pieces())[lamp]
        over = g.to_page(mx + mw / 2, my + mh / 2)
        scale = lambda: g.node(lamp)["localScale"][0]  # noqa: E731
        s0 = scale()
        g.browser.wheel(over[0], over[1], -100)
        self.assertTrue(g.until(lambda: scale() > s0 + 0.01, 5), "the wheel up grows the lamp")
        s1 = scale()
        grown = dict(g.room_pieces())[lamp]
        self.assertGreater(grown[2], mw, "drawn bigger too")
        g.browser.wheel(over[0], over[1], 100)
        self.assertTrue(g.until(lambda: scale() < s1 - 0.01, 5), "the wheel down shrinks it")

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

    def test_sticker_takes_typed_and_pasted_text(self):
        g = self.game
        g.open()
        g.wait_time_asked()
        g.press(CALENDAR + "/Card/Close")
        g.settle(1.0)
        # The sticker's tab is at the far end of the tab row: a finger scrolls the row along.
        tab = "Canvas/ItemPanel/Tabs/Content/Tab_-2/Button"
        for _ in range(6):
            x, _, w, _ = g.node(tab)["screenRect"]
            if x + w < LOGICAL[0] - 20:
                break
            g.swipe("Canvas/ItemPanel/Tabs", -350, 0)
            g.settle(0.8)
        g.press(tab)
        g.settle()
        g.press("Canvas/ItemPanel/Grids/Panel_-2/Content/Style2")
        g.settle()
        field = lambda: g.component(STICKER_TEXT, "InputField")  # noqa: E731
        start = field()["text"]
        self.assertTrue(start, "a style shows its own words")

        # A tap on the picked sticker opens it for typing: the page's text area takes the keyboard.
        g.press(STICKER_TEXT)
        self.assertTrue(g.until(lambda: field()["isFocused"], 5), "the sticker opens for typing")
        self.assertEqual(g.browser.evaluate("document.activeElement.id"), "text-entry",
                         "the keyboard goes to the page's text area (a phone shows its keyboard for it)")
        g.browser.key("Backspace", key_code=8)
        g.browser.type_text("Hi é")
        want = start[:-1] + "Hi é"
        self.assertTrue(g.until(lambda: field()["text"] == want, 5), "typed: %r" % field()["text"])

        # Ctrl+V pastes what the system's clipboard holds.
        g.browser.call("Browser.grantPermissions", {"permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
        g.browser.evaluate("navigator.clipboard.writeText(' ☺ copied').then(() => true)")
        g.browser.key("v", code="KeyV", key_code=86, modifiers=2, commands=["paste"])
        want += " ☺ copied"
        self.assertTrue(g.until(lambda: field()["text"] == want, 5), "pasted: %r" % field()["text"])
        # A paste from the browser's own menu (a phone's long press) arrives as a paste event.
        g.browser.evaluate("(function() { var d = new DataTransfer(); d.setData('text/plain', ' 你好');"
                           " document.getElementById('text-entry').dispatchEvent(new ClipboardEvent('paste',"
                           " {clipboardData: d, bubbles: true, cancelable: true})); return true; })()")
        want += " 你好"
        self.assertTrue(g.until(lambda: field()["text"] == want, 5), "pasted: %r" % field()["text"])
        self.assertEqual(g.label(STICKER_TEXT), want, "the sticker shows it")
        # Return ends the typing; the keys go back to the game.
        g.browser.key("Enter", key_code=13, text="\r")
        self.assertTrue(g.until(lambda: not field()["isFocused"], 5))
        self.assertEqual(field()["text"], want, "Return adds nothing")
        self.assertNotEqual(g.browser.evaluate("document.activeElement.id"), "text-entry")

    def test_calendar_advert_and_shop(self):
        g = self.game
        g.open()
        g.wait_time_asked()
        self.assertTrue(g.shown(CALENDAR))
        self.assertEqual(g.coins(), 0)
        # The calendar's "+60 coins" signs in and plays the house video, which pays when it has run.
        double = CALENDAR + "/Card/DoubleSignin"
        self.assertTrue(g.until(lambda: (g.component(double, "Button") or {}).get("interactable"), 10),
                        "the calendar finds a video ready")
        g.press(double)
        self.assertTrue(g.until(lambda: g.coins() == 20, 5), "day one's gift: 20 coins")
        self.assertTrue(g.until(lambda: g.shown(VIDEO), 5), "the video plays")
        self.assertTrue(g.until(lambda: g.coins() == 80, 30), "the video pays 60 coins at its end: %d" % g.coins())
        self.assertTrue(g.node(VIDEO + "/Done")["activeInHierarchy"], "and thanks the player")
        self.assertEqual(g.label(VIDEO + "/Bar/Skip/Text"), "Close")
        g.press(VIDEO + "/Bar/Skip")
        self.assertTrue(g.until(lambda: not g.shown(VIDEO), 5), "the video closes")
        self.assertEqual(g.coins(), 80, "paid once")
        g.press(CALENDAR + "/Card/Close")
        g.settle(1.0)
        self.assertFalse(g.shown(CALENDAR))

        # The shop opens from the coin bar and closes again.
        g.press("Canvas/CurrencyBar/ShopButton")
        self.assertTrue(g.until(lambda: g.shown("Canvas/Store"), 5), "the shop opens")
        g.press("Canvas/Store/StoreBack")
        self.assertTrue(g.until(lambda: not g.shown("Canvas/Store"), 5), "and closes")
        # Leaving the shop may show a house advert page: its close comes after a moment.
        g.settle(1.5)
        if g.shown("AdCanvas/Interstitial"):
            close = "AdCanvas/Interstitial/Card/Close"
            self.assertTrue(g.until(lambda: (g.node(close) or {}).get("activeInHierarchy"), 5))
            g.settle(0.3)
            g.press(close)
            self.assertTrue(g.until(lambda: not g.shown("AdCanvas/Interstitial"), 5), "the advert closes")
            g.settle(0.5)

        # A locked top for 40 coins: its offer, the buy, her wearing it; the coins and the top outlast a reload.
        g.press("Canvas/ItemPanel/Tabs/Content/Tab_8/Button")
        self.assertTrue(g.until(lambda: g.node("Canvas/ItemPanel/Grids/Panel_8")["activeInHierarchy"], 5),
                        "the tops open")
        g.settle()
        g.press("Canvas/ItemPanel/Grids/Panel_8/Content/Item803")
        self.assertTrue(g.until(lambda: g.shown("Canvas/PayPanel"), 5), "a locked cell offers itself")
        self.assertEqual(g.label("Canvas/PayPanel/Card/Price/PriceText"), "40")
        g.settle(0.5)
        g.press("Canvas/PayPanel/Card/BuyButton")
        self.assertTrue(g.until(lambda: g.coins() == 40, 5), "40 coins paid: %d" % g.coins())
        self.assertTrue(g.until(lambda: not g.shown("Canvas/PayPanel"), 5))
        g.settle(1.0)
        # Bought: the cell now puts it on, with no offer.
        if g.shown("Canvas/PaySucceed"):
            g.press("Canvas/PaySucceed/Card/OK")
            g.until(lambda: not g.shown("Canvas/PaySucceed"), 5)
        if 803 not in g.worn():
            g.press("Canvas/ItemPanel/Grids/Panel_8/Content/Item803")
        self.assertTrue(g.until(lambda: 803 in g.worn(), 5), "she wears what was bought")
        self.assertFalse(g.shown("Canvas/PayPanel"), "no second offer")
        g.settle(1.0)
        g.saved()
        g.reload()
        g.wait_time_asked()
        self.assertTrue(g.until(lambda: g.coins() == 40, 5), "the balance after a reload: %d" % g.coins())
        self.assertFalse(g.shown(CALENDAR), "signed in today already")
        g.press("Canvas/ItemPanel/Tabs/Content/Tab_8/Button")
        g.settle()
        if 803 not in g.worn():
            g.press("Canvas/ItemPanel/Grids/Panel_8/Content/Item803")
        self.assertTrue(g.until(lambda: 803 in g.worn(), 5), "bought stays bought")
        self.assertFalse(g.shown("Canvas/PayPanel"), "with no offer")
        self.assertEqual(g.coins(), 40)

    def test_photo_and_share_download_the_picture(self):
        g = self.game
        downloads = tempfile.mkdtemp(prefix="lumoria-downloads-")
        self.addCleanup(shutil.rmtree, downloads, True)
        g.browser.call("Browser.setDownloadBehavior", {"behavior": "allow", "downloadPath": downloads})
        g.open()
        g.wait_time_asked()
        g.press(CALENDAR + "/Card/Close")
        g.settle(1.0)

        def pictures():
            return sorted(f for f in os.listdir(downloads) if not f.endswith(".crdownload"))

        # The photo of her whole body: the picture downloads as it is written.
        g.press("Canvas/DressupSaves/PhotoBody")
        self.assertTrue(g.until(lambda: len(pictures()) == 1, 15), "the photo downloads: %s\n%s" % (
            os.listdir(downloads), g.browser.console_text()))
        self.assertTrue(g.until(lambda: g.shown("Canvas/PhotoResult"), 5), "and shows")
        name = pictures()[0]
        with open(os.path.join(downloads, name), "rb") as f:
            data = f.read()
        self.assertTrue(name.endswith(".jpg"), name)
        self.assertEqual(data[:3], b"\xff\xd8\xff", "a JPEG, as its name says")
        self.assertEqual(data[-2:], b"\xff\xd9", "written whole")
        # The browser decodes it to the photo's size, and it is a picture, not one flat colour.
        size = g.browser.evaluate(
            "(async function() { var b = new Uint8Array(%s); var i = await createImageBitmap(new Blob([b]));"
            " var c = new OffscreenCanvas(i.width, i.height); var x = c.getContext('2d'); x.drawImage(i, 0, 0);"
            " var d = x.getImageData(0, 0, i.width, i.height).data, seen = new Set();"
            " for (var k = 0; k < d.length; k += 4 * 97) seen.add(d[k] << 16 | d[k + 1] << 8 | d[k + 2]);"
            " return [i.width, i.height, seen.size]; })()" % json.dumps(list(data)), timeout=60)
        self.assertEqual(size[0] * 16, size[1] * 9, "the whole-body photo's shape: %s" % size[:2])
        self.assertGreaterEqual(size[0], 360)
        self.assertGreater(size[2], 50, "her picture, in many colours")

        # Share: the browser's share sheet where there is one; this one has none, so the picture goes out as
        # a download again (a browser may ask before a page's second download: what the page hands it counts).
        self.assertFalse(g.browser.evaluate("typeof navigator.canShare === 'function'"), "no share sheet here")
        g.browser.evaluate("window.lumoriaTestLinks = []; (function() { var click = HTMLAnchorElement.prototype.click;"
                           " HTMLAnchorElement.prototype.click = function() {"
                           " window.lumoriaTestLinks.push([this.download, this.href]); return click.apply(this, arguments);"
                           " }; })(); true")
        g.press("Canvas/PhotoResult/Card/Share")
        self.assertTrue(g.until(lambda: g.browser.evaluate("window.lumoriaTestLinks.length") == 1, 10),
                        "sharing hands the picture to the browser")
        link_name, digest = g.browser.evaluate(
            "(async function() { var l = window.lumoriaTestLinks[0]; var b = await (await fetch(l[1])).arrayBuffer();"
            " var h = new Uint8Array(await crypto.subtle.digest('SHA-256', b));"
            " return [l[0], Array.from(h).map(x => x.toString(16).padStart(2, '0')).join('')]; })()")
        self.assertEqual(link_name, name, "by its name")
        self.assertEqual(digest, hashlib.sha256(data).hexdigest(), "the same picture")

    def test_the_calendar_follows_the_servers_date(self):
        g = self.game
        g.open()
        g.wait_time_asked()
        self.assertTrue(g.shown(CALENDAR), "a fresh player's first day opens the calendar")
        g.touch(CALENDAR + "/Card/Signin")
        self.assertTrue(g.until(lambda: g.coins() == 20, 5), "signing in pays day one's 20 coins")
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
