#!/usr/bin/env python3
"""Sums the GoogleTest results the test shards wrote (one XML file each) and names every failing case.

Usage: test_results.py <folder>. Prints one line per failing case, then "N passed, N failed, N skipped" for the
test cases; exits 1 when a case failed or no result was written.
"""
import pathlib
import sys
import xml.etree.ElementTree as ET


def main() -> int:
    folder = pathlib.Path(sys.argv[1])
    files = sorted(folder.glob("*.xml"))
    passed = failed = skipped = 0
    failures = []
    for path in files:
        program = path.name.split(".")[0]
        try:
            root = ET.parse(path).getroot()
        except ET.ParseError as err:
            failures.append(f"{path.name}: unreadable results ({err})")
            continue
        for case in root.iter("testcase"):
            name = f"{case.get('classname')}.{case.get('name')}"
            if case.get("status") == "notrun" or case.get("result") == "suppressed":
                continue
            if case.find("failure") is not None or case.find("error") is not None:
                failed += 1
                failures.append(f"{program}: {name}")
            elif case.find("skipped") is not None or case.get("result") == "skipped":
                skipped += 1
            else:
                passed += 1
    for line in failures:
        print(f"FAILED {line}")
    print(f"test cases: {passed} passed, {failed} failed, {skipped} skipped")
    if not files:
        print("no test results were written")
        return 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
