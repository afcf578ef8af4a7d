#!/usr/bin/env python3
"""Writes the tile packages of the geo tests into the folder given as the first argument.

  make_tile_packages.py OUT                  test packages, hostile packages and zip fixtures
  make_tile_packages.py --bench OUT BUNDLES [SIDE]
                                             a PacketSize 128 package of BUNDLES bundles of
                                             SIDE x SIDE tiles (16) of 10-30 KB, as a folder
                                             and as stored and deflated archives
  make_tile_packages.py --seeds OUT          fuzz seeds for tile_bundle and zip_package

Every tile of the test packages is a solid 256 x 256 PNG whose colour is colour(level, row,
column); the tests compute the same colour.
"""
import os
import random
import shutil
import struct
import subprocess
import sys
import zipfile
import zlib

DATE = (2014, 3, 31, 13, 45, 10)


def colour(level, row, column):
    return ((level * 40 + 10) & 0xFF, (row * 7 + 3) & 0xFF, (column * 13 + 5) & 0xFF)


def png(rgb, size=256):
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    row = b"\x00" + bytes(rgb) * size
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(row * size, 9))
            + chunk(b"IEND", b""))


def bundle_name(row, column, packet):
    return "R%04xC%04x" % (row - row % packet, column - column % packet)


def level_folder(level):
    return "v101/Layers/_alllayers/L%02d" % level


def make_bundle(packet, tiles, order=None):
    """tiles: {(row offset, column offset): bytes}. Returns (bundlx, bundle). Tiles without
    data point at a shared zero length; the data file lists tiles row after row, so reading
    them in index order (column after column) seeks back and forth."""
    data = bytearray(b"\x00" * 60)
    empty = len(data)
    data += struct.pack("<i", 0)
    offsets = {}
    for key in order or sorted(tiles):
        offsets[key] = len(data)
        data += struct.pack("<i", len(tiles[key])) + tiles[key]
    index = bytearray(b"\x00" * 16)
    for column in range(packet):
        for row in range(packet):
            index += offsets.get((row, column), empty).to_bytes(5, "little")
    index += b"\x00" * 16
    return bytes(index), bytes(data)


def conf_xml(levels, packet, wkid=102100, extra=""):
    lods = "".join("<LODInfo><LevelID>%d</LevelID><Scale>%d</Scale></LODInfo>" % (l, 1000 >> l)
                   for l in levels)
    packet_xml = "" if packet is None else "<PacketSize>%s</PacketSize>" % packet
    return ("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<CacheInfo><TileCacheInfo>"
            "<SpatialReference><WKT>PROJCS[\"Web Mercator\"]</WKT><WKID>%d</WKID></SpatialReference>"
            "<TileOrigin><X>-20037508.34</X><Y>20037508.34</Y></TileOrigin>"
            "<TileCols>256</TileCols><TileRows>256</TileRows><DPI>96</DPI>"
            "<LODInfos>%s</LODInfos></TileCacheInfo>"
            "<TileImageInfo><CacheTileFormat>PNG32</CacheTileFormat></TileImageInfo>"
            "<CacheStorageInfo><StorageFormat>CompactCache</StorageFormat>%s"
            "</CacheStorageInfo>%s</CacheInfo>\n" % (wkid, lods, packet_xml, extra)).encode()


def iteminfo_xml(extent=(-10.0, 40.0, 20.0, 60.0)):
    return ("<?xml version=\"1.0\"?>\n<NORVIK_ItemInformation><name>pkg</name><extent>"
            "<xmin>%s</xmin><ymin>%s</ymin><xmax>%s</xmax><ymax>%s</ymax></extent>"
            "</NORVIK_ItemInformation>\n" % extent).encode()


def mapserver_json(title="Service title", description="Service description",
                   copyright="Service copyright"):
    return ('{"contents": {"description": "%s", "copyrightText": "%s", "documentInfo": '
            '{"Title": "%s", "Author": "Service author", "Comments": "Service comments"}}}'
            % (description, copyright, title)).encode()


