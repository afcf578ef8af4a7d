#!/usr/bin/env python3
"""Checks that every registered QML name of a module is described in its plugins.qmltypes.

    check_qmltypes.py <plugins.qmltypes> <registered-types.txt> <module URI>
"""
import re
import sys


def components(text, uri):
    # Each top-level Component block: its exports and its creatable flag.
    export = re.compile('"' + re.escape(uri) + r'/([A-Za-z]+) 1\.0"')
    for block in re.finditer(r"Component \{(.*?)\n    \}", text, re.S):
        body = block.group(1)
        exports = export.findall(body)
        creatable = "isCreatable: false" not in body
        for name in exports:
            yield name, creatable


def main():
    qmltypes, expected_file, uri = sys.argv[1], sys.argv[2], sys.argv[3]
    text = open(qmltypes, encoding="utf-8").read()
    found = {}
    for name, creatable in components(text, uri):
        found.setdefault(name, set()).add(creatable)
    failures = []
    for line in open(expected_file, encoding="utf-8"):
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        name, flag = line.split()
        if name not in found:
            failures.append("missing: " + name)
            continue
        want = flag == "yes"
        if want not in found[name]:
            failures.append("%s: expected creatable=%s, found %s" % (name, want, sorted(found[name])))
    for failure in failures:
        print(failure)
    if failures:
        return 1
    print("all %d names described" % len(found))
    return 0


if __name__ == "__main__":
    sys.exit(main())
