"""Calls of one writer made in order on a thread of their own, so that the
caller goes on (a sweep fetching the next results) while files are written
and synced."""

import queue
import threading

__all__ = ["WritingThread"]


class WritingThread:
    """Runs write(*args) for each add(*args), in order, on a thread of its
    own, and settle() (when given) whenever it has made every call added so
    far and at the end: what came in together is settled together. The
    first failure stops the writing: add raises it from then on, and so does
    finish."""

    def __init__(self, write, settle=None):
        self._write = write
        self._settle = settle
        self._queue = queue.Queue()
        self._failure = None
        self._thread = threading.Thread(target=self._run, name="orbilume-writes", daemon=True)
        self._thread.start()

    def _call(self, function, *args):
        if self._failure is None:
            try:
                function(*args)
            except BaseException as failure:  # handed to the caller
                self._failure = failure

    def _run(self):
        unsettled = False
        while True:
            args = self._queue.get()
            if args is not None:
                self._call(self._write, *args)
                unsettled = True
            if unsettled and self._settle is not None and (args is None or self._queue.empty()):
                self._call(self._settle)
                unsettled = False
            if args is None:
                return

    def add(self, *args):
        if self._failure is not None:
            raise self._failure
        self._queue.put(args)

    def stop(self):
        """Waits until every call added is made (or the first failed)."""
        if self._thread.is_alive():
            self._queue.put(None)
            self._thread.join()

    def finish(self):
        """stop, then raises the failure if a call failed."""
        self.stop()
        if self._failure is not None:
            raise self._failure
