"""Reads and writes body_layout.json, one part field per line so diffs stay readable."""

import json


def read_layout(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def _inline(value):
    return json.dumps(value, ensure_ascii=False, separators=(", ", ": "))


def write_layout(layout, path):
    lines = ["{"]
    for key in ("units", "bounds", "picturePadding", "silhouette"):
        lines.append('  "%s": %s,' % (key, _inline(layout[key])))
    lines.append('  "regions": [')
    for ri, region in enumerate(layout["regions"]):
        lines.append('    { "organType": %d, "name": %s,' %
                     (region["organType"], _inline(region["name"])))
        for key in ("outline", "center", "pictureRect"):
            lines.append('      "%s": %s,' % (key, _inline(region[key])))
        lines.append('      "parts": [')
        for pi, part in enumerate(region["parts"]):
            fields = ['        "%s": %s' % (k, _inline(v)) for k, v in part.items()]
            tail = "," if pi + 1 < len(region["parts"]) else ""
            lines.append("      {")
            lines.append(",\n".join(fields))
            lines.append("      }" + tail)
        lines.append("    ] }" + ("," if ri + 1 < len(layout["regions"]) else ""))
    lines.append("  ]")
    lines.append("}")
    text = "\n".join(lines) + "\n"
    json.loads(text)  # the hand-made layout must still be plain JSON
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
