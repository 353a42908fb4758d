#!/bin/sh
# The package's changelog starts with the entry of the project's version: the
# build takes the version from project() and cannot write that entry itself.
# Usage: changelog.sh CHANGELOG VERSION
set -eu
top=$(dpkg-parsechangelog -l "$1" -S Version)
if [ "$top" != "$2" ]; then
    echo "FAIL: $1 starts with version $top, the project's is $2: add an entry for $2"
    exit 1
fi
echo "the changelog starts with $2"
