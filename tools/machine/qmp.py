"""A client for the emulator's machine protocol (QMP) on a Unix socket: one command at a time."""
import json
import socket
import time


class QmpError(RuntimeError):
    pass


class QmpClosed(QmpError):
    """The emulator went away in the middle of a command."""


class Qmp:
    def __init__(self, path, timeout=30):
        self._sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self._sock.settimeout(timeout)
        try:
            self._sock.connect(str(path))
            self._file = self._sock.makefile("rb")
            greeting = self._read()
            # An event queued before this client arrived can come ahead of the greeting.
            while "event" in greeting:
                greeting = self._read()
            if "QMP" not in greeting:
                raise QmpError(f"unexpected greeting {greeting!r}")
            self.execute("qmp_capabilities")
        except BaseException:
            self._sock.close()
            raise

    @classmethod
    def connect(cls, path, deadline, alive):
        """Connects once the emulator listens; gives up when `alive()` turns false or at the
        deadline (a monotonic time)."""
        while True:
            try:
                return cls(path)
            except (FileNotFoundError, ConnectionRefusedError):
                if not alive():
                    raise QmpError("the emulator exited before its control socket opened")
                if time.monotonic() > deadline:
                    raise QmpError(f"no control socket at {path}")
                time.sleep(0.05)

    def execute(self, command, **arguments):
        request = {"execute": command}
        if arguments:
            request["arguments"] = arguments
        try:
            self._sock.sendall(json.dumps(request).encode() + b"\n")
        except OSError as e:
            raise QmpClosed(f"{command}: {e}") from e
        while True:
            reply = self._read()
            # Asynchronous events are not needed by anything yet and are dropped.
            if "error" in reply:
                error = reply["error"]
                raise QmpError(f"{command}: {error.get('class')}: {error.get('desc')}")
            elif "return" in reply:
                return reply["return"]

    def close(self):
        self._file.close()
        self._sock.close()

    def _read(self):
        try:
            line = self._file.readline()
        except ConnectionError as e:
            raise QmpClosed(str(e)) from e
        if not line:
            raise QmpClosed("the emulator closed its control socket")
        return json.loads(line)
