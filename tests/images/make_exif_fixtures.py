#!/usr/bin/env python3
"""Makes the EXIF fixtures: photos written by Qt and tagged by exiftool, and hostile EXIF data.

make_exif_fixtures.py <output folder> <makejpeg program>

Beside each photo go what the peers read of it: <name>.exiftool.json (exiftool -j -n -D -G1) and,
where exiv2 is installed, <name>.exiv2.txt (exiv2 -pv).
"""
import os
import shutil
import struct
import subprocess
import sys

out, makejpeg = sys.argv[1], sys.argv[2]
shutil.rmtree(out, ignore_errors=True)
os.makedirs(out)
exiv2 = shutil.which("exiv2")


def path(name):
    return os.path.join(out, name)


def run(*args):
    subprocess.run(args, check=True)


def exiftool(*args):
    run("exiftool", "-q", "-q", "-m", *args)


def segments(data):
    """The segments of a JPEG up to the start of scan, as (marker, whole segment bytes)."""
    assert data[:2] == b"\xff\xd8"
    pos, result = 2, []
    while pos < len(data):
        marker = data[pos:pos + 2]
        length = struct.unpack(">H", data[pos + 2:pos + 4])[0]
        result.append((marker, data[pos:pos + 2 + length]))
        if marker == b"\xff\xda":
            break
        pos += 2 + length
    return result, data[pos + 2 + length:]


def segment(marker, payload):
    return marker + struct.pack(">H", len(payload) + 2) + payload


def write(name, data):
    with open(path(name), "wb") as f:
        f.write(data)


run(makejpeg, path("plain.jpg"), "16", "8")
run(makejpeg, path("thumb.jpg"), "160", "120")

tags = ["-Make=Velmora", "-DateTimeOriginal=2014:05:06 07:08:09", "-UserComment=hello",
        "-GPSLatitude=37.5", "-GPSLatitudeRef=S", "-GPSLongitude=122.25", "-GPSLongitudeRef=W",
        "-GPSAltitude=123.4", "-GPSAltitudeRef#=1", "-ThumbnailImage<=" + path("thumb.jpg")]
photos = []
for order in ("II", "MM"):
    name = "tagged-%s.jpg" % order
    exiftool("-o", path(name), "-ExifByteOrder#=" + order, "-Orientation#=1", *tags, path("plain.jpg"))
    photos.append(name)
    # The same tags without the JFIF segment: the EXIF segment comes first.
    exiftool("-o", path("exif-%s.jpg" % order), "-JFIF:all=", path(name))
    photos.append("exif-%s.jpg" % order)
for orientation in range(1, 9):
    name = "orientation-%d.jpg" % orientation
    exiftool("-o", path(name), "-Orientation#=%d" % orientation, "-IFD1:Orientation#=%d" % orientation,
             path("tagged-II.jpg"))
    photos.append(name)

with open(path("tagged-II.jpg"), "rb") as f:
    tagged = f.read()
parts, scan = segments(tagged)
head = b"".join(whole for marker, whole in parts)
soi = b"\xff\xd8"
xmp = segment(b"\xff\xe1", b"http://ns.adobe.com/xap/1.0/\0<x:xmpmeta xmlns:x='adobe:ns:meta/'/>")
app2 = segment(b"\xff\xe2", b"Velmora\0" + b"\0" * 16)
write("xmp-first.jpg", soi + xmp + head + scan)
write("app2-first.jpg", soi + app2 + head + scan)
exiftool("-o", path("dqt-first.jpg"), "-all=", path("plain.jpg"))
shutil.copy(path("plain.jpg"), path("no-app1.jpg"))
photos += ["xmp-first.jpg", "app2-first.jpg", "dqt-first.jpg", "no-app1.jpg"]

