#!/usr/bin/env python3
"""Prints what keeps an archive the build packs (a .deb or a zip) from
being the same bytes on every build of one commit: a member dated other
than the commit's time (given in seconds since 1970), one owned by anyone
but root, extra fields of owners and other times in a zip, and files in
another order than by name. Prints nothing for a sound archive.

  same_bytes_check.py ARCHIVE EPOCH
"""
import calendar
import io
import sys
import tarfile
import zipfile

path, epoch = sys.argv[1], int(sys.argv[2])
problems = []


def tar_members(label, data):
    if data[:2] == b"\x1f\x8b" and int.from_bytes(data[4:8], "little") not in (0, epoch):
        problems.append(label + ": the gzip header holds another time")
    names = []
    # The control archive's two members come in the order CPack writes
    # them; the package's files must come in name order.
    with tarfile.open(fileobj=io.BytesIO(data)) as t:
        for m in t.getmembers():
            names.append(m.name)
            if int(m.mtime) != epoch:
                problems.append(label + ": " + m.name + " is dated " + str(int(m.mtime)))
            if m.uid != 0 or m.gid != 0 or m.uname not in ("", "root") or m.gname not in ("", "root"):
                problems.append(label + ": " + m.name + " is owned by " + m.uname + "/" + m.gname)
    if label.startswith("data.tar") and names != sorted(names):
        problems.append(label + ": the members are not in name order: " + " ".join(names))


if path.endswith(".deb"):
    data = open(path, "rb").read()
    pos = 8
    while pos < len(data):
        h = data[pos:pos + 60]
        name = h[0:16].decode().strip().rstrip("/")
        size = int(h[48:58])
        if int(h[16:28]) != epoch:
            problems.append(name + " is dated " + h[16:28].decode().strip())
        body = data[pos + 60:pos + 60 + size]
        if name.startswith(("control.tar", "data.tar")):
            tar_members(name, body)
        pos += 60 + size + (size & 1)
else:
    with zipfile.ZipFile(path) as z:
        names = [i.filename for i in z.infolist()]
        if names != sorted(names):
            problems.append("the members are not in name order: " + " ".join(names))
        for i in z.infolist():
            # A zip keeps times to two seconds.
            t = calendar.timegm(i.date_time + (0, 0, 0))
            if abs(t - epoch) > 1:
                problems.append(i.filename + " is dated %d-%02d-%02d %02d:%02d:%02d" % i.date_time)
            if i.extra:
                problems.append(i.filename + " carries extra fields (owners or other times)")
for p in problems:
    print(p)
