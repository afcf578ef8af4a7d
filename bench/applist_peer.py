#!/usr/bin/env python3
"""Peer of the app list refresh: lists the app folders below FOLDER and loads their three JSON files."""
import json
import os
import sys
import time


def load(path):
    try:
        with open(path, encoding="utf-8") as source:
            value = json.load(source)
        return value if isinstance(value, dict) else {}
    except (OSError, ValueError):
        return {}


def refresh(folder):
    apps = []
    for name in sorted(os.listdir(folder)):
        if name.startswith(".") or name.startswith("_"):
            continue
        path = os.path.join(folder, name)
        if not os.path.isfile(os.path.join(path, "appinfo.json")):
            continue
        apps.append((load(os.path.join(path, "appinfo.json")), load(os.path.join(path, "iteminfo.json")),
                     load(os.path.join(path, ".info.json"))))
    apps.sort(key=lambda app: str(app[1].get("title", "")).lower())
    return len(apps)


def main():
    folder, rounds = sys.argv[1], int(sys.argv[2])
    best = None
    for _ in range(rounds):
        start = time.perf_counter()
        count = refresh(folder)
        elapsed = time.perf_counter() - start
        best = elapsed if best is None else min(best, elapsed)
    print("%d %.6f" % (count, best))


if __name__ == "__main__":
    main()
