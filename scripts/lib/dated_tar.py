#!/usr/bin/env python3
"""dated_tar.py < IN.tar > OUT.tar: the same archive, every member dated SOURCE_DATE_EPOCH and
owned by root, so that a source tarball's bytes depend on its files alone. The global header
that git archive writes (the commit's id) is kept."""

import os
import sys
import tarfile


def main():
    stamp = int(os.environ["SOURCE_DATE_EPOCH"])
    with tarfile.open(fileobj=sys.stdin.buffer, mode="r|") as src:
        # The global header is read with the first member, one at a time: a stream goes on.
        member = src.next()
        with tarfile.open(fileobj=sys.stdout.buffer, mode="w|", format=tarfile.PAX_FORMAT,
                          pax_headers=src.pax_headers) as out:
            while member is not None:
                member.mtime = stamp
                member.uid = member.gid = 0
                member.uname = member.gname = "root"
                # The name and the link are the member's own fields; no other header to keep.
                member.pax_headers = {}
                out.addfile(member, src.extractfile(member) if member.isfile() else None)
                member = src.next()


if __name__ == "__main__":
    main()
