"""What the whole-process benchmarks of the page programs share: a temporary
install root holding the installation set, the data files they fill it with,
and timing a program run as the web server runs it.

The scripts in the folders beside this file import it:

    sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    import cgi_bench
"""
import datetime
import os
import shutil
import statistics
import struct
import subprocess
import tempfile
import time

SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
EPOCH = datetime.datetime(1899, 12, 30)


def install_root(prefix, programs=()):
    """A new temporary folder holding the installation set and its defaults,
    and the built `programs` (paths) in its cgi-bin folder; the caller removes
    it (shutil.rmtree)."""
    root = tempfile.mkdtemp(prefix=prefix)
    try:
        for part in ("installset", "installset-defaults"):
            shutil.copytree(os.path.join(SOURCE, part), root, dirs_exist_ok=True)
        for program in programs:
            shutil.copy(program, cgi_bin(root))
    except BaseException:
        shutil.rmtree(root, ignore_errors=True)
        raise
    return root


def cgi_bin(root):
    return os.path.join(root, "Data", "Server", "SvrRoot", "cgi-bin")


def put_text(record, offset, capacity, text):
    """`text` as a short string of at most `capacity` bytes (Windows-1252) at
    `offset` of `record`: a length byte, then the bytes."""
    data = text.encode("cp1252")[:capacity]
    record[offset] = len(data)
    record[offset + 1:offset + 1 + len(data)] = data


def days(moment):
    """A moment as the data files store it: days since December 30, 1899."""
    delta = moment - EPOCH
    return delta.days + delta.seconds / 86400.0


def time_item(text, start, end, kind=0):
    """One item of a time-item file (an event or a booking); kind 0 is timed."""
    data = text.encode("cp1252")
    return (struct.pack("<iI", 110, len(data)) + data + struct.pack("<ddIiBIBBiBIi", days(start), days(end),
            0x80000005, -1, kind, 0x8000000F, 0, 0, 0, 0, 0, 0))


def time_item_file(items):
    """A time-item file (a month of events or of bookings) of encoded items."""
    return struct.pack("<ii", 110, len(items)) + b"".join(items)


def run(folder, program, query, body):
    """Runs `program` of the cgi-bin `folder` as a POST request with `body`;
    returns the wall time in seconds and the program's output."""
    env = {"PATH": os.environ.get("PATH", ""), "QUERY_STRING": query, "REQUEST_METHOD": "POST",
           "CONTENT_LENGTH": str(len(body))}
    start = time.perf_counter()
    out = subprocess.run([os.path.join(folder, program)], cwd=folder, env=env, input=body.encode(),
                         stdout=subprocess.PIPE, check=True).stdout
    return time.perf_counter() - start, out


def timed(runs, action):
    """Minimum and median, in milliseconds, of `runs` calls of `action`, which
    returns seconds."""
    times = [action() * 1000 for _ in range(runs)]
    return min(times), statistics.median(times)


def true_run():
    """Wall time of /bin/true, a program that does nothing, for comparison."""
    start = time.perf_counter()
    subprocess.run(["/bin/true"], check=True)
    return time.perf_counter() - start
