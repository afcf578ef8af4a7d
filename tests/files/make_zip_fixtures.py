#!/usr/bin/env python3
"""Makes the zip archives of the zip tests in the folder given as the only argument."""
import os
import random
import shutil
import struct
import subprocess
import sys
import zipfile
import warnings
import zlib

DATE = (2014, 1, 31, 10, 20, 30)
LINK_ATTR = (0o120777 << 16)


def info(name, method=zipfile.ZIP_STORED, date=DATE, attr=None):
    zi = zipfile.ZipInfo(name, date_time=date)
    zi.compress_type = method
    if attr is not None:
        zi.external_attr = attr
        zi.create_system = 3
    return zi


def write(path, entries):
    """entries: (name, data[, method[, attr]]) tuples, written in order."""
    with zipfile.ZipFile(path, "w") as zf:
        for entry in entries:
            name, data = entry[0], entry[1]
            method = entry[2] if len(entry) > 2 else zipfile.ZIP_STORED
            attr = entry[3] if len(entry) > 3 else None
            zf.writestr(info(name, method, attr=attr), data)


def central_entries(blob):
    """Offsets of the central directory records and their name fields."""
    end = blob.rfind(b"PK\x05\x06")
    size, offset = struct.unpack("<II", blob[end + 12:end + 20])
    pos = offset
    while pos < offset + size:
        name_len, extra_len, comment_len = struct.unpack("<HHH", blob[pos + 28:pos + 34])
        local = struct.unpack("<I", blob[pos + 42:pos + 46])[0]
        yield pos, local, blob[pos + 46:pos + 46 + name_len]
        pos += 46 + name_len + extra_len + comment_len


def patch(path, name, new_name=None, sizes=None, dos=None, data=None):
    """Rewrites fields of entry `name` in both headers: its name bytes (same length), its
    uncompressed size, its DOS (time, date), or a function applied to its stored data."""
    blob = bytearray(open(path, "rb").read())
    for central, local, stored in list(central_entries(bytes(blob))):
        if stored != name:
            continue
        if new_name is not None:
            assert len(new_name) == len(name)
            blob[central + 46:central + 46 + len(name)] = new_name
            blob[local + 30:local + 30 + len(name)] = new_name
        if sizes is not None:
            blob[central + 24:central + 28] = struct.pack("<I", sizes)
            blob[local + 22:local + 26] = struct.pack("<I", sizes)
        if dos is not None:
            blob[central + 12:central + 16] = struct.pack("<HH", *dos)
            blob[local + 10:local + 14] = struct.pack("<HH", *dos)
        if data is not None:
            name_len, extra_len = struct.unpack("<HH", blob[local + 26:local + 30])
            csize = struct.unpack("<I", blob[central + 20:central + 24])[0]
            start = local + 30 + name_len + extra_len
            blob[start:start + csize] = data(bytes(blob[start:start + csize]))
    open(path, "wb").write(bytes(blob))


def hostile(out):
    write(f"{out}/absolute.zip", [("/tmp/abs", "x"), ("//srv/x", "x"), ("safe.txt", "safe")])
    write(f"{out}/drive.zip", [("C:\\x", "x"), ("C:x", "x"), ("c:/x", "x"), ("safe.txt", "safe")])
    write(f"{out}/backslash.zip", [("..\\x", "x"), ("a\\..\\..\\x", "x"), ("x\\y/../../e", "x"),
                                    ("a\\b", "ab"), ("safe.txt", "safe")])
    write(f"{out}/dots.zip", [("../evil", "x"), ("a/../../e2", "x"), ("..", "x"), ("a/../ok", "ok"),
                               ("safe.txt", "safe")])
    write(f"{out}/link.zip", [("l", "/etc/passwd", zipfile.ZIP_STORED, LINK_ATTR), ("safe.txt", "safe")])
    write(f"{out}/linkwrite.zip", [("l", "../o", zipfile.ZIP_STORED, LINK_ATTR), ("l/e", "evil"),
                                    ("l", "plain"), ("safe.txt", "safe")])
    write(f"{out}/linkshort.zip", [("l", "../target", zipfile.ZIP_DEFLATED, LINK_ATTR), ("safe.txt", "safe")])
    patch(f"{out}/linkshort.zip", b"l", sizes=100)
    write(f"{out}/dangling.zip", [("l", "nowhere/x", zipfile.ZIP_STORED, LINK_ATTR), ("safe.txt", "safe")])
    write(f"{out}/nul.zip", [("okQ../../e", "ok"), ("Q", "nul"), ("safe.txt", "safe")])
    patch(f"{out}/nul.zip", b"okQ../../e", new_name=b"ok\0../../e")
    patch(f"{out}/nul.zip", b"Q", new_name=b"\0")
    write(f"{out}/long.zip", [("n" * 1500, "long"), ("abcdefghi/" * 29 + "abcdefgh.t", "300"),
                               ("safe.txt", "safe")])
    write(f"{out}/dup.zip", [("d", "first"), ("d", "second"), ("safe.txt", "safe")])
    write(f"{out}/dupfolder.zip", [("d", "file"), ("d/x", "x"), ("safe.txt", "safe")])
    write(f"{out}/badbytes.zip", [("cafQ", "cafe"), ("safe.txt", "safe")])
    patch(f"{out}/badbytes.zip", b"cafQ", new_name=b"caf\x82")


