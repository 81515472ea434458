#!/usr/bin/env python3
"""zip.py OUT.zip NAME=PATH... : packs the files into OUT.zip under their names, in the order
given, so that the same files always give the same bytes: every entry is dated by
SOURCE_DATE_EPOCH (else by the newest file), carries no owner, permissions or extra fields,
and is compressed at zlib's strongest level. A PATH written as text:PATH is a text file, given
Windows' line ends."""

import os
import sys
import time
import zipfile


def main(out, specs):
    entries = []
    for spec in specs:
        name, path = spec.split("=", 1)
        text = path.startswith("text:")
        if text:
            path = path[len("text:"):]
        with open(path, "rb") as f:
            data = f.read()
        if text:
            data = data.replace(b"\r\n", b"\n").replace(b"\n", b"\r\n")
        entries.append((name, data, os.stat(path).st_mtime))
    epoch = os.environ.get("SOURCE_DATE_EPOCH")
    stamp = int(epoch) if epoch else int(max(m for _, _, m in entries))
    # A zip's dates are local times from 1980 on, in steps of two seconds; UTC is taken as local.
    date = time.gmtime(max(stamp, 315532800))[:6]
    tmp = out + ".part"
    with zipfile.ZipFile(tmp, "w") as z:
        for name, data, _ in entries:
            info = zipfile.ZipInfo(name, date)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.create_system = 0  # made on "MS-DOS": no Unix permissions to carry
            info.external_attr = 0
            z.writestr(info, data, compresslevel=9)
    os.replace(tmp, out)


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit("usage: zip.py OUT.zip NAME=PATH...")
    main(sys.argv[1], sys.argv[2:])
