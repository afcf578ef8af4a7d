#!/bin/bash
# Runs a command under a 768 MiB address-space limit.
ulimit -v 786432
exec "$@"