def damaged(out):
    write(f"{out}/crc.zip", [("s.txt", "hello world"), ("safe.txt", "safe")])
    patch(f"{out}/crc.zip", b"s.txt", data=lambda d: bytes([d[0] ^ 1]) + d[1:])
    write(f"{out}/deflate.zip", [("d.txt", "hello world " * 100, zipfile.ZIP_DEFLATED), ("safe.txt", "safe")])
    patch(f"{out}/deflate.zip", b"d.txt", data=lambda d: b"\xff" + d[1:])
    write(f"{out}/short.zip", [("s.txt", "hello world " * 100, zipfile.ZIP_DEFLATED), ("safe.txt", "safe")])
    patch(f"{out}/short.zip", b"s.txt", sizes=5000)
    write(f"{out}/lie.zip", [("lie.txt", "hello world " * 100, zipfile.ZIP_DEFLATED), ("safe.txt", "safe")])
    patch(f"{out}/lie.zip", b"lie.txt", sizes=0xFFFFFFF0)
    write(f"{out}/baddate.zip", [("m13.txt", "m"), ("h31.txt", "h"), ("good.txt", "g")])
    patch(f"{out}/baddate.zip", b"m13.txt", dos=(0, ((2014 - 1980) << 9) | (13 << 5) | 5))
    patch(f"{out}/baddate.zip", b"h31.txt", dos=(31 << 11, ((2014 - 1980) << 9) | (1 << 5) | 0))
    # The last entry's central extra field claims 64 KiB and runs past the end of the file.
    write(f"{out}/extrapast.zip", [("safe.txt", "safe"), ("bad.txt", "bad")])
    blob = bytearray(open(f"{out}/extrapast.zip", "rb").read())
    central = list(central_entries(bytes(blob)))[-1][0]
    blob[central + 30:central + 32] = struct.pack("<H", 0xFFFF)
    open(f"{out}/extrapast.zip", "wb").write(bytes(blob))
    # The only entry's central extra field runs past the end: no entry can be reached.
    write(f"{out}/extrafirst.zip", [("bad.txt", "bad")])
    blob = bytearray(open(f"{out}/extrafirst.zip", "rb").read())
    central = list(central_entries(bytes(blob)))[0][0]
    blob[central + 30:central + 32] = struct.pack("<H", 0xFFFF)
    open(f"{out}/extrafirst.zip", "wb").write(bytes(blob))
    # Only the last entry's comment runs past the end: every entry stays readable.
    write(f"{out}/commentpast.zip", [("first.txt", "one"), ("last.txt", "two")])
    blob = bytearray(open(f"{out}/commentpast.zip", "rb").read())
    central = list(central_entries(bytes(blob)))[-1][0]
    blob[central + 32:central + 34] = struct.pack("<H", 5000)
    open(f"{out}/commentpast.zip", "wb").write(bytes(blob))
    with zipfile.ZipFile(f"{out}/empty.zip", "w"):
        pass
    # What Info-ZIP leaves after deleting the last entry: the bare end record, as above.
    target = os.path.abspath(f"{out}/emptied.zip")
    if os.path.exists(target):
        os.remove(target)
    subprocess.run(["zip", "-q", target, os.path.basename(__file__)], cwd=os.path.dirname(os.path.abspath(__file__)),
                   check=True)
    subprocess.run(["zip", "-q", "-d", target, os.path.basename(__file__)], check=True)
    basic = open(f"{out}/basic.zip", "rb").read()
    open(f"{out}/truncated.zip", "wb").write(basic[:len(basic) // 2])
    open(f"{out}/notzip.zip", "w").write("this is not a zip archive\n")


def basic(out):
    write(f"{out}/basic.zip", [
        ("docs/", ""),
        ("docs/a.txt", "alpha"),
        ("docs/sub/b.txt", "beta", zipfile.ZIP_DEFLATED),
        ("c.txt", "gamma"),
        ("big.bin", bytes(range(256)) * 39 + bytes(16), zipfile.ZIP_DEFLATED),
        ("object.json", '{"a": 1, "n": null, "s": "t\\u00e9"}'),
        ("array.json", "[1, 2]"),
        ("text\u00e9.txt", "caf\u00e9\0tail"),
    ])


def big(out):
    data = random.Random(1).randbytes(1 << 20)
    write(f"{out}/big1m.zip", [("small.txt", "small"), ("big.bin", data, zipfile.ZIP_DEFLATED)])


def many(out):
    with zipfile.ZipFile(f"{out}/many.zip", "w") as zf:
        for i in range(70000):
            zf.writestr(info(f"f{i // 1000}/e{i}.txt"), str(i))


def full(out):
    """As many entries as an archive without Zip64 records can count."""
    with zipfile.ZipFile(f"{out}/full.zip", "w") as zf:
        for i in range(0xFFFF):
            zf.writestr(info(f"e{i}"), "")


def wide(out):
    """A central directory larger than the 64 KiB searched for the end record."""
    with zipfile.ZipFile(f"{out}/wide.zip", "w") as zf:
        for i in range(1200):
            zf.writestr(info(f"wide/{'n' * 70}{i}.txt"), str(i))


def prefixed(out):
    """Data before the archive whose offsets do not count it, as in a self-extracting archive."""
    with open(f"{out}/basic.zip", "rb") as f:
        archive = f.read()
    with open(f"{out}/prefixed.zip", "wb") as f:
        f.write(b"#!/bin/sh\nexit 0\n" + archive)
    # The same with offsets that count the leading data, as Info-ZIP's zip -A makes them.
    shutil.copyfile(f"{out}/prefixed.zip", f"{out}/prefixedcounted.zip")
    subprocess.run(["zip", "-q", "-A", f"{out}/prefixedcounted.zip"], check=True, stdout=subprocess.DEVNULL)


def with_zip64_end(data, extensible=b"", disks=1):
    """A classic archive with a Zip64 end record and locator put before its end record."""
    end_pos = data.rfind(b"PK\x05\x06")
    _, _, _, count, total, cd_size, cd_offset, _ = struct.unpack("<IHHHHIIH", data[end_pos:end_pos + 22])
    zip64_end = struct.pack("<IQHHIIQQQQ", 0x06064b50, 44 + len(extensible), 45, 45, 0, 0, count, total,
                            cd_size, cd_offset) + extensible
    locator = struct.pack("<IIQI", 0x07064b50, 0, end_pos, disks)
    return data[:end_pos] + zip64_end + locator + data[end_pos:]


def zip64_end(out):
    """Info-ZIP's forced Zip64 end records with an archive comment; Zip64 end records behind data
    in front that the offsets leave out; a Zip64 end record carrying extensible data; a locator
    that counts no disks."""
    tree = f"{out}/zip64end-tree"
    shutil.rmtree(tree, ignore_errors=True)
    os.makedirs(tree)
    open(f"{tree}/z.txt", "w").write("zip64 end records")
    target = os.path.abspath(f"{out}/zip64end.zip")
    if os.path.exists(target):
        os.remove(target)
    subprocess.run(["zip", "-q", "-fz", "-z", target, "z.txt"], cwd=tree, check=True,
                   input=b"kept comment\n")
    shutil.rmtree(tree)

    with open(f"{out}/basic.zip", "rb") as f:
        basic_zip = f.read()
    with open(f"{out}/zip64prefixed.zip", "wb") as f:
        f.write(b"#!/bin/sh\nexit 0\n" + with_zip64_end(basic_zip))
    with zipfile.ZipFile(f"{out}/zip64ext.zip", "w") as zf:
        zf.writestr(info("a.txt"), "a")
    with open(f"{out}/zip64ext.zip", "rb") as f:
        data = f.read()
    with open(f"{out}/zip64ext.zip", "wb") as f:
        f.write(with_zip64_end(data, b"E" * 3000))
    # A locator that counts no disks: Python's zipfile reads past it, minizip does not follow it.
    with open(f"{out}/zip64disks.zip", "wb") as f:
        f.write(with_zip64_end(data, disks=0))


def zip64(out):
    with zipfile.ZipFile(f"{out}/zip64.zip", "w") as zf:
        with zf.open(info("small.txt"), "w", force_zip64=True) as f:
            f.write(b"small entry")


ZIP64_TEXT = b"hello zip64\n" * 200
ZIP64_BIN = bytes(range(256)) * 10


def infozip_zip64(out):
    """Info-ZIP's forced Zip64 (what it writes for input from a pipe): a stored entry, a deflated
    one, and several with a folder; their central headers keep 0xFFFFFFFF for the size."""
    tree = f"{out}/zip64fz-tree"
    shutil.rmtree(tree, ignore_errors=True)
    os.makedirs(f"{tree}/dir")
    open(f"{tree}/a.txt", "wb").write(ZIP64_TEXT)
    open(f"{tree}/dir/b.bin", "wb").write(ZIP64_BIN)
    open(f"{tree}/c.txt", "wb").write(b"c")
    open(f"{tree}/empty.txt", "wb").write(b"")
    for name, args in (("zip64fz-stored.zip", ["-0", "a.txt"]), ("zip64fz-deflated.zip", ["a.txt"]),
                       ("zip64fz-many.zip", ["-r", "-n", ".bin", "a.txt", "dir", "c.txt", "empty.txt"])):
        target = os.path.abspath(f"{out}/{name}")
        if os.path.exists(target):
            os.remove(target)
        subprocess.run(["zip", "-q", "-X", "-fz", target] + args, cwd=tree, check=True)
    shutil.rmtree(tree)
    with zipfile.ZipFile(f"{out}/zip64py.zip", "w") as zf:
        for name, data, method in (("a.txt", ZIP64_TEXT, zipfile.ZIP_DEFLATED), ("b.bin", ZIP64_BIN, zipfile.ZIP_STORED)):
            with zf.open(info(name, method), "w", force_zip64=True) as f:
                f.write(data)


def build_zip64(path, entries):
    """An archive with Zip64 end records. entries: (name, data, method, field) tuples; field None
    makes a classic entry, else a dict for an entry whose central header keeps markers: "offset"
    (the local header offset goes into the field too), "us"/"cs" (sizes written into the field in
    place of the real ones), "extra" (a function of the field block giving the central extra
    data), "crc" (the CRC written)."""
    dos_time, dos_date = (10 << 11) | (20 << 5) | 15, ((2014 - 1980) << 9) | (1 << 5) | 31
    body, central = b"", b""
    for name, data, method, field in entries:
        name = name.encode()
        stored = data if method == 0 else zlib.compress(data, 6)[2:-4]
        crc = zlib.crc32(data)
        offset = len(body)
        if field is None:
            body += struct.pack("<IHHHHHIIIHH", 0x04034b50, 20, 0, method, dos_time, dos_date, crc, len(stored),
                                len(data), len(name), 0) + name + stored
            central += struct.pack("<IHHHHHHIIIHHHHHII", 0x02014b50, 20, 20, 0, method, dos_time, dos_date, crc,
                                   len(stored), len(data), len(name), 0, 0, 0, 0, 0, offset) + name
            continue
        local_extra = struct.pack("<HHQQ", 1, 16, len(data), len(stored))
        body += struct.pack("<IHHHHHIIIHH", 0x04034b50, 45, 0, method, dos_time, dos_date, crc, 0xFFFFFFFF,
                            0xFFFFFFFF, len(name), len(local_extra)) + name + local_extra + stored
        values = [field.get("us", len(data)), field.get("cs", len(stored))]
        if field.get("offset"):
            values.append(offset)
        block = struct.pack("<HH", 1, 8 * len(values)) + struct.pack(f"<{len(values)}Q", *values)
        extra = field.get("extra", lambda b: b)(block)
        central += struct.pack("<IHHHHHHIIIHHHHHII", 0x02014b50, 45, 45, 0, method, dos_time, dos_date,
                               field.get("crc", crc), 0xFFFFFFFF, 0xFFFFFFFF, len(name), len(extra), 0, 0, 0, 0,
                               0xFFFFFFFF if field.get("offset") else offset) + name + extra
    count = len(entries)
    zip64_end = struct.pack("<IQHHIIQQQQ", 0x06064b50, 44, 45, 45, 0, 0, count, count, len(central), len(body))
    locator = struct.pack("<IIQI", 0x07064b50, 0, len(body) + len(central), 1)
    end = struct.pack("<IHHHHIIH", 0x06054b50, 0, 0, count, count, len(central), 0xFFFFFFFF, 0)
    with open(path, "wb") as f:
        f.write(body + central + zip64_end + locator + end)


def zip64_fields(out):
    """Zip64 fields that hold the local header offset too, and hostile ones; each archive also holds
    a classic safe.txt. Small files of their own, also fit for the zip fuzz corpus."""
    safe = ("safe.txt", b"safe", 0, None)
    text = ZIP64_TEXT
    build_zip64(f"{out}/zip64offset.zip", [("s.txt", text, 0, {"offset": True}), safe,
                                           ("d.txt", text, 8, {"offset": True})])
    build_zip64(f"{out}/zip64beyond.zip", [("bad.txt", text, 0, {"us": 1 << 20, "cs": 1 << 20}), safe])
    build_zip64(f"{out}/zip64huge.zip", [("bad.txt", text, 8, {"us": 1 << 40}), safe])
    # The block says 16 bytes, the extra data ends after 8 of them.
    build_zip64(f"{out}/zip64cut.zip", [("bad.txt", text, 8, {"extra": lambda b: b[:12]}), safe])
    # Three markers, one value.
    build_zip64(f"{out}/zip64few.zip", [("bad.txt", text, 8, {"offset": True,
                                                              "extra": lambda b: struct.pack("<HH", 1, 8) + b[4:12]}),
                                        safe])
    build_zip64(f"{out}/zip64farlocal.zip", [("bad.txt", text, 8, {"offset": True,
                                                                   "extra": lambda b: b[:20] + struct.pack("<Q", 1 << 33)}),
                                             safe])
    build_zip64(f"{out}/zip64crc.zip", [("bad.txt", text, 8, {"crc": 1234}), safe])
    build_zip64(f"{out}/zip64more.zip", [("bad.txt", text, 8, {"us": 100}), safe])
    build_zip64(f"{out}/zip64less.zip", [("bad.txt", text, 8, {"us": len(text) + 1}), safe])
    build_zip64(f"{out}/zip64stored.zip", [("bad.txt", text, 0, {"us": len(text) - 1}), safe])


def large(out):
    """A stored 4.5 GiB entry with Zip64 sizes; its data is a hole, so the file is sparse."""
    size = 4608 * 1024 * 1024
    name = b"large.bin"
    dos_time, dos_date = 0, ((2014 - 1980) << 9) | (1 << 5) | 1
    local_extra = struct.pack("<HHQQ", 1, 16, size, size)
    local = struct.pack("<IHHHHHIIIHH", 0x04034b50, 45, 0, 0, dos_time, dos_date, 0,
                        0xFFFFFFFF, 0xFFFFFFFF, len(name), len(local_extra)) + name + local_extra
    central_extra = struct.pack("<HHQQ", 1, 16, size, size)
    central = struct.pack("<IHHHHHHIIIHHHHHII", 0x02014b50, 45, 45, 0, 0, dos_time, dos_date, 0,
                          0xFFFFFFFF, 0xFFFFFFFF, len(name), len(central_extra), 0, 0, 0, 0, 0)
    central += name + central_extra
    cd_offset = len(local) + size
    zip64_end_pos = cd_offset + len(central)
    zip64_end = struct.pack("<IQHHIIQQQQ", 0x06064b50, 44, 45, 45, 0, 0, 1, 1, len(central), cd_offset)
    locator = struct.pack("<IIQI", 0x07064b50, 0, zip64_end_pos, 1)
    end = struct.pack("<IHHHHIIH", 0x06054b50, 0, 0, 1, 1, len(central), 0xFFFFFFFF, 0)
    with open(f"{out}/large.zip", "wb") as f:
        f.write(local)
        f.seek(cd_offset)
        f.write(central + zip64_end + locator + end)


def infozip(out):
    tree = f"{out}/infozip-tree"
    shutil.rmtree(tree, ignore_errors=True)
    os.makedirs(f"{tree}/top/dir")
    open(f"{tree}/top/dir/f.txt", "w").write("in dir")
    open(f"{tree}/top/\u00e9t\u00e9.txt", "w").write("summer")
    os.symlink("dir/f.txt", f"{tree}/top/link")
    os.utime(f"{tree}/top/dir/f.txt", (1391163630, 1391163630))
    target = os.path.abspath(f"{out}/infozip.zip")
    if os.path.exists(target):
        os.remove(target)
    env = dict(os.environ, LC_ALL="C.UTF-8")
    subprocess.run(["zip", "-q", "-r", "-y", target, "top"], cwd=tree, check=True, env=env)
    shutil.rmtree(tree)


def main():
    warnings.simplefilter("ignore", UserWarning)
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    basic(out)
    hostile(out)
    damaged(out)
    big(out)
    many(out)
    full(out)
    wide(out)
    prefixed(out)
    zip64(out)
    zip64_end(out)
    infozip_zip64(out)
    zip64_fields(out)
    large(out)
    infozip(out)


if __name__ == "__main__":
    main()