def test_tiles():
    """The files of the main test package, PacketSize 4: level 0 one tile, level 2 a full 4 x 4
    bundle with a zero-length tile and a BMP tile, level 3 four bundles of 8 x 8 tiles. Level 1
    is listed in conf.xml but has no bundle."""
    files = {}

    def add_level(level, size, special=None):
        special = special or {}
        bundles = {}
        for row in range(size):
            for column in range(size):
                tile = special.get((row, column), png(colour(level, row, column)))
                name = bundle_name(row, column, 4)
                bundles.setdefault(name, {})[(row % 4, column % 4)] = tile
        for name, tiles in bundles.items():
            index, data = make_bundle(4, tiles)
            files["%s/%s.bundlx" % (level_folder(level), name)] = index
            files["%s/%s.bundle" % (level_folder(level), name)] = data

    add_level(0, 1)
    add_level(2, 4, {(1, 2): b"", (3, 3): b"BM" + b"\x00" * 60})
    add_level(3, 8)
    return files


def package_files(conf, tiles, service=True, thumbnail=True):
    files = dict(tiles)
    files["norvikinfo/iteminfo.xml"] = iteminfo_xml()
    files["v101/Layers/conf.xml"] = conf
    if service:
        files["servicedescriptions/mapserver/mapserver.json"] = mapserver_json()
    if thumbnail:
        files["norvikinfo/thumbnail/thumbnail.png"] = png((1, 2, 3), 8)
    return files


def write_folder(path, files):
    for name, data in files.items():
        target = os.path.join(path, name)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target, "wb") as f:
            f.write(data)


def write_zip(path, files, method, order=None):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with zipfile.ZipFile(path, "w") as zf:
        for name in order or sorted(files):
            info = zipfile.ZipInfo(name, date_time=DATE)
            info.compress_type = method
            zf.writestr(info, files[name])


def write_infozip(path, files, work):
    """Info-ZIP archive, stored, every entry name in upper case."""
    tree = os.path.join(work, "upper")
    shutil.rmtree(tree, ignore_errors=True)
    write_folder(tree, {name.upper(): data for name, data in files.items()})
    os.makedirs(os.path.dirname(path), exist_ok=True)
    subprocess.run(["zip", "-q", "-r", "-0", "-X", os.path.abspath(path), "."], cwd=tree, check=True)
    shutil.rmtree(tree)


def write_json(path, text):
    with open(path, "w") as f:
        f.write(text)


def patch_sizes(path, name, uncompressed):
    """Sets the declared uncompressed size of entry `name` in both of its headers."""
    blob = bytearray(open(path, "rb").read())
    end = blob.rfind(b"PK\x05\x06")
    size, offset = struct.unpack("<II", blob[end + 12:end + 20])
    pos = offset
    while pos < offset + size:
        name_len, extra_len, comment_len = struct.unpack("<HHH", blob[pos + 28:pos + 34])
        local = struct.unpack("<I", blob[pos + 42:pos + 46])[0]
        if blob[pos + 46:pos + 46 + name_len] == name.encode():
            blob[pos + 24:pos + 28] = struct.pack("<I", uncompressed)
            blob[local + 22:local + 26] = struct.pack("<I", uncompressed)
        pos += 46 + name_len + extra_len + comment_len
    open(path, "wb").write(bytes(blob))


def patch_dos(path, name, time, date):
    blob = bytearray(open(path, "rb").read())
    end = blob.rfind(b"PK\x05\x06")
    size, offset = struct.unpack("<II", blob[end + 12:end + 20])
    pos = offset
    while pos < offset + size:
        name_len, extra_len, comment_len = struct.unpack("<HHH", blob[pos + 28:pos + 34])
        local = struct.unpack("<I", blob[pos + 42:pos + 46])[0]
        if blob[pos + 46:pos + 46 + name_len] == name.encode():
            blob[pos + 12:pos + 16] = struct.pack("<HH", time, date)
            blob[local + 10:local + 14] = struct.pack("<HH", time, date)
        pos += 46 + name_len + extra_len + comment_len
    open(path, "wb").write(bytes(blob))


def packet128_files():
    """PacketSize 128: level 5 row 200 column 70, and level 12 row 2688 column 7938."""
    files = {}
    for level, row, column in ((5, 200, 70), (12, 2688, 7938)):
        index, data = make_bundle(128, {(row % 128, column % 128): png(colour(level, row, column))})
        name = bundle_name(row, column, 128)
        files["%s/%s.bundlx" % (level_folder(level), name)] = index
        files["%s/%s.bundle" % (level_folder(level), name)] = data
    return package_files(conf_xml([5, 12], 128), files)


