#!/bin/bash
# A host program built only against the installed EXIF headers and the installed plug-in writes
# GPS tags into a copy of a photo; exiftool reads them back.
#   install_exif_test.sh <cmake> <build dir> <c++ compiler> <photo>
set -eu
cmake=$1 build=$2 cxx=$3 photo=$4
# Only the host program runs with the sanitizer runtime preloaded; the tools around it do not.
preload=${LD_PRELOAD:-}
unset LD_PRELOAD
prefix=$TMPDIR/prefix
"$cmake" --install "$build" --prefix "$prefix" > "$TMPDIR/install.log"
test -f "$prefix/include/Ombrix/qexifvalue.h"
test -f "$prefix/include/Ombrix/qexifimageheader.h"
plugin_dir=$prefix/qml/Velmora/Ombrix
cat > "$TMPDIR/host.cpp" <<'CPP'
#include <qexifimageheader.h>

#include <QGuiApplication>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QExifImageHeader header(QString::fromLocal8Bit(argv[1]));
    header.setValue(QExifImageHeader::GpsLatitudeRef, QExifValue(QStringLiteral("S")));
    header.setValue(QExifImageHeader::GpsLatitude,
                    QExifValue(QVector<QPair<quint32, quint32>>{{33, 1}, {52, 1}, {12, 1}}));
    header.setValue(QExifImageHeader::GpsAltitude, QExifValue(qMakePair(quint32(58), quint32(1))));
    return header.saveToJpeg(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
CPP
# shellcheck disable=SC2046
"$cxx" -std=c++17 -fPIC -o "$TMPDIR/host" "$TMPDIR/host.cpp" -I"$prefix/include/Ombrix" \
    $(pkg-config --cflags --libs Qt5Gui) "$plugin_dir/libOmbrixPlugin.so" -Wl,-rpath,"$plugin_dir"
cp "$photo" "$TMPDIR/copy.jpg"
env ${preload:+LD_PRELOAD="$preload"} "$TMPDIR/host" "$TMPDIR/copy.jpg"
got=$(exiftool -n -s -s -s -GPSLatitude -GPSLatitudeRef -GPSAltitude -Make "$TMPDIR/copy.jpg" | tr '\n' ' ')
# exiftool signs by the references; the photo says below sea level.
expected="-33.87 S -58 Velmora "
if [ "$got" != "$expected" ]; then
    echo "exiftool read '$got', expected '$expected'" >&2
    exit 1
fi
echo "PASS: $got"
