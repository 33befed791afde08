#!/usr/bin/env python3
"""Opens a noVNC page in headless Chromium, waits until the page has connected and shows the
remote display at a probe point, and saves a screenshot of the page.

usage: novnc_screenshot.py URL OUT.png X Y [TIMEOUT_SECONDS]

X, Y is a point of the remote display that is not black once the display has arrived (the
desktop behind the windows is). Prints the page position of the display's top left corner
("LEFT TOP"), so that a region of the display can be found in the screenshot. Chromium is
driven over its debugging pipe (file descriptors 3 and 4), so no port is opened for it, and
it resolves no name but the loopback address.
"""
import base64
import json
import os
import signal
import subprocess
import sys
import tempfile
import time

WAIT_JS = """(() => {
  if (!document.documentElement.classList.contains('noVNC_connected')) return null;
  const canvas = document.querySelector('#noVNC_container canvas');
  if (!canvas || canvas.width <= %(x)d || canvas.height <= %(y)d) return null;
  const p = canvas.getContext('2d').getImageData(%(x)d, %(y)d, 1, 1).data;
  if (p[3] !== 255 || (p[0] === 0 && p[1] === 0 && p[2] === 0)) return null;
  const r = canvas.getBoundingClientRect();
  return [Math.round(r.left), Math.round(r.top), canvas.width, canvas.height];
})()"""


class Browser:
    def __init__(self, profile):
        to_chromium_r, self.to_chromium = os.pipe()
        self.from_chromium, from_chromium_w = os.pipe()

        def as_fds_3_and_4():  # in the child, before the other descriptors are closed
            commands, replies = os.dup(to_chromium_r), os.dup(from_chromium_w)
            os.dup2(commands, 3)
            os.dup2(replies, 4)

        self.process = subprocess.Popen(
            ["chromium", "--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
             "--disable-background-networking", "--disable-component-update", "--disable-sync",
             "--disable-crash-reporter", "--disable-breakpad",
             "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1",
             "--user-data-dir=" + profile,
             "--remote-debugging-pipe", "about:blank"],
            pass_fds=(3, 4), preexec_fn=as_fds_3_and_4, start_new_session=True,
            stdin=subprocess.DEVNULL,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_chromium_r)
        os.close(from_chromium_w)
        self.buffer = b""
        self.next_id = 0

    def call(self, method, params=None, session=None, deadline=None):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        os.write(self.to_chromium, json.dumps(message).encode() + b"\0")
        while True:
            while b"\0" not in self.buffer:
                if deadline and time.monotonic() > deadline:
                    raise TimeoutError(method)
                chunk = os.read(self.from_chromium, 1 << 20)
                if not chunk:
                    raise EOFError("chromium ended")
                self.buffer += chunk
            raw, self.buffer = self.buffer.split(b"\0", 1)
            reply = json.loads(raw)
            if reply.get("id") == self.next_id:
                if "error" in reply:
                    raise RuntimeError(method + ": " + json.dumps(reply["error"]))
                return reply["result"]

    # Chromium's helper processes share its process group; all of them end here.
    def close(self):
        try:
            self.call("Browser.close", deadline=time.monotonic() + 5)
            self.process.wait(timeout=10)
        except (OSError, EOFError, TimeoutError, RuntimeError, subprocess.TimeoutExpired):
            pass
        group = self.process.pid
        for _ in range(100):
            try:
                os.killpg(group, signal.SIGKILL)
            except ProcessLookupError:
                break
            time.sleep(0.05)
        self.process.wait()


def main():
    # Ended from outside (a timeout), it still ends Chromium on its way out.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    url, out, x, y = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
    timeout = float(sys.argv[5]) if len(sys.argv) > 5 else 30
    deadline = time.monotonic() + timeout
    with tempfile.TemporaryDirectory() as profile:
        browser = Browser(profile)
        try:
            targets = browser.call("Target.getTargets", deadline=deadline)["targetInfos"]
            page = next(t["targetId"] for t in targets if t["type"] == "page")
            session = browser.call("Target.attachToTarget",
                                   {"targetId": page, "flatten": True},
                                   deadline=deadline)["sessionId"]
            # Room for the whole display at one page pixel per display pixel.
            browser.call("Emulation.setDeviceMetricsOverride",
                         {"width": 1400, "height": 1200, "deviceScaleFactor": 1,
                          "mobile": False}, session, deadline)
            browser.call("Page.navigate", {"url": url}, session, deadline)
            shown = None
            while shown is None:
                if time.monotonic() > deadline:
                    print("the page did not show the display within %g s" % timeout,
                          file=sys.stderr)
                    return 1
                time.sleep(0.1)
                result = browser.call("Runtime.evaluate",
                                      {"expression": WAIT_JS % {"x": x, "y": y},
                                       "returnByValue": True}, session, deadline)
                shown = result["result"].get("value")
            shot = browser.call("Page.captureScreenshot", {"format": "png"}, session, deadline)
            with open(out, "wb") as f:
                f.write(base64.b64decode(shot["data"]))
            print(shown[0], shown[1])
            return 0
        finally:
            browser.close()


if __name__ == "__main__":
    sys.exit(main())
