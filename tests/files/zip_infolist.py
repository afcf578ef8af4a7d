#!/usr/bin/env python3
"""Prints the entries of a zip archive as JSON, as Python's zipfile reads them."""
import json
import sys
import zipfile

with zipfile.ZipFile(sys.argv[1]) as zf:
    bad = zf.testzip()
    print(json.dumps({
        "bad": bad,
        "comment": zf.comment.decode("latin-1"),
        "entries": [{
            "name": i.filename,
            "compress_type": i.compress_type,
            "date_time": list(i.date_time),
            "flag_bits": i.flag_bits,
            "create_system": i.create_system,
            "external_attr": i.external_attr,
            "file_size": i.file_size,
            "data": zf.read(i).decode("utf-8", "replace"),
        } for i in zf.infolist()],
    }))
