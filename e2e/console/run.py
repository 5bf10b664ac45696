#!/usr/bin/env python3
"""Runs one scenario of the console with a screen reader's eyes:

    run.py BUILD_DIR scenarios/NAME.py

The scenario file has a function run(console) that gets a started Console
(console_session.py); an optional ARGS list is the console's command line.
Exit code 0 when it passes, 1 when it fails, 77 (skipped) when the packages
it needs are missing (scripts/install-deps.sh installs them).
"""
import importlib.util
import os
import sys
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from console_session import SKIP, Console, Missing  # noqa: E402


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    build, path = sys.argv[1], sys.argv[2]
    name = os.path.splitext(os.path.basename(path))[0]
    found = importlib.util.spec_from_file_location(name, path)
    scenario = importlib.util.module_from_spec(found)
    found.loader.exec_module(scenario)
    try:
        with Console(build, getattr(scenario, "ARGS", ())) as console:
            try:
                scenario.run(console)
            except Exception:
                print(console.logs())
                raise
    except Missing as e:
        print(f"SKIPPED console scenario {name}: {e}; scripts/install-deps.sh installs what it needs "
              "(xvfb, dbus, at-spi2-core, python3-pyatspi)")
        return SKIP
    except Exception:
        traceback.print_exc()
        print(f"console scenario {name}: 0 passed, 1 failed")
        return 1
    print(f"console scenario {name}: 1 passed, 0 failed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
