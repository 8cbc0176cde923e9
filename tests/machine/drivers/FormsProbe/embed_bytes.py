#!/usr/bin/env python3
"""Writes a file's bytes as a comma-separated list for a C++ array initializer."""
import sys

with open(sys.argv[1], "rb") as source, open(sys.argv[2], "w") as out:
    out.write(",".join(str(b) for b in source.read()) + "\n")
