"""A one-line progress bar for a terminal."""

import time

__all__ = ["ProgressBar"]


class ProgressBar:
    """Shows "points done/total" with a bar, the rate and the time left on
    stream, redrawn at most ten times a second; does nothing unless the
    stream is a terminal."""

    WIDTH = 30

    def __init__(self, total, stream, done=0, label="points"):
        self.total = total
        self.done = done
        self.label = label
        self.stream = stream
        self.enabled = bool(getattr(stream, "isatty", lambda: False)())
        self._start = time.monotonic()
        self._start_done = done
        self._last_draw = 0.0
        self._drawn = False

    def advance(self, count=1):
        """Counts count more points done and redraws when it is time."""
        self.done += count
        now = time.monotonic()
        if self.enabled and (now - self._last_draw >= 0.1 or self.done == self.total):
            self._draw(now)

    def finish(self):
        """Draws the final state and ends the line."""
        if self.enabled and self.total > 0:
            self._draw(time.monotonic())
        if self._drawn:
            self.stream.write("\n")
            self.stream.flush()

    def _draw(self, now):
        self._last_draw = now
        filled = self.WIDTH * self.done // self.total if self.total else self.WIDTH
        elapsed = now - self._start
        made = self.done - self._start_done
        line = f"\r{self.label} {self.done}/{self.total} [{'#' * filled}{'-' * (self.WIDTH - filled)}]"
        if made > 0 and elapsed > 0:
            rate = made / elapsed
            left = (self.total - self.done) / rate
            line += f" {rate:.1f}/s, {int(left) // 60}:{int(left) % 60:02d} left"
        self.stream.write(line + "\033[K")
        self.stream.flush()
        self._drawn = True
