#!/bin/bash
# Runs a command under a 1 MiB file-size limit, SIGXFSZ ignored so that writes fail instead.
trap '' XFSZ
ulimit -f 1024
exec "$@"
