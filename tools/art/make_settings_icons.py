#!/usr/bin/env python3
"""Draws the settings panel's pictures into assets/art/: the switch in its on and off
looks and the gear of the settings button. Standard library only; stable output.

    python3 tools/art/make_settings_icons.py
"""
import math
import os

REPO = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
ART = os.path.join(REPO, "assets", "art")


def switch(on):
    track = "#2fd1a0" if on else "#4a5468"
    knob_x = 146 if on else 50
    return (
        '<svg xmlns="http://www.w3.org/2000/svg" width="196" height="96" viewBox="0 0 196 96">\n'
        f'<rect x="2" y="2" width="192" height="92" rx="46" ry="46" fill="{track}" '
        'stroke="#b5f8ff" stroke-width="3" stroke-opacity="0.8"/>\n'
        f'<circle cx="{knob_x}" cy="48" r="36" fill="#ffffff"/>\n'
        '</svg>\n')


def gear():
    teeth, outer, inner = 8, 54, 40
    points = []
    for k in range(teeth * 4):
        angle = 2 * math.pi * k / (teeth * 4)
        r = outer if k % 4 in (1, 2) else inner
        points.append("%.2f,%.2f" % (64 + r * math.cos(angle), 64 + r * math.sin(angle)))
    return (
        '<svg xmlns="http://www.w3.org/2000/svg" width="128" height="128" viewBox="0 0 128 128">\n'
        f'<polygon points="{" ".join(points)}" fill="#d9f6ff" stroke="#24a6cc" '
        'stroke-width="4" stroke-linejoin="round"/>\n'
        '<circle cx="64" cy="64" r="17" fill="#16779e"/>\n'
        '</svg>\n')


def main():
    pictures = {"ui_switch_on.svg": switch(True), "ui_switch_off.svg": switch(False),
                "ui_settings.svg": gear()}
    for name, text in pictures.items():
        with open(os.path.join(ART, name), "w", encoding="utf-8") as f:
            f.write(text)
        print("wrote assets/art/" + name)


if __name__ == "__main__":
    main()
