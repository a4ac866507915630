#!/usr/bin/env python3
"""Plays the browser build in headless Chromium the way a player would and checks what it logs.

Usage: tests/web/browser_test.py SITE_DIR [--screenshot PATH]   (PATH: the first frame; PATH-tutorial.png: the first
                                                             tutorial pause)

Serves SITE_DIR (index.html, game.js, game.wasm, game.data) on 127.0.0.1, opens the page, waits for
the first-load lines and frames, checks a screenshot is not blank, presses TAP TO RIDE and holds the gas
through DevTools input events, swipes the first level's arrows with the arrow keys at the tutorial's
pauses, presses the complete panel's NEXT with Enter, opens the page again and checks that the stored
level survived.
Prints the figures (load to first frame, frames per second while riding, download sizes).
"""
import argparse
import functools
import http.server
import os
import re
import socketserver
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402
import png  # noqa: E402

WIDTH, HEIGHT = 540, 960
# Where the portrait layout puts the panels' buttons, as fractions of the view.
PANEL_BUTTON = (0.5, 0.74)
GAS_BUTTON = (0.5, 0.84)


# DevTools key events (key, code, key code) of the swipe keys.
ARROW_KEYS = {"Right": ("ArrowRight", "ArrowRight", 39), "Up": ("ArrowUp", "ArrowUp", 38),
              "Left": ("ArrowLeft", "ArrowLeft", 37), "Down": ("ArrowDown", "ArrowDown", 40)}
CONTENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")


def level_arrows(number):
    """The arrow directions of a shipped level, in order, from its template."""
    with open(os.path.join(CONTENT, "prefabs", "levels", "Level%02d.json" % number)) as f:
        text = f.read()
    found = re.search(r'"m_arrowList"\s*:\s*\[([^\]]*)\]', text)
    if not found:
        raise Failure("Level%02d.json has no arrow list" % number)
    return re.findall(r'"(\w+)"', found.group(1))


class Failure(Exception):
    pass


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def serve(folder):
    handler = functools.partial(QuietHandler, directory=folder)
    server = socketserver.ThreadingTCPServer(("127.0.0.1", 0), handler)
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


class Page:
    def __init__(self, browser):
        self.browser = browser
        self.seen = 0

    def log(self):
        return self.browser.evaluate("window.orvikLog || []")

    def wait_for(self, what, test, timeout):
        deadline = time.time() + timeout
        while time.time() < deadline:
            try:
                error = self.browser.evaluate("window.orvikError || ''")
                log = self.log()
            except RuntimeError:  # the page is between two documents (a reload)
                time.sleep(0.1)
                continue
            if error:
                raise Failure("the page shows an error while waiting for %s: %s" % (what, error))
            found = test(log)
            if found:
                return found
            time.sleep(0.1)
        raise Failure("no %s within %d s; the log so far:\n  %s" % (what, timeout, "\n  ".join(self.log()[-30:])))

    def wait_line(self, text, timeout, after=0):
        return self.wait_for('log line "%s"' % text, lambda log: any(text in line for line in log[after:]), timeout)

    def tap(self, where):
        x, y = where[0] * WIDTH, where[1] * HEIGHT
        self.browser.mouse("mouseMoved", x, y, 0)
        self.browser.mouse("mousePressed", x, y)
        time.sleep(0.1)
        self.browser.mouse("mouseReleased", x, y, 0)

    def press(self, where):
        x, y = where[0] * WIDTH, where[1] * HEIGHT
        self.browser.mouse("mouseMoved", x, y, 0)
        self.browser.mouse("mousePressed", x, y)

    def release(self, where):
        self.browser.mouse("mouseReleased", where[0] * WIDTH, where[1] * HEIGHT, 0)


def stored_level(log):
    for line in log:
        if line.startswith("Real level "):
            return int(line.split()[-1])
    return None


