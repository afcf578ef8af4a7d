#!/bin/bash
# Package QML tests that need a process of their own.
#   package_child.sh token <runner> <qml>     every category at debug; no output line holds the token
#   package_child.sh fulldisk <runner> <qml>  under a file-size limit of 256 KiB
set -eu
mode=$1 runner=$2 qml=$3
export OMBRIX_PACKAGE_PORTAL=$TMPDIR/packageportal
"${OMBRIX_PYTHON:-python3}" "$OMBRIX_SOURCE_DIR/tests/apps/portalserver.py" packages "$OMBRIX_PACKAGE_PORTAL"
args=(-input "$qml" -import "$OMBRIX_BUILD_DIR/qml")
status=0
case $mode in
token)
    QT_LOGGING_RULES="*.debug=true" "$runner" "${args[@]}" >"$TMPDIR/out.txt" 2>&1 || status=$?
    cat "$TMPDIR/out.txt"
    grep -q "PortalPackageRequest" "$TMPDIR/out.txt" || { echo "FAIL: no debug output"; status=1; }
    if grep -n "tok-S3CRET" "$TMPDIR/out.txt"; then
        echo "FAIL: the token reached the output"
        status=1
    fi
    ;;
fulldisk)
    bash -c "trap '' XFSZ; ulimit -f 256; exec \"\$0\" \"\$@\"" "$runner" "${args[@]}" || status=$?
    ;;
*)
    echo "unknown mode $mode"
    status=2
    ;;
esac
exit $status