def write_tests(out):
    work = os.path.join(out, "work")
    os.makedirs(work, exist_ok=True)
    files = package_files(conf_xml([0, 1, 2, 3], 4), test_tiles())

    # The four forms of one package, each with its own sidecars.
    write_folder(os.path.join(out, "folder", "Streets"), files)
    write_zip(os.path.join(out, "stored", "Streets.tpk"), files, zipfile.ZIP_STORED)
    write_zip(os.path.join(out, "deflated", "Streets.tpk"), files, zipfile.ZIP_DEFLATED)
    write_infozip(os.path.join(out, "infozip", "Streets.tpk"), files, work)
    for form in ("folder", "stored", "deflated", "infozip"):
        write_json(os.path.join(out, form, "Streets.iteminfo"),
                   '{"title": "Streets %s", "description": "Sidecar description", '
                   '"accessInformation": "Sidecar copyright"}' % form)

    # Metadata precedence: sidecar, then service description, then the file name.
    meta = os.path.join(out, "meta")
    write_zip(os.path.join(meta, "Streets.night.tpk"), files, zipfile.ZIP_STORED)
    write_json(os.path.join(meta, "Streets.iteminfo"), '{"title": "Sidecar title"}')
    write_zip(os.path.join(meta, "Service.tpk"), files, zipfile.ZIP_STORED)
    bare = package_files(conf_xml([3, 0, 15], 4), {}, service=False, thumbnail=False)
    write_zip(os.path.join(meta, "Bare.tpk"), bare, zipfile.ZIP_STORED)
    write_folder(os.path.join(meta, "BareFolder"), bare)
    write_json(os.path.join(meta, "BareFolder.maptype"), '{"name": "Maptype name"}')
    write_folder(os.path.join(meta, "Levels"), package_files(conf_xml(range(17), 4), {}))
    write_folder(os.path.join(meta, "Geographic"), package_files(conf_xml([0], 4, wkid=4326), {}))
    mixed = {name.replace("norvikinfo/iteminfo.xml", "NorvikInfo/ItemInfo.xml"): data
             for name, data in files.items()}
    write_zip(os.path.join(meta, "Mixed.tpk"), mixed, zipfile.ZIP_DEFLATED)
    write_zip(os.path.join(meta, "NoConf.tpk"),
              {k: v for k, v in files.items() if k != "v101/Layers/conf.xml"}, zipfile.ZIP_STORED)
    with open(os.path.join(meta, "NotZip.tpk"), "wb") as f:
        f.write(b"this is no archive\n")
    write_folder(os.path.join(out, "packet128", "Offline"), packet128_files())
    write_zip(os.path.join(out, "packet128", "Offline.tpk"), packet128_files(), zipfile.ZIP_DEFLATED)

    # Index files one byte short and eight bytes long, beside good bundles.
    index, data = make_bundle(4, {(0, 0): png(colour(0, 0, 0))})
    for name, idx in (("ShortIndex", index[:-1]), ("LongIndex", index + b"\x00" * 8)):
        write_folder(os.path.join(out, "index", name), package_files(conf_xml([0], 4), {
            level_folder(0) + "/R0000C0000.bundlx": idx, level_folder(0) + "/R0000C0000.bundle": data}))

    write_hostile(os.path.join(out, "hostile"))
    write_zip_fixtures(os.path.join(out, "zip"))
    shutil.rmtree(work)


