#!/usr/bin/env python3
"""Rebuilds the body layout and every picture in assets/art/, then checks the layout.

  python3 tools/art/regenerate.py            layout + art
  python3 tools/art/regenerate.py --preview  also the preview composites in build/art/
"""

import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
STEPS = ["build_layout.py", "make_body_art.py", "make_icons.py", "layout_check.py"]


def main():
    steps = STEPS + (["preview.py"] if "--preview" in sys.argv[1:] else [])
    for step in steps:
        result = subprocess.run([sys.executable, os.path.join(HERE, step)])
        if result.returncode != 0:
            print("regenerate: %s failed" % step, file=sys.stderr)
            return result.returncode
    return 0


if __name__ == "__main__":
    sys.exit(main())
