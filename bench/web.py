#!/usr/bin/python3
"""The browser build's figures, in headless Debian Chromium on 127.0.0.1 (scripts/web --bench runs it
beside the desktop's cold start):

- first interactive frame: from the page starting to load to the Start screen's first picture on the
  canvas (the page's own timeline), five loads in fresh profiles, median; target 3 s
- still screen: CPU of every browser process over 10 s with a screen standing still (dress-up with
  its music playing, dress-up with the music off, the room), in % of one core; target 3 %
- download: the bytes of the page, the program and the Resources package; target 20 MB
"""
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools", "web"))
import chrome  # noqa: E402
import page  # noqa: E402
import serve  # noqa: E402

LOADS = int(os.environ.get("LUMORIA_WEB_LOADS", "5"))
STILL_SECONDS = 10
SETTLE_SECONDS = 4


def cpu_seconds(pids):
    tick = os.sysconf("SC_CLK_TCK")
    total = 0
    for pid in pids:
        try:
            with open("/proc/%d/stat" % pid) as f:
                fields = f.read().rsplit(")", 1)[1].split()
            total += (int(fields[11]) + int(fields[12])) / tick
        except (OSError, IndexError, ValueError):
            pass
    return total


def first_frame(url):
    with chrome.Chrome() as c:
        c.navigate(url)
        c.wait_for("window.Module && Module.lumoriaTimeline && Module.lumoriaTimeline['present Start']", 60,
                   "the Start screen")
        return c.evaluate("Module.lumoriaTimeline['present Start']") / 1000.0


def still_cpu(server):
    """(label, % of a core, frames a second) for still screens: the dress-up screen with its music
    playing (after the first tap, as a player has it), the same with the music switched off, the room."""
    rows = []
    game = page.Game(server)
    try:
        game.open()
        game.wait_time_asked()
        # The calendar of a first day opens by itself: a finger closes it (the first touch lets sound start).
        game.touch("Canvas/SignInPanel/Card/Close")

        def measure(label):
            time.sleep(SETTLE_SECONDS)
            b = game.browser
            frames0, cpu0, t0 = b.evaluate("Module.lumoria.frame()"), cpu_seconds(b.browser_pids()), time.monotonic()
            time.sleep(STILL_SECONDS)
            cpu1, t1 = cpu_seconds(b.browser_pids()), time.monotonic()
            frames = b.evaluate("Module.lumoria.frame()") - frames0
            rows.append((label, 100.0 * (cpu1 - cpu0) / (t1 - t0), frames / (t1 - t0)))

        measure("dress-up, music on")
        game.touch("Canvas/Music")
        measure("dress-up, music off")
        game.touch("Canvas/ToRoom")
        measure("room, music off")
    finally:
        game.close()
    return rows


def main():
    site = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build-web/site")
    size = sum(os.path.getsize(os.path.join(site, f)) for f in os.listdir(site))
    server = serve.start_in_thread(site)
    url = "http://127.0.0.1:%d/" % server.server_address[1]
    try:
        loads = [first_frame(url) for _ in range(LOADS)]
        still = still_cpu(server)
    finally:
        server.shutdown()
        server.server_close()
    rows = [
        ("web first interactive frame (median of %d)" % LOADS, "%.2f s" % statistics.median(loads), "3 s",
         statistics.median(loads) <= 3.0),
    ] + [
        ("web still screen, browser CPU: " + label, "%.1f %% (%.1f frames/s)" % (cpu, fps), "3 %", cpu <= 3.0)
        for label, cpu, fps in still
    ] + [
        ("web download", "%.1f MB" % (size / 1e6), "20 MB", size <= 20e6),
    ]
    for name, value, target, ok in rows:
        print("%-62s %-24s target %-6s %s" % (name, value, target, "ok" if ok else "MISSED"))
    print("web first frames: " + ", ".join("%.2f" % s for s in loads) + " s")
    return 0 if all(r[3] for r in rows) else 1


if __name__ == "__main__":
    sys.exit(main())