def write_hostile(out):
    one = {(0, 0): png(colour(0, 0, 0))}
    # A tile length of 0x7FFFFFFF at the very end of a small bundle.
    index, data = make_bundle(4, one)
    data += struct.pack("<i", 0x7FFFFFFF)
    index = bytearray(index)
    index[16 + 5:16 + 10] = (len(data) - 4).to_bytes(5, "little")
    huge = {level_folder(0) + "/R0000C0000.bundlx": bytes(index),
            level_folder(0) + "/R0000C0000.bundle": data}
    write_folder(os.path.join(out, "LengthMax"), package_files(conf_xml([0], 4), huge))
    write_zip(os.path.join(out, "LengthMax.tpk"), package_files(conf_xml([0], 4), huge), zipfile.ZIP_DEFLATED)

    for name, value in (("Packet0", "0"), ("PacketNegative", "-1"), ("Packet100000", "100000")):
        write_folder(os.path.join(out, name), package_files(conf_xml([0], value), {}))

    # conf.xml declares 0xFFFFFFF0 bytes.
    path = os.path.join(out, "HugeConf.tpk")
    write_zip(path, package_files(conf_xml([0], 4), {}), zipfile.ZIP_DEFLATED)
    patch_sizes(path, "v101/Layers/conf.xml", 0xFFFFFFF0)

    # conf.xml that really inflates to 1.1 GiB: the package itself is about 1 MiB.
    path = os.path.join(out, "InflatedConf.tpk")
    files = package_files(conf_xml([0], 4), {})
    with zipfile.ZipFile(path, "w") as zf:
        for name in sorted(files):
            info = zipfile.ZipInfo(name, date_time=DATE)
            info.compress_type = zipfile.ZIP_DEFLATED
            if name != "v101/Layers/conf.xml":
                zf.writestr(info, files[name])
                continue
            with zf.open(info, "w", force_zip64=True) as f:
                f.write(files[name])
                blank = b" " * (1 << 20)
                for _ in range(1100):
                    f.write(blank)

    # A deflated bundle of 256 MiB, nearly all zeros, in an archive of about 256 KiB: one tile
    # far behind the start, another near it.
    near, behind = png(colour(0, 0, 0)), png(colour(0, 1, 0))
    data = bytearray(b"\x00" * 60) + struct.pack("<i", len(near)) + near
    far = len(data) + 256 * 1024 * 1024
    data += b"\x00" * (far - len(data)) + struct.pack("<i", len(behind)) + behind
    index = bytearray(b"\x00" * (16 + 5 * 16 + 16))
    index[16:21] = (60).to_bytes(5, "little")
    index[21:26] = far.to_bytes(5, "little")
    files = package_files(conf_xml([0], 4), {level_folder(0) + "/R0000C0000.bundlx": bytes(index),
                                             level_folder(0) + "/R0000C0000.bundle": bytes(data)})
    write_zip(os.path.join(out, "InflatedBundle.tpk"), files, zipfile.ZIP_DEFLATED)

    # Twenty index entries at 2^40 - 1 (PacketSize 8), in a deflated and a stored archive.
    index, data = make_bundle(8, one)
    index = bytearray(index)
    for i in range(1, 21):
        index[16 + 5 * i:16 + 5 * i + 5] = (2 ** 40 - 1).to_bytes(5, "little")
    far = {level_folder(0) + "/R0000C0000.bundlx": bytes(index), level_folder(0) + "/R0000C0000.bundle": data}
    for name, method in (("Far.tpk", zipfile.ZIP_DEFLATED), ("FarStored.tpk", zipfile.ZIP_STORED)):
        write_zip(os.path.join(out, name), package_files(conf_xml([0], 8), far), method)

    # "a.bundle" beside "A.bundle": the upper-case decoy comes after the real data file.
    index, data = make_bundle(4, {(r, c): png(colour(0, r, c)) for r in range(4) for c in range(4)})
    decoy_index, decoy = make_bundle(4, {(r, c): png((255, 0, 255)) for r in range(4) for c in range(4)})
    files = package_files(conf_xml([0], 4), {
        level_folder(0) + "/R0000C0000.bundlx": index, level_folder(0) + "/R0000C0000.bundle": data})
    files[level_folder(0) + "/R0000C0000.BUNDLE"] = decoy
    order = sorted(k for k in files if not k.endswith(".BUNDLE")) + [level_folder(0) + "/R0000C0000.BUNDLE"]
    write_zip(os.path.join(out, "Case.tpk"), files, zipfile.ZIP_DEFLATED, order)

    # conf.xml nested 30,000 deep.
    deep = b"<CacheInfo>" + b"<a>" * 30000 + b"</a>" * 30000 + b"</CacheInfo>"
    write_folder(os.path.join(out, "DeepConf"), package_files(deep, {}))

    # The bundle data is a FIFO.
    index, data = make_bundle(4, one)
    fifo = os.path.join(out, "Fifo")
    write_folder(fifo, package_files(conf_xml([0], 4), {level_folder(0) + "/R0000C0000.bundlx": index}))
    os.mkfifo(os.path.join(fifo, level_folder(0), "R0000C0000.bundle"))


