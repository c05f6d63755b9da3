#!/usr/bin/env python3
"""Builds the table asset content/tbl_data/tbl_data.json from its sources.

The sources are one CSV per schema in content/tbl_data/src/, listed in
tables.txt in the order their rows stand in the asset (row order is part of the
data: several lookups take rows by place). A CSV's first column is the item key;
every other header is "column:type" with the type one of

    b  bool (true/false)      i  32-bit integer       f  float
    s  text                   clip  audio asset name
    v2 vector "x;y"           c  colour "r;g;b;a"
    [i] [f] [s] lists, elements separated by "|"    [c] colours separated by "|"

In a text list "~" stands for an empty element (a gift entry without a key).

An empty cell is the column's default (0, false, "", an empty list, (0, 0) or
opaque black). Every row gets every column, so the game's load-time check sees
no missing member. Each schema's rows are preceded by its definition,
"_tblSchema_<Schema>", which the game skips.

    tools/tables/build_tbl_data.py            write the asset
    tools/tables/build_tbl_data.py --check    fail when the asset is not what the sources give
"""

import argparse
import csv
import json
import math
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
SOURCES = os.path.join(ROOT, "content", "tbl_data", "src")
ASSET = os.path.join(ROOT, "content", "tbl_data", "tbl_data.json")
TYPES = {"b", "i", "f", "s", "clip", "v2", "c", "[i]", "[f]", "[s]", "[c]"}


class SourceError(Exception):
    pass


def number(text, integral):
    try:
        value = float(text)
    except ValueError:
        raise SourceError("'%s' is no number" % text)
    if not math.isfinite(value):
        raise SourceError("'%s' is no finite number" % text)
    if integral:
        if value != int(value) or not -2**31 <= value < 2**31:
            raise SourceError("'%s' is no 32-bit integer" % text)
        return int(value)
    return int(value) if value == int(value) and abs(value) < 2**53 else value


def components(text, names):
    parts = text.split(";")
    if len(parts) != len(names):
        raise SourceError("'%s' needs %d numbers separated by ';'" % (text, len(names)))
    return {n: number(p, False) for n, p in zip(names, parts)}


def convert(text, typ):
    text = text.strip() if typ not in ("s", "[s]") else text
    if typ == "b":
        if text in ("", "false", "0"):
            return False
        if text in ("true", "1"):
            return True
        raise SourceError("'%s' is no bool" % text)
    if typ in ("i", "f"):
        return number(text, typ == "i") if text else 0
    if typ in ("s", "clip"):
        return text
    if typ == "v2":
        return components(text, "xy") if text else {"x": 0, "y": 0}
    if typ == "c":
        return components(text, "rgba") if text else {"r": 0, "g": 0, "b": 0, "a": 1}
    if text == "":
        return []
    items = text.split("|")
    if typ == "[s]":
        return ["" if item == "~" else item for item in items]
    if typ == "[c]":
        return [components(item, "rgba") for item in items]
    return [number(item, typ == "[i]") for item in items]


def read_schema(schema):
    path = os.path.join(SOURCES, schema + ".csv")
    with open(path, newline="", encoding="utf-8") as fh:
        lines = list(csv.reader(fh))
    if not lines or lines[0][0] != "key":
        raise SourceError("%s: the first header must be 'key'" % path)
    columns = []
    for header in lines[0][1:]:
        name, _, typ = header.partition(":")
        if typ not in TYPES:
            raise SourceError("%s: column '%s' has no known type" % (path, header))
        columns.append((name, typ))
    rows = []
    for number_, cells in enumerate(lines[1:], 2):
        if not cells:
            continue
        if len(cells) != len(columns) + 1:
            raise SourceError("%s:%d: %d cells for %d columns" % (path, number_, len(cells), len(columns) + 1))
        try:
            values = {n: convert(cell, t) for (n, t), cell in zip(columns, cells[1:])}
        except SourceError as e:
            raise SourceError("%s:%d: %s" % (path, number_, e))
        rows.append((cells[0], values))
    return columns, rows


def build():
    with open(os.path.join(SOURCES, "tables.txt"), encoding="utf-8") as fh:
        schemas = [line.strip() for line in fh if line.strip() and not line.startswith("#")]
    members = []
    keys = set()
    for schema in schemas:
        columns, rows = read_schema(schema)
        members.append(("_tblSchema_" + schema, {"columns": {n: t for n, t in columns}}))
        for key, values in rows:
            if key in keys:
                raise SourceError("%s.csv: item key %s is used twice" % (schema, key))
            keys.add(key)
            members.append((key, dict([("_tblSchema", schema)] + list(values.items()))))
    lines = ["  %s: %s" % (json.dumps(k), json.dumps(v, ensure_ascii=False, separators=(", ", ": ")))
             for k, v in members]
    return "{\n" + ",\n".join(lines) + "\n}\n", len(members) - len(schemas)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--check", action="store_true", help="compare with the asset instead of writing it")
    args = parser.parse_args()
    try:
        text, count = build()
    except (SourceError, OSError) as e:
        print("build_tbl_data: %s" % e, file=sys.stderr)
        return 1
    if args.check:
        with open(ASSET, encoding="utf-8") as fh:
            if fh.read() != text:
                print("build_tbl_data: %s is out of date; run tools/tables/build_tbl_data.py" % ASSET, file=sys.stderr)
                return 1
        return 0
    with open(ASSET, "w", encoding="utf-8") as fh:
        fh.write(text)
    print("build_tbl_data: %d rows written to %s" % (count, os.path.relpath(ASSET, ROOT)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
