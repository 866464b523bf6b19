"""Files as the program writes them: through a temporary file and a rename,
with failures as the matching OSError."""

import os

from . import _orbilume

__all__ = ["SceneFileError", "write_file_atomically"]


class SceneFileError(OSError):
    """A scene file that opens but is not fit to read (too short, no regular
    file): no system error number, the program's message and the file name."""

    def __init__(self, message, filename):
        super().__init__(message)
        self.filename = filename

    def __str__(self):
        return self.args[0]

    def __reduce__(self):
        return (SceneFileError, (self.args[0], self.filename))


def raise_file_error(failure, path):
    """The binding's (errno, reason, message) as the matching OSError
    (FileNotFoundError, PermissionError, IsADirectoryError, ...)."""
    errno, reason, message = failure
    if errno:
        raise OSError(errno, reason, os.fspath(path))
    raise SceneFileError(message, os.fspath(path))


def write_file_atomically(path, data):
    """Writes the bytes to path through a temporary file beside it and a
    rename, so that the old file stays whole when anything fails."""
    failure = _orbilume.write_file(os.fsencode(path), bytes(data))
    if failure is not None:
        raise_file_error(failure, path)