for name in photos:
    with open(path(name + ".exiftool.json"), "wb") as f:
        f.write(subprocess.run(["exiftool", "-j", "-n", "-D", "-G1", path(name)], check=True,
                               stdout=subprocess.PIPE).stdout)
    if exiv2:
        result = subprocess.run([exiv2, "-pa", path(name)], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        # exiv2 exits 253 for a file without metadata; anything it says on stderr is a fault.
        if result.stderr:
            sys.exit("exiv2 -pa %s: %s" % (name, result.stderr.decode()))
        with open(path(name + ".exiv2.txt"), "wb") as f:
            f.write(subprocess.run([exiv2, "-pv", path(name)], stdout=subprocess.PIPE).stdout)


# Hostile EXIF data, byte-exact: little-endian TIFF wrapped in a JPEG with one EXIF segment.
def tiff(entries, data=b"", next_ifd=0, extra=b""):
    """IFD0 at 8 with the given (tag, type, count, field bytes) entries, then data at 14+12n."""
    ifd = struct.pack("<H", len(entries))
    for tag, kind, count, field in entries:
        ifd += struct.pack("<HHI", tag, kind, count) + field
    return b"II*\0" + struct.pack("<I", 8) + ifd + struct.pack("<I", next_ifd) + data + extra


def jpeg(tiff_data):
    return soi + segment(b"\xff\xe1", b"Exif\0\0" + tiff_data) + b"\xff\xd9"


def u32(v):
    return struct.pack("<I", v)


def data_at(n):
    """Offset of the data right after an IFD0 of n entries."""
    return 14 + 12 * n


with open(path("thumb.jpg"), "rb") as f:
    thumb = f.read()
# A thumbnail declaring 30000 x 30000 pixels in its frame header: the side fields of SOF0.
thumb_parts, thumb_scan = segments(thumb)
huge = b""
for marker, whole in thumb_parts:
    if marker == b"\xff\xc0":
        whole = whole[:5] + struct.pack(">HH", 30000, 30000) + whole[9:]
    huge += whole
huge = soi + huge + thumb_scan


def ifd1(offset_of_ifd1, thumb_offset, thumb_length):
    entries = [(513, 4, 1, u32(thumb_offset)), (514, 4, 1, u32(thumb_length))]
    body = struct.pack("<H", len(entries))
    for tag, kind, count, field in entries:
        body += struct.pack("<HHI", tag, kind, count) + field
    return body + u32(0)


hostile = {
    # A Rational asking for 2^32 - 1 elements, with two in the data.
    "rational-count": tiff([(282, 5, 0xFFFFFFFF, u32(data_at(1)))], struct.pack("<4I", 72, 1, 300, 1)),
    # Values whose offsets lie past the end, or run over it.
    "offsets-past-end": tiff([(270, 2, 10, u32(0xFFFFFF00)), (271, 2, 50, u32(data_at(4))),
                              (305, 3, 3, u32(0x7FFFFFFF)), (306, 7, 100, u32(data_at(4) + 2))], b"Velmora"),
    # IFD0 declares 65535 entries in 40 bytes.
    "ifd-count": (b"II*\0" + u32(8) + struct.pack("<H", 65535) + struct.pack("<HHI", 274, 3, 1) + b"\6\0\0\0"
                  + struct.pack("<HHI", 271, 2, 4) + b"abc\0")[:40],
    # The Exif pointer names IFD0 itself, and IFD1 is IFD0 again.
    "exif-pointer-ifd0": tiff([(274, 3, 1, b"\1\0\0\0"), (34665, 4, 1, u32(8))]),
    "ifd1-is-ifd0": tiff([(274, 3, 1, b"\1\0\0\0")], next_ifd=8),
    # Thumbnails: a length of 2^32 - 1, and a frame of 30000 x 30000.
    "thumbnail-length": tiff([(274, 3, 1, b"\1\0\0\0")], next_ifd=data_at(1),
                             extra=ifd1(data_at(1), data_at(1) + 30, 0xFFFFFFFF) + thumb),
    "thumbnail-huge": tiff([(274, 3, 1, b"\1\0\0\0")], next_ifd=data_at(1),
                           extra=ifd1(data_at(1), data_at(1) + 30, len(huge)) + huge),
    # A field type the reader does not know.
    "type-11": tiff([(271, 11, 1, b"\0\0\x80\x3f"), (274, 3, 1, b"\1\0\0\0")]),
}
for name, data in hostile.items():
    write("hostile-%s.jpg" % name, jpeg(data))
# Segment lengths of 0 and 1 ahead of the EXIF segment.
good = jpeg(tiff([(274, 3, 1, b"\1\0\0\0")]))
write("hostile-segment-0.jpg", soi + b"\xff\xe0\0\0" + good[2:])
write("hostile-segment-1.jpg", soi + b"\xff\xe0\0\1" + good[2:])
# The same steps, landing on the EXIF segment: the marker after a length of 0 is that length, after
# a length of 1 its second byte and the next.
write("hostile-segment-0-exif.jpg", soi + b"\xff\xfe\0\0" + b"\0\2" + good[2:])
write("hostile-segment-1-exif.jpg", soi + b"\xff\xfe\0\1" + b"\xaa" + b"\0\2" + good[2:])
# Zeros: every segment length is 0, so the walk steps two bytes at a time to the end.
write("hostile-zeros.jpg", soi + bytes(4 << 20))


# Cases no tagging tool writes: GPS values of the wrong shape, an empty text, a lower-case
# reference. IFD0 holds Make (empty text), BitsPerSample (three Shorts) and the GPS pointer.
def gps_photo(gps_entries):
    """gps_entries: (tag, type, count, payload bytes); payloads over four bytes go out of line."""
    ifd0 = [(271, 2, 1, b"\0\0\0\0"), (258, 3, 3, None), (34853, 4, 1, None)]
    ifd0_data = struct.pack("<3H", 8, 8, 8)
    gps_at = data_at(len(ifd0)) + len(ifd0_data)
    ifd0[1] = (258, 3, 3, u32(data_at(len(ifd0))))
    ifd0[2] = (34853, 4, 1, u32(gps_at))
    data_start = gps_at + 2 + 12 * len(gps_entries) + 4
    gps, gps_data = struct.pack("<H", len(gps_entries)), b""
    for tag, kind, count, payload in gps_entries:
        if len(payload) <= 4:
            field = payload.ljust(4, b"\0")
        else:
            field = u32(data_start + len(gps_data))
            gps_data += payload
        gps += struct.pack("<HHI", tag, kind, count) + field
    gps += u32(0)
    return jpeg(tiff(ifd0, ifd0_data + gps + gps_data))


write("gps-lower.jpg", gps_photo([(1, 2, 2, b"s\0"), (2, 5, 3, struct.pack("<6I", 37, 1, 30, 1, 0, 1)),
                                  (3, 2, 2, b"w\0"), (4, 5, 3, struct.pack("<6I", 122, 1, 15, 1, 0, 1)),
                                  (5, 1, 1, b"\1"), (6, 5, 2, struct.pack("<4I", 1234, 10, 5, 1))]))
write("gps-shapes.jpg", gps_photo([(1, 2, 2, b"S\0"), (2, 11, 3, u32(0)), (3, 2, 2, b"W\0"),
                                   (4, 5, 2, struct.pack("<4I", 122, 1, 15, 1)), (6, 4, 1, u32(77))]))