def run(site, screenshot_path):
    for name in ("index.html", "game.js", "game.wasm", "game.data"):
        if not os.path.isfile(os.path.join(site, name)):
            raise Failure("%s is missing from %s: build the browser build first (scripts/build-web.sh)" % (name, site))
    server = serve(site)
    url = "http://127.0.0.1:%d/index.html" % server.server_address[1]
    browser = cdp.Browser(width=WIDTH, height=HEIGHT)
    try:
        page = Page(browser)
        started = time.time()
        browser.navigate(url)
        page.wait_line("Scene Main loaded with", 60)
        page.wait_for("the first drawn frame", lambda log: browser.evaluate("window.orvikFirstFrameMs || 0"), 30)
        first_frame_ms = browser.evaluate("window.orvikFirstFrameMs")
        load_log = page.log()
        level = stored_level(load_log)
        if level is None:
            raise Failure("the first load logged no stored level:\n  " + "\n  ".join(load_log))
        for line in ("Fake level", "AppsFlyer SDK: startSDK()", "Facebook SDK: ActivateApp()"):
            page.wait_line(line, 10)
        time.sleep(0.5)
        picture = browser.screenshot()
        colours = png.distinct_colours(picture)
        if len(colours) < 16:
            raise Failure("the first screenshot is blank (%d colours)" % len(colours))
        if screenshot_path:
            with open(screenshot_path, "wb") as out:
                out.write(picture)

        # The first ride of a fresh install: tap to ride, hold the gas into the jump (its phase change
        # slows time), and swipe each arrow with the arrow keys when the tutorial freezes time at it; then
        # ride on to the complete panel and press its NEXT with Enter, which stores the next level.
        arrows = level_arrows(1)
        page.tap(PANEL_BUTTON)
        time.sleep(0.4)
        before = len(page.log())
        frames_before, ride_started = browser.evaluate("window.orvikFrames"), time.time()
        page.press(GAS_BUTTON)
        page.wait_line("Change Time Scale", 40, before)
        fps = (browser.evaluate("window.orvikFrames") - frames_before) / (time.time() - ride_started)
        frame_ms = browser.evaluate("window.orvikFrameMs || 0")
        for index, direction in enumerate(arrows[:3]):
            page.wait_for("the tutorial's pause at arrow %d" % (index + 1),
                          lambda log: browser.evaluate("window.orvikTimeScale") == 0, 30)
            resumed = sum(1 for line in page.log() if line == "Change Time Scale 2")
            if index == 0 and screenshot_path:
                with open(os.path.splitext(screenshot_path)[0] + "-tutorial.png", "wb") as out:
                    out.write(browser.screenshot())
            browser.key("keyDown", *ARROW_KEYS[direction])
            browser.key("keyUp", *ARROW_KEYS[direction])
            page.wait_for("the tutorial to resume after the %s swipe" % direction,
                          lambda log: sum(1 for line in log if line == "Change Time Scale 2") > resumed, 10)
        for attempt in range(40):
            time.sleep(0.5)
            before = len(page.log())
            browser.key("keyDown", "Enter", "Enter", 13)
            browser.key("keyUp", "Enter", "Enter", 13)
            if any(line.startswith("Real level ") for line in page.log()[before:]):
                break
        page.release(GAS_BUTTON)
        page.wait_line("Real level %d" % (level + 1), 5)
        time.sleep(1.5)  # the data folder is written back to IndexedDB within about half a second

        browser.evaluate("window.orvikLog = []")
        browser.navigate(url)
        page.wait_line("Scene Main loaded with", 60)
        after_reload = stored_level(page.log())
        if after_reload != level + 1:
            raise Failure("after a reload the stored level is %s, not %d" % (after_reload, level + 1))
        print("browser build: first frame %.0f ms after the page started loading; %.0f frames per second while riding, "
              "%.1f ms of main thread per frame; level %d -> %d kept over a reload; took %.1f s"
              % (first_frame_ms, fps, frame_ms, level, after_reload, time.time() - started))
        sizes = ", ".join("%s %.2f MB" % (n, os.path.getsize(os.path.join(site, n)) / 1e6)
                          for n in ("game.wasm", "game.js", "game.data"))
        print("browser build: " + sizes)
    finally:
        browser.close()
        server.shutdown()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("site")
    parser.add_argument("--screenshot")
    args = parser.parse_args()
    try:
        run(args.site, args.screenshot)
    except (Failure, TimeoutError, RuntimeError) as error:
        print("browser test FAILED: %s" % error, file=sys.stderr)
        return 1
    print("browser test passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
