#!/usr/bin/python3
"""Makes the Resources folder for the browser build out of the desktop one.

The fonts are cut to the characters the game can show: every character of its own texts (catalogue,
settings, the source's string literals) plus printable Latin, so what a player types into a sticker in
a Latin script still shows; the emoji font keeps the common emoji ranges. The larger pictures are
squeezed to a palette of their own colours by Debian's pngquant (the game's flat art loses nothing to
the eye, and about half its bytes), kept only where that comes out smaller. Everything else is copied
as it is. Cut fonts and squeezed pictures are kept in cache folders, keyed by their bytes (and the
character set).
"""
import argparse
import concurrent.futures
import hashlib
import io
import os
import re
import shutil
import subprocess
import sys

import logging

from fontTools import subset

TEXT_DIRS = ["assets/Resources", "app", "data", "shell", "dressup", "room", "saves", "economy", "signin",
             "services", "platform", "po"]
TEXT_ENDINGS = (".json", ".txt", ".cpp", ".h", ".po")
# Printable ASCII, Latin-1, Latin Extended-A, general punctuation, the euro sign.
BASE_RANGES = [(0x20, 0x7E), (0xA0, 0xFF), (0x100, 0x17F), (0x2010, 0x2027), (0x2030, 0x203A), (0x20AC, 0x20AC)]
# The emoji font keeps the emoji players type most (faces, hearts, hands, weather, food, animals, party,
# travel, the symbols and dingbats), whatever the game's texts hold: about 0.8 MB of the download.
EMOJI_FONT = "Symbola"
EMOJI_RANGES = [(0x2600, 0x27BF), (0x2B50, 0x2B55), (0x1F300, 0x1F64F), (0x1F680, 0x1F6FF), (0x1F900, 0x1F9FF)]


def game_characters(source):
    chars = set()
    for lo, hi in BASE_RANGES:
        chars.update(chr(c) for c in range(lo, hi + 1))
    for d in TEXT_DIRS:
        for folder, _, files in os.walk(os.path.join(source, d)):
            for name in files:
                if not name.endswith(TEXT_ENDINGS):
                    continue
                with open(os.path.join(folder, name), encoding="utf-8", errors="ignore") as f:
                    chars.update(c for c in f.read() if ord(c) >= 0x20)
    return "".join(sorted(chars))


def cut_font(src, dst, chars, cache):
    with open(src, "rb") as f:
        data = f.read()
    key = hashlib.sha256(data + chars.encode("utf-8")).hexdigest()[:24]
    cached = os.path.join(cache, key + os.path.splitext(src)[1])
    if not os.path.exists(cached):
        options = subset.Options()
        options.layout_features = ["*"]
        options.name_IDs = ["*"]
        options.hinting = False
        options.notdef_outline = True
        font = subset.load_font(src, options)
        subsetter = subset.Subsetter(options)
        subsetter.populate(text=chars)
        subsetter.subset(font)
        out = io.BytesIO()
        subset.save_font(font, out, options)
        with open(cached + ".part", "wb") as f:
            f.write(out.getvalue())
        os.replace(cached + ".part", cached)
    shutil.copyfile(cached, dst)


# Pictures smaller than this are left alone (little to gain).
SQUEEZE_FROM = 16 * 1024


