"""Where the scene generators write, and how: the repository root, the scene templates'
folder, and the JSON text every generated file is written as (UTF-8 as it is, one trailing
newline), so that a file regenerated from unchanged inputs is the same to the byte.
"""
import json
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
TEMPLATES = os.path.join(ROOT, "assets", "scenes", "templates")


def write_json(path, doc, indent=1):
    with open(path, "w", encoding="utf-8") as f:
        f.write(json.dumps(doc, ensure_ascii=False, indent=indent) + "\n")