def write_zip_fixtures(out):
    os.makedirs(out, exist_ok=True)
    hundred = bytes(range(100))
    big = bytes((i * 7 + i // 256) & 0xFF for i in range(10000))
    for name, method in (("stored.zip", zipfile.ZIP_STORED), ("deflated.zip", zipfile.ZIP_DEFLATED)):
        path = os.path.join(out, name)
        with zipfile.ZipFile(path, "w") as zf:
            for entry, data in (("hundred.bin", hundred), ("folder/", b""),
                                ("v101/Layers/conf.xml", b"<CacheInfo/>"), ("big.bin", big),
                                ("A.bin", b"upper"), ("a.bin", b"lower")):
                info = zipfile.ZipInfo(entry, date_time=DATE)
                info.compress_type = method
                zf.writestr(info, data)
    # An entry whose checksum does not match its data.
    path = os.path.join(out, "crc.zip")
    with zipfile.ZipFile(path, "w") as zf:
        info = zipfile.ZipInfo("data.bin", date_time=DATE)
        info.compress_type = zipfile.ZIP_DEFLATED
        zf.writestr(info, hundred)
    blob = bytearray(open(path, "rb").read())
    central = blob.rfind(b"PK\x01\x02")
    blob[central + 16] ^= 0xFF
    blob[14] ^= 0xFF
    open(path, "wb").write(bytes(blob))
    # A date and time out of range: month 15, hour 31.
    path = os.path.join(out, "baddate.zip")
    write_zip(path, {"x": b"x"}, zipfile.ZIP_STORED)
    patch_dos(path, "x", (31 << 11) | (0 << 5), ((2014 - 1980) << 9) | (15 << 5) | 31)
    # A name of 1500 bytes: readers see its first 1024.
    write_zip(os.path.join(out, "long.zip"), {"n" * 1400 + "/" + "e" * 99: b"long"}, zipfile.ZIP_STORED)
    # Three entries, a folder among them, for listings.
    with zipfile.ZipFile(os.path.join(out, "three.zip"), "w") as zf:
        for entry in ("one.txt", "sub/", "sub/two.txt"):
            zf.writestr(zipfile.ZipInfo(entry, date_time=DATE), b"" if entry.endswith("/") else entry.encode())


def write_bench(out, bundles, tiles_side=16):
    """PacketSize 128, bundles of tiles_side x tiles_side tiles of 10-30 KB at level 10."""
    rng = random.Random(1)
    files = {}
    side = 1
    while side * side < bundles:
        side += 1
    made = 0
    for br in range(side):
        for bc in range(side):
            if made == bundles:
                break
            made += 1
            tiles = {}
            for r in range(tiles_side):
                for c in range(tiles_side):
                    tiles[(r, c)] = b"\x89PNG\r\n\x1a\n" + rng.randbytes(rng.randint(10000, 30000))
            order = list(tiles)
            rng.shuffle(order)
            index, data = make_bundle(128, tiles, order)
            name = "R%04xC%04x" % (br * 128, bc * 128)
            files["%s/%s.bundlx" % (level_folder(10), name)] = index
            files["%s/%s.bundle" % (level_folder(10), name)] = data
    files = package_files(conf_xml([10], 128), files)
    write_folder(os.path.join(out, "Bench"), files)
    write_zip(os.path.join(out, "BenchStored.tpk"), files, zipfile.ZIP_STORED)
    write_zip(os.path.join(out, "BenchDeflated.tpk"), files, zipfile.ZIP_DEFLATED)


def write_seeds(out):
    """tile_bundle seeds are u16 length, conf.xml, u16 length, bundlx, bundle data; zip_package
    seeds are archives."""
    tiles = {(r, c): png(colour(0, r, c), 4) for r in range(2) for c in range(3)}
    tiles[(3, 3)] = b""
    index, data = make_bundle(4, tiles)
    conf = conf_xml([0], 4)
    bundle_dir = os.path.join(out, "tile_bundle")
    os.makedirs(bundle_dir, exist_ok=True)
    for name, (c, i, d) in (("packet4", (conf, index, data)),
                            ("packet2", (conf_xml([0], 2), index[:16 + 20 + 16], data))):
        with open(os.path.join(bundle_dir, name), "wb") as f:
            f.write(struct.pack("<H", len(c)) + c + struct.pack("<H", len(i)) + i + d)
    zip_dir = os.path.join(out, "zip_package")
    os.makedirs(zip_dir, exist_ok=True)
    files = {"v101/Layers/conf.xml": conf, level_folder(0) + "/R0000C0000.bundle": data,
             level_folder(0) + "/R0000C0000.bundlx": index}
    write_zip(os.path.join(zip_dir, "stored.zip"), files, zipfile.ZIP_STORED)
    write_zip(os.path.join(zip_dir, "deflated.zip"), files, zipfile.ZIP_DEFLATED)


def main():
    args = sys.argv[1:]
    if args[:1] == ["--bench"]:
        write_bench(args[1], int(args[2]), int(args[3]) if len(args) > 3 else 16)
    elif args[:1] == ["--seeds"]:
        write_seeds(args[1])
    elif len(args) == 1:
        shutil.rmtree(args[0], ignore_errors=True)
        write_tests(args[0])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