def squeeze_png(src, cache):
    """The cached squeezed copy of src, or None when squeezing does not pay (or pngquant is missing)."""
    with open(src, "rb") as f:
        data = f.read()
    key = hashlib.sha256(data).hexdigest()[:24]
    cached = os.path.join(cache, key + ".png")
    kept_as_is = os.path.join(cache, key + ".as-is")
    if os.path.exists(cached):
        return cached
    if os.path.exists(kept_as_is) or not shutil.which("pngquant"):
        return None
    part = cached + ".part"
    # 98/99: it would not be smaller, or not good enough: the original stays.
    run = subprocess.run(["pngquant", "--quality=80-100", "--speed=3", "--skip-if-larger", "--strip", "--force",
                          "--output", part, "--", src], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    if run.returncode == 0 and os.path.exists(part) and os.path.getsize(part) < len(data):
        os.replace(part, cached)
        return cached
    if os.path.exists(part):
        os.remove(part)
    open(kept_as_is, "w").close()
    return None


def same(a, b):
    return os.path.exists(b) and os.path.getsize(a) == os.path.getsize(b) and \
        int(os.path.getmtime(a)) == int(os.path.getmtime(b))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--from", dest="src", required=True)
    ap.add_argument("--to", dest="dst", required=True)
    ap.add_argument("--source", required=True, help="the source tree (for the game's texts)")
    ap.add_argument("--cache", help="where cut fonts and squeezed pictures are kept (default: beside --to)")
    args = ap.parse_args()
    logging.getLogger("fontTools").setLevel(logging.ERROR)
    chars = game_characters(args.source)
    caches = os.path.abspath(args.cache) if args.cache else os.path.dirname(os.path.abspath(args.dst))
    cache = os.path.join(caches, "font-cache")
    os.makedirs(cache, exist_ok=True)
    art_cache = os.path.join(caches, "art-cache")
    os.makedirs(art_cache, exist_ok=True)
    if not shutil.which("pngquant"):
        print("web: no pngquant (scripts/web installs it): the pictures go as they are", file=sys.stderr)
    wanted = set()
    before = after = 0
    pictures = []
    for folder, _, files in os.walk(args.src):
        rel = os.path.relpath(folder, args.src)
        out_folder = os.path.normpath(os.path.join(args.dst, rel))
        os.makedirs(out_folder, exist_ok=True)
        for name in files:
            src = os.path.join(folder, name)
            dst = os.path.join(out_folder, name)
            wanted.add(os.path.normpath(dst))
            before += os.path.getsize(src)
            if name.lower().endswith((".ttf", ".otf")):
                cut_font(src, dst, chars, cache)
                after += os.path.getsize(dst)
            elif name.lower().endswith(".png") and os.path.getsize(src) >= SQUEEZE_FROM:
                pictures.append((src, dst))
            else:
                if not same(src, dst):
                    shutil.copy2(src, dst)
                after += os.path.getsize(dst)
    with concurrent.futures.ThreadPoolExecutor(int(os.environ.get("LUMORIA_WEB_JOBS", "4"))) as pool:
        squeezed = list(pool.map(lambda p: squeeze_png(p[0], art_cache), pictures))
    for (src, dst), small in zip(pictures, squeezed):
        chosen = small or src
        if not (os.path.exists(dst) and os.path.getsize(dst) == os.path.getsize(chosen) and
                int(os.path.getmtime(dst)) == int(os.path.getmtime(src))):
            shutil.copyfile(chosen, dst)
            shutil.copystat(src, dst)
        after += os.path.getsize(dst)
    # The desktop takes its fonts from Debian's font packages (platform/ui/font_files.cpp lists them); the
    # browser has no such folder, so the web bundle carries them, cut, under Font/.
    listing = os.path.join(args.source, "platform", "ui", "font_files.cpp")
    with open(listing, encoding="utf-8") as f:
        system_fonts = re.findall(r'\{"([A-Za-z0-9_-]+)",\s*"(/usr/share/fonts/[^"]+)"', f.read())
    os.makedirs(os.path.join(args.dst, "Font"), exist_ok=True)
    for name, path in system_fonts:
        dst = os.path.normpath(os.path.join(args.dst, "Font", name + os.path.splitext(path)[1]))
        if dst in wanted or not os.path.exists(path):
            continue
        wanted.add(dst)
        before += os.path.getsize(path)
        keep = chars
        if name == EMOJI_FONT:
            keep = "".join(sorted(set(chars) | {chr(c) for lo, hi in EMOJI_RANGES for c in range(lo, hi + 1)}))
        cut_font(path, dst, keep, cache)
        after += os.path.getsize(dst)
    # What the desktop folder no longer has goes from the web one too.
    for folder, _, files in os.walk(args.dst):
        for name in files:
            path = os.path.normpath(os.path.join(folder, name))
            if path not in wanted:
                os.remove(path)
    print("web: Resources for the web: %d KiB (from %d KiB; fonts cut to %d characters)" %
          (after // 1024, before // 1024, len(chars)), file=sys.stderr)


if __name__ == "__main__":
    main()
